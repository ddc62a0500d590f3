#pragma once
#include <QDate>
#include <QDialog>

class QTableWidget;

// The stays (or the free rooms) behind one of the day's figures. Enter or a double-click on a
// line chooses it: the entry window opens on the stay, or a new stay starts in the free room.
class StayListDialog : public QDialog {
    Q_OBJECT
public:
    struct Line {
        qint64 key = 0; // stay key, or room id for a free room
        QStringList texts;
    };

    StayListDialog(const QString &title, const QStringList &headers, const QList<Line> &lines, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    // The key of the line chosen, 0 when none.
    qint64 chosenKey() const { return m_chosen; }

private:
    void choose(int row);

    QTableWidget *m_table;
    QList<Line> m_lines;
    qint64 m_chosen = 0;
};
