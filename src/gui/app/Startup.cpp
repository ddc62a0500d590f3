#include "app/Startup.h"

#include "commandline/CommandLine.h"
#include "app/SelvaneApplication.h"
#include "messages/OperatorWindows.h"
#include "app/TAboutBox.h"
#include "app/Tmainform.h"
#include "backup/BackupProgressDialog.h"
#include "backup/DailyBackup.h"
#include "privacy/ErasureBackup.h"
#include "forms/TFormAyar.h"
#include "forms/TFormMisafirCikis.h"
#include "forms/TFormMisafirEdit.h"
#include "forms/TFormXmlKaydet.h"
#include "forms/TFrameMisafirler.h"
#include "forms/TFrameTesisler.h"
#include "messages/MessageBoxes.h"
#include "datamodule/Tdm1.h"
#include "db/AppError.h"
#include "db/ErrorSink.h"
#include "notice/TransientMessage.h"
#include "delivery/MissedDayCatchUp.h"
#include "delivery/DeliveryWarningBar.h"
#include "ledger/NotificationLedger.h"
#include "delivery/RunLogFile.h"
#include "delivery/UnattendedExport.h"
#include "instance/InstanceClient.h"
#include "instance/InstanceName.h"
#include "instance/InstanceServer.h"
#include "instance/MainWindowRaise.h"
#include "server/NotificationWriterDesk.h"
#include "server/WriterDeskClaim.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QStyleFactory>
#include <QTranslator>
#include <cstdio>
#include <memory>

