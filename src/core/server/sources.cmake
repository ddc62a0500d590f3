list(APPEND SELVANE_CORE_SOURCES
  server/NotificationWriterDesk.cpp
  server/ServerConnectionSetting.cpp
)
