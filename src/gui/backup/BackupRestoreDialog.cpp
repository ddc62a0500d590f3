/*
 * Lists the register's backup copies and restores the one the operator chooses. There are two
 * kinds of copy: daily copies and copies kept before an earlier restore. They come either from the
 * file backup folder or, when a server connection is set beside the register, from the server
 * backup folder. A restore runs in this order: check the copy, confirm with a question that counts
 * what would be lost, call the release callback to close the program's own register, put the copy
 * in place, then accept and call m_restart. The release callback and the register connection must
 * be set before exec for them to take part.
 */
#include "backup/BackupRestoreDialog.h"

#include "backup/BackupFolder.h"
#include "backup/BackupRestore.h"
#include "backup/RegisterCopier.h"
#include "backup/RestoreLoss.h"
#include "backup/ServerBackupFolder.h"
#include "backup/ServerBackupRestore.h"
#include "backup/ServerDump.h"
#include "backup/ProgramRestart.h"
#include "controls/TVrnHeaderPanel.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/ErrorSink.h"
#include "messages/MessageBoxes.h"
#include "server/ServerConnectionSetting.h"

#include <QColor>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Index of the header's picture in the icon list handed in.
constexpr int kBackupIcon = 36;
// Both roles are stored on the day column: the copy's path, which chosenCopyPath reads, and the
// moment text used in the question.
constexpr int kPathRole = Qt::UserRole;
constexpr int kMomentRole = Qt::UserRole + 1;
// Must follow the order of the header labels set in buildControls.
enum Column { DayColumn, SizeColumn, TimeColumn, KindColumn };

QString dayText(const QDate &day)
{
    // Uses the application's default locale, so "dddd" gives the weekday name in that locale's
    // language.
    return QLocale().toString(day, QStringLiteral("dd.MM.yyyy dddd"));
}

QString momentText(const BackupCopy &copy)
{
    // Copies with no valid moment are described by their day alone.
    return copy.moment.isValid() ? QLocale().toString(copy.moment, QStringLiteral("dd.MM.yyyy dddd HH:mm")) : dayText(copy.day);
}

// The server register's connection when the setting beside the register names one; a refused
// setting leaves the window on the register file, which the program does not open then either.
QString serverConnectionOf(const QString &registerPath)
{
    // A setting that cannot be loaded throws AppError. It is turned into an empty string here, so
    // the dialog works on the register file.
    try {
        const ServerConnectionSetting setting = ServerConnectionSetting::load(QFileInfo(registerPath).absolutePath());
        return setting.isSet() ? setting.libpqConnectionInfo() : QString();
    } catch (const AppError &) {
        return {};
    }
}

