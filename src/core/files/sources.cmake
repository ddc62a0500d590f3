list(APPEND SELVANE_CORE_SOURCES
  files/ExclusiveFile.cpp
  files/ExclusiveTemporaryFile.cpp
  files/FileDescriptor.cpp
)
