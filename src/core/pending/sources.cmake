list(APPEND SELVANE_CORE_SOURCES
  pending/InstantNightlyCheck.cpp
  pending/InstantSchema.cpp
  pending/InstantSettings.cpp
  pending/LateGuests.cpp
  pending/NotificationProof.cpp
  pending/PendingNotifications.cpp
  pending/ProgramSessions.cpp
  pending/RegisterMoment.cpp
)
