list(APPEND SELVANE_CORE_SOURCES
  report/GridHeapRelease.cpp
  report/GridPrintScope.cpp
  report/GridReportCellFormat.cpp
  report/GridReportTable.cpp
  report/GridWorkProgress.cpp
  report/TableExportCsv.cpp
  report/TableExportFile.cpp
  report/TableExportXlsx.cpp
)
