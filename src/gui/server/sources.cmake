list(APPEND SELVANE_GUI_SOURCES
  server/ServerConnectionCommand.cpp
  server/ServerConnectionWindow.cpp
)
