list(APPEND SELVANE_GUI_SOURCES
  forms/DbNavigator.cpp
  forms/DizinAc.cpp
  forms/MessageBoxes.cpp
  forms/PendingEditQuestion.cpp
  forms/ScrollingMessageDialog.cpp
  forms/TFormAyar.cpp
  forms/TFormMisafirCikis.cpp
  forms/TFormMisafirEdit.cpp
  forms/TFormXmlKaydet.cpp
  forms/TFrameBase.cpp
  forms/TFrameMisafirEdit.cpp
  forms/TFrameMisafirler.cpp
  forms/TFrameTesisler.cpp
  forms/TMyformbase.cpp
)
