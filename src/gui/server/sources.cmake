list(APPEND SELVANE_GUI_SOURCES
  server/ServerConnectionCommand.cpp
  server/ServerConnectionWindow.cpp
  server/ServerFetchWindow.cpp
  server/ServerJobPanel.cpp
  server/ServerMoveCommands.cpp
  server/ServerMoveWindow.cpp
  server/ServerWindowFrame.cpp
)
