list(APPEND SELVANE_CORE_SOURCES
  files/ExclusiveFile.cpp
  files/FileDescriptor.cpp
)
