list(APPEND SELVANE_CORE_SOURCES
  postgres/PgConnection.cpp
  postgres/PgResult.cpp
  postgres/ServerCreationScript.cpp
  postgres/ServerSchemaTranslation.cpp
)
