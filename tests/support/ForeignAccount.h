#pragma once
// Another account on the same computer, for tests of what such an account can do to the program's
// files: when the tests run as root (as CI does), a child process that has become `nobody` plants
// links or files; unprivileged, the tests that need it skip with the reason.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class ForeignAccount {
public:
    ForeignAccount()
    {
        const passwd *nobody = ::getpwnam("nobody");
        if (::geteuid() != 0)
            m_unavailable = QStringLiteral("needs root to act as a second account (CI runs as root)");
        else if (!nobody)
            m_unavailable = QStringLiteral("no account 'nobody' on this system");
        else {
            m_uid = nobody->pw_uid;
            m_gid = nobody->pw_gid;
        }
    }

    // Empty when the account can be used; otherwise why not (for QSKIP).
    QString unavailable() const { return m_unavailable; }
    uid_t uid() const { return m_uid; }
    gid_t gid() const { return m_gid; }

    // Plants a symbolic link at each name, pointing at target, as the other account. True when
    // every link was made.
    bool plantLinks(const QStringList &names, const QString &target) const
    {
        QList<QByteArray> paths;
        for (const QString &name : names)
            paths << QFile::encodeName(name);
        const QByteArray to = QFile::encodeName(target);
        return asAccount([&paths, &to] {
            for (const QByteArray &path : paths) {
                if (::symlink(to.constData(), path.constData()) != 0)
                    return 1;
            }
            return 0;
        }) == 0;
    }

    // Hands a file over to the account (it becomes the owner; the mode stays).
    bool takeOver(const QString &path) const
    {
        return ::lchown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
    }

private:
    // Runs work in a child process that is the other account, and returns its result (0..250),
    // or -1 when the child could not become the account.
    int asAccount(const std::function<int()> &work) const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(m_gid) != 0 || ::setuid(m_uid) != 0)
                ::_exit(255);
            const int result = work();
            ::_exit(result > 250 ? 250 : result);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
            return -1;
        return WEXITSTATUS(status);
    }

    QString m_unavailable;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

} // namespace testsupport
