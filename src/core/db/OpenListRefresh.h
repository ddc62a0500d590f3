#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class Query;
class RegisterChangeListener;

// Keeps an open list in step with the other desks: when one of the tables the query reads
// changed, the query reads its rows again and stays on the operator's record (Query::refresh).
// A query being edited or filled in is left alone until its row is saved or cancelled, and
// while a box or window of its own waits for the operator (a nested event loop: a question
// asked before a deletion must not find another row under it), the reading waits as well.
class OpenListRefresh : public QObject {
    Q_OBJECT
public:
    // Makes the query follow the listener once (a child of the query, gone with it).
    static void follow(Query &query, RegisterChangeListener &listener);
    // The same with the listener started on the query's database, when there is one.
    static void followWhereListened(Query &query);

    // Whether the query reads one of the tables (its columns' tables and the table it writes).
    static bool reads(const Query &query, const QStringList &tables);

private:
    OpenListRefresh(Query &query, RegisterChangeListener &listener);
    void noteChanges(const QStringList &tables);
    void refreshWhenFree();

    QPointer<Query> m_query;
    bool m_pending = false;
    QTimer m_retry;
};
