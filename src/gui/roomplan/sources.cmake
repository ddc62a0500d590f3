list(APPEND SELVANE_GUI_SOURCES
  roomplan/RoomPlanDelegate.cpp
  roomplan/RoomPlanFrame.cpp
  roomplan/RoomPlanModel.cpp
  roomplan/RoomPlanPrinter.cpp
  roomplan/RoomPlanView.cpp
  roomplan/StayListDialog.cpp
  roomplan/TodayPanel.cpp
)
