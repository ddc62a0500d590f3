#pragma once
#include "identity/TKimlikRowValidate.h"

#include <QHash>

class Query;

// Which guest rows of a list the notification file would carry incomplete: a row that misses
// what the identity rules require, or that holds a character the file cannot hold (it would be
// written as "?"). A row is read where the query holds it, so asking about the rows a grid is
// drawing neither moves the query's cursor nor reads a row that is not loaded yet.
class IncompleteGuestRows {
public:
    explicit IncompleteGuestRows(Query &guests);

    // Whether a loaded row of the browsing query is to be marked; a row not loaded is not (and
    // is asked about again once it is). The answer is kept until forget(): the rows do not
    // change while the list is shown.
    bool isIncomplete(int row);
    // Drops the kept answers, for a list that has been read again.
    void forget() { m_known.clear(); }

private:
    bool check(int row);

    Query &m_guests;
    TKimlikRowValidate m_validator;
    QHash<int, bool> m_known;
};
