/*
 * A dialog that edits the server connection setting stored in a folder: the connection text,
 * whether this desk writes the notification files, a connection test, and Save and Cancel.
 * readStored loads the setting into the controls. followTyping enables the server-only controls
 * while the text is not blank. tryConnection checks what is typed, and saveSetting stores it, or
 * clears the stored setting when the typed one is not set. Every message goes to one label, green
 * or red, and the height of the fixed-width dialog is refitted after each message.
 */
#include "server/ServerConnectionWindow.h"

#include "controls/TVrnHeaderPanel.h"
#include "controls/WaitCursor.h"
#include "db/AppError.h"
#include "messages/MessageBoxes.h"
#include "server/ServerConnectionCheck.h"
#include "server/ServerConnectionSetting.h"
#include "server/ServerWindowFrame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The fixed width gives the wrapped notes a known width, and fitHeight relies on that width.
constexpr int kWidth = 600;

} // namespace

ServerConnectionWindow::ServerConnectionWindow(const QString &folder, IconList *icons, QWidget *parent)
    : QDialog(parent), m_folder(folder)
{
    setWindowTitle(QStringLiteral("Sunucu Bağlantısı"));
    // The controls must exist before readStored writes into them.
    buildControls(icons);
    readStored();
}

void ServerConnectionWindow::buildControls(IconList *icons)
{
    TVrnHeaderPanel *header = ServerWindowFrame::header(this, icons, QStringLiteral("SUNUCU BAĞLANTISI"));

    auto *body = new QWidget(this);
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(12, 10, 12, 10);
    form->addWidget(ServerWindowFrame::note(QStringLiteral("Birden çok masa aynı kaydı kullanacaksa kayıt bir PostgreSQL sunucusunda "
                                             "tutulur. Bağlantı boş bırakılırsa kayıt bu klasördeki qrt.db dosyasıdır."),
                              body));
    auto *connectionLabel = new QLabel(QStringLiteral("&Bağlantı"), body);
    m_connection = new QLineEdit(body);
    // Shows the accepted forms only while the field is empty.
    m_connection->setPlaceholderText(QStringLiteral("host=192.168.1.10 dbname=selvane user=resepsiyon  ya da  selvane"));
    connectionLabel->setBuddy(m_connection);
    form->addWidget(connectionLabel);
    form->addWidget(m_connection);
    form->addWidget(ServerWindowFrame::note(QStringLiteral("Bir bağlantı dizesi (host=… dbname=… user=…, postgresql://…) ya da "
                                             "pg_service.conf dosyasındaki bir servis adı. Parola yazmayın: parola bu "
                                             "masanın kullanıcısının ~/.pgpass dosyasından gelir."),
                              body));

    auto *tryRow = new QHBoxLayout;
    m_try = new QPushButton(QStringLiteral("Bağlantıyı &Dene"), body);
    tryRow->addWidget(m_try);
    tryRow->addStretch(1);
    form->addLayout(tryRow);
    m_result = new QLabel(body);
    m_result->setWordWrap(true);
    // Selectable, so an error text can be copied. The minimum height keeps room for a message
    // before one appears.
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_result->setMinimumHeight(48);
    m_result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->addWidget(m_result);

    m_writer = new QCheckBox(QStringLiteral("Bildirim dosyalarını bu &masa yazar"), body);
    form->addWidget(m_writer);
    form->addWidget(ServerWindowFrame::note(QStringLiteral("Yalnızca bir masada seçin: polis (AKBS) ve jandarma (JKBS) istemcilerinin "
                                             "klasörleri o masadadır. Diğer masalar bildirim dosyası yazmaz."),
                              body));
    form->addSpacing(6);
    form->addWidget(ServerWindowFrame::note(QStringLiteral("Kaydedilen ayar programın bir sonraki açılışında geçerli olur; açık olan "
                                             "program bu kayıtla çalışmayı sürdürür."),
                              body));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_save = new QPushButton(QStringLiteral("&Kaydet"), body);
    m_cancel = new QPushButton(QStringLiteral("&Vazgeç"), body);
    // Save is the default button, so Enter in the connection field saves.
    m_save->setDefault(true);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    form->addLayout(buttons);

    // Header above body. The width is fixed and the height fitted only once every widget is in
    // place.
    ServerWindowFrame::stack(this, header, body);
    setFixedWidth(kWidth);
    fitHeight();

    connect(m_try, &QPushButton::clicked, this, &ServerConnectionWindow::tryConnection);
    connect(m_save, &QPushButton::clicked, this, &ServerConnectionWindow::saveSetting);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires when readStored calls setText. readStored still calls followTyping
    // itself, for the case where the text does not change and no signal comes.
    connect(m_connection, &QLineEdit::textChanged, this, &ServerConnectionWindow::followTyping);
}

