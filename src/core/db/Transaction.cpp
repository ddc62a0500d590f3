#include "db/Transaction.h"

#include "db/Database.h"
#include "db/ErrorSink.h"

Transaction::Transaction(Database &db, Nesting nesting) : m_db(db)
{
    // A transaction inside another would let the inner one commit or roll back the outer's
    // work; unless asked to join, the engine's own refusal ("cannot start a transaction within
    // a transaction") is raised.
    if (nesting == Nesting::JoinOuter && m_db.inTransaction())
        return;
    m_db.beginTransaction();
    m_owns = true;
}

Transaction::~Transaction()
{
    if (!m_owns || m_finished)
        return;
    try {
        m_db.rollback();
    } catch (...) {
        // A destructor must not throw; the failure still reaches the operator.
        ErrorSink::reportCurrentException();
    }
}

void Transaction::commit()
{
    if (!m_owns || m_finished)
        return;
    m_db.commit();
    m_finished = true;
}

void Transaction::rollback()
{
    if (!m_owns || m_finished)
        return;
    m_finished = true;
    m_db.rollback();
}
