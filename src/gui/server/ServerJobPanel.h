#pragma once
#include "postgres/ServerRegisterMove.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTableWidget;

// The lower half of "Sunucuya Taşı" and "Sunucudaki Kaydı Dosyaya Al": the step under way with
// its bar, the outcome in green or red, and a table of rows: the values the server cannot hold,
// or each table's count and checksum as both sides agreed on them.
class ServerJobPanel : public QWidget {
    Q_OBJECT
public:
    explicit ServerJobPanel(QWidget *parent = nullptr);

    QLabel *stepLabel() const { return m_step; }
    QProgressBar *bar() const { return m_bar; }
    QLabel *outcomeLabel() const { return m_outcome; }
    QTableWidget *table() const { return m_table; }

    void clear();
    void showProgress(const QString &step, qint64 done, qint64 total);
    void showOutcome(const QString &text, bool good);
    void showUnfitValues(const QList<ServerRegisterMove::UnfitValue> &unfit);
    void showFigures(const QList<ServerRegisterMove::TableFigures> &figures);

private:
    QLabel *m_step = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_outcome = nullptr;
    QTableWidget *m_table = nullptr;
};