void ServerConnectionWindow::readStored()
{
    // Clears the last test or error, so an old message does not greet a reopened window.
    m_result->clear();
    try {
        const ServerConnectionSetting stored = ServerConnectionSetting::load(m_folder);
        m_connection->setText(stored.text());
        m_writer->setChecked(stored.writesNotificationFiles());
    } catch (const AppError &error) {
        m_connection->clear();
        m_writer->setChecked(false);
        showResult(error.message(), false);
    }
    followTyping();
}

// The choice of the writing desk means something only with a server.
void ServerConnectionWindow::followTyping()
{
    // Whitespace counts as empty: a field holding only "  " disables both the check box and the
    // test button.
    const bool server = !m_connection->text().trimmed().isEmpty();
    m_writer->setEnabled(server);
    m_try->setEnabled(server);
}

void ServerConnectionWindow::tryConnection()
{
    const ServerConnectionSetting setting =
        ServerConnectionSetting::fromTyped(m_connection->text(), m_writer->isChecked());
    // The check runs in this call and processes no events until it returns. repaint makes the
    // label draw the waiting text now.
    showResult(QStringLiteral("Sunucuya bağlanılıyor…"), true);
    m_result->repaint();
    ServerConnectionCheck::Result result;
    {
        // The inner block keeps the wait cursor only while the check runs.
        const WaitCursor waiting;
        result = ServerConnectionCheck::run(setting);
    }
    showResult(result.text, result.usable);
}

void ServerConnectionWindow::saveSetting()
{
    // Saves from the typed text; a successful test is not required first.
    const ServerConnectionSetting setting =
        ServerConnectionSetting::fromTyped(m_connection->text(), m_writer->isChecked());
    try {
        if (setting.isSet())
            setting.save(m_folder);
        else
            ServerConnectionSetting::clear(m_folder);
    } catch (const AppError &error) {
        // On failure the window stays open with the error in red, and no confirmation is shown.
        showResult(error.message(), false);
        return;
    }
    MessageBoxes::showInformation(
        this, setting.isSet() ? QStringLiteral("Sunucu bağlantısı kaydedildi. Program bir sonraki açılışında kaydı "
                                               "sunucuda arar.")
                              : QStringLiteral("Sunucu bağlantısı kaldırıldı. Program bir sonraki açılışında bu "
                                               "klasördeki qrt.db dosyasını kullanır."));
    accept();
}

void ServerConnectionWindow::showResult(const QString &text, bool good)
{
    // Dark green for success or progress, dark red for failure.
    m_result->setStyleSheet(good ? QStringLiteral("color: #1b5e20;") : QStringLiteral("color: #b71c1c;"));
    m_result->setText(text);
    // A longer or shorter message changes the wrapped height, so the height is fitted again.
    fitHeight();
}

// The wrapped notes and the result decide the height at the fixed width: no empty band, and a
// long server text is never cut.
void ServerConnectionWindow::fitHeight()
{
    setFixedHeight(heightForWidth(kWidth));
}
