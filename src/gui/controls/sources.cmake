list(APPEND SELVANE_GUI_SOURCES
  controls/CheckIndicatorHeader.cpp
  controls/DbGrid.cpp
  controls/DbLookupComboBox.cpp
  controls/DbNavigator.cpp
  controls/DbRadioGroup.cpp
  controls/EditorBinding.cpp
  controls/FieldCellDelegate.cpp
  controls/FieldSetGrid.cpp
  controls/FilterGrid.cpp
  controls/FilterHeader.cpp
  controls/IconList.cpp
  controls/NullableDateEdit.cpp
  controls/RowColorDelegate.cpp
  controls/TVrnCustomHeaderPanel.cpp
  controls/TVrnHeaderPanel.cpp
  controls/TVrnImage.cpp
  controls/TypedRowSearch.cpp
)
list(APPEND SELVANE_GUI_RESOURCES
  controls/controls.qrc
)
