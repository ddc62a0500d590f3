list(APPEND SELVANE_CORE_SOURCES
  server/ServerConnectionSetting.cpp
)
