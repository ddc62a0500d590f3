list(APPEND SELVANE_CORE_SOURCES
  facilities/FacilityDeletion.cpp
)
