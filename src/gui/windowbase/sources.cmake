list(APPEND SELVANE_GUI_SOURCES
  windowbase/TFrameBase.cpp
  windowbase/TMyformbase.cpp
)
