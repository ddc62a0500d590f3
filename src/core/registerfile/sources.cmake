list(APPEND SELVANE_CORE_SOURCES
  registerfile/OwnerOnlyFileCreation.cpp
  registerfile/RegisterFileMode.cpp
  registerfile/RegisterFileOwnership.cpp
)
