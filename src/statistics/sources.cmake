# The "Konaklama İstatistiği" window, its charts and its printed form.
list(APPEND SELVANE_SOURCES
  statistics/StatisticsCharts.cpp
  statistics/StatisticsReport.cpp
  statistics/StatisticsWindow.cpp
)
