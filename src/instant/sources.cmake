list(APPEND SELVANE_SOURCES
  instant/GuestNotificationView.cpp
  instant/AuditReport.cpp
  instant/AuditReportWindow.cpp
  instant/InstantDeliveryRun.cpp
  instant/InstantNightlyCheck.cpp
  instant/InstantNotice.cpp
  instant/InstantNotifier.cpp
  instant/InstantSchema.cpp
  instant/InstantSettings.cpp
  instant/InstantSettingsFields.cpp
  instant/LateGuests.cpp
  instant/NotificationProof.cpp
  instant/PendingNotifications.cpp
  instant/ProgramSessions.cpp
  instant/RegisterMoment.cpp
)
