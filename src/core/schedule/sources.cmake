list(APPEND SELVANE_CORE_SOURCES
  schedule/CrontabSchedule.cpp
  schedule/ScheduledRun.cpp
  schedule/SystemCommand.cpp
  schedule/SystemSchedule.cpp
  schedule/SystemdUserSchedule.cpp
)
