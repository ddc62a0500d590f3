list(APPEND SELVANE_GUI_SOURCES
  returning/ReturningGuestBar.cpp
)
