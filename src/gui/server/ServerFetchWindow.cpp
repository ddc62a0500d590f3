/*
 * Writes the whole server register into a new register file, running the copy as a BackgroundJob
 * so the dialog keeps answering. writeFile checks the target name, records it in m_writing, points
 * m_written at a fresh list and starts the job. The job's lambda fills that list through
 * ServerMoveSteps::fetch, and its progress reports reach ServerJobPanel::showProgress. When the
 * job's finished signal arrives, stepEnded reads m_writing and m_written to report the outcome and
 * the figures. followState runs after each change, so the inputs are locked while the job runs and
 * unlocked again when it ends.
 */
#include "server/ServerFetchWindow.h"

#include "backup/ExclusiveFileOps.h"
#include "controls/TVrnHeaderPanel.h"
#include "db/AppError.h"
#include "server/BackgroundJob.h"
#include "server/ServerJobPanel.h"
#include "server/ServerWindowFrame.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

ServerFetchWindow::ServerFetchWindow(const QString &folder, IconList *icons, QWidget *parent)
    : QDialog(parent), m_folder(folder)
{
    setWindowTitle(QStringLiteral("Sunucudaki Kaydı Dosyaya Al"));
    // The job is made before buildControls, because buildControls connects the stop button to it;
    // with a null m_job that connection could not be made.
    m_job = new BackgroundJob(this);
    buildControls(icons);
    connect(m_job, &BackgroundJob::progressed, this,
            [this](const QString &step, qint64 done, qint64 total) { m_panel->showProgress(step, done, total); });
    connect(m_job, &BackgroundJob::finished, this, &ServerFetchWindow::stepEnded);
    // A stored setting that cannot be read does not stop the window: its message goes to the
    // panel, and the connection field is left as it was for the operator to type into.
    try {
        m_connection->setText(ServerConnectionSetting::load(m_folder).text());
    } catch (const AppError &error) {
        m_panel->showOutcome(error.message(), false);
    }
    // The separators are native only for display; writeFile converts them back before it resolves
    // the path.
    m_file->setText(QDir::toNativeSeparators(defaultFileName(m_folder)));
    // Sets the buttons for the fields just filled in and the idle job.
    followState();
}

// The name is the folder joined with qrt-sunucudan- and the current day as yyyy-MM-dd. It is the
// same all day, so after one fetch a second fetch on that day finds the file already there, and
// writeFile refuses it until another name is typed.
QString ServerFetchWindow::defaultFileName(const QString &folder)
{
    return QDir(folder).filePath(
        QStringLiteral("qrt-sunucudan-%1.db").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
}

void ServerFetchWindow::buildControls(IconList *icons)
{
    TVrnHeaderPanel *header = ServerWindowFrame::header(this, icons, QStringLiteral("SUNUCUDAKİ KAYDI DOSYAYA AL"));

    auto *body = new QWidget(this);
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(12, 10, 12, 10);
    form->addWidget(ServerWindowFrame::note(QStringLiteral("Sunucudaki kayıt defterinin tamamı yeni bir kayıt dosyasına yazılır: "
                                             "eve götürülecek bir kopya ya da tek bilgisayara dönüş için. Var olan "
                                             "bir dosyanın üzerine yazılmaz. Dosyayla çalışmak için onu boş bir "
                                             "klasöre qrt.db adıyla koyun."),
                              body));
    auto *connectionLabel = new QLabel(QStringLiteral("&Bağlantı"), body);
    m_connection = new QLineEdit(body);
    m_connection->setPlaceholderText(QStringLiteral("host=192.168.1.10 dbname=selvane user=resepsiyon  ya da  selvane"));
    connectionLabel->setBuddy(m_connection);
    form->addWidget(connectionLabel);
    form->addWidget(m_connection);

    auto *fileLabel = new QLabel(QStringLiteral("Yeni kayıt &dosyası"), body);
    m_file = new QLineEdit(body);
    fileLabel->setBuddy(m_file);
    m_browse = new QPushButton(QStringLiteral("&Gözat…"), body);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    form->addWidget(fileLabel);
    form->addLayout(fileRow);

    auto *steps = new QHBoxLayout;
    m_write = new QPushButton(QStringLiteral("Dosyaya &Yaz"), body);
    m_stop = new QPushButton(QStringLiteral("İ&ptal"), body);
    steps->addWidget(m_write);
    steps->addWidget(m_stop);
    steps->addStretch(1);
    form->addLayout(steps);

    m_panel = new ServerJobPanel(body);
    form->addWidget(m_panel, 1);

    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    m_close = new QPushButton(QStringLiteral("K&apat"), body);
    closeRow->addWidget(m_close);
    form->addLayout(closeRow);

    ServerWindowFrame::stack(this, header, body);
    resize(760, 600);

    connect(m_write, &QPushButton::clicked, this, &ServerFetchWindow::writeFile);
    connect(m_browse, &QPushButton::clicked, this, &ServerFetchWindow::browse);
    connect(m_stop, &QPushButton::clicked, m_job, &BackgroundJob::requestStop);
    connect(m_close, &QPushButton::clicked, this, &ServerFetchWindow::reject);
    // Any edit of either field reruns followState, so Dosyaya Yaz follows the typed text at once.
    connect(m_connection, &QLineEdit::textChanged, this, &ServerFetchWindow::followState);
    connect(m_file, &QLineEdit::textChanged, this, &ServerFetchWindow::followState);
}

bool ServerFetchWindow::isWorking() const
{
    return m_job->isRunning();
}

void ServerFetchWindow::followState()
{
    const bool working = isWorking();
    m_connection->setEnabled(!working);
    m_file->setEnabled(!working);
    m_browse->setEnabled(!working);
    // Writing needs an idle job and both trimmed fields non-empty; for example, a connection typed
    // as only spaces keeps the button off.
    m_write->setEnabled(!working && !m_connection->text().trimmed().isEmpty() && !m_file->text().trimmed().isEmpty());
    m_stop->setEnabled(working);
    m_close->setEnabled(!working);
}

void ServerFetchWindow::browse()
{
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Yeni Kayıt Dosyası"), m_file->text(),
                                                        QStringLiteral("Kayıt dosyası (*.db)"), nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty())
        m_file->setText(QDir::toNativeSeparators(chosen));
}

