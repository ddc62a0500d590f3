list(APPEND SELVANE_CORE_SOURCES
  server/BackgroundJob.cpp
  server/NotificationWriterDesk.cpp
  server/RegisterSnapshot.cpp
  server/ServerConnectionCheck.cpp
  server/ServerConnectionSetting.cpp
  server/ServerMoveSteps.cpp
  server/WriterDeskClaim.cpp
)