namespace {

// The log an unattended run was asked to keep ("-log="); without one its trace goes to standard
// error, where systemd's journal dates it.
std::unique_ptr<RunLogFile> g_runLog;

void writeLineToStandardError(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// One line of an unattended run's trace, as it comes: into the log when there is one. A log that
// cannot be written is said once on standard error, where the line then goes as well.
void writeTraceLine(const QString &line)
{
    static bool logFailureSaid = false;
    if (g_runLog) {
        QString error;
        if (g_runLog->write(line, &error))
            return;
        if (!logFailureSaid)
            writeLineToStandardError(QStringLiteral("Selvane: Günlük yazılamadı: %1").arg(error));
        logFailureSaid = true;
    }
    writeLineToStandardError(line);
}

void writeToStandardError(const QString &message)
{
    writeTraceLine(QStringLiteral("Selvane: ") + message);
}

// A scheduled run's standard error is its trace: only our own lines and real failures go there,
// not the toolkit's notes about display plugins.
void quietToolkitNotes(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        writeToStandardError(message);
}

void showErrorBox(const QString &message)
{
    MessageBoxes::showError(QApplication::activeWindow(), message);
}

// The register, in the working directory; its path names the program that holds it.
const QString kRegisterFile = QStringLiteral("qrt.db");

// How long a scheduled run waits for the open window's next message, and a second start for the
// running window to say it came to the front.
constexpr int kHandOverSilenceMs = 60000;
constexpr int kRaiseAnswerMs = 10000;

// The register's socket in each of the user's runtime folders, in the order they are looked in.
QStringList socketPaths(const QStringList &folders, const QString &instanceName)
{
    QStringList paths;
    for (const QString &folder : folders)
        paths << InstanceName::socketPath(folder, instanceName);
    return paths;
}

QString noTrustedFolderText(const QString &refusal)
{
    return QStringLiteral("Selvane'nin yerel soketi için güvenli bir klasör bulunamadı: %1.").arg(refusal);
}

void writeEachToStandardError(const QStringList &messages)
{
    for (const QString &message : messages)
        writeToStandardError(message);
}

// While the interactive program starts, an error already shown is not shown again: a register
// that cannot be opened fails the data module first and then every frame that reads from it,
// and a second box with the same text would only say it twice.
bool g_starting = false;
QStringList g_shownWhileStarting;

void showErrorBoxOnceWhileStarting(const QString &message)
{
    if (g_starting && g_shownWhileStarting.contains(message)) {
        writeToStandardError(message);
        return;
    }
    if (g_starting)
        g_shownWhileStarting << message;
    showErrorBox(message);
}

} // namespace

// A scheduled run may find no display at all (a server, a locked desktop); the transient
// messages then go to Qt's offscreen platform instead of ending the run.
void Startup::chooseDisplayPlatform(bool unattended)
{
    if (!unattended || qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    const bool hasDisplay = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", hasDisplay ? "xcb;wayland;offscreen" : "offscreen");
}

// A session without regional settings (the "C" locale of a bare install, of cron or of a service)
// gets Turkish ones: the program speaks only Turkish, and its operators write dates as 10.12.2026
// and decimals with a comma. Settings the user chose are kept.
void Startup::chooseRegionalSettings()
{
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

// The toolkit's own texts (the buttons of a question, the folder chooser, an editor's context
// menu) are Turkish like the rest of the program, whatever the session's language. Without
// Debian's translation files they stay in English, which costs nothing but looks.
void Startup::installToolkitTranslation(QObject *application)
{
    auto *translator = new QTranslator(application);
    if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

void Startup::applyTheme()
{
    QFile file(QStringLiteral(":/app/AmethystKamri.qss"));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Tema yüklenemedi: %1").arg(file.errorString()));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
}

int Startup::run(int argc, char **argv)
{
    const bool unattended = CommandLine::modeFor(argc, argv) == CommandLine::Mode::Unattended;
    const QString logFile = CommandLine::logFile(argc, argv);
    if (unattended && !logFile.isEmpty())
        g_runLog = std::make_unique<RunLogFile>(logFile);
    chooseDisplayPlatform(unattended);
    if (unattended)
        qInstallMessageHandler(quietToolkitNotes);
    Q_INIT_RESOURCE(app);
    SelvaneApplication application(argc, argv);
    installOperatorWindows();
    chooseRegionalSettings();
    installToolkitTranslation(&application);
    // No display name of its own: the desktop would add it to every window's caption, and a
    // window's title is its caption alone. Message boxes take the program's name.
    QApplication::setApplicationName(QStringLiteral("Selvane"));
    QApplication::setApplicationVersion(QStringLiteral(SELVANE_VERSION));
    // Nothing may wait for a click in a scheduled run: errors go to standard error there.
    ErrorSink::setHandler(unattended ? ErrorSink::Handler(writeToStandardError) : ErrorSink::Handler(showErrorBox));
    ErrorSink::guard([] { applyTheme(); });

    // Whether this desk writes the notification files is settled once, from the setting both
    // starts of the desk find in the register's folder.
    NotificationWriterDesk::readAtStart(QDir::currentPath());

    // Who holds the register is settled before the data module opens it: the holder keeps the
    // file locked for as long as it runs.
    const QString instanceName = InstanceName::forRegister(kRegisterFile);
    const RuntimeFolder::Folders folders = RuntimeFolder::forThisUser();
    return unattended ? runUnattended(instanceName, folders) : runInteractive(instanceName, folders);
}

// A register held by the open window is exported there; otherwise this process runs it. Only a
// program of this account is believed: a run must never report files that nobody wrote.
int Startup::runUnattended(const QString &instanceName, const RuntimeFolder::Folders &folders)
{
    setMesajGosterStderrTrace(true);
    // Every short message of the run reaches the same trace, the log included.
    const ScopedMesajGosterTraceSink messagesToTrace(writeTraceLine);
    if (!folders.refusal.isEmpty())
        writeToStandardError(noTrustedFolderText(folders.refusal) +
                             QStringLiteral(" Açık bir pencere aranmadı; bildirim kaydı tek başına yapılıyor."));
    QStringList ignored;
    const std::unique_ptr<InstanceClient> running =
        InstanceClient::connectToFirstRunning(socketPaths(folders.searched, instanceName), &ignored);
    writeEachToStandardError(ignored);
    if (running)
        return handExportOver(*running);
    Tdm1 dataModule;
    // A second desk set to write finds the first one writing: its run writes nothing and says why.
    WriterDeskClaim::claim(*dataModule.dbMain());
    return runUnattendedExport(QLatin1Char('O'), writeTraceLine);
}

int Startup::handExportOver(InstanceClient &client)
{
    QString error;
    const std::optional<int> status = client.requestExport(writeTraceLine, kHandOverSilenceMs, &error);
    if (status)
        return *status;
    writeToStandardError(error);
    return 1;
}

// One program per register: a second start brings the running window forward and ends.
int Startup::runInteractive(const QString &instanceName, const RuntimeFolder::Folders &folders)
{
    std::unique_ptr<InstanceClient> running;
    const std::unique_ptr<InstanceServer> server = claimOrFindRunning(instanceName, folders, &running);
    if (running)
        return bringRunningProgramForward(running.get());
    reportErrorsOnceWhileStarting(true);
    DailyBackup::setProgressSource([] { return std::make_unique<BackupProgressDialog>(); });
    Tdm1 dataModule;
    if (const QString warning = WriterDeskClaim::claim(*dataModule.dbMain()); !warning.isEmpty())
        MessageBoxes::showWarning(nullptr, warning);
    // The stays past the keeping period are erased only with a sound copy of today in hand,
    // made from the program's own connection when the start could not make one.
    ErasureBackup::setRoutine([&dataModule] {
        DailyBackup::requireCopyOfToday(QStringLiteral("qrt.db"), dataModule.dbMain());
    });
    const std::unique_ptr<Tmainform> mainform = createWindows(dataModule);
    catchUpMissedDays(dataModule, *mainform);
    mainform->showMaximized();
    reportErrorsOnceWhileStarting(false);
    if (server) {
        MainWindowRaise::serve(*server, mainform.get(), [](const InstanceServer::TraceSink &trace) {
            return runUnattendedExport(QLatin1Char('D'), trace);
        });
    }
    return QApplication::exec();
}

// The server this window answers with, or, in `running`, the program of this account that holds
// the register already. Without a folder of the user's own the window runs without a server:
// it works, but no other start can find it.
std::unique_ptr<InstanceServer> Startup::claimOrFindRunning(const QString &instanceName,
                                                            const RuntimeFolder::Folders &folders,
                                                            std::unique_ptr<InstanceClient> *running)
{
    if (folders.answering.isEmpty()) {
        MessageBoxes::showWarning(nullptr, noTrustedFolderText(folders.refusal) +
                                               QStringLiteral(" Pencere açılıyor, ancak başka bir başlatma onu bulamaz: "
                                                              "pencere açıkken zamanlanmış bildirim kaydı kayıt dosyasını "
                                                              "kullanımda bulur."));
        return nullptr;
    }
    // A window started in another session may answer in another of the user's folders.
    QStringList ignored;
    *running = InstanceClient::connectToFirstRunning(socketPaths(folders.searched.mid(1), instanceName), &ignored);
    writeEachToStandardError(ignored);
    if (*running)
        return nullptr;

    const QString socketPath = InstanceName::socketPath(folders.answering, instanceName);
    auto server = std::make_unique<InstanceServer>(socketPath);
    QString error;
    const InstanceServer::Claim claim = server->claim(&error);
    writeEachToStandardError(server->notices());
    switch (claim) {
    case InstanceServer::Claim::AnotherAnswers:
        *running = std::make_unique<InstanceClient>(socketPath);
        (*running)->connectToRunning(); // one that ended meanwhile is reported when it is asked
        return nullptr;
    case InstanceServer::Claim::NotListening:
        // The program still works; only another start cannot find it.
        writeToStandardError(QStringLiteral("Yerel soket açılamadı; başka bir başlatma bu pencereyi bulamayacak. (%1)")
                                 .arg(error));
        break;
    case InstanceServer::Claim::Listening:
        break;
    }
    return server;
}

// The nights this desk was off are written late at its start; the bar says what was written, and
// why nothing could be when the settings stop it.
void Startup::catchUpMissedDays(Tdm1 &dm, Tmainform &mainform)
{
    // A desk that writes no file leaves the missed days to the writing desk; its bar says so.
    if (!dm.dbMain()->isOpen() || !NotificationWriterDesk::writes())
        return;
    const MissedDayCatchUp::Result result =
        MissedDayCatchUp::run(*dm.dbMain(), QDate::currentDate(), NotificationLedger::kAtStart);
    mainform.deliveryBar()->setCatchUpFailure(result.ran ? QString() : result.failure);
}

int Startup::bringRunningProgramForward(InstanceClient *client)
{
    QString error;
    if (client->isConnected() && client->requestRaise(kRaiseAnswerMs, &error))
        return 0;
    if (error.isEmpty())
        error = QStringLiteral("Bu klasörde açık olan Selvane yanıt vermedi.");
    showErrorBox(error);
    return 1;
}

void Startup::reportErrorsOnceWhileStarting(bool starting)
{
    g_starting = starting;
    g_shownWhileStarting.clear();
    ErrorSink::setHandler(starting ? ErrorSink::Handler(showErrorBoxOnceWhileStarting)
                                   : ErrorSink::Handler(showErrorBox));
}

// The windows are created once, in this order, and live until the program ends; the secondary
// ones are shown modally and only hidden when closed.
std::unique_ptr<Tmainform> Startup::createWindows(Tdm1 &dm)
{
    auto *guests = new TFrameMisafirler(&dm);
    auto *facilities = new TFrameTesisler(&dm);
    auto mainform = std::make_unique<Tmainform>(&dm, guests, facilities);
    auto *about = new TAboutBox(mainform.get());
    auto *entry = new TFormMisafirEdit(&dm, mainform.get());
    auto *settings = new TFormAyar(dm.dbMain(), dm.il_db(), mainform.get());
    auto *exportWindow = new TFormXmlKaydet(dm.dbMain(), dm.il_db(), dm.FDT(), settings, mainform.get());
    auto *checkOut = new TFormMisafirCikis(dm.dbMain(), dm.FDT(), dm.il_db(), mainform.get());
    mainform->setWindows(about, settings, exportWindow);
    guests->setWindows(entry, checkOut);
    return mainform;
}
