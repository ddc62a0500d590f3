#pragma once
// What the tests of the delivery share: a facility's delivery as a run reports it, the bytes of
// a notification file, and a fresh register with facilities, stays and ledger rows.
#include "TestSupport.h"

#include "registermodule/RegisterModule.h"
#include "db/Database.h"
#include "notify/FacilityDelivery.h"
#include "notice/TransientMessage.h"

#include <QCryptographicHash>
#include <QDate>
#include <QStringList>

namespace deliverytest {

using namespace Qt::StringLiterals;

inline FacilityDelivery facility(const QString &name, bool written, int guests, int leftOut = 0)
{
    FacilityDelivery delivery;
    delivery.facilityName = name;
    delivery.written = written;
    delivery.guestsWritten = guests;
    delivery.path = written ? u"/srv/akbs/20261210_010000T1P20261210_010001.xml"_s : QString();
    delivery.reason = written ? QString() : name + u": POLİS DİZİNİ YOK VEYA EKSİK! İŞLENMEDİ."_s;
    for (int i = 0; i < leftOut; ++i)
        delivery.leftOut << LeftOutGuest{name, u"101"_s, u"Ayşe Öz"_s, u"geliş saati eksik"_s};
    return delivery;
}

inline QByteArray notificationBytes(const QByteArray &document)
{
    return "<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>\r\n<?hash "
        + QCryptographicHash::hash(document, QCryptographicHash::Md5).toHex().toUpper() + "?>\r\n" + document;
}

// A fresh register with the register module open and its messages captured. `Module` is the
// register module of the process: the core's, or the window side's data module for a test of
// windows.
template <class Module = RegisterModule>
struct RegisterOf {
    testsupport::ScopedWorkDir dir;
    QStringList messages;
    ScopedMesajGosterHook hook{[this](const QString &text, const QString &) { messages << text; }};
    Module dm;

    Database &db() { return *dm.dbMain(); }
    qint64 addFacility(const QString &name, bool active = true)
    {
        db().execute(u"INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF) VALUES (5,'P',:a,:e)"_s,
                     {{u"a"_s, name}, {u"e"_s, active ? 1 : 0}});
        return db().lastInsertRowId();
    }
    // A room in the facility and a guest staying there since `arrival`, without departure.
    void addStay(qint64 facility, const QDate &arrival)
    {
        db().execute(u"INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (:f,'101')"_s, {{u"f"_s, facility}});
        db().execute(u"INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
                     "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT) VALUES (:o,'P','C01X00T47','DEU','Anna',"
                     "'Schmidt','K','E','Berlin','1985-03-15','Hauptstrasse 1 Berlin',:g,'14:30:00.000')"_s,
                     {{u"o"_s, db().lastInsertRowId()}, {u"g"_s, arrival}});
    }
    void setPoliceFolder(const QString &folder)
    {
        db().execute(u"UPDATE AYAR SET AKBXMLDIZIN=:p WHERE IDAYAR=1"_s, {{u"p"_s, folder}});
    }
    void addLedgerRow(qint64 facility, const QDate &day, bool written, int leftOut, const QString &file = {},
                      const QString &hash = {})
    {
        db().execute(u"INSERT INTO BILDIRIMLER (TARIH,GUN,_IDTESISLER,SONUC,EKSIKSAYISI,DOSYA,MD5,KAYNAK) "
                     "VALUES (:t,:g,:f,:s,:e,:d,:m,'O')"_s,
                     {{u"t"_s, QDateTime(day, QTime(1, 0))},
                      {u"g"_s, day},
                      {u"f"_s, facility},
                      {u"s"_s, written},
                      {u"e"_s, leftOut},
                      {u"d"_s, file.isEmpty() ? QVariant() : QVariant(file)},
                      {u"m"_s, hash.isEmpty() ? QVariant() : QVariant(hash)}});
    }
};

} // namespace deliverytest
