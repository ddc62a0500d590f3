list(APPEND SELVANE_CORE_SOURCES
  occupancy/ActiveFacilities.cpp
  occupancy/CountryNames.cpp
  occupancy/MonthStatistics.cpp
  occupancy/RoomPlanData.cpp
  occupancy/StatisticsCsv.cpp
  occupancy/StatisticsTable.cpp
  occupancy/StatisticsXlsx.cpp
  occupancy/StayDays.cpp
  occupancy/TodayFigures.cpp
)