QString sizeText(qint64 size)
{
    // Uses binary steps with one decimal: 1536 bytes gives 1.5 KB, written with the locale's
    // decimal separator.
    return QLocale().formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

// The server connection is resolved in the initializer list, because buildControls uses onServer()
// to choose its explanation text.
BackupRestoreDialog::BackupRestoreDialog(const QString &registerPath, IconList *icons, QWidget *parent)
    : QDialog(parent), m_registerPath(registerPath), m_serverConnection(serverConnectionOf(registerPath)),
      m_restart(&ProgramRestart::startAgainAndQuit)
{
    setObjectName(QStringLiteral("BackupRestoreDialog"));
    setWindowTitle(QStringLiteral("Yedekten Geri Yükle"));
    buildControls(icons);
    // Runs after buildControls, since it fills m_list and m_emptyNote.
    reload();
}

void BackupRestoreDialog::buildControls(IconList *icons)
{
    auto *header = new TVrnHeaderPanel(this);
    header->setImages(icons);
    header->setImageIndex(kBackupIcon);
    header->LabelCap()->setText(QStringLiteral("YEDEKTEN GERİ YÜKLE"));

    auto *explanation = new QLabel(
        onServer() ? QStringLiteral("Kayıt defteri sunucuda: seçilen yedek sunucudaki kayıt defterine tek seferde geri "
                                    "yüklenir ve program yeniden başlar. Bütün öteki masalarda program kapalı olmalı. "
                                    "Kayıt defterinin şimdiki hali önce yedek klasöründe şu adla saklanır ve bu listede "
                                    "\"Geri yükleme öncesi\" olarak görünür:\nqrt-geri-yukleme-oncesi-<tarih-saat>.dump")
                   : QStringLiteral("Seçilen yedek kayıt dosyasının yerine konur ve program yeniden başlar. "
                                    "Şimdiki kayıt dosyası silinmez, yedek klasöründe şu adla saklanır ve bu listede "
                                    "\"Geri yükleme öncesi\" olarak görünür; bir geri yükleme böylece buradan geri alınır:\n"
                                    "qrt-geri-yukleme-oncesi-<tarih-saat>.db"),
        this);
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("copyList"));
    m_list->setHeaderLabels({QStringLiteral("Yedek Günü"), QStringLiteral("Boyut"), QStringLiteral("Saat"), QStringLiteral("Tür")});
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(SizeColumn, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(TimeColumn, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(KindColumn, QHeaderView::ResizeToContents);
    // Restore is enabled only while a row with a path is current. Activating a row (double-click
    // or Enter) restores it directly.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &BackupRestoreDialog::updateButtons);
    connect(m_list, &QTreeWidget::itemActivated, this, &BackupRestoreDialog::restoreChosenCopy);

    m_emptyNote = new QLabel(QStringLiteral("Henüz yedek yok. Program her gün ilk açılışında bir yedek alır."), this);
    m_emptyNote->setObjectName(QStringLiteral("emptyNote"));
    m_emptyNote->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(this);
    m_restoreButton = buttons->addButton(QStringLiteral("Geri Yükle"), QDialogButtonBox::AcceptRole);
    m_restoreButton->setObjectName(QStringLiteral("btngeriyukle"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnvazgec"));
    disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    // Only the button's own clicked signal starts a restore; accept is called by restoreChosenCopy
    // only after the copy is in place.
    connect(m_restoreButton, &QPushButton::clicked, this, &BackupRestoreDialog::restoreChosenCopy);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->addWidget(explanation);
    body->addWidget(m_list, 1);
    body->addWidget(m_emptyNote);
    body->addWidget(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(body, 1);
    resize(680, 420);
}

void BackupRestoreDialog::reload()
{
    m_list->clear();
    const BackupFolder folder(m_registerPath);
    // The note is reset each time, because a previous load may have replaced it with an error
    // message.
    m_emptyNote->setText(QStringLiteral("Henüz yedek yok. Program her gün ilk açılışında bir yedek alır."));
    try {
        // An AppError from here or from listing stops the listing, and its message becomes the
        // note; the note shows only if no row was added.
        folder.requireTrusted();
        const ServerBackupFolder serverFolder(m_registerPath);
        // Daily copies are listed before the ones kept before a restore.
        for (const BackupCopy &copy : onServer() ? serverFolder.copies() : folder.copies())
            addCopy(copy);
        for (const BackupCopy &copy : onServer() ? serverFolder.keptBeforeRestore() : folder.keptBeforeRestore())
            addCopy(copy);
    } catch (const AppError &error) {
        m_emptyNote->setText(error.message());
    }
    m_emptyNote->setVisible(m_list->topLevelItemCount() == 0);
    // The first row is preselected, so the restore button is enabled whenever a copy exists.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    updateButtons();
}

// A copy that fails the glance stays in the list, marked, so that the operator sees why the day
// has no usable copy; choosing it gives the reason.
void BackupRestoreDialog::addCopy(const BackupCopy &copy)
{
    // An empty problem text means the copy passed the check.
    const QString problem = onServer() ? ServerDump::listProblem(copy.path) : RegisterCopier::structuralProblem(copy.path);
    QString kind = copy.kind == BackupCopy::Kind::Daily ? QStringLiteral("Günlük yedek") : QStringLiteral("Geri yükleme öncesi");
    if (!problem.isEmpty())
        kind = QStringLiteral("Bozuk: %1").arg(problem);
    auto *item = new QTreeWidgetItem(m_list, {dayText(copy.day), sizeText(copy.size),
                                              copy.moment.isValid() ? copy.moment.time().toString(QStringLiteral("HH:mm")) : QString(), kind});
    // The path is stored even for a broken copy, so choosing it reaches checkCopy, which reports
    // the reason.
    item->setData(DayColumn, kPathRole, copy.path);
    item->setData(DayColumn, kMomentRole, momentText(copy));
    item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    if (!problem.isEmpty())
        item->setForeground(KindColumn, QColor(Qt::red));
}

// Needs a current item. restoreChosenCopy only calls this after it has found a non-empty path, and
// that path comes from the current item.
QString BackupRestoreDialog::question(const QString &copyPath) const
{
    const QString moment = m_list->currentItem()->data(DayColumn, kMomentRole).toString();
    // A server copy is counted only once it is back in a database: the loss is said as not counted.
    if (onServer())
        return QStringLiteral("%1 tarihli yedek sunucudaki kayıt defterine geri yüklensin mi?\n%2\n"
                              "Bütün masalarda program kapalı olmalı. Yedekten sonra yapılan kişisel veri silmeleri "
                              "yedeğe de uygulanır. Kayıt defterinin şimdiki hali yedek klasöründe saklanır ve "
                              "program yeniden başlar.")
            .arg(moment, RestoreLoss::sentence(RestoreLoss::Count{}));
    // The loss is counted on the open connection when one has been set and is open; otherwise it
    // is counted from the register file's path.
    RestoreLoss::Count loss;
    try {
        loss = m_registerDb && m_registerDb->isOpen() ? RestoreLoss::between(*m_registerDb, copyPath)
                                                      : RestoreLoss::between(m_registerPath, copyPath);
    } catch (const AppError &) {
        // A failed count falls back to an empty Count, which RestoreLoss::sentence reports as
        // uncounted.
        loss = RestoreLoss::Count{}; // said as "could not be counted"
    }
    return QStringLiteral("%1 tarihli yedek geri yüklensin mi?\n%2\n"
                          "Yedekten sonra yapılan kişisel veri silmeleri yedeğe de uygulanır. "
                          "Şimdiki kayıt dosyası yedek klasöründe saklanır ve program yeniden başlar.")
        .arg(moment, RestoreLoss::sentence(loss));
}

QString BackupRestoreDialog::chosenCopyPath() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    // No current item gives an empty path. That disables the button and makes a restore do
    // nothing.
    return item ? item->data(0, kPathRole).toString() : QString();
}

void BackupRestoreDialog::updateButtons()
{
    m_restoreButton->setEnabled(!chosenCopyPath().isEmpty());
}

void BackupRestoreDialog::restoreChosenCopy()
{
    const QString copyPath = chosenCopyPath();
    if (copyPath.isEmpty())
        return;
    try {
        // checkCopy throws for a copy it rejects, including ones marked as broken. The reason is
        // shown, and nothing has been closed or changed yet.
        if (onServer())
            ServerBackupRestore::checkCopy(copyPath);
        else
            BackupRestore::checkCopy(copyPath);
    } catch (const AppError &error) {
        MessageBoxes::showError(this, error.message());
        return;
    }
    // The register is released only after the operator confirms.
    if (!MessageBoxes::confirm(this, question(copyPath)))
        return;
    // The callback closes the program's hold on the register so the file can be replaced. Without
    // a callback, the restore goes ahead without that step.
    if (m_releaseRegister)
        m_releaseRegister();
    if (onServer()) {
        restoreOnServer(copyPath);
        return;
    }
    // From here on the register is closed: whatever happens, the program starts again on the
    // file that is in place.
    try {
        // If putting the copy in place fails, the error is shown and the program restarts anyway,
        // on whichever file is in place.
        BackupRestore::putInPlace(m_registerPath, copyPath, QDateTime::currentDateTime());
    } catch (const AppError &error) {
        MessageBoxes::showError(this, error.message() + QStringLiteral("\nProgram şimdiki kayıt dosyasıyla yeniden başlıyor."));
    }
    accept();
    // The restart runs under ErrorSink::guard, so a failure to restart is reported to the operator
    // instead of leaving the slot with an exception.
    ErrorSink::guard([this] { m_restart(); });
}

// The program's own connection is closed first: the restore counts every connection to the
// register as another desk's.
void BackupRestoreDialog::restoreOnServer(const QString &copyPath)
{
    try {
        // The current moment is passed along with the copy path. If the restore fails, the error
        // is shown and the program still restarts.
        ServerBackupRestore::restore(m_serverConnection, m_registerPath, copyPath, QDateTime::currentDateTime());
    } catch (const AppError &error) {
        MessageBoxes::showError(this, error.message() + QStringLiteral("\nProgram yeniden başlıyor."));
    }
    accept();
    ErrorSink::guard([this] { m_restart(); });
}
