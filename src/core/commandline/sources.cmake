list(APPEND SELVANE_CORE_SOURCES
  commandline/CommandLine.cpp
)
