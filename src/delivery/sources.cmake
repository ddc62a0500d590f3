list(APPEND SELVANE_SOURCES
  delivery/DeliveryGaps.cpp
  delivery/DeliveryLedgerSchema.cpp
  delivery/DeliveryRun.cpp
  delivery/DeliveryWarningBar.cpp
  delivery/ExportOutcome.cpp
  delivery/FacilityDelivery.cpp
  delivery/FacilityStartDay.cpp
  delivery/MissedDayCatchUp.cpp
  delivery/MissedDays.cpp
  delivery/NotificationFileCheck.cpp
  delivery/NotificationHistoryWindow.cpp
  delivery/NotificationLedger.cpp
  delivery/RunLogFile.cpp
  delivery/UnattendedExport.cpp
)
