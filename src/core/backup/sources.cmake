list(APPEND SELVANE_CORE_SOURCES
  backup/AfterRestore.cpp
  backup/BackupFolder.cpp
  backup/BackupRestore.cpp
  backup/BackupRetention.cpp
  backup/DailyBackup.cpp
  backup/ExclusiveFileOps.cpp
  backup/ProgramRestart.cpp
  backup/RegisterCopier.cpp
  backup/RestoreLoss.cpp
  backup/RestoreRecord.cpp
  backup/ServerBackupFolder.cpp
  backup/ServerBackupRestore.cpp
  backup/ServerDailyBackup.cpp
  backup/ServerDump.cpp
  backup/UnfinishedRestore.cpp
)
