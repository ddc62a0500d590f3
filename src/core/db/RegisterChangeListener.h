#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

class Database;
class QSocketNotifier;

// Hears of the changes other desks commit to a register shared by desks (the server sends the
// names of the tables) and passes them on as tablesChanged, so that open lists read their rows
// again. Where one program holds the register (a file) there is no other desk: start() returns
// false and nothing is ever emitted. The register's own changes are not passed on.
// Lists shown through a QueryTableModel follow it by themselves (OpenListRefresh).
class RegisterChangeListener : public QObject {
    Q_OBJECT
public:
    // Made a child of the database, so that it goes with it and lists find it (of()).
    explicit RegisterChangeListener(Database *db);
    ~RegisterChangeListener() override;

    // Starts listening on the open register; false where the engine has no other desks. Call it
    // after the register was opened and before the windows open their lists.
    bool start();
    bool isListening() const { return m_socket != nullptr; }

    // The listener started on this database, or null.
    static RegisterChangeListener *of(const Database *db);

public slots:
    // Reads what arrived; emits tablesChanged when other desks changed something.
    void takeChanges();

signals:
    void tablesChanged(const QStringList &tables);

private:
    QPointer<Database> m_db;
    std::unique_ptr<QSocketNotifier> m_socket;
    // Word may already have been read by the connection while one of this desk's statements
    // ran: the socket then stays quiet, so the queue is also looked at on a short beat.
    QTimer m_beat;
};
