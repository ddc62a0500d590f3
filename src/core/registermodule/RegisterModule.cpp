#include "registermodule/RegisterModule.h"

#include "backup/DailyBackup.h"
#include "backup/ServerDailyBackup.h"
#include "data/ProcessRegister.h"
#include "backup/UnfinishedRestore.h"
#include "data/CreationScript.h"
#include "db/BooleanWords.h"
#include "db/ErrorSink.h"
#include "db/RegisterChangeListener.h"
#include "db/RegisterStorage.h"
#include "fieldsets/StandardFieldSets.h"
#include "notice/TransientMessage.h"
#include "ledger/DeliveryLedgerSchema.h"
#include "privacy/PrivacySchema.h"
#include "pending/InstantSchema.h"
#include "registerfile/RegisterFileMode.h"
#include "registerfile/RegisterFileOwnership.h"
#include "postgres/RegisterEngineChoice.h"
#include "server/ServerConnectionSetting.h"
#include "sqlite/SqliteOptionalExtension.h"

#include <QDir>
#include <QFileInfo>

namespace {
RegisterModule *g_current = nullptr;
}

RegisterModule *RegisterModule::current()
{
    return g_current;
}

RegisterModule::RegisterModule(QObject *parent, std::function<void(bool started)> commandObserver)
    : QObject(parent), m_uyruk(&m_dbMain), m_kimlikturu(&m_dbMain), m_links(m_dbMain)
{
    g_current = this;
    ProcessRegister::set(&m_dbMain);
    m_uyruk.setSql(QStringLiteral("SELECT * FROM UYRUK"));
    m_uyruk.setReadOnly(true);
    m_kimlikturu.setSql(QStringLiteral("SELECT * FROM KIMLIKTURU"));
    m_kimlikturu.setReadOnly(true);
    m_dbMain.setCommandObserver(std::move(commandObserver));
    // A failing step ends the start-up of the module; its message is shown once and the program
    // goes on starting, so that the user sees the window and the error.
    ErrorSink::guard([this] { DataModuleCreate(); });
}

RegisterModule::~RegisterModule()
{
    m_fdt.reset();
    m_uyruk.close();
    m_kimlikturu.close();
    m_dbMain.close();
    if (g_current == this) {
        g_current = nullptr;
        ProcessRegister::set(nullptr);
    }
}

void RegisterModule::DataModuleCreate()
{
    m_dbMain.close();
    m_links.fillDefaultLinks();
    BooleanWords::setWords({QStringLiteral("E"), QStringLiteral("Y"), QStringLiteral("Yes"),
                            QStringLiteral("Evet"), QStringLiteral("1"), QStringLiteral("True")},
                           {QStringLiteral("H"), QStringLiteral("N"), QStringLiteral("No"),
                            QStringLiteral("Hayır"), QStringLiteral("0"), QStringLiteral("False")});
    // The desk's setting beside qrt.db decides the engine; a refused setting stops the start
    // rather than opening a register of the desk's own without a word.
    if (const ServerConnectionSetting server = ServerConnectionSetting::load(QDir::currentPath()); server.isSet())
        openServerRegister(server);
    else
        openFileRegister();
    m_fdt = std::make_unique<TDataTanimlari>();
    m_fdt->fieldSetEkle(QStringLiteral("MISAFIR"), misafirFieldSet());
    m_fdt->fieldSetEkle(QStringLiteral("ODAEV"), odaevFieldSet());
}

void RegisterModule::openFileRegister()
{
    // A register that is a link or another account's file is neither copied nor opened.
    RegisterFileOwnership::require(m_dbMain, QStringLiteral("qrt.db"));
    // A restore cut off by a crash is finished or undone before anything reads the register.
    UnfinishedRestore::atStart(QStringLiteral("qrt.db"));
    DailyBackup::atInteractiveStart(QStringLiteral("qrt.db"));
    sqlite_userlocalvt_ac();
}

// The server keeps its own locks and files: the steps of a register file (ownership, an
// unfinished restore, the file copy) have no part in it.
void RegisterModule::openServerRegister(const ServerConnectionSetting &setting)
{
    m_uyruk.close();
    m_kimlikturu.close();
    RegisterEngineChoice::openServerRegister(m_dbMain, setting);
    // The writing desk's first start of the day takes the server's copy, as a file register's
    // first start takes the file's.
    ServerDailyBackup::atWriterDeskStart(m_dbMain);
    // Other desks' changes reach the open lists; it lives with the connection (parented to it).
    RegisterChangeListener *listener = RegisterChangeListener::of(&m_dbMain);
    (listener ? listener : new RegisterChangeListener(&m_dbMain))->start();
    openLookups();
}

void RegisterModule::openLookups()
{
    m_uyruk.open();
    m_kimlikturu.open();
}

void RegisterModule::sqlite_userlocalvt_ac()
{
    const QString script = creationScriptText();
    m_uyruk.close();
    m_kimlikturu.close();
    m_dbMain.close();
    RegisterFileMode::openOwnerOnly(m_dbMain, QStringLiteral("qrt.db"));
    loadOptionalExtension();
    runCreationScript(script);
    PrivacySchema::ensure(m_dbMain);
    DeliveryLedgerSchema::ensure(m_dbMain);

    InstantSchema::ensure(m_dbMain);
    openLookups();
}

// The script's VACUUM runs only where the disk has room for it, and its failure does not stop
// the seed rows and lookups after it: a register that is merely not compacted works as well.
void RegisterModule::runCreationScript(const QString &script)
{
    static const QString vacuum = QStringLiteral("\nVACUUM;");
    const qsizetype at = script.indexOf(vacuum);
    if (at < 0) {
        m_dbMain.executeScript(script, true);
        return;
    }
    m_dbMain.executeScript(script.left(at + 1), true);
    const Database::CommandScope command(m_dbMain);
    if (const QString warning = m_dbMain.storage().compactAtStart(); !warning.isEmpty())
        mesajGoster(warning, QStringLiteral("tip=warn,delay=2000"));
    m_dbMain.executeScript(script.mid(at + vacuum.size()), true);
}

// Loads at most one extension; a library that is present but cannot be loaded is reported and
// the database is used without it.
void RegisterModule::loadOptionalExtension()
{
    ErrorSink::guard([this] { SqliteOptionalExtension::loadFirstPresent(m_dbMain, kFuzzyExtension, kIcuExtension); });
}

int RegisterModule::TablolinkDetayKontrol(const QString &tablo, const Query &Fields, const QString &options,
                                const TableLinkList *LinkDataset)
{
    return m_links.TablolinkDetayKontrol(tablo, Fields, options, LinkDataset);
}

bool RegisterModule::TablolinkDetayVarmi(const QString &tablo, const Query &Fields, const TableLinkList *LinkDataset)
{
    return m_links.TablolinkDetayVarmi(tablo, Fields, LinkDataset);
}

int RegisterModule::TablolinkDetaySil(const QString &tablo, const Query &Fields, const TableLinkList *LinkDataset)
{
    return m_links.TablolinkDetaySil(tablo, Fields, LinkDataset);
}
