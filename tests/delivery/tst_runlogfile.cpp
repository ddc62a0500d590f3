// The log of a scheduled run: dated lines, owner-only, never through a link or into a file that
// is not a plain file of this user, and bounded by moving the full log aside.
#include "TestSupport.h"

#include "delivery/RunLogFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

mode_t modeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? (status.st_mode & 0777) : 0;
}

} // namespace

class TestRunLogFile : public QObject {
    Q_OBJECT

private slots:
    void newLogIsOwnerOnlyAndEveryLineDated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"otokaydet.log"_s);
        {
            RunLogFile log(path);
            QVERIFY(log.write(u"Selvane: Özet: 1 etkin tesis, 1 dosya yazıldı."_s));
            QVERIFY(log.write(u"Selvane: Özet: 1 etkin tesis, 1 dosya yazıldı."_s));
        }
        QCOMPARE(modeOf(path), mode_t(0600));
        const QStringList lines = linesOf(path);
        QCOMPARE(lines.size(), 2);
        static const QRegularExpression dated(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Selvane: Özet: "_s);
        for (const QString &line : lines)
            QVERIFY2(dated.match(line).hasMatch(), qPrintable(line));
        QCOMPARE(RunLogFile::stamped(QDateTime(QDate(2026, 12, 13), QTime(23, 30, 5)), u"x"_s), u"2026-12-13 23:30:05 x"_s);
    }

    // A log an earlier version left readable by others is appended to and made owner-only.
    void anOlderLogIsKeptAndClosed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"otokaydet.log"_s);
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("Selvane: eski satır\n");
        }
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        RunLogFile log(path);
        QVERIFY(log.write(u"yeni"_s));
        QCOMPARE(modeOf(path), mode_t(0600));
        const QStringList lines = linesOf(path);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], u"Selvane: eski satır"_s);
        QVERIFY(lines[1].endsWith(u" yeni"_s));
    }

    // What stands in the log's place and is not a plain file of its own is refused with a
    // reason, and nothing is written through it.
    void aLinkOrPipeInItsPlaceIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to another file") << u"link"_s;
        QTest::newRow("dangling link") << u"dangling"_s;
        QTest::newRow("named pipe") << u"fifo"_s;
        QTest::newRow("second name of a file") << u"hardlink"_s;
    }
    void aLinkOrPipeInItsPlaceIsRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"otokaydet.log"_s);
        const QString target = dir.filePath(u"baskasinin.txt"_s);
        const QByteArray pathBytes = QFile::encodeName(path);
        const QByteArray targetBytes = QFile::encodeName(target);
        if (kind != u"dangling"_s) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("dokunulmaz\n");
        }
        if (kind == u"link"_s || kind == u"dangling"_s)
            QVERIFY(::symlink(targetBytes.constData(), pathBytes.constData()) == 0);
        else if (kind == u"fifo"_s)
            QVERIFY(::mkfifo(pathBytes.constData(), 0600) == 0);
        else
            QVERIFY(::link(targetBytes.constData(), pathBytes.constData()) == 0);

        RunLogFile log(path);
        QString error;
        QVERIFY(!log.write(u"Selvane: misafir adı"_s, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        if (kind == u"dangling"_s)
            QVERIFY(!QFile::exists(target));
        else if (kind != u"fifo"_s)
            QCOMPARE(linesOf(target), QStringList{u"dokunulmaz"_s});
    }

    // Past its limit the log moves to ".1" (replacing the one before) and starts again, so that
    // the two together stay near twice the limit however long the runs go on.
    void aFullLogMovesAsideAndStartsAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"otokaydet.log"_s);
        const QString older = path + u".1"_s;
        constexpr qint64 kLimit = 200;
        for (int run = 0; run < 20; ++run) {
            RunLogFile log(path, kLimit);
            QVERIFY(log.write(u"Selvane: çalışma %1 başladı"_s.arg(run)));
            QVERIFY(log.write(u"Selvane: Özet: çalışma %1"_s.arg(run)));
        }
        QVERIFY(QFileInfo(path).size() <= kLimit);
        QVERIFY(QFileInfo(older).size() <= kLimit);
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(modeOf(older), mode_t(0600));
        QVERIFY(linesOf(path).last().endsWith(u"Selvane: Özet: çalışma 19"_s));
        // Nothing between the two files is lost: together they are the latest lines, in order.
        QStringList expected;
        for (int run = 0; run < 20; ++run)
            expected << u"Selvane: çalışma %1 başladı"_s.arg(run) << u"Selvane: Özet: çalışma %1"_s.arg(run);
        QStringList kept;
        for (const QString &line : linesOf(older) + linesOf(path))
            kept << line.mid(QStringLiteral("2026-12-13 23:30:05 ").size());
        QVERIFY(kept.size() >= 4);
        QCOMPARE(kept, expected.mid(expected.size() - kept.size()));
    }
};

QTEST_GUILESS_MAIN(TestRunLogFile)
#include "tst_runlogfile.moc"
