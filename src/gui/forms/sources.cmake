list(APPEND SELVANE_GUI_SOURCES
  forms/DizinAc.cpp
  forms/TFormAyar.cpp
  forms/TFormMisafirCikis.cpp
  forms/TFormMisafirEdit.cpp
  forms/TFormXmlKaydet.cpp
  forms/TFrameMisafirEdit.cpp
  forms/TFrameMisafirler.cpp
  forms/TFrameTesisler.cpp
)
