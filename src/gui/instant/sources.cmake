list(APPEND SELVANE_GUI_SOURCES
  instant/AuditReportWindow.cpp
  instant/GuestNotificationView.cpp
  instant/InstantSettingsFields.cpp
)
