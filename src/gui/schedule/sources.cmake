list(APPEND SELVANE_GUI_SOURCES
  schedule/ScheduleBox.cpp
)
