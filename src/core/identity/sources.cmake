list(APPEND SELVANE_CORE_SOURCES
  identity/EKimlikRowHata.cpp
  identity/KimlikNo.cpp
  identity/TKimlikRowValidate.cpp
)
