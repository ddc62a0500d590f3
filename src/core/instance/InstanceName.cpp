#include "instance/InstanceName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

QString InstanceName::forRegister(const QString &registerFile)
{
    const QFileInfo file(registerFile);
    // The file may not exist yet (the first start creates it); its directory always does.
    const QString directory = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString path = QDir(directory.isEmpty() ? file.absolutePath() : directory).filePath(file.fileName());
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    // Short enough for a local socket's path limit (108 bytes) below a runtime folder.
    return QStringLiteral("selvane-") + QString::fromLatin1(digest.left(32));
}

QString InstanceName::socketPath(const QString &folder, const QString &instanceName)
{
    return QDir(folder).filePath(instanceName);
}

QString InstanceName::claimLockPath(const QString &socketPath)
{
    return socketPath + QStringLiteral(".lock");
}
