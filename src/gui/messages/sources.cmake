list(APPEND SELVANE_GUI_SOURCES
  messages/MessageBoxQuestions.cpp
  messages/MessageBoxes.cpp
  messages/OperatorWindows.cpp
  messages/PendingEditQuestion.cpp
  messages/ScrollingMessageDialog.cpp
  messages/TFlashTimer.cpp
  messages/TransientMessageWindow.cpp
)
