// The built program as a scheduler runs it after a missed night: the missed day's file first,
// written late, then today's, and the run's own dated, owner-only log.
#include "../notify/ExportFixture.h"

#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using e2e::ExportFixture;
using e2e::RunResult;
using e2e::SqlFile;

namespace {

QStringList logLines(const ExportFixture &fixture)
{
    QFile file(fixture.filePath(u"otokaydet.log"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A police facility whose last file was written for the day before yesterday.
void prepareMissedNight(ExportFixture &fixture)
{
    fixture.createDatabase();
    fixture.setFolders(fixture.makeFolder(u"akbs"_s), QVariant());
    const qint64 facility = fixture.addFacility(1234, u"P"_s, u"Otel Deniz"_s);
    SqlFile db(fixture.databasePath());
    QCOMPARE(db.exec(u"INSERT INTO BILDIRIMLER (TARIH,GUN,_IDTESISLER,TESISKODU,TESISBOLGE,SONUC,EKSIKSAYISI,KAYNAK) "
                     "VALUES (?,?,?,1234,'P',1,0,'O')"_s,
                     {QDate::currentDate().addDays(-2).toString(Qt::ISODate) + u" 23:30:00.000"_s,
                      QDate::currentDate().addDays(-2).toString(Qt::ISODate), facility}),
             QString());
}

} // namespace

class TestNightlyEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void aMissedNightIsWrittenLateIntoTheLog()
    {
        ExportFixture fixture;
        prepareMissedNight(fixture);
        const RunResult run = fixture.run({u"-otokaydet"_s, u"-log=otokaydet.log"_s});
        QVERIFY2(run.finished, qPrintable(run.standardError));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.standardError, QString()); // the log holds the trace; cron has nothing to mail

        const QStringList files = fixture.notificationFiles(u"akbs"_s);
        QCOMPARE(files.size(), 2);
        const QDate today = QDate::currentDate();
        QVERIFY2(files[0].startsWith(u"akbs/"_s + today.addDays(-1).toString(u"yyyyMMdd_"_s)), qPrintable(files[0]));
        QVERIFY2(files[1].startsWith(u"akbs/"_s + today.toString(u"yyyyMMdd_"_s)), qPrintable(files[1]));
        const QList<QVariantMap> ledger = fixture.ledgerRows();
        QCOMPARE(ledger.size(), 3);
        QCOMPARE(ledger[1].value(u"GEC"_s).toInt(), 1);
        QCOMPARE(ledger[1].value(u"GUN"_s).toString(), today.addDays(-1).toString(Qt::ISODate));
        QCOMPARE(ledger[2].value(u"GEC"_s).toInt(), 0);

        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(fixture.filePath(u"otokaydet.log"_s)).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
        const QStringList lines = logLines(fixture);
        QCOMPARE(lines.size(), 3);
        static const QRegularExpression dated(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Selvane: "_s);
        for (const QString &line : lines)
            QVERIFY2(dated.match(line).hasMatch(), qPrintable(line));
        QVERIFY2(lines[0].contains(u"Selvane: Geç bildirim %1: Otel Deniz: "_s.arg(today.addDays(-1).toString(u"dd.MM.yyyy"_s))),
                 qPrintable(lines[0]));
        QVERIFY(lines[1].contains(u"Selvane: Geç bildirim özeti: 1 gün, 1 dosya geç yazıldı, 0 dosya yazılamadı."_s));
        QVERIFY(lines[2].contains(u"Selvane: Özet: 1 etkin tesis, 1 dosya yazıldı"_s));

        // The next run that day finds nothing missed and adds its summary to the same log.
        const RunResult again = fixture.run({u"-otokaydet"_s, u"-log=otokaydet.log"_s});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(fixture.notificationFiles(u"akbs"_s).size(), 3);
        QCOMPARE(logLines(fixture).size(), 4);
    }

    // A log that cannot be written (here a link in its place) is said on standard error, and the
    // trace goes there instead; nothing is written through the link.
    void aLogThatCannotBeWrittenFallsBackToStandardError()
    {
        ExportFixture fixture;
        prepareMissedNight(fixture);
        const QString elsewhere = fixture.filePath(u"baskasinin.log"_s);
        QVERIFY(QFile::link(elsewhere, fixture.filePath(u"otokaydet.log"_s)));
        const RunResult run = fixture.run({u"-otokaydet"_s, u"-log=otokaydet.log"_s});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.lines.value(0).startsWith(u"Selvane: Günlük yazılamadı: \"otokaydet.log\" açılamadı"_s),
                 qPrintable(run.standardError));
        QVERIFY(run.summary.startsWith(u"Selvane: Özet: 1 etkin tesis, 1 dosya yazıldı"_s));
        QVERIFY(!QFile::exists(elsewhere));
    }
};

QTEST_GUILESS_MAIN(TestNightlyEndToEnd)
#include "tst_nightly_e2e.moc"
