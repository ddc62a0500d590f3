#include "ledger/NotificationHistoryStatement.h"

#include "db/SqlDialect.h"

namespace {

// Texts for the operator in place of the stored flag and letter.
#define RESULT_TEXT "(CASE WHEN BILDIRIMLER.SONUC=1 THEN 'Evet' ELSE 'Hayır' END)"
#define SOURCE_TEXT                                                                                      \
    "((CASE BILDIRIMLER.KAYNAK WHEN 'P' THEN 'XML Kaydet penceresi' WHEN 'O' THEN 'Zamanlanmış' "     \
    "WHEN 'D' THEN 'Zamanlanmış, açık pencerede' WHEN 'A' THEN 'Program açılırken' "     \
    "WHEN 'K' THEN 'Kayıttan sonra' "                    \
    "ELSE BILDIRIMLER.KAYNAK END) || (CASE WHEN BILDIRIMLER.GEC=1 THEN ', geç' ELSE '' END))"

// The embedded engine resolves the texts' names in WHERE as well.
const char *const kEmbedded =
    "SELECT BILDIRIMLER.*, TESISLER.TESISADI, " RESULT_TEXT " AS YAZILDI, " SOURCE_TEXT " AS KAYNAKADI "
    "FROM BILDIRIMLER LEFT JOIN TESISLER ON "
    "TESISLER.IDTESISLER=BILDIRIMLER._IDTESISLER\n"
    "WHERE (&filter)\n"
    "GROUP BY IDBILDIRIMLER\n"
    "HAVING (&having)\n"
    "ORDER BY IDBILDIRIMLER DESC";

// The server knows the names of a result's columns only outside the statement that makes them,
// so the run's row with its texts is made inside and filtered outside. Each run joins one
// facility at most: the embedded text's group of a run is the run's one row, and the having
// conditions (which name no sum) filter the rows alike.
const char *const kServer =
    "SELECT * FROM (SELECT BILDIRIMLER.*, TESISLER.TESISADI, " RESULT_TEXT " AS YAZILDI, " SOURCE_TEXT " AS KAYNAKADI "
    "FROM BILDIRIMLER LEFT JOIN TESISLER ON "
    "TESISLER.IDTESISLER=BILDIRIMLER._IDTESISLER) AS BILDIRIMLER\n"
    "WHERE (&filter) AND (&having)\n"
    "ORDER BY IDBILDIRIMLER DESC";

} // namespace

QString NotificationHistoryStatement::text(const SqlDialect &dialect)
{
    return QString::fromUtf8(dialect.runsServerTexts() ? kServer : kEmbedded);
}
