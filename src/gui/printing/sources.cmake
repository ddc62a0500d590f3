list(APPEND SELVANE_GUI_SOURCES
  printing/GridPrintPreviewDialog.cpp
  printing/GridPrinter.cpp
  printing/GridProgressDialog.cpp
  printing/GridReportLayout.cpp
  printing/GridReportTableBuilder.cpp
  printing/TableExportPdf.cpp
)
