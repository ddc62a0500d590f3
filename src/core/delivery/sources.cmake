list(APPEND SELVANE_CORE_SOURCES
  delivery/DeliveryRun.cpp
  delivery/ExportRunLock.cpp
  delivery/MissedDayCatchUp.cpp
  delivery/MissedDays.cpp
  delivery/RunLogFile.cpp
  delivery/UnattendedExport.cpp
)
