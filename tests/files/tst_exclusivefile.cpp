#include "files/ExclusiveFile.h"

#include "TestSupport.h"

#include <QFile>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

mode_t modeOf(const QString &path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

// Sets the umask for as long as it lives.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

} // namespace

class TestExclusiveFile : public QObject {
    Q_OBJECT
private slots:
    // Whatever stands at the name already, nothing is opened, and nothing is written through a
    // link into the file it leads to.
    void anythingAtTheNameIsRefused_data()
    {
        QTest::addColumn<QString>("standing");
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to a file") << "link";
        QTest::newRow("a link to nowhere") << "dangling";
        QTest::newRow("a folder") << "folder";
    }
    void anythingAtTheNameIsRefused()
    {
        QFETCH(QString, standing);
        testsupport::ScopedWorkDir dir;
        const QString name = dir.filePath("new.xml");
        const QString victim = dir.filePath("victim");
        writeFile(victim, "untouched");
        if (standing == "file")
            writeFile(name, "before");
        else if (standing == "link")
            QVERIFY(QFile::link(victim, name));
        else if (standing == "dangling")
            QVERIFY(QFile::link(dir.filePath("absent"), name));
        else if (standing == "folder")
            QVERIFY(QDir(dir.path()).mkdir("new.xml"));

        ExclusiveFile file(name, 0600);
        const bool free = standing == "nothing";
        QCOMPARE(file.isOpen(), free);
        QCOMPARE(file.nameTaken(), !free);
        QCOMPARE(file.error(), free ? 0 : EEXIST);
        QCOMPARE(file.path(), name);
        if (file.isOpen())
            QCOMPARE(file.descriptor().writeAll("written"), 0);
        QCOMPARE(bytesOf(victim), QByteArray("untouched"));
        QVERIFY(!QFile::exists(dir.filePath("absent")));
        if (standing == "file")
            QCOMPARE(bytesOf(name), QByteArray("before"));
        if (free)
            QCOMPARE(bytesOf(name), QByteArray("written"));
    }

    // A failure other than a taken name is told apart, with the system's error number.
    void missingFolderIsNotATakenName()
    {
        testsupport::ScopedWorkDir dir;
        ExclusiveFile file(dir.filePath("absent/new.xml"), 0600);
        QVERIFY(!file.isOpen());
        QVERIFY(!file.nameTaken());
        QCOMPARE(file.error(), ENOENT);
    }

    // Through the umask the mode loses what the mask takes; exact, it is the mode given.
    void modeFollowsThePolicy_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("expected");
        QTest::newRow("0666 through umask 022") << 0666 << 022 << false << 0644;
        QTest::newRow("0666 through umask 077") << 0666 << 077 << false << 0600;
        QTest::newRow("0600 through umask 0") << 0600 << 0 << false << 0600;
        QTest::newRow("0600 exact under umask 0277") << 0600 << 0277 << true << 0600;
        QTest::newRow("0640 exact under umask 022") << 0640 << 022 << true << 0640;
    }
    void modeFollowsThePolicy()
    {
        QFETCH(int, mode);
        QFETCH(int, mask);
        QFETCH(bool, exact);
        QFETCH(int, expected);
        testsupport::ScopedWorkDir dir;
        const QString name = dir.filePath("export.csv");
        {
            const ScopedUmask maskWhileCreating{mode_t(mask)};
            const ExclusiveFile file(name, mode_t(mode), exact ? ExclusiveFile::Mode::Exact : ExclusiveFile::Mode::ThroughUmask);
            QVERIFY(file.isOpen());
        }
        QCOMPARE(int(modeOf(name)), expected);
    }

    // The extra flags reach the creation: a file opened for appending writes at its end.
    void extraFlagsReachTheCreation()
    {
        testsupport::ScopedWorkDir dir;
        const QString name = dir.filePath("run.log");
        ExclusiveFile file(name, 0600, ExclusiveFile::Mode::ThroughUmask, O_APPEND);
        QVERIFY(file.isOpen());
        QVERIFY((::fcntl(file.descriptor().get(), F_GETFL) & O_APPEND) != 0);
        QCOMPARE(::fcntl(file.descriptor().get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    }

    // The descriptor is closed when its owner goes, and can be handed on: a descriptor handed on
    // stays open for its new owner.
    void descriptorIsClosedByItsOwner()
    {
        testsupport::ScopedWorkDir dir;
        int kept = -1;
        int handedOn = -1;
        {
            ExclusiveFile first(dir.filePath("a"), 0600);
            ExclusiveFile second(dir.filePath("b"), 0600);
            kept = first.descriptor().get();
            handedOn = second.descriptor().release();
            QVERIFY(kept >= 0 && handedOn >= 0);
        }
        QCOMPARE(::fcntl(kept, F_GETFD), -1);
        QVERIFY(::fcntl(handedOn, F_GETFD) != -1);
        QCOMPARE(::close(handedOn), 0);
    }

    // A closed descriptor is closed once: closing again, or by the owner's end, is no error.
    void closeNowThenAgain()
    {
        testsupport::ScopedWorkDir dir;
        ExclusiveFile file(dir.filePath("a"), 0600);
        QCOMPARE(file.descriptor().writeAll(QByteArray("abc")), 0);
        QCOMPARE(file.descriptor().sync(), 0);
        QCOMPARE(file.descriptor().close(), 0);
        QVERIFY(!file.descriptor().isOpen());
        QCOMPARE(file.descriptor().close(), 0);
        QCOMPARE(bytesOf(dir.filePath("a")), QByteArray("abc"));
    }
};

QTEST_GUILESS_MAIN(TestExclusiveFile)
#include "tst_exclusivefile.moc"