void ServerFetchWindow::writeFile()
{
    // The slot is public, so it guards against a second start itself, even though the button is
    // off while the job works.
    if (isWorking())
        return;
    m_panel->clear();
    // A relative name is resolved against the working folder and an absolute one is kept; with
    // folder F, the name yedek.db becomes F/yedek.db.
    const QString file = QDir(m_folder).absoluteFilePath(QDir::fromNativeSeparators(m_file->text().trimmed()));
    // An existing file is refused before any connection is made, and the panel shows only the
    // refusal.
    if (ExclusiveFileOps::inspect(file).exists) {
        m_panel->showOutcome(QStringLiteral("%1 zaten var; sunucudaki kayıt defteri yalnız yeni bir dosyaya yazılır. "
                                            "Başka bir ad seçin.")
                                 .arg(QDir::toNativeSeparators(file)),
                             false);
        return;
    }
    // This window has no writer box, so the setting is built with that flag off.
    const ServerConnectionSetting setting = ServerConnectionSetting::fromTyped(m_connection->text(), false);
    m_writing = file;
    // A fresh list is made for each run. The lambda holds its own copy of the pointer, so the
    // worker fills the list that this run's stepEnded reads, and the list lives while either side
    // holds it.
    m_written = std::make_shared<QList<ServerRegisterMove::TableFigures>>();
    auto written = m_written;
    m_job->start([setting, file, written](BackgroundJob &job) {
        job.report(QStringLiteral("Sunucuya bağlanılıyor…"), 0, 1);
        *written = ServerMoveSteps::fetch(setting, file, [&job](const ServerRegisterMove::Progress &progress) {
            // The report's return value is handed back to fetch as the progress callback's result.
            return job.report(progress.step, progress.done, progress.total);
        });
    });
    followState();
}

void ServerFetchWindow::stepEnded(const QString &failure)
{
    if (!failure.isEmpty()) {
        m_panel->showOutcome(failure, false);
    } else {
        qint64 stays = 0;
        // The stay count is the row count of table MISAFIR; it stays 0 when the figures hold no
        // such table.
        for (const ServerRegisterMove::TableFigures &table : *m_written) {
            if (table.table == QLatin1String("MISAFIR"))
                stays = table.rows;
        }
        m_panel->showOutcome(QStringLiteral("Sunucudaki kayıt defteri %1 dosyasına yazıldı: %2 tablo, %3 konaklama. "
                                            "Her tablonun kayıt sayısı ve sağlama toplamı iki tarafta aynı.")
                                 .arg(QDir::toNativeSeparators(m_writing))
                                 .arg(m_written->size())
                                 .arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(stays)),
                             true);
        m_panel->showFigures(*m_written);
    }
    followState();
}

void ServerFetchWindow::reject()
{
    // While the job runs, Escape and the close box only ask it to stop and the dialog stays open.
    // Closing is possible once stepEnded has run followState and Kapat is enabled again.
    if (isWorking()) {
        m_job->requestStop();
        return;
    }
    QDialog::reject();
}
