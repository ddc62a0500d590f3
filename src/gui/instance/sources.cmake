list(APPEND SELVANE_GUI_SOURCES
  instance/MainWindowRaise.cpp
)
