/*
 * Takes a copy of a register file into a fresh temporary folder beside it, named qrt.db, and keeps
 * it as long as the object lives. heldByProgram decides the route: through the program's own open
 * connection when that connection needs one program per register and is open on this very file,
 * otherwise straight from the file.
 */
#include "server/RegisterSnapshot.h"

#include "backup/ExclusiveFileOps.h"
#include "backup/RegisterCopier.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/RegisterStorage.h"

#include <QDir>
#include <QFileInfo>

bool RegisterSnapshot::heldByProgram(const QString &registerFile, Database *program)
{
    if (!program || !program->isOpen() || !program->storage().needsOneProgramPerRegister())
        return false;
    // Canonical paths let a link or a relative path match the same file. A missing file gives an
    // empty canonical path, so empty is rejected to stop two missing files from comparing equal.
    const QString open = QFileInfo(program->fileName()).canonicalFilePath();
    return !open.isEmpty() && open == QFileInfo(registerFile).canonicalFilePath();
}

RegisterSnapshot::RegisterSnapshot(const QString &registerFile, Database *program)
    : m_dir(QFileInfo(registerFile).absolutePath() + QStringLiteral("/.sunucuya-tasima-XXXXXX"))
{
    const ExclusiveFileOps::Entry source = ExclusiveFileOps::inspect(registerFile);
    if (!source.exists)
        throw AppError(QStringLiteral("Taşınacak kayıt dosyası yok: %1").arg(QDir::toNativeSeparators(registerFile)));
    if (!m_dir.isValid())
        throw AppError(QStringLiteral("Kayıt dosyasının kopyası için geçici klasör açılamadı (%1).").arg(m_dir.errorString()));
    m_path = m_dir.filePath(QStringLiteral("qrt.db"));
    // The destination is created empty before either copy route fills it.
    ExclusiveFileOps::createWith(m_path, {});
    if (heldByProgram(registerFile, program))
        RegisterCopier::copy(*program, m_path);
    else
        RegisterCopier::copy(registerFile, m_path);
}
