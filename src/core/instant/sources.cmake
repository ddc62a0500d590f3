list(APPEND SELVANE_CORE_SOURCES
  instant/AuditReport.cpp
  instant/InstantDeliveryRun.cpp
  instant/InstantNightlyCheck.cpp
  instant/InstantNotice.cpp
  instant/InstantNotifier.cpp
  instant/InstantSchema.cpp
  instant/InstantSettings.cpp
  instant/LateGuests.cpp
  instant/NotificationProof.cpp
  instant/PendingNotifications.cpp
  instant/ProgramSessions.cpp
  instant/RegisterMoment.cpp
)
