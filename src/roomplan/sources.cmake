# The "Oda Planı" tab: the plan's table, its drawing and print, and "Bugün" above it.
list(APPEND SELVANE_SOURCES
  roomplan/RoomPlanModel.cpp
  roomplan/RoomPlanDelegate.cpp
  roomplan/RoomPlanView.cpp
  roomplan/RoomPlanPrinter.cpp
  roomplan/StayListDialog.cpp
  roomplan/TodayPanel.cpp
  roomplan/RoomPlanFrame.cpp
)
