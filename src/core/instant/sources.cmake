list(APPEND SELVANE_CORE_SOURCES
  instant/AuditReport.cpp
  instant/InstantDeliveryRun.cpp
  instant/InstantNotice.cpp
  instant/InstantNotifier.cpp
)
