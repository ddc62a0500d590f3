/*
 * Edits the current row of a guest query that the opener hands over with setDataSet; the window
 * keeps no rows of its own. A frame holds the editors, and a navigator runs moves, insert, save,
 * cancel and refresh on that same query. Before a navigator action, the row is brought back to
 * browsing: pending input is committed, a changed row is posted and an unchanged one is cancelled.
 * After each post the posted key is compared with the current one, and a record that has left the
 * list closes the window and ends the action with SilentAbort. Closing asks once, through
 * FormCloseQuery and m_closeApproved, and FormClose cancels any edit that remains and detaches the
 * query.
 */
#include "forms/TFormMisafirEdit.h"

#include "controls/DbLookupComboBox.h"
#include "controls/DbRadioGroup.h"
#include "controls/TVrnHeaderPanel.h"
#include "datamodule/Tdm1.h"
#include "db/AppError.h"
#include "db/ErrorSink.h"
#include "db/Query.h"
#include "controls/DbNavigator.h"
#include "messages/MessageBoxes.h"
#include "forms/TFrameMisafirEdit.h"
#include "mrz/TFormMrzOku.h"
#include "returning/ReturningGuestBar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QScreen>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

constexpr int kHeaderIcon = 108;
constexpr int kNavigatorHeight = 30;

// The SetKey state is treated like editing, so callers cancel or post it before leaving the row.
bool isEditingOrSearching(const Query &query)
{
    return query.isEditing() || query.state() == Query::State::SetKey;
}

} // namespace

TFormMisafirEdit::TFormMisafirEdit(Tdm1 *dataModule, QWidget *parent) : TMyformbase(parent)
{
    setObjectName(QStringLiteral("FormMisafirEdit"));
    setWindowTitle(QStringLiteral("Misafir Düzenleme"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    m_header = new TVrnHeaderPanel(this);
    m_header->setObjectName(QStringLiteral("VrnHeaderPanel1"));
    m_header->setImages(dataModule->il_db());
    m_header->setImageIndex(kHeaderIcon);
    m_header->LabelCap()->setText(QStringLiteral("MİSAFİR KAYDI"));

    m_pnl1 = buildNavigator();
    m_returningBar = new ReturningGuestBar(this);
    m_frame = new TFrameMisafirEdit(dataModule, this);
    m_frame->setObjectName(QStringLiteral("FrameMisafirEdit1"));
    // The marital status is stored as "B" single and "E" married.
    m_frame->dbrgrpMEDENIDURUM()->setValues({QStringLiteral("B"), QStringLiteral("E")});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_pnl1);
    layout->addWidget(m_returningBar);
    layout->addWidget(m_frame, 1);
    // Values from an earlier stay go into the editors with a note asking for a check, and are not
    // saved. ErrorSink::guard catches a failure while filling.
    connect(m_returningBar, &ReturningGuestBar::bilgileriGetir, this, [this](const QVariantMap &values) {
        ErrorSink::guard([&] {
            m_frame->alanlariDoldur(values, QStringLiteral("Önceki konaklamadan getirildi; kaydetmeden önce denetleyin."));
        });
    });
    m_formMrzOku = new TFormMrzOku(this);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this), &QShortcut::activated, this,
            &TFormMisafirEdit::kimlikOku);
    // The fixed size matches the MSWindowsFixedSizeDialogHint flag above.
    setFixedSize(kClientWidth, kClientHeight);
    // m_ds1 is still null here, so the navigator gets no query and the read button starts
    // disabled.
    updateNavigator();
}

