list(APPEND SELVANE_CORE_SOURCES
  ledger/DeliveryGaps.cpp
  ledger/DeliveryLedgerSchema.cpp
  ledger/FacilityStartDay.cpp
  ledger/NotificationFileCheck.cpp
  ledger/NotificationHistoryStatement.cpp
  ledger/NotificationLedger.cpp
)
