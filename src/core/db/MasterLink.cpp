/*
 * Links a detail query to its master through Qt signal connections and parameter binding. attach
 * replaces any earlier link and connects four master signals to the follow callback. bindParams
 * copies master field values into the detail's statement.
 */
#include "db/MasterLink.h"

#include "db/Field.h"
#include "db/Query.h"
#include "db/StatementTemplate.h"

void MasterLink::attach(Query &detail, Query *master, const QStringList &masterFields,
                        const std::function<void()> &follow)
{
    // The old connections are dropped first, so attaching again never doubles the callbacks.
    detach();
    m_master = master;
    m_fields = masterFields;
    if (!master)
        return;
    // The detail is the context object, so Qt also ends these connections when the detail is
    // destroyed.
    m_connections << QObject::connect(master, &Query::currentRowChanged, &detail, follow)
                  << QObject::connect(master, &Query::rowUpdated, &detail, follow)
                  << QObject::connect(master, &Query::opened, &detail, follow)
                  << QObject::connect(master, &Query::closed, &detail, follow);
}

void MasterLink::detach()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
}

void MasterLink::bindParams(StatementTemplate &statement) const
{
    if (!m_master)
        return;
    for (const QString &name : m_fields) {
        const Field *masterField = m_master->isOpen() ? m_master->findField(name) : nullptr;
        // A missing field, or a master that is closed or empty, binds a null value.
        statement.setParam(name, masterField && !m_master->isEmpty() ? masterField->rawValue() : QVariant());
    }
}
