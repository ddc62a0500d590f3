list(APPEND SELVANE_CORE_SOURCES
  privacy/ErasureBackup.cpp
  privacy/KeepingPeriod.cpp
  privacy/PersonSearch.cpp
  privacy/PrivacySchema.cpp
  privacy/RecordedErasures.cpp
  privacy/ScrubbingScope.cpp
  privacy/StayErasure.cpp
)
