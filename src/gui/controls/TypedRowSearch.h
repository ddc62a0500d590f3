#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Finds the rows of a lookup list that what the operator typed can mean, where a row is known by
// a name that may repeat (a room number) and a context that tells the repeats apart (the
// facility). "105" means every room 105; "güneş" every room of "Otel Güneş"; "105 gün" room 105
// of Otel Güneş. Letters compare the Turkish way, without regard to case.
class TypedRowSearch {
public:
    struct Row {
        QString name;
        QString context;
    };

    // Several rows mean the operator must choose among them; a single one may be taken at once.
    struct Result {
        QList<int> rows;
        bool isUnique() const { return rows.size() == 1; }
        bool isAmbiguous() const { return rows.size() > 1; }
    };

    explicit TypedRowSearch(const QList<Row> &rows);

    // The rows whose name is exactly what was typed, when there are any ("11" is room 11, not
    // room 110); otherwise the rows whose name or a word of whose context begins with each word
    // typed, in list order.
    Result find(const QString &typed) const;

    // The form both sides are compared in: Turkish capitals, with the two capital i's taken as
    // one letter, since the lists mix Turkish names (TÜRKİYE) with English ones (ITALY) and an
    // operator on a Turkish keyboard types the same "i" for both.
    static QString searchForm(const QString &text);

private:
    bool matchesWords(int row, const QStringList &words) const;

    QList<QString> m_names;
    QList<QStringList> m_contextWords;
};
