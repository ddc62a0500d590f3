list(APPEND SELVANE_GUI_SOURCES
  statistics/StatisticsCharts.cpp
  statistics/StatisticsReport.cpp
  statistics/StatisticsWindow.cpp
)
