/*
 * Shared by the field-set tests. GuestSchema creates the facility, room and guest tables and one
 * row in each. kGuestSql joins guests to their rooms and facilities, and setOf builds a
 * Tmyfieldset from rows of four texts.
 */
#pragma once
// The guest schema the field sets are tried on, and field sets written as rows of texts.
#include "db/Database.h"
#include "fieldsets/TDataTanimlari.h"

#include "TestSupport.h"

#include <QString>
#include <initializer_list>

namespace fieldsettest {

// Facilities, rooms and guests with the column declarations of the real schema, and one guest
// who arrived at 09:05 and left at 11:30.
struct GuestSchema {
    // Declared before db, so it is built before the database opens and destroyed only after db.
    testsupport::ScopedWorkDir dir;
    Database db;

    GuestSchema()
    {
        db.open("qrt.db");
        // The stored values feed the display tests. GELISSAAT 09:05:41.500 is expected to show as
        // 09:05 under "hh:nn", and NUFUSCILT 1234 as 1.234 under "#,##0". TCNO is too large for 32
        // bits, hence UNSIGNED BIGINT.
        db.executeScript(
            "CREATE TABLE TESISLER(IDTESISLER INTEGER PRIMARY KEY AUTOINCREMENT, TESISKODU INT NOT NULL,"
            " TESISBOLGE CHAR(1) NOT NULL, TESISADI VARCHAR(80) NOT NULL, TESISYETKILISI VARCHAR(80),"
            " TESISIL VARCHAR(80), TESISILCE VARCHAR(80), TESISTELEFON VARCHAR(80), TESISADRES VARCHAR(80),"
            " TESISAKTIF BOOLEAN DEFAULT 1);"
            "CREATE TABLE ODAEV(IDODAEV INTEGER PRIMARY KEY AUTOINCREMENT, _IDTESISLER INT NOT NULL,"
            " ODAEVNO VARCHAR(15), ODAEVACIKLAMA VARCHAR(80));"
            "CREATE TABLE MISAFIR(IDMISAFIR INTEGER PRIMARY KEY AUTOINCREMENT, _IDODAEV INT NOT NULL,"
            " KIMLIKTURU CHAR(1) NOT NULL, KIMLIKSERINO VARCHAR(20) NOT NULL, UYRUGU VARCHAR(5) NOT NULL,"
            " TCNO UNSIGNED BIGINT, ADI VARCHAR(80) NOT NULL, SOYADI VARCHAR(80) NOT NULL,"
            " BABAADI VARCHAR(80), ANAADI VARCHAR(80), CINSIYET CHAR(1) NOT NULL,"
            " MEDENIDURUM CHAR(1) NOT NULL, DOGUMYERI VARCHAR(80) NOT NULL, DOGUMTARIHI DATE NOT NULL,"
            " NUFUSKAYITIL VARCHAR(80), NUFUSKAYITILCE VARCHAR(80), NUFUSKAYITMAH VARCHAR(80),"
            " NUFUSCILT INT, NUFUSAILESIRANO INT, NUFUSSIRANO INT, IKAMETADRESI VARCHAR(255) NOT NULL,"
            " MESLEGI VARCHAR(80), GELISTARIH DATE NOT NULL, GELISSAAT TIME, AYRILISTARIH DATE,"
            " AYRILISSAAT TIME, ARACPLAKANO VARCHAR(20), NOTLAR VARCHAR(255));"
            "INSERT INTO TESISLER(TESISKODU,TESISBOLGE,TESISADI) VALUES (1234,'P','Otel Güneş');"
            "INSERT INTO ODAEV(_IDTESISLER,ODAEVNO,ODAEVACIKLAMA) VALUES (1,'101','Deniz manzaralı');"
            "INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,TCNO,ADI,SOYADI,CINSIYET,"
            " MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,NUFUSCILT,IKAMETADRESI,GELISTARIH,GELISSAAT,"
            " AYRILISTARIH,AYRILISSAAT) VALUES (1,'T','A12','TC',10000000146,'Şule','Yıldız','K','E',"
            " 'İzmir','1980-02-29',1234,'Alsancak','2026-12-10','09:05:41.500','2026-12-12',"
            " '11:30:00.000');");
    }
};

// ODAEVNO, ODAEVACIKLAMA and TESISADI are named again after the star. The inner joins drop any
// guest without a matching room and facility.
inline const char *const kGuestSql =
    "SELECT *,ODAEV.ODAEVNO,ODAEV.ODAEVACIKLAMA,TESISLER.TESISADI FROM MISAFIR"
    " INNER JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV"
    " INNER JOIN TESISLER ON TESISLER.IDTESISLER=ODAEV._IDTESISLER";

// Brace lists in the tests fill these four texts by position, in this order.
struct EntryTexts {
    QString alanadi;
    QString etiket;
    QString goster;
    QString genislik;
};

// Entries go to indexes 0, 1, 2… in list order, and only these four properties are set. A row of
// empty texts still takes its index, which the lookup tests use to mark the end of a set.
inline Tmyfieldset setOf(std::initializer_list<EntryTexts> entries)
{
    Tmyfieldset fieldset;
    int index = 0;
    for (const EntryTexts &entry : entries) {
        fieldset.set(index, TFozellik::alanadi, entry.alanadi);
        fieldset.set(index, TFozellik::etiket, entry.etiket);
        fieldset.set(index, TFozellik::goster, entry.goster);
        fieldset.set(index, TFozellik::genislik, entry.genislik);
        ++index;
    }
    return fieldset;
}

} // namespace fieldsettest
