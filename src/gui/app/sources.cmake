list(APPEND SELVANE_GUI_SOURCES
  app/SelvaneApplication.cpp
  app/Startup.cpp
  app/TAboutBox.cpp
  app/Tmainform.cpp
)
list(APPEND SELVANE_GUI_RESOURCES
  app/resources/app.qrc
)
