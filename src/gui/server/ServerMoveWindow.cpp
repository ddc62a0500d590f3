/*
 * Drives a two-step move of the desk's register to a PostgreSQL server. checkTarget inspects the
 * server and the register, and moveRegister copies the register; both run through startStep on a
 * BackgroundJob over a fresh snapshot of the register file. The worker fills m_inspection or
 * m_moved, and when the job's finished signal arrives, stepEnded uses m_moving to choose
 * showInspection or showMoved. The flags m_ready and m_done control the Taşı button and the save
 * row. Editing the connection clears both flags, so a new connection must be checked again before
 * it can be moved to or saved.
 */
#include "server/ServerMoveWindow.h"

#include "controls/TVrnHeaderPanel.h"
#include "controls/WaitCursor.h"
#include "db/AppError.h"
#include "server/BackgroundJob.h"
#include "server/RegisterSnapshot.h"
#include "server/ServerJobPanel.h"
#include "server/ServerWindowFrame.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Turkish digit grouping for counts, so 1234567 becomes 1.234.567.
QString number(qint64 value)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value);
}

} // namespace

ServerMoveWindow::ServerMoveWindow(const QString &folder, const QString &registerFile, Database *program,
                                   IconList *icons, QWidget *parent)
    : QDialog(parent), m_folder(folder), m_registerFile(registerFile), m_program(program)
{
    setWindowTitle(QStringLiteral("Sunucuya Taşı"));
    // The job is made before buildControls, which connects the stop button to it.
    m_job = new BackgroundJob(this);
    connect(m_job, &BackgroundJob::progressed, this,
            [this](const QString &step, qint64 done, qint64 total) { m_panel->showProgress(step, done, total); });
    connect(m_job, &BackgroundJob::finished, this, &ServerMoveWindow::stepEnded);
    buildControls(icons);
    // This runs last because it writes into the connection field and may report into the panel,
    // and both must exist first.
    readStored();
}

ServerMoveWindow::~ServerMoveWindow() = default;

void ServerMoveWindow::buildControls(IconList *icons)
{
    TVrnHeaderPanel *header = ServerWindowFrame::header(this, icons, QStringLiteral("SUNUCUYA TAŞI"));

    auto *body = new QWidget(this);
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(12, 10, 12, 10);
    form->addWidget(ServerWindowFrame::note(
        QStringLiteral("Bu masanın kayıt dosyası (%1) boş bir PostgreSQL veritabanına kopyalanır: her kayıt kendi "
                       "numarasıyla; her tablonun kayıt sayısı ve sağlama toplamı iki tarafta karşılaştırılmadan "
                       "taşıma tamamlanmış sayılmaz. Kayıt dosyasına dokunulmaz.")
            .arg(QDir::toNativeSeparators(m_registerFile)),
        body));
    auto *connectionLabel = new QLabel(QStringLiteral("&Bağlantı"), body);
    m_connection = new QLineEdit(body);
    m_connection->setPlaceholderText(QStringLiteral("host=192.168.1.10 dbname=selvane user=resepsiyon  ya da  selvane"));
    connectionLabel->setBuddy(m_connection);
    form->addWidget(connectionLabel);
    form->addWidget(m_connection);

    auto *steps = new QHBoxLayout;
    m_check = new QPushButton(QStringLiteral("&Denetle"), body);
    m_check->setToolTip(QStringLiteral("Sunucudaki veritabanının boş olduğunu ve her değerin taşınabildiğini denetler"));
    m_move = new QPushButton(QStringLiteral("&Taşı"), body);
    m_stop = new QPushButton(QStringLiteral("İ&ptal"), body);
    steps->addWidget(m_check);
    steps->addWidget(m_move);
    steps->addWidget(m_stop);
    steps->addStretch(1);
    form->addLayout(steps);

    m_panel = new ServerJobPanel(body);
    form->addWidget(m_panel, 1);

    m_saveRow = new QWidget(body);
    auto *saveRow = new QHBoxLayout(m_saveRow);
    saveRow->setContentsMargins(0, 0, 0, 0);
    m_writer = new QCheckBox(QStringLiteral("Bildirim dosyalarını bu &masa yazar"), m_saveRow);
    m_writer->setChecked(true);
    m_save = new QPushButton(QStringLiteral("Bağlantıyı Bu Masaya &Kaydet"), m_saveRow);
    saveRow->addWidget(m_writer);
    saveRow->addStretch(1);
    saveRow->addWidget(m_save);
    form->addWidget(m_saveRow);

    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    m_close = new QPushButton(QStringLiteral("K&apat"), body);
    closeRow->addWidget(m_close);
    form->addLayout(closeRow);

    ServerWindowFrame::stack(this, header, body);
    resize(760, 620);

    connect(m_check, &QPushButton::clicked, this, &ServerMoveWindow::checkTarget);
    connect(m_move, &QPushButton::clicked, this, &ServerMoveWindow::moveRegister);
    connect(m_stop, &QPushButton::clicked, m_job, &BackgroundJob::requestStop);
    connect(m_save, &QPushButton::clicked, this, &ServerMoveWindow::saveSetting);
    connect(m_close, &QPushButton::clicked, this, &ServerMoveWindow::reject);
    connect(m_connection, &QLineEdit::textChanged, this, &ServerMoveWindow::connectionTyped);
}

