# The day at a glance and the month's figures: the plan's data, today's figures, the month's
# statistics and their files. No widget here; the windows are in roomplan/ and statistics/.
list(APPEND SELVANE_SOURCES
  occupancy/StayDays.cpp
  occupancy/CountryNames.cpp
  occupancy/ActiveFacilities.cpp
  occupancy/MonthStatistics.cpp
  occupancy/RoomPlanData.cpp
  occupancy/TodayFigures.cpp
  occupancy/StatisticsTable.cpp
  occupancy/StatisticsCsv.cpp
  occupancy/StatisticsXlsx.cpp
)
