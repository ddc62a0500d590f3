/*
 * Counts the stays a restore would lose by attaching the copy to a connection to the register and
 * comparing the MISAFIR table of both schemas in SQL. A stay counts as added when its IDMISAFIR is
 * absent from the copy, and as changed when any column present in both holds another value; rows
 * whose IDMISAFIR appears in SILINENLER are left out of the changed count. AttachedCopy ties the
 * attach to a scope, so the copy is detached even when a query throws. sentence turns a count into
 * the text of the restore question.
 */
#include "backup/RestoreLoss.h"

#include "db/ColumnCatalogue.h"
#include "db/Database.h"
#include "sqlite/SqliteCatalogue.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// The schema the copy is attached under; queries name the copy's tables with it and the register's
// with main.
constexpr const char *kCopySchema = "geriyuklenecek";

QStringList columnsOf(Database &db, const QString &schema)
{
    QStringList columns;
    for (const CatalogueColumn &column : SqliteCatalogue::ofSchema(db, schema)->columns(QStringLiteral("MISAFIR")))
        columns << column.name;
    return columns;
}

bool hasTable(Database &db, const QString &schema, const QString &table)
{
    return SqliteCatalogue::ofSchema(db, schema)->hasTable(table);
}

// Detaches the copy on every path.
class AttachedCopy {
public:
    // The path is a bound parameter, so its characters need no quoting; only the fixed schema name
    // is put into the text.
    AttachedCopy(Database &db, const QString &path) : m_db(db)
    {
        m_db.execute(QStringLiteral("ATTACH DATABASE :path AS %1").arg(QLatin1String(kCopySchema)),
                     {{QStringLiteral("path"), path}});
    }
    ~AttachedCopy()
    {
        // Errors from DETACH are swallowed, because a destructor must not throw, least of all
        // while a query's exception is already unwinding.
        try {
            m_db.execute(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(kCopySchema)));
        } catch (...) {
        }
    }
    AttachedCopy(const AttachedCopy &) = delete;
    AttachedCopy &operator=(const AttachedCopy &) = delete;

private:
    Database &m_db;
};

} // namespace

RestoreLoss::Count RestoreLoss::between(Database &registerDb, const QString &copyPath)
{
    Count count;
    const QString copy = QLatin1String(kCopySchema);
    const AttachedCopy attached(registerDb, QFileInfo(copyPath).absoluteFilePath());
    // When either side lacks MISAFIR, the count is returned with known false, and sentence then
    // says nothing could be counted.
    if (!hasTable(registerDb, QStringLiteral("main"), QStringLiteral("MISAFIR")) || !hasTable(registerDb, copy, QStringLiteral("MISAFIR")))
        return count;
    const QStringList copyColumns = columnsOf(registerDb, copy);
    QStringList differs;
    // Only columns present in both are compared, so a column added by a later upgrade does not
    // make every stay look changed.
    for (const QString &column : columnsOf(registerDb, QStringLiteral("main"))) {
        // IS NOT takes two NULLs as equal, so NULL against NULL is no change, while NULL against a
        // value is.
        if (copyColumns.contains(column))
            differs << QStringLiteral("m.\"%1\" IS NOT c.\"%1\"").arg(column);
    }
    // The erased filter is added only when the register has a SILINENLER table.
    const QString notErased = hasTable(registerDb, QStringLiteral("main"), QStringLiteral("SILINENLER"))
                                  ? QStringLiteral(" AND m.IDMISAFIR NOT IN (SELECT _IDMISAFIR FROM main.SILINENLER)")
                                  : QString();
    count.added = registerDb
                      .scalar(QStringLiteral("SELECT count(*) FROM main.MISAFIR m WHERE NOT EXISTS "
                                             "(SELECT 1 FROM %1.MISAFIR c WHERE c.IDMISAFIR=m.IDMISAFIR)")
                                  .arg(copy))
                      .toLongLong();
    // With no shared column there is nothing to compare, and changed stays zero.
    if (!differs.isEmpty())
        count.changed = registerDb
                            .scalar(QStringLiteral("SELECT count(*) FROM main.MISAFIR m JOIN %1.MISAFIR c ON c.IDMISAFIR=m.IDMISAFIR "
                                                   "WHERE (%2)%3")
                                        .arg(copy, differs.join(QStringLiteral(" OR ")), notErased))
                            .toLongLong();
    count.known = true;
    return count;
}

RestoreLoss::Count RestoreLoss::between(const QString &registerPath, const QString &copyPath)
{
    if (!QFileInfo(registerPath).isFile())
        return {};
    Database db;
    db.open(registerPath);
    return between(db, copyPath);
}

QString RestoreLoss::sentence(const Count &count)
{
    if (!count.known)
        return QStringLiteral("Bu yedekten sonra kaydedilen konaklamalar sayılamadı; hepsi geri yüklemeyle kaybolur.");
    if (count.total() == 0)
        return QStringLiteral("Bu yedekten sonra kaydedilen konaklama yok; geri yükleme hiçbir konaklamayı kaybettirmez.");
    // For added 3 and changed 2, the total is 5 and the kinds read "3 yeni, 2 değiştirilmiş"; a
    // kind with zero is left out.
    QStringList kinds;
    if (count.added > 0)
        kinds << QStringLiteral("%1 yeni").arg(count.added);
    if (count.changed > 0)
        kinds << QStringLiteral("%1 değiştirilmiş").arg(count.changed);
    return QStringLiteral("Bu yedekten sonra kaydedilen %1 konaklama (%2) geri yüklemeyle kaybolur.")
        .arg(count.total())
        .arg(kinds.join(QStringLiteral(", ")));
}
