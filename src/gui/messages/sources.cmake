list(APPEND SELVANE_GUI_SOURCES
  messages/MessageBoxQuestions.cpp
  messages/OperatorWindows.cpp
  messages/TFlashTimer.cpp
  messages/TransientMessageWindow.cpp
)