QFrame *TFormMisafirEdit::buildNavigator()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnl1"));
    panel->setFixedHeight(kNavigatorHeight);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    m_navigator = new DbNavigator(panel);
    m_navigator->setObjectName(QStringLiteral("dbnvgr1"));
    row->addWidget(m_navigator);
    row->addStretch();
    m_btnKimlikOku = new QPushButton(QStringLiteral("Kimlik/Pasaport Oku"), panel);
    m_btnKimlikOku->setObjectName(QStringLiteral("btnKimlikOku"));
    m_btnKimlikOku->setToolTip(QStringLiteral("Pasaportun ya da kimlik kartının makinece okunur alanını okur (Ctrl+M)"));
    m_btnKimlikOku->setFocusPolicy(Qt::NoFocus);
    connect(m_btnKimlikOku, &QPushButton::clicked, this, &TFormMisafirEdit::kimlikOku);
    row->addWidget(m_btnKimlikOku);

    using Button = DbNavigator::Button;
    // Wraps a Query member pointer so the move runs after checkBrowseMode. Its result is ignored,
    // so First, Prior and Last move even when the saved record left the list.
    const auto afterBrowseMode = [this](void (Query::*operation)()) {
        return [this, operation] {
            checkBrowseMode();
            (m_ds1->*operation)();
        };
    };
    m_navigator->setAction(Button::First, afterBrowseMode(&Query::first));
    m_navigator->setAction(Button::Prior, afterBrowseMode(&Query::prior));
    // A record that left the list with its save already has the next one in its place.
    m_navigator->setAction(Button::Next, [this] {
        if (!checkBrowseMode())
            m_ds1->next();
    });
    m_navigator->setAction(Button::Last, afterBrowseMode(&Query::last));
    // The new row starts in the identity-type editor, the first field to fill.
    m_navigator->setAction(Button::Insert, [this] {
        checkBrowseMode();
        m_ds1->insert();
        m_frame->dblkcbbKIMLIKTURU()->setFocus(Qt::OtherFocusReason);
    });
    // If the saved record has left the list, closeWhenRecordLeftList throws, so the refresh below
    // never runs.
    m_navigator->setAction(Button::Refresh, [this] {
        if (checkBrowseMode())
            closeWhenRecordLeftList();
        m_ds1->refresh();
    });
    m_navigator->setAction(Button::Post, [this] { saveAndStayOnRecord(); });
    m_navigator->setAction(Button::Cancel, [this] { cancelAfterAsking(); });
    return panel;
}

QString TFormMisafirEdit::recordLeftListMessage()
{
    return QStringLiteral("Kayıt kaydedildi; gösterilen listenin dışında kaldığı için pencere kapatılıyor.");
}

void TFormMisafirEdit::setDataSet(Query *query)
{
    m_ds1 = query;
    m_returningBar->setQuery(query);
    updateNavigator();
}

// The zone's fields go into the row and are marked for the operator to check before saving.
void TFormMisafirEdit::kimlikOku()
{
    // The Ctrl+M shortcut stays active even when the button is disabled, so this check repeats the
    // button's enabling rule from updateNavigator.
    if (!m_ds1 || !m_frame->isDataSourceEnabled())
        return;
    m_formMrzOku->temizle();
    if (m_formMrzOku->exec() != QDialog::Accepted)
        return;
    // The dialog's fields only fill the editors; saving them is still up to the operator.
    ErrorSink::guard([this] {
        m_frame->alanlariDoldur(m_formMrzOku->alanlar(),
                                QStringLiteral("Kimlik/pasaporttan okundu; kaydetmeden önce denetleyin."));
    });
}

bool TFormMisafirEdit::focusField(const Field *field)
{
    return m_frame->focusField(field);
}

void TFormMisafirEdit::showRefusal(const Field *field, const QString &message)
{
    m_frame->showRefusal(field, message);
}

GuestSaveRule::EntryWindow TFormMisafirEdit::saveRuleEntry()
{
    GuestSaveRule::EntryWindow entry;
    // A hidden window is not offered as the window to show a refusal in.
    entry.shownWindow = isVisible() ? this : nullptr;
    // The window may go before the rule uses it.
    const QPointer<TFormMisafirEdit> window(this);
    entry.showRefusal = [window](const Field *field, const QString &message) {
        if (window)
            window->showRefusal(field, message);
    };
    entry.focusField = [window](const Field *field) {
        if (window)
            window->focusField(field);
    };
    return entry;
}

void TFormMisafirEdit::FormShow()
{
    centreOnScreen();
    // The frame must get the query before doshow, and updateNavigator runs last because it reads
    // the frame's isDataSourceEnabled.
    m_frame->setMisafirDataSet(m_ds1);
    m_frame->doshow();
    m_frame->dblkcbbKIMLIKTURU()->setFocus(Qt::OtherFocusReason);
    updateNavigator();
}

void TFormMisafirEdit::centreOnScreen()
{
    if (const QScreen *display = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(display->availableGeometry().center());
        move(frame.topLeft());
    }
}

