list(APPEND SELVANE_GUI_SOURCES
  privacy/KeepingPeriodField.cpp
  privacy/PrivacyCommands.cpp
  privacy/TFormKisiselVeriSorgusu.cpp
)
