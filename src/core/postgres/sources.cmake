list(APPEND SELVANE_CORE_SOURCES
  postgres/PgColumnCatalogue.cpp
  postgres/PgConditionLiterals.cpp
  postgres/PgConnection.cpp
  postgres/PgEngineConnection.cpp
  postgres/PgEngineStatement.cpp
  postgres/PgPlaceholders.cpp
  postgres/PgRegisterStorage.cpp
  postgres/PgResult.cpp
  postgres/PgSqlDialect.cpp
  postgres/RegisterFileFromServer.cpp
  postgres/ServerCreationScript.cpp
  postgres/ServerFunctions.cpp
  postgres/ServerInstantTriggers.cpp
  postgres/ServerListStatements.cpp
  postgres/ServerRegisterMove.cpp
  postgres/ServerSchemaTranslation.cpp
)
