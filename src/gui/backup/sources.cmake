list(APPEND SELVANE_GUI_SOURCES
  backup/BackupProgressDialog.cpp
  backup/BackupRestoreDialog.cpp
)
