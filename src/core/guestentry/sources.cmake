list(APPEND SELVANE_CORE_SOURCES
  guestentry/TimeEntryText.cpp
  guestentry/UntouchedNewRow.cpp
)
