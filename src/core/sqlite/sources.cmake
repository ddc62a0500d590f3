list(APPEND SELVANE_CORE_SOURCES
  sqlite/SqliteCatalogue.cpp
  sqlite/SqliteConnection.cpp
  sqlite/SqliteDialect.cpp
  sqlite/SqliteError.cpp
  sqlite/SqliteFileCopy.cpp
  sqlite/SqliteFileRegisterEngine.cpp
  sqlite/SqliteFileStorage.cpp
  sqlite/SqliteOptionalExtension.cpp
  sqlite/SqliteStatement.cpp
  sqlite/SqliteTurkishCollation.cpp
  sqlite/SqliteTurkishLike.cpp
  sqlite/StartupVacuum.cpp
)
