list(APPEND SELVANE_CORE_SOURCES
  fieldsets/FieldSetColumns.cpp
  fieldsets/FieldSetRoutines.cpp
  fieldsets/StandardFieldSets.cpp
  fieldsets/TDataTanimlari.cpp
  fieldsets/Tmyfieldset.cpp
)
