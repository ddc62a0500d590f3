list(APPEND SELVANE_CORE_SOURCES
  registermodule/RegisterModule.cpp
)
