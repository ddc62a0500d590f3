#pragma once
#include "data/TableLinks.h"
#include "db/Database.h"
#include "db/Query.h"
#include "fieldsets/TDataTanimlari.h"

#include <QObject>
#include <functional>
#include <memory>

class ServerConnectionSetting;

// The register of the process as the rules see it: the one connection, the shared lookup
// queries, the boolean words, the table links and the registered field sets. Created first at
// start-up (as the window-side data module's base), lives until the program ends.
class RegisterModule : public QObject {
    Q_OBJECT
public:
    // `commandObserver` hears each engine command start and end, from the first one on.
    explicit RegisterModule(QObject *parent = nullptr, std::function<void(bool started)> commandObserver = {});
    ~RegisterModule() override;

    // The module of the process; null before start-up and after it ends.
    static RegisterModule *current();

    Database *dbMain() { return &m_dbMain; }
    Query *fdqry_uyruk() { return &m_uyruk; }
    Query *fdqry_kimlikturu() { return &m_kimlikturu; }
    TableLinks &tableLinks() { return m_links; }
    // The registered field sets "MISAFIR" and "ODAEV"; null when start-up stopped before them.
    TDataTanimlari *FDT() { return m_fdt.get(); }
    TableLinkList &fdmtbltablelinks() { return m_links.fdmtbltablelinks(); }

    // Dependent records of the current row of Fields in table tablo, through the table links.
    int TablolinkDetayKontrol(const QString &tablo, const Query &Fields, const QString &options = {},
                              const TableLinkList *LinkDataset = nullptr);
    bool TablolinkDetayVarmi(const QString &tablo, const Query &Fields,
                             const TableLinkList *LinkDataset = nullptr);
    // Deletes the deletable dependents; the caller wraps it with the master's deletion in one
    // transaction.
    int TablolinkDetaySil(const QString &tablo, const Query &Fields, const TableLinkList *LinkDataset = nullptr);

    // Opens qrt.db in the working directory, brings schema and seed rows up to date and opens the
    // lookup queries. Throws the engine's error when the file cannot be opened or the script fails.
    void sqlite_userlocalvt_ac();
    // Opens the server register named by the desk's setting instead, shared with the other desks.
    void openServerRegister(const ServerConnectionSetting &setting);

    // The extension libraries looked for in the working directory, in this order.
    static constexpr const char *kFuzzyExtension = "unifuzz.so";
    static constexpr const char *kIcuExtension = "libsqliteicu.so";

private:
    void DataModuleCreate();
    void openFileRegister();
    void openLookups();
    void loadOptionalExtension();
    void runCreationScript(const QString &script);

    Database m_dbMain;
    Query m_uyruk;
    Query m_kimlikturu;
    TableLinks m_links;
    std::unique_ptr<TDataTanimlari> m_fdt;
};
