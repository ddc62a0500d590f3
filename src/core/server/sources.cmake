list(APPEND SELVANE_CORE_SOURCES
  server/NotificationWriterDesk.cpp
  server/ServerConnectionCheck.cpp
  server/ServerConnectionSetting.cpp
  server/WriterDeskClaim.cpp
)
