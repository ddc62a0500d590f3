#include "facilities/FacilityDeletion.h"

#include "data/TableLinks.h"
#include "db/AppError.h"
#include "db/ErrorSink.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "notice/OperatorQuestions.h"

const QString FacilityDeletion::kHasDependents = QStringLiteral("Bu kayda ilişkili/ait kayıtlar mevcut. Silinemez.");
const QString FacilityDeletion::kAskFacility =
    QStringLiteral("Bu tesis kaydını silmek istediğinizden emin misiniz?");
const QString FacilityDeletion::kAskRoom = QStringLiteral("Bu oda/ev kaydını silmek istediğinizden emin misiniz?");

FacilityDeletion::FacilityDeletion(Database &db, TableLinks &links, OperatorQuestions &questions, QObject *context)
    : m_db(db), m_links(links), m_questions(questions), m_context(context)
{
}

QString FacilityDeletion::tableOf(Target target)
{
    return target == Target::Facility ? QStringLiteral("TESISLER") : QStringLiteral("ODAEV");
}

void FacilityDeletion::checkAndDeleteDependents(Query &query, Target target)
{
    if (query.isEmpty() || query.recNo() < 1)
        throw SilentAbort();
    const QString table = tableOf(target);
    if (m_links.TablolinkDetayKontrol(table, query) > 0) {
        m_questions.tell(m_context, kHasDependents);
        throw SilentAbort();
    }
    const QString &question = target == Target::Facility ? kAskFacility : kAskRoom;
    if (!m_questions.confirm(m_context, question, OperatorQuestions::Agree::Yes))
        throw SilentAbort();
    // Inside deleteCurrentRow the row's own deletion follows in the same transaction.
    Transaction transaction(m_db, Transaction::Nesting::JoinOuter);
    // On a register shared by desks, a dependent saved by another desk since the count above is
    // seen once the rows are locked; one saved after waits and is refused.
    if (m_links.lockForDeletion(table, query) && m_links.TablolinkDetayKontrol(table, query) > 0) {
        m_questions.tell(m_context, kHasDependents);
        throw SilentAbort();
    }
    m_links.TablolinkDetaySil(table, query);
    transaction.commit();
}

void FacilityDeletion::deleteCurrentRow(Query &query)
{
    Transaction transaction(m_db, Transaction::Nesting::JoinOuter);
    bool rowGone = false;
    try {
        query.remove();
        rowGone = true;
        transaction.commit();
    } catch (const SilentAbort &) {
        // Refused before anything was deleted.
        transaction.commit();
        throw;
    } catch (...) {
        // Rolled back before the rows are read again, so that they show the register as it is.
        transaction.rollback();
        if (rowGone)
            ErrorSink::guard([&] { query.refresh(); });
        throw;
    }
}
