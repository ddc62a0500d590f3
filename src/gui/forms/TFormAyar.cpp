/*
 * Edits the single settings row (IDAYAR=1) through an editor binding that links two folder edits,
 * the keeping-period edit, the three instant-notice editors and their columns. A folder button
 * opens the chooser and writes the result into the row, putting the row into edit mode. Only the
 * save and cancel buttons end the edit, and they are enabled only while the row is being edited,
 * following the binding's stateChange signal. FormShow opens the query and limits the folder edits
 * to their column sizes; FormClose closes the query and discards any unsaved edit. The chooser can
 * be replaced, and it always falls back to the system dialog.
 */
#include "forms/TFormAyar.h"

#include "controls/IconList.h"
#include "controls/TVrnHeaderPanel.h"
#include "controls/EditorBinding.h"
#include "db/ErrorSink.h"
#include "db/Field.h"
#include "privacy/KeepingPeriodField.h"
#include "privacy/PrivacySchema.h"
#include "pending/InstantSchema.h"
#include "schedule/ScheduleBox.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kSettingsIcon = 121;
constexpr int kChooseFolderIcon = 45;

// Only folders are listed; on cancel the dialog returns an empty text, which secDizin treats as no
// choice.
QString chooseWithSystemDialog(QWidget *parent, const QString &title, const QString &startFolder)
{
    // There are no drive roots here, so the dialog is not restricted to one; it offers a button
    // for a new folder.
    return QFileDialog::getExistingDirectory(parent, title, startFolder, QFileDialog::ShowDirsOnly);
}

// A flat tool button with an icon from the current style; the caller connects its click.
QToolButton *navigatorButton(QWidget *parent, const char *name, QStyle::StandardPixmap glyph, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

QAction *chooserAction(QObject *parent, const char *name, const QIcon &icon)
{
    auto *action = new QAction(icon, QStringLiteral("Seç..."), parent);
    action->setObjectName(QLatin1String(name));
    // A tool button drops the trailing dots of an action's text unless the icon text is given.
    action->setIconText(action->text());
    return action;
}

} // namespace

