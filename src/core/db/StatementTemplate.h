#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The text of a query before it reaches the engine: "&name" macros are raw text put in place
// before the statement is prepared, ":name" parameters are values bound to it afterwards.
class StatementTemplate {
public:
    void setSql(const QString &sql) { m_sql = sql; }
    const QString &sql() const { return m_sql; }
    void setMacro(const QString &name, const QString &value);
    QString macro(const QString &name) const;
    void setParam(const QString &name, const QVariant &value) { m_params.insert(name, value); }
    QVariant param(const QString &name) const { return m_params.value(name); }
    const QVariantMap &params() const { return m_params; }
    // The text with every known macro replaced, outside quoted literals and names; an "&" that is
    // not followed by a known macro name stays as it is.
    QString expandedSql() const;

private:
    QString m_sql;
    QHash<QString, QString> m_macros; // keyed by upper-case name
    QVariantMap m_params;
};
