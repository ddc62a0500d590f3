/*
 * A dialog that finds every stay of one person and lets the operator print them or erase the
 * personal data of chosen ended stays. The read-only query m_kisi joins MISAFIR with ODAEV and
 * TESISLER. Its staticfilter macro is "0", which lists nothing, until ara puts the chosen
 * PersonSearch condition there, and FormClose puts "0" back. The grid shows m_kisi with check
 * boxes. sil takes the checked rows, keeps those whose departure day is before m_today(), asks for
 * confirmation and hands their IDMISAFIR keys to StayErasure while the query is closed.
 */
#include "privacy/TFormKisiselVeriSorgusu.h"

#include "controls/DbLookupComboBox.h"
#include "controls/FilterGrid.h"
#include "controls/IconList.h"
#include "controls/NullableDateEdit.h"
#include "controls/TVrnHeaderPanel.h"
#include "datamodule/Tdm1.h"
#include "db/AppError.h"
#include "db/ErrorSink.h"
#include "db/Field.h"
#include "db/StoredValue.h"
#include "messages/MessageBoxes.h"
#include "controls/FieldSetGrid.h"
#include "fieldsets/FieldSetRoutines.h"
#include "filter/GridFilter.h"
#include "notice/TransientMessage.h"
#include "privacy/StayErasure.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Indexes into the data module's icon list.
constexpr int kHeaderIcon = 108;
constexpr int kPrintIcon = 13;
constexpr int kEraseIcon = 72;
constexpr int kCloseIcon = 33;
const QString kFieldSetName = QStringLiteral("KISISELVERI");

// staticfilter holds the search condition, and filter and having start as "1" so they narrow
// nothing. GROUP BY IDMISAFIR gives one row per guest record, ordered by GELISTARIH and then
// IDMISAFIR, both descending.
const QString kSql = QStringLiteral(
    "SELECT * FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV LEFT JOIN TESISLER ON "
    "TESISLER.IDTESISLER=ODAEV._IDTESISLER\n"
    "WHERE (&staticfilter) AND (&filter)\n"
    "GROUP BY IDMISAFIR\n"
    "HAVING (&having)\n"
    "ORDER BY GELISTARIH DESC,IDMISAFIR DESC");

// Shown alone before any search, after every count, and in the warning when no checked stay has
// ended.
const QString kErasableNote = QStringLiteral(
    "Kişisel veriler yalnızca ayrılış günü bugünden önce olan konaklamalarda silinebilir; konaklaması süren "
    "misafir bildirilmeye devam etmelidir.");

// Named in the confirmation question of sil.
const QString kErasedList = QStringLiteral(
    "ad, soyad, anne ve baba adı, TC kimlik no, belge seri no, doğum yeri ve tarihi, nüfus bilgileri, adres, meslek, "
    "plaka, notlar");

// The guest list's columns and the notes, which the guest list leaves out: the person is shown
// everything the register holds about them.
Tmyfieldset withNotes(Tmyfieldset fieldset)
{
    // end walks to the first entry that ends the set but stops at EntryCount - 1, so it stays
    // inside the entries. NOTLAR is written at that index, shown with width 20; a set whose
    // columns fill entries 0 to 4 and ends at 5 gets NOTLAR at 5.
    int end = 0;
    while (end < Tmyfieldset::EntryCount - 1 && !fieldset.isEndOfSet(end)) {
        // The whole TC number, which the person checks first.
        if (fieldset.alanadi(end) == QLatin1String("TCNO"))
            fieldset.set(end, TFozellik::genislik, QStringLiteral("12"));
        ++end;
    }
    fieldset.set(end, TFozellik::alanadi, QStringLiteral("NOTLAR"));
    fieldset.set(end, TFozellik::etiket, QStringLiteral("NOTLAR"));
    fieldset.set(end, TFozellik::goster, QStringLiteral("1"));
    fieldset.set(end, TFozellik::genislik, QStringLiteral("20"));
    return fieldset;
}

// A named function, so that setToday can fall back to it when given an empty Today.
QDate systemToday() { return QDate::currentDate(); }

} // namespace