TFormAyar::TFormAyar(Database *db, IconList *icons, QWidget *parent)
    : TMyformbase(parent), m_ayar(db, this), m_binding(new EditorBinding(this)), m_chooseFolder(chooseWithSystemDialog)
{
    setObjectName(QStringLiteral("FormAyar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    m_ayar.setObjectName(QStringLiteral("fdqry_ayar"));
    m_ayar.setSql(QStringLiteral("SELECT * FROM AYAR WHERE IDAYAR=1"));
    // The controls are built before binding, because bind needs the edits to exist already.
    buildControls(icons);
    m_binding->setQuery(&m_ayar);
    m_binding->bind(m_akbsEdit, QStringLiteral("AKBXMLDIZIN"));
    m_binding->bind(m_jkbsEdit, QStringLiteral("JKBXMLDIZIN"));
    m_binding->bind(m_keepingYearsEdit, QLatin1String(PrivacySchema::kKeepingYearsColumn));
    m_binding->bind(m_instant.enabled, QLatin1String(InstantSchema::kEnabledColumn));
    m_binding->bind(m_instant.delaySeconds, QLatin1String(InstantSchema::kDelayColumn));
    m_binding->bind(m_instant.alarmMinutes, QLatin1String(InstantSchema::kAlarmColumn));
    connect(m_binding, &EditorBinding::stateChange, this, &TFormAyar::updateNavigator);
    // Sets the buttons' first state; the query is not open yet, so both start disabled.
    updateNavigator();
}

void TFormAyar::buildControls(IconList *icons)
{
    m_header = new TVrnHeaderPanel(this);
    m_header->setImages(icons);
    m_header->setImageIndex(kSettingsIcon);
    m_header->LabelCap()->setText(QStringLiteral("AYARLAR"));
    m_postButton = navigatorButton(this, "dbnvgrPost", QStyle::SP_DialogApplyButton, QStringLiteral("Düzenlemeyi Kaydet"));
    m_cancelButton = navigatorButton(this, "dbnvgrCancel", QStyle::SP_DialogCancelButton, QStringLiteral("Düzenlemeden Vazgeç"));
    m_header->addRightWidget(m_postButton);
    m_header->addRightWidget(m_cancelButton);
    connect(m_postButton, &QToolButton::clicked, this, &TFormAyar::dbnvgrPostClick);
    connect(m_cancelButton, &QToolButton::clicked, this, &TFormAyar::dbnvgrCancelClick);

    auto *scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("scrlbx1"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    QWidget *area = buildFolderArea(icons);
    scroller->setWidget(area);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(scroller, 1);

    // As high as its rows need with the desktop's font, so nothing is cut off; the scheduler's
    // note below the daily box gets its text only when the window is shown.
    constexpr int kScheduleNoteRoom = 24;
    // Fixed at 520 wide, with a height equal to the header's and the area's size hints plus 24 for
    // the scheduler's note.
    setFixedSize(520, m_header->sizeHint().height() + area->sizeHint().height() + kScheduleNoteRoom);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}

QWidget *TFormAyar::buildFolderArea(IconList *icons)
{
    auto *area = new QWidget;
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    // Places a caption across both columns on the given row, then the edit and its chooser button
    // on the row below, and returns the edit.
    const auto addFolderRow = [&](int row, const QString &caption, const char *editName, const char *buttonName,
                                  QAction *action) {
        auto *label = new QLabel(caption, area);
        auto *edit = new QLineEdit(area);
        edit->setObjectName(QLatin1String(editName));
        label->setBuddy(edit);
        auto *button = new QToolButton(area);
        button->setObjectName(QLatin1String(buttonName));
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        grid->addWidget(label, row, 0, 1, 2);
        grid->addWidget(edit, row + 1, 0);
        grid->addWidget(button, row + 1, 1);
        return edit;
    };

    // Both choosers show the folder picture, so that the two buttons line up.
    const QIcon folderIcon = icons ? icons->icon(kChooseFolderIcon) : QIcon();
    m_actakbssec = chooserAction(this, "actakbssec", folderIcon);
    m_actjkbssec = chooserAction(this, "actjkbssec", folderIcon);
    connect(m_actakbssec, &QAction::triggered, this, &TFormAyar::actakbssecExecute);
    connect(m_actjkbssec, &QAction::triggered, this, &TFormAyar::actjkbssecExecute);

    // The rows are laid out in blocks with a spacer row after each: the folder pairs take rows 0–1
    // and 3–4, with spacers at 2 and 5; the keeping period starts at 6, with a spacer at 8; the
    // instant fields start at 9, with a spacer at 12; the schedule box is at 13, and row 14 takes
    // the extra height.
    m_akbsEdit = addFolderRow(0, QStringLiteral("POLIS AKBS XML DIZINI"), "dbedtAKBXMLDIZIN", "btnakbssec", m_actakbssec);
    grid->setRowMinimumHeight(2, 8);
    m_jkbsEdit = addFolderRow(3, QStringLiteral("JANDARMA JKBS XML DIZINI"), "dbedtJKBXMLDIZIN", "btnjkbssec", m_actjkbssec);
    grid->setRowMinimumHeight(5, 8);
    m_keepingYearsEdit = KeepingPeriodField::addTo(*grid, 6, area);
    grid->setRowMinimumHeight(8, 10);
    m_instant = InstantSettingsFields::addTo(*grid, 9, area);
    grid->setRowMinimumHeight(12, 10);
    m_schedule = new ScheduleBox(area);
    grid->addWidget(m_schedule, 13, 0, 1, 2);
    grid->setRowStretch(14, 1);
    return area;
}

void TFormAyar::setFolderChooser(FolderChooser chooser)
{
    // A null chooser restores the system dialog, so secDizin can always call m_chooseFolder.
    m_chooseFolder = chooser ? std::move(chooser) : FolderChooser(chooseWithSystemDialog);
}

QString TFormAyar::baslangicDizini(const QString &editText, const QString &defaultFolder)
{
    // An empty text is not checked as a path. With an empty edit and a default folder that does
    // not exist, the result is "/".
    if (!editText.isEmpty() && QFileInfo(editText).isDir())
        return editText;
    if (QFileInfo(defaultFolder).isDir())
        return defaultFolder;
    return QStringLiteral("/");
}

void TFormAyar::FormShow()
{
    m_ayar.open();
    // The schedule box is read again on every show.
    m_schedule->refresh();
    for (QLineEdit *edit : {m_akbsEdit, m_jkbsEdit}) {
        // The limit is set only when the binding reports a field with a positive size; otherwise
        // the edit keeps no length limit.
        if (const Field *field = m_binding->fieldOf(edit); field && field->size() > 0)
            edit->setMaxLength(field->size());
    }
}

void TFormAyar::FormClose()
{
    // Closing the query drops an edit that was not saved.
    m_ayar.close();
}

void TFormAyar::actakbssecExecute()
{
    secDizin(m_akbsEdit, QStringLiteral("AKBXMLDIZIN"), QLatin1String(kAkbsDefaultFolder));
}

void TFormAyar::actjkbssecExecute()
{
    secDizin(m_jkbsEdit, QStringLiteral("JKBXMLDIZIN"), QLatin1String(kJkbsDefaultFolder));
}

// The chosen folder goes into the row as the dialog returns it; it is stored only by the save
// button.
void TFormAyar::secDizin(QLineEdit *edit, const QString &column, const QString &defaultFolder)
{
    // The dialog starts where baslangicDizini points, based on the edit's current text.
    const QString chosen = m_chooseFolder(this, QStringLiteral("Dizin seçin"), baslangicDizini(edit->text(), defaultFolder));
    // On cancel the row is left as it was and is not put into edit mode.
    if (chosen.isEmpty())
        return;
    ErrorSink::guard([&] {
        // Enters edit mode only when the row is not already being edited, so changes made in other
        // editors stay in the same edit.
        if (!m_ayar.isEditing())
            m_ayar.edit();
        m_ayar.fieldByName(column).setValue(chosen);
    });
}

void TFormAyar::dbnvgrPostClick()
{
    // A failed save goes to the error sink, and the row stays in edit mode so it can be corrected.
    ErrorSink::guard([this] { m_ayar.post(); });
}

void TFormAyar::dbnvgrCancelClick()
{
    // Ends the edit and brings back the stored values; the buttons follow through stateChange.
    ErrorSink::guard([this] { m_ayar.cancel(); });
}

void TFormAyar::updateNavigator()
{
    // Both buttons are enabled only while the settings row has an open edit.
    const bool editing = m_ayar.isEditing();
    m_postButton->setEnabled(editing);
    m_cancelButton->setEnabled(editing);
}
