#pragma once
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class Query;
class StatementTemplate;

// Binds a detail query to its master: each listed master field is bound to the detail's
// parameter of the same name, and the detail is told to follow when the master moves, saves
// a row, opens or closes.
class MasterLink {
public:
    MasterLink() = default;
    ~MasterLink() { detach(); }
    MasterLink(const MasterLink &) = delete;
    MasterLink &operator=(const MasterLink &) = delete;

    // A null master ends the link.
    void attach(Query &detail, Query *master, const QStringList &masterFields, const std::function<void()> &follow);
    Query *master() const { return m_master; }
    // Sets the parameters from the master's current row (null when the master is closed or empty).
    void bindParams(StatementTemplate &statement) const;

private:
    void detach();

    QPointer<Query> m_master;
    QStringList m_fields;
    QList<QMetaObject::Connection> m_connections;
};