TFormKisiselVeriSorgusu::TFormKisiselVeriSorgusu(Tdm1 *dm, QWidget *parent)
    : TMyformbase(parent), m_dm(dm), m_kisi(dm ? dm->dbMain() : nullptr, this), m_today(systemToday)
{
    setObjectName(QStringLiteral("FormKisiselVeriSorgusu"));
    setWindowTitle(QStringLiteral("Kişisel Veri Sorgusu"));
    m_kisi.setObjectName(QStringLiteral("fdqry_kisi"));
    m_kisi.setSql(kSql);
    m_kisi.setReadOnly(true);
    // Nobody is listed before the first search.
    m_kisi.setMacro(QStringLiteral("staticfilter"), QStringLiteral("0"));
    // filter and having are set to "1", a true condition, so only staticfilter narrows the list.
    for (const char *macro : {"filter", "having"})
        m_kisi.setMacro(QLatin1String(macro), QStringLiteral("1"));
    // Without a data module or its dictionary, nothing is registered under KISISELVERI.
    if (dm && dm->FDT()) {
        Tmyfieldset guests;
        dm->FDT()->fieldSetVer(QStringLiteral("MISAFIR"), guests);
        m_fieldSets.fieldSetEkle(kFieldSetName, withNotes(guests));
    }
    buildControls();
    resize(960, 560);
}