// Kaydet saves the row as the navigator does, with the guest validation; a refused save keeps
// the window open on the row, its reason shown.
bool TFormMisafirEdit::FormCloseQuery()
{
    // No question is asked without a query, outside editing, or when nothing in the row changed.
    if (!m_ds1 || !isEditingOrSearching(*m_ds1) || !m_frame->rowChanged())
        return true;
    switch (MessageBoxes::askSaveChanges(this)) {
    case MessageBoxes::PendingChanges::Save:
        // Input still in an editor is committed first so it is included in the post. The guard's
        // result becomes the verdict, so a failed post keeps the window open.
        return ErrorSink::guard([this] {
            m_frame->commitPendingInput();
            m_ds1->post();
        });
    case MessageBoxes::PendingChanges::Discard:
        return true;
    case MessageBoxes::PendingChanges::Stay:
        break;
    }
    return false;
}

void TFormMisafirEdit::closeEvent(QCloseEvent *event)
{
    // A hidden window closes without asking. m_closeApproved stops a second question when done()
    // and closeEvent call each other.
    if (!m_closeApproved && isVisible() && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The flag returns to false when the base call returns, so the next showing asks again.
    const QScopedValueRollback approved(m_closeApproved, true);
    TMyformbase::closeEvent(event);
}

void TFormMisafirEdit::done(int result)
{
    if (!m_closeApproved && isVisible() && !FormCloseQuery())
        return;
    const QScopedValueRollback approved(m_closeApproved, true);
    TMyformbase::done(result);
}

void TFormMisafirEdit::FormClose()
{
    discardPendingEdit();
    // Moving the focus can make the editor just left commit its value, which puts the query back
    // into editing; that is why the cancel is repeated.
    m_frame->setFocus(Qt::OtherFocusReason);
    // The editor just left may still have finished an entry into the row: it goes with the rest,
    // so the guest query is never left in editing behind a closed window.
    discardPendingEdit();
    m_frame->dohide();
    // The hidden window no longer follows the opener's query.
    m_frame->setMisafirDataSet(nullptr);
    // Also clears the returning-guest bar's query and disables the navigator and the read button.
    setDataSet(nullptr);
}

void TFormMisafirEdit::cancelAfterAsking()
{
    if (!isEditingOrSearching(*m_ds1))
        return;
    if (!m_frame->rowChanged()) {
        m_ds1->cancel();
        return;
    }
    switch (MessageBoxes::askSaveChanges(this)) {
    case MessageBoxes::PendingChanges::Save:
        // Saving through saveAndStayOnRecord means a record that leaves the list still closes the
        // window.
        saveAndStayOnRecord();
        break;
    case MessageBoxes::PendingChanges::Discard:
        m_ds1->cancel();
        break;
    case MessageBoxes::PendingChanges::Stay:
        break;
    }
}

void TFormMisafirEdit::discardPendingEdit()
{
    if (m_ds1 && isEditingOrSearching(*m_ds1))
        m_ds1->cancel();
}

bool TFormMisafirEdit::checkBrowseMode()
{
    // Committing first lets a value still being typed count for rowChanged and go into the post.
    m_frame->commitPendingInput();
    if (!isEditingOrSearching(*m_ds1))
        return false;
    if (!m_frame->rowChanged()) {
        m_ds1->cancel();
        return false;
    }
    // If post throws, the exception leaves this method and the navigator action, so the move after
    // it does not run.
    m_ds1->post();
    return recordLeftList();
}

void TFormMisafirEdit::saveAndStayOnRecord()
{
    // A date being typed belongs to the row that is saved.
    m_frame->commitPendingInput();
    if (!isEditingOrSearching(*m_ds1))
        return;
    m_ds1->post();
    if (recordLeftList())
        closeWhenRecordLeftList();
}

// The list re-reads its rows after every save and finds the saved record again by its key; a
// record it no longer holds is not shown in its place by another one.
bool TFormMisafirEdit::recordLeftList() const
{
    // With no posted key the answer is false. For example, posted key 17 and current key 18 after
    // the re-read gives true; current key 17 gives false.
    const QVariant saved = m_ds1->postedKey();
    return !saved.isNull() && m_ds1->currentKey() != saved;
}

void TFormMisafirEdit::closeWhenRecordLeftList()
{
    MessageBoxes::showInformation(this, recordLeftListMessage());
    // The close goes through closeEvent. The throw then unwinds the action that saved, so nothing
    // else runs on the row that took the record's place.
    close();
    throw SilentAbort();
}

void TFormMisafirEdit::updateNavigator()
{
    // QPointer::data() is null once the query has been destroyed, so the navigator never keeps a
    // pointer to a deleted query.
    m_navigator->setQuery(m_frame->isDataSourceEnabled() ? m_ds1.data() : nullptr);
    m_btnKimlikOku->setEnabled(m_ds1 && m_frame->isDataSourceEnabled());
}
