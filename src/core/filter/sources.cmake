list(APPEND SELVANE_CORE_SOURCES
  filter/GridFilter.cpp
  filter/SqlLiteral.cpp
  filter/TVrnFiltreMetniCozucu.cpp
  filter/TVrnFiltreMetniCozucu2.cpp
)