// The desk's saved connection, when it has one; the operator may type another.
void ServerMoveWindow::readStored()
{
    try {
        m_connection->setText(ServerConnectionSetting::load(m_folder).text());
    } catch (const AppError &error) {
        m_panel->showOutcome(error.message(), false);
    }
    // This is called even when setText emitted no textChanged (same text, or a failed load), so
    // the flags are reset and the buttons are set either way.
    connectionTyped();
}

void ServerMoveWindow::connectionTyped()
{
    // Any change to the typed connection discards an earlier check and a finished move, because
    // both belonged to the old text.
    m_ready = false;
    m_done = false;
    followState();
}

bool ServerMoveWindow::isWorking() const
{
    return m_job->isRunning();
}

void ServerMoveWindow::followState()
{
    const bool working = isWorking();
    const bool typed = !m_connection->text().trimmed().isEmpty();
    m_connection->setEnabled(!working);
    m_check->setEnabled(!working && typed);
    // Taşı needs an idle job, a passed check and no finished move, so one passed check allows at
    // most one successful move.
    m_move->setEnabled(!working && m_ready && !m_done);
    m_stop->setEnabled(working);
    m_close->setEnabled(!working);
    // The save row appears only after a move has succeeded.
    m_saveRow->setVisible(m_done);
    m_save->setEnabled(m_done);
}

ServerConnectionSetting ServerMoveWindow::typedSetting() const
{
    // The writer flag is read from the box under the move results at the time of the call.
    return ServerConnectionSetting::fromTyped(m_connection->text(), m_writer->isChecked());
}

void ServerMoveWindow::startStep(const std::function<void(BackgroundJob &, const QString &)> &step)
{
    m_panel->clear();
    // The program's own connection holds the register file: its copy is taken here, on the
    // connection's thread, in one quick page copy; a file no program holds is copied by the worker.
    std::shared_ptr<RegisterSnapshot> snapshot;
    if (RegisterSnapshot::heldByProgram(m_registerFile, m_program)) {
        m_panel->showProgress(QStringLiteral("Kayıt dosyasının kopyası alınıyor…"), 0, 1);
        // The panel is repainted at once, so the progress line shows before the blocking copy
        // starts.
        m_panel->repaint();
        try {
            const WaitCursor waiting;
            snapshot = std::make_shared<RegisterSnapshot>(m_registerFile, m_program);
        } catch (...) {
            m_panel->showOutcome(BackgroundJob::currentFailureText(), false);
            return;
        }
    }
    // The file name is copied into a local value, so the lambda captures that value and does not
    // capture this window.
    const QString registerFile = m_registerFile;
    m_job->start([snapshot, registerFile, step](BackgroundJob &job) {
        // The local shared pointer keeps the snapshot object alive in the worker until step
        // returns.
        std::shared_ptr<RegisterSnapshot> source = snapshot;
        if (!source) {
            job.report(QStringLiteral("Kayıt dosyasının kopyası alınıyor…"), 0, 1);
            source = std::make_shared<RegisterSnapshot>(registerFile, nullptr);
        }
        step(job, source->path());
    });
    followState();
}

void ServerMoveWindow::checkTarget()
{
    if (isWorking())
        return;
    const ServerConnectionSetting setting = typedSetting();
    // Both flags are reset before the start: the check must pass again, and stepEnded must treat
    // this run as an inspection.
    m_ready = false;
    m_moving = false;
    // A fresh result is made for each run; the worker writes through its own copy of the pointer,
    // and m_inspection is read only after the job has ended.
    m_inspection = std::make_shared<ServerMoveSteps::Inspection>();
    auto inspection = m_inspection;
    startStep([setting, inspection](BackgroundJob &job, const QString &snapshot) {
        job.report(QStringLiteral("Sunucuya bağlanılıyor…"), 0, 1);
        *inspection = ServerMoveSteps::inspect(snapshot, setting, [&job](const ServerRegisterMove::Progress &progress) {
            return job.report(progress.step, progress.done, progress.total);
        });
    });
}

