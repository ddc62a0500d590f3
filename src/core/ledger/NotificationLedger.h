#pragma once
#include <QChar>
#include <QList>
#include <QObject>
#include <QString>

class Database;
class ExportOutcome;

// The ledger of notification runs, table BILDIRIMLER: one row per active facility per run, with
// the file written (its path and hash line) or the reason there is none, and who was left out.
class NotificationLedger : public QObject {
    Q_OBJECT
public:
    // Who started a run, as KAYNAK records it.
    static constexpr char16_t kExportWindow = u'P';
    static constexpr char16_t kUnattended = u'O';
    static constexpr char16_t kHandedOver = u'D';
    static constexpr char16_t kAtStart = u'A'; // the catch-up of missed days when the window opens

    // Whether the rows are of files for a day already past, written late (the catch-up).
    enum class Timing { OnTime, Late };
    static constexpr char16_t kAfterSave = u'K'; // written by itself after a save

    // The one object that announces new rows (the main window's bar listens).
    static NotificationLedger &instance();

    // Writes the rows of a run that ran, in one transaction, after its files. Throws the
    // engine's error; the rows of a failed write are all rolled back, the files stay.
    // Returns the keys of the rows, one per facility of the outcome, in its order.
    QList<qint64> record(Database &db, const ExportOutcome &outcome, QChar source, Timing timing = Timing::OnTime);

    // A run whose rows could not be written: its message stays (the warning bar shows it) until
    // a later run's rows are written.
    void reportFailure(const QString &message);
    QString lastFailure() const { return m_lastFailure; }

signals:
    void recorded();
    void failed();

private:
    NotificationLedger() = default;

    QString m_lastFailure;
};
