list(APPEND SELVANE_CORE_SOURCES
  guestsave/GuestSaveRule.cpp
)
