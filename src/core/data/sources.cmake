list(APPEND SELVANE_CORE_SOURCES
  data/CreationScript.cpp
  data/ListStatements.cpp
  data/ProcessRegister.cpp
  data/TableLinks.cpp
)
list(APPEND SELVANE_CORE_RESOURCES
  data/data.qrc
)
