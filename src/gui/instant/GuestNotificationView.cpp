/*
 * Lists guest stays with their save and notification times in a read-only grid with a filter bar.
 * The statement's macros are "filter", for the filter bar's conditions, and "gec", for the
 * late-only switch. Fields and columns are set up once before the first read, and each reload
 * closes the query, sets "gec" and opens it again.
 */
#include "instant/GuestNotificationView.h"

#include "controls/FilterGrid.h"
#include "db/Database.h"
#include "db/ErrorSink.h"
#include "db/Field.h"
#include "controls/FieldSetGrid.h"
#include "fieldsets/FieldSetRoutines.h"
#include "filter/GridFilter.h"
#include "pending/InstantSettings.h"
#include "pending/LateGuests.h"
#include "pending/RegisterMoment.h"

#include "fieldsets/FieldSetColumns.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// The columns of the grid, in order; the stay's key stays hidden.
const FieldSetColumn kColumns[] = {
    {"TESISADI", "TESİS", "16"},
    {"ODAEVNO", "ODA", "6"},
    {"ADSOYAD", "MİSAFİR", "24"},
    {"GELIS", "GELİŞ", "14"},
    {"KAYIT", "KAYDEDİLDİ", "16"},
    {"BILDIRIM", "İLK BİLDİRİM", "16"},
    {"GECIKME", "GECİKME (DK)", "12"},
    {"BILDIRIMNO", "BİLDİRİM NO", "11"},
    {"CIKISKAYIT", "ÇIKIŞ KAYDEDİLDİ", "16"},
    {"CIKISBILDIRIM", "ÇIKIŞ BİLDİRİLDİ", "16"},
};

Tmyfieldset guestFieldSet()
{
    return FieldSetColumns::fieldSet(kColumns);
}

} // namespace

QString GuestNotificationView::sql()
{
    // LateGuests gives an SQL expression, not a value; it goes into the statement as %1 and is
    // worked out for each row.
    const QString owed = LateGuests::owedSinceSql();
    // GECIKME is the whole minutes from that moment to the first notification, rounded and never
    // below zero: 2.5 minutes give 3, a notification before the moment gives 0, and no
    // notification gives NULL. The LEFT JOIN keeps stays with no ledger row, with empty times.
    return QStringLiteral(
               "SELECT M.IDMISAFIR,T.TESISADI,O.ODAEVNO,TRIM(COALESCE(M.ADI,'')||' '||COALESCE(M.SOYADI,'')) AS ADSOYAD,"
               "TRIM(M.GELISTARIH||' '||COALESCE(substr(M.GELISSAAT,1,5),'')) AS GELIS,"
               "substr(P.KAYITTARIH,1,19) AS KAYIT,substr(P.BILDIRIMTARIH,1,19) AS BILDIRIM,"
               "CASE WHEN P.BILDIRIMTARIH IS NULL THEN NULL ELSE "
               "MAX(0,CAST(ROUND((julianday(P.BILDIRIMTARIH)-julianday(%1))*1440) AS INTEGER)) END AS GECIKME,"
               "P._IDBILDIRIMLER AS BILDIRIMNO,"
               "substr(P.CIKISKAYITTARIH,1,19) AS CIKISKAYIT,substr(P.CIKISBILDIRIMTARIH,1,19) AS CIKISBILDIRIM "
               "FROM MISAFIR M INNER JOIN ODAEV O ON O.IDODAEV=M._IDODAEV INNER JOIN TESISLER T ON "
               "T.IDTESISLER=O._IDTESISLER LEFT JOIN MISAFIRBILDIRIM P ON P._IDMISAFIR=M.IDMISAFIR\n"
               "WHERE (&filter) AND (&gec)\n"
               "ORDER BY M.IDMISAFIR DESC")
        .arg(owed);
}

// Late means a delay above the threshold, or no notification number yet with a saved time and owed
// since at or before now minus the threshold. The comparison is made as text in RegisterMoment's
// form, so a threshold of 30 at 12:00 compares with 11:30.
QString GuestNotificationView::lateCondition(int thresholdMinutes, const QDateTime &now)
{
    // A stay the register knows no save of (from before notifying after saves) is not measured.
    return QStringLiteral("(GECIKME>%1 OR (P._IDBILDIRIMLER IS NULL AND P.KAYITTARIH IS NOT NULL AND %2<='%3'))")
        .arg(thresholdMinutes)
        .arg(LateGuests::owedSinceSql(), RegisterMoment::text(now.addSecs(-60LL * thresholdMinutes)));
}

GuestNotificationView::GuestNotificationView(Database *db, QWidget *parent)
    : QWidget(parent),
      m_db(db),
      m_stays(db, this),
      m_fieldSet(guestFieldSet()),
      m_lateOnly(new QCheckBox(QStringLiteral("Yalnız geç bildirilenler"), this)),
      m_grid(new FilterGrid(this))
{
    setObjectName(QStringLiteral("pnl_misafirbildirim"));
    m_stays.setObjectName(QStringLiteral("fdqry_misafirbildirim"));
    m_stays.setSql(sql());
    m_stays.setMacro(QStringLiteral("filter"), QStringLiteral("1"));
    m_stays.setMacro(QStringLiteral("having"), QStringLiteral("1"));
    m_stays.setMacro(QStringLiteral("gec"), QStringLiteral("1"));
    m_stays.setReadOnly(true);
    m_lateOnly->setObjectName(QStringLiteral("chk_gecbildirilenler"));
    m_grid->setObjectName(QStringLiteral("smdbgrd_misafirbildirim"));
    m_grid->setReadOnly(true);
    m_grid->setQuery(&m_stays);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lateOnly);
    layout->addWidget(m_grid, 1);

    // A filter bar change rewrites the "filter" macro from the grid's filter columns and the field
    // set; the switch reloads with or without the late condition.
    connect(m_grid, &FilterGrid::filterChanged, this,
            [this] { ErrorSink::guard([this] { filtreDegisti(m_stays, m_fieldSet, m_grid->filterColumns()); }); });
    connect(m_lateOnly, &QCheckBox::toggled, this, [this] { ErrorSink::guard([this] { reload(); }); });
}

void GuestNotificationView::prepareOnce()
{
    if (m_prepared)
        return;
    alanlariOlustur(m_stays);
    for (int i = 0; i < m_stays.fieldCount(); ++i)
        m_stays.field(i)->setVisible(false);
    fieldSetAlanlaraUygula(m_stays, m_fieldSet);
    m_grid->clearColumns();
    fieldSetGrideUygula(*m_grid, m_fieldSet, m_stays);
    m_prepared = true;
}

void GuestNotificationView::applyLateFilter()
{
    QString condition = QStringLiteral("1");
    // The threshold is read from the settings on each reload, so a changed alarm minutes counts
    // from the next one; with the switch off or no open database, "1" lets every stay through.
    if (m_lateOnly->isChecked() && m_db && m_db->isOpen())
        condition = lateCondition(InstantSettings::read(*m_db).alarmMinutes, QDateTime::currentDateTime());
    m_stays.setMacro(QStringLiteral("gec"), condition);
}

void GuestNotificationView::reload()
{
    prepareOnce();
    m_stays.close();
    applyLateFilter();
    m_stays.open();
}

void GuestNotificationView::release()
{
    m_stays.close();
}
