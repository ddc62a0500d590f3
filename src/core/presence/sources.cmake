list(APPEND SELVANE_CORE_SOURCES
  presence/PresentTwiceCheck.cpp
)
