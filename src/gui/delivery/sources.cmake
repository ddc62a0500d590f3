list(APPEND SELVANE_GUI_SOURCES
  delivery/DeliveryWarningBar.cpp
  delivery/NotificationHistoryWindow.cpp
)