QAction *TFormKisiselVeriSorgusu::makeAction(const QString &caption, int icon, const char *name,
                                             void (TFormKisiselVeriSorgusu::*handler)())
{
    // Each action is owned by the form and has no icon when there is no data module.
    IconList *icons = m_dm ? m_dm->il_db() : nullptr;
    auto *action = new QAction(icons ? icons->icon(icon) : QIcon(), caption, this);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

QToolButton *TFormKisiselVeriSorgusu::headerButton(QAction *action, const char *name)
{
    // The button is parented to m_header, so buildControls must create the header before any
    // button.
    auto *button = new QToolButton(m_header);
    button->setObjectName(QLatin1String(name));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

void TFormKisiselVeriSorgusu::buildControls()
{
    // Made before the actions' buttons, which headerButton parents to it.
    m_header = new TVrnHeaderPanel(this);
    m_header->setImages(m_dm ? m_dm->il_db() : nullptr);
    m_header->setImageIndex(kHeaderIcon);
    m_header->LabelCap()->setText(QStringLiteral("KİŞİSEL VERİ SORGUSU"));
    m_header->addRightWidget(headerButton(
        makeAction(QStringLiteral("Listeyi Yazdır"), kPrintIcon, "actyazdir", &TFormKisiselVeriSorgusu::actyazdirExecute),
        "btnyazdir"));
    m_header->addRightWidget(headerButton(makeAction(QStringLiteral("Seçilenlerin Kişisel Verilerini Sil"), kEraseIcon,
                                                     "actsil", &TFormKisiselVeriSorgusu::actsilExecute),
                                          "btnsil"));
    m_header->addRightWidget(headerButton(
        makeAction(QStringLiteral("Kapat"), kCloseIcon, "actkapat", &TFormKisiselVeriSorgusu::actkapatExecute),
        "btnkapat"));

    m_grid = new FilterGrid(this);
    m_grid->setObjectName(QStringLiteral("smdbgrd_kisi"));
    m_grid->setQuery(&m_kisi);
    // Check boxes mark the rows that sil reads through checkedRows; the grid stays read-only like
    // the query.
    m_grid->setCheckBoxes(true);
    m_grid->setKeyFieldName(QStringLiteral("IDMISAFIR"));
    m_grid->setReadOnly(true);
    m_grid->setTitleHeight(24);
    m_grid->setDefaultRowHeight(18);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Grid filter changes go to filtreDegisti together with the field set that ilkGosterim chose.
    connect(m_grid, &FilterGrid::filterChanged, this,
            [this] { ErrorSink::guard([this] { filtreDegisti(m_kisi, m_mainFieldset, m_grid->filterColumns()); }); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(buildSearchArea());
    // Stretch 1 gives the grid all spare height below the header and the search area.
    layout->addWidget(m_grid, 1);
}

QWidget *TFormKisiselVeriSorgusu::buildSearchArea()
{
    auto *area = new QGroupBox(QStringLiteral("Kişiyi bulmak için"), this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    const auto edit = [area](const char *name, const QString &placeholder, int width) {
        auto *line = new QLineEdit(area);
        line->setObjectName(QLatin1String(name));
        line->setPlaceholderText(placeholder);
        line->setMinimumWidth(width);
        return line;
    };
    const auto choice = [area](const char *name, const QString &caption) {
        auto *button = new QRadioButton(caption, area);
        button->setObjectName(QLatin1String(name));
        return button;
    };

    m_byTcNo = choice("rbTcNo", QStringLiteral("TC kimlik no ile"));
    m_tcNo = edit("edtTcNo", QStringLiteral("11 haneli TC kimlik no"), 160);
    m_tcNo->setMaxLength(11);
    // Accepts up to 11 digits, and the empty text too, while typing.
    m_tcNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,11}")), m_tcNo));

    m_bySerial = choice("rbSeriNo", QStringLiteral("Belge seri no ve uyruk ile"));
    m_serial = edit("edtSeriNo", QStringLiteral("Belge seri no"), 160);
    m_serial->setMaxLength(20);
    m_nationality = new DbLookupComboBox(area);
    m_nationality->setObjectName(QStringLiteral("cbbUyruk"));
    m_nationality->setMinimumWidth(220);

    m_byName = choice("rbAdSoyad", QStringLiteral("Ad, soyad ve doğum tarihi ile"));
    m_givenName = edit("edtAdi", QStringLiteral("Adı"), 160);
    m_surname = edit("edtSoyadi", QStringLiteral("Soyadı"), 160);
    m_birthDate = new NullableDateEdit(area);
    m_birthDate->setObjectName(QStringLiteral("dtDogumTarihi"));
    m_birthDate->setCalendarTitle(QStringLiteral("Doğum Tarihi"));
    m_birthDate->setToolTip(QStringLiteral("Doğum tarihi"));
    m_birthDate->setMinimumWidth(120);
    // The TC number is the key chosen when the dialog first opens.
    m_byTcNo->setChecked(true);

    auto *search = new QPushButton(QStringLiteral("&Ara"), area);
    search->setObjectName(QStringLiteral("btnara"));
    // With auto-default off, focus does not make the button the dialog's default; Enter in the key
    // fields searches through runOnEnter instead.
    search->setAutoDefault(false);
    connect(search, &QPushButton::clicked, this, &TFormKisiselVeriSorgusu::actaraExecute);

    grid->addWidget(m_byTcNo, 0, 0);
    grid->addWidget(m_tcNo, 0, 1);
    grid->addWidget(m_bySerial, 1, 0);
    grid->addWidget(m_serial, 1, 1);
    grid->addWidget(m_nationality, 1, 2, 1, 2);
    grid->addWidget(m_byName, 2, 0);
    grid->addWidget(m_givenName, 2, 1);
    grid->addWidget(m_surname, 2, 2);
    grid->addWidget(m_birthDate, 2, 3);
    // The button spans the three key rows in column 5, and the stretching column 4 keeps it at the
    // right edge.
    grid->addWidget(search, 0, 5, 3, 1, Qt::AlignTop);
    grid->setColumnStretch(4, 1);

    m_result = new QLabel(kErasableNote, area);
    m_result->setObjectName(QStringLiteral("lblSonuc"));
    m_result->setWordWrap(true);
    // The result label spans all six columns under the keys.
    grid->addWidget(m_result, 3, 0, 1, 6);

    // Typing into a key's fields chooses that key.
    for (QLineEdit *line : {m_tcNo})
        connect(line, &QLineEdit::textEdited, m_byTcNo, [this] { m_byTcNo->setChecked(true); });
    for (QLineEdit *line : {m_serial})
        connect(line, &QLineEdit::textEdited, m_bySerial, [this] { m_bySerial->setChecked(true); });
    // activated fires only on a user's choice, not on setCurrentIndex in ilkGosterim, so filling
    // the list does not switch the key.
    connect(m_nationality, &QComboBox::activated, m_bySerial, [this] { m_bySerial->setChecked(true); });
    for (QLineEdit *line : {m_givenName, m_surname})
        connect(line, &QLineEdit::textEdited, m_byName, [this] { m_byName->setChecked(true); });
    connect(m_birthDate, &NullableDateEdit::dateEdited, m_byName, [this] { m_byName->setChecked(true); });
    // Enter in a key's field searches, as the operator expects of a search box.
    for (QLineEdit *line : {m_tcNo, m_serial, m_givenName, m_surname})
        TMyformbase::runOnEnter(line, [this] { actaraExecute(); });
    return area;
}

void TFormKisiselVeriSorgusu::setToday(Today today)
{
    // An empty function restores the system date. sil reads the day once per erase, so every
    // checked row is compared with the same day.
    m_today = today ? std::move(today) : Today(systemToday);
}

void TFormKisiselVeriSorgusu::FormShow()
{
    if (!m_donefirst)
        ilkGosterim();
    // Opened on every showing. After FormClose, staticfilter is "0", so the list is empty until a
    // search.
    m_kisi.open();
    showResultCount();
    // The operator starts typing the number the guest hands over.
    m_tcNo->setFocus(Qt::OtherFocusReason);
}

void TFormKisiselVeriSorgusu::ilkGosterim()
{
    m_mainFieldset = applyFieldSetFirstShow(m_fieldSets, kFieldSetName, m_kisi, m_grid);
    // The nationality list is filled only when its query is open; otherwise the combo stays empty.
    if (m_dm && m_dm->fdqry_uyruk()->isOpen()) {
        m_nationality->fillFrom(*m_dm->fdqry_uyruk(), QStringLiteral("UYRUKKODU"), {QStringLiteral("UYRUKADI")},
                                QStringLiteral("UYRUKADI"));
        // Türkiye, the first of the list, as on the guest entry.
        m_nationality->setCurrentIndex(0);
    }
    // Set last, so a throw above leaves the first-show work to run again at the next showing.
    m_donefirst = true;
}

// The person's data is not left on the screen for the next one to see.
void TFormKisiselVeriSorgusu::FormClose()
{
    m_kisi.close();
    // "0" makes the next FormShow open an empty list and show only the note.
    m_kisi.setMacro(QStringLiteral("staticfilter"), QStringLiteral("0"));
    m_grid->clearChecks();
    for (QLineEdit *line : {m_tcNo, m_serial, m_givenName, m_surname})
        line->clear();
    m_birthDate->clear();
}

void TFormKisiselVeriSorgusu::actkapatExecute() { close(); }

void TFormKisiselVeriSorgusu::actaraExecute()
{
    ErrorSink::guard([this] { ara(); });
}

PersonSearch::Condition TFormKisiselVeriSorgusu::chosenCondition() const
{
    // A checked serial or name choice wins, and the TC number is taken otherwise. An AppError from
    // these builders reaches ara.
    if (m_bySerial->isChecked())
        return PersonSearch::byDocumentSerial(m_serial->text(), m_nationality->currentKey());
    if (m_byName->isChecked())
        return PersonSearch::byNameAndBirthDate(m_givenName->text(), m_surname->text(), m_birthDate->nullableDate());
    return PersonSearch::byTcNo(m_tcNo->text());
}

void TFormKisiselVeriSorgusu::ara()
{
    PersonSearch::Condition condition;
    try {
        // A rejected entry is shown as a warning, and the list keeps its previous rows and checks.
        condition = chosenCondition();
    } catch (const AppError &error) {
        MessageBoxes::showWarning(this, error.message());
        return;
    }
    PersonSearch::registerFolding(*m_kisi.database());
    // The query is closed before its macro and parameters change. The old checks are cleared
    // because the rows will differ.
    m_kisi.close();
    m_grid->clearChecks();
    m_kisi.setMacro(QStringLiteral("staticfilter"), condition.sql);
    // Each parameter of the condition is bound by name before the query opens.
    for (auto it = condition.params.cbegin(); it != condition.params.cend(); ++it)
        m_kisi.setParam(it.key(), it.value());
    m_kisi.open();
    showResultCount();
}

void TFormKisiselVeriSorgusu::showResultCount()
{
    // "0" means no search since the dialog opened or closed, so no count is shown. After a search
    // with 3 rows the label shows 3, then the note.
    if (m_kisi.macro(QStringLiteral("staticfilter")) == QLatin1String("0")) {
        m_result->setText(kErasableNote);
        return;
    }
    m_result->setText(QStringLiteral("%1 konaklama bulundu. %2").arg(m_kisi.recordCount()).arg(kErasableNote));
}

void TFormKisiselVeriSorgusu::actyazdirExecute()
{
    // Prints the grid under kPrintTitle through the data module; without a data module nothing
    // happens.
    ErrorSink::guard([this] {
        if (m_dm)
            m_dm->gridyazdir(m_grid, QString::fromUtf8(kPrintTitle));
    });
}

void TFormKisiselVeriSorgusu::actsilExecute()
{
    ErrorSink::guard([this] { sil(); });
}

void TFormKisiselVeriSorgusu::sil()
{
    const QList<int> rows = m_grid->checkedRows();
    // Nothing checked: a message and no question.
    if (rows.isEmpty()) {
        mesajGoster(QStringLiteral("Seçim yapınız"), QString());
        return;
    }
    // The key and departure columns are looked up by name once, and each checked row's raw values
    // are read from them.
    const int keyColumn = m_kisi.columnOf(QStringLiteral("IDMISAFIR"));
    const int departureColumn = m_kisi.columnOf(QStringLiteral("AYRILISTARIH"));
    const QDate today = m_today();
    QList<qint64> ended;
    for (int row : rows) {
        const QVariant departure = m_kisi.rawValue(row, departureColumn);
        // A null departure gives an invalid date, so that stay counts as not ended.
        const QDate day = departure.isNull() ? QDate() : StoredValue::parseDate(departure.toString());
        // The test is strict, so a departure today does not count as ended. With today 10 March, a
        // departure on 9 March is kept and one on 10 March is left out.
        if (day.isValid() && day < today)
            ended << m_kisi.rawValue(row, keyColumn).toLongLong();
    }
    // When every checked stay is still running, the operator is warned and nothing is asked.
    if (ended.isEmpty()) {
        MessageBoxes::showWarning(this, QStringLiteral("Seçilen konaklamaların hiçbiri bitmemiş. ") + kErasableNote);
        return;
    }
    QString question = QStringLiteral("Seçilen %1 konaklamadaki kişisel veriler (%2) silinsin mi?\n\nOda, geliş ve "
                                      "ayrılış, uyruk ve cinsiyet kalır. Silinen veriler geri getirilemez.")
                           .arg(ended.size())
                           .arg(kErasedList);
    // Example: 5 checked rows of which 3 ended give a question about 3 stays plus a line that 2
    // will not be erased.
    if (const int open = int(rows.size() - ended.size()); open > 0)
        question += QStringLiteral("\n\n%1 konaklama henüz bitmediği için silinmeyecek.").arg(open);
    if (!MessageBoxes::confirm(this, question))
        return;
    // The list lets go of its rows, so that the file can be rebuilt without the old values.
    m_kisi.close();
    QList<qint64> erased;
    try {
        // If the erasure throws, the list is reopened first and the error then goes on to the
        // guard in actsilExecute.
        erased = StayErasure::erase(*m_kisi.database(), ended, QChar(StayErasure::kOnRequest), today);
    } catch (...) {
        m_kisi.open();
        throw;
    }
    // The checks are cleared before reopening, so none stays on rows the reopened list may order
    // differently.
    m_grid->clearChecks();
    m_kisi.open();
    showResultCount();
    // Reports the count of keys that StayErasure returns, which is not taken from ended.
    MessageBoxes::showInformation(this, QStringLiteral("%1 konaklamanın kişisel verileri silindi.").arg(erased.size()));
}
