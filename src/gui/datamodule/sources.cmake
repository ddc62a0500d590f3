list(APPEND SELVANE_GUI_SOURCES
  datamodule/Tdm1.cpp
)
