list(APPEND SELVANE_CORE_SOURCES
  person/PersonKey.cpp
)
