list(APPEND SELVANE_CORE_SOURCES
  presence/PresentOnDay.cpp
  presence/PresentTwiceCheck.cpp
)
