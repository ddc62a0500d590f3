list(APPEND SELVANE_GUI_SOURCES
  mrz/TFormMrzOku.cpp
)
