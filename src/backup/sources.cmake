list(APPEND SELVANE_SOURCES
  backup/ExclusiveFileOps.cpp
  backup/BackupFolder.cpp
  backup/BackupRetention.cpp
  backup/RegisterCopier.cpp
  backup/DailyBackup.cpp
  backup/AfterRestore.cpp
  backup/RestoreRecord.cpp
  backup/BackupRestore.cpp
  backup/UnfinishedRestore.cpp
  backup/RestoreLoss.cpp
  backup/ProgramRestart.cpp
  backup/BackupProgressDialog.cpp
  backup/BackupRestoreDialog.cpp
)
