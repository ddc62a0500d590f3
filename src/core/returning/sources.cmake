list(APPEND SELVANE_CORE_SOURCES
  returning/ReturningGuestLookup.cpp
)
