#pragma once
#include <QString>

class Database;
class OperatorQuestions;
class QObject;
class Query;
class TableLinks;

// Deleting a facility or one of its rooms: a row on which records hang that may not go with it
// (a room's guest stays, say) is refused; otherwise, once the operator agrees, the records that
// go with it (a facility's rooms) and the row itself are deleted in one transaction, so that a
// deletion that fails half way leaves every row where it was.
class FacilityDeletion {
public:
    enum class Target { Facility, Room };

    static const QString kHasDependents;
    static const QString kAskFacility;
    static const QString kAskRoom;

    // `context` is the window the questions belong to (may be null).
    FacilityDeletion(Database &db, TableLinks &links, OperatorQuestions &questions, QObject *context = nullptr);

    // The guard the query runs before it deletes its current row: throws SilentAbort when there
    // is no current row, when records that may not go hang on it (after saying so), or when the
    // operator declines; otherwise deletes the records that go with the row, inside the
    // transaction already open (deleteCurrentRow's) or in one of its own.
    void checkAndDeleteDependents(Query &query, Target target);

    // Deletes the query's current row through the query, whose delete guard is
    // checkAndDeleteDependents, in one transaction with its dependents. A refusal throws
    // SilentAbort with nothing deleted; any other failure rolls everything back, and when the
    // query had already let the row go its rows are read again to show what the register holds.
    void deleteCurrentRow(Query &query);

    static QString tableOf(Target target);

private:
    Database &m_db;
    TableLinks &m_links;
    OperatorQuestions &m_questions;
    QObject *m_context;
};
