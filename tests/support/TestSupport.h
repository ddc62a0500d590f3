#pragma once
// Shared helpers for the tests: a fresh working directory per test and the Turkish locale.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

namespace testsupport {

// Switches the process into a new empty directory, so that qrt.db starts fresh, and back on
// destruction. The directory is removed with everything in it.
class ScopedWorkDir {
public:
    ScopedWorkDir() : m_previous(QDir::currentPath())
    {
        QVERIFY2(m_dir.isValid(), "temporary directory");
        QDir::setCurrent(m_dir.path());
    }
    ~ScopedWorkDir() { QDir::setCurrent(m_previous); }
    ScopedWorkDir(const ScopedWorkDir &) = delete;
    ScopedWorkDir &operator=(const ScopedWorkDir &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// The worked examples assume day.month.year dates, "," as decimal and "." as thousands separator.
// The MD5 of a file's bytes in hex; empty when it cannot be read.
inline QByteArray fileMd5(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
}

inline void pinTurkishLocale()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

} // namespace testsupport