void ServerMoveWindow::moveRegister()
{
    // The slot is public, so it checks for itself what the button state already requires: an idle
    // job and a passed check.
    if (isWorking() || !m_ready)
        return;
    const ServerConnectionSetting setting = typedSetting();
    m_moving = true;
    // A fresh list is made for each move, filled by the worker and read by showMoved once the job
    // ends.
    m_moved = std::make_shared<QList<ServerRegisterMove::TableFigures>>();
    auto moved = m_moved;
    // A fresh copy: what the desk saved since the check moves too.
    startStep([setting, moved](BackgroundJob &job, const QString &snapshot) {
        job.report(QStringLiteral("Sunucuya bağlanılıyor…"), 0, 1);
        *moved = ServerMoveSteps::move(snapshot, setting, [&job](const ServerRegisterMove::Progress &progress) {
            return job.report(progress.step, progress.done, progress.total);
        });
    });
}

void ServerMoveWindow::stepEnded(const QString &failure)
{
    if (!failure.isEmpty()) {
        // A failed check or move withdraws readiness, so Taşı stays off until a new check passes.
        m_ready = false;
        m_panel->showOutcome(failure, false);
    } else if (m_moving) {
        showMoved();
    } else {
        showInspection();
    }
    followState();
}

void ServerMoveWindow::showInspection()
{
    const ServerMoveSteps::Inspection &found = *m_inspection;
    // A server register that already has rows is refused first; unfit values are looked at only
    // when it is empty.
    if (!found.tablesWithRows.isEmpty()) {
        m_panel->showOutcome(QStringLiteral("%1\nSunucudaki veritabanı boş değil (kayıt olan tablolar: %2). Taşıma "
                                            "yalnız boş bir veritabanına yapılır; hiçbir kayıt kopyalanmadı.")
                                 .arg(found.serverText, found.tablesWithRows.join(QStringLiteral(", "))),
                             false);
        return;
    }
    // Values the server cannot hold block the move and are listed in the table with their table,
    // key, column and reason.
    if (!found.unfit.isEmpty()) {
        m_panel->showOutcome(QStringLiteral("%1\nKayıt dosyasında sunucunun olduğu gibi saklayamayacağı %2 değer var "
                                            "(aşağıda). Hiçbir kayıt kopyalanmadı; bu değerleri programda düzeltip "
                                            "yeniden denetleyin.")
                                 .arg(found.serverText, number(found.unfit.size())),
                             false);
        m_panel->showUnfitValues(found.unfit);
        return;
    }
    // This is the only place that sets m_ready: an empty server with no unfit values enables Taşı,
    // and the outcome shows the stay count.
    m_ready = true;
    m_panel->showOutcome(QStringLiteral("%1\nSunucudaki veritabanı boş ve her değer taşınabilir: %2 konaklama "
                                        "taşınmaya hazır. Başlatmak için Taşı'ya basın.")
                             .arg(found.serverText, number(found.stays)),
                         true);
}

void ServerMoveWindow::showMoved()
{
    // Setting m_done makes followState show the save row and turn Taşı off.
    m_done = true;
    qint64 stays = 0;
    // The stay count is the row count of table MISAFIR, or 0 when the figures have no such table.
    for (const ServerRegisterMove::TableFigures &table : *m_moved) {
        if (table.table == QLatin1String("MISAFIR"))
            stays = table.rows;
    }
    m_panel->showOutcome(QStringLiteral("Taşıma tamamlandı: %1 tablo, %2 konaklama. Her tablonun kayıt sayısı ve "
                                        "sağlama toplamı iki tarafta aynı (aşağıda). Kayıt dosyası olduğu gibi "
                                        "duruyor. Bu masa bundan sonra sunucudaki kaydı kullanacaksa bağlantıyı bu "
                                        "masaya kaydedin ve programı yeniden başlatın; bu arada dosyaya yapılan "
                                        "kayıtlar sunucuya geçmez.")
                             .arg(m_moved->size())
                             .arg(number(stays)),
                         true);
    m_panel->showFigures(*m_moved);
}

void ServerMoveWindow::saveSetting()
{
    const ServerConnectionSetting setting = typedSetting();
    try {
        // The setting takes the writer box's state at the moment of saving.
        setting.save(m_folder);
    } catch (const AppError &error) {
        m_panel->showOutcome(error.message(), false);
        return;
    }
    m_panel->showOutcome(QStringLiteral("Bağlantı bu masanın ayarı olarak kaydedildi. Program bir sonraki açılışında "
                                        "kaydı sunucuda arar."),
                         true);
    // After a successful save the button stays off; a failed save leaves it on for another try.
    m_save->setEnabled(false);
}

void ServerMoveWindow::reject()
{
    // While a step runs, Escape and the close box only ask it to stop; the window can close once
    // stepEnded has enabled Kapat again.
    if (isWorking()) {
        m_job->requestStop();
        return;
    }
    QDialog::reject();
}
