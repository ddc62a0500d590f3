/*
 * Checks the export's Latin-5 (ISO-8859-9) handling: the code page table against Qt's encoder,
 * finding the first character the page or XML cannot carry, describing a character with its code
 * point, turning text into Latin-5 letters, and the Turkish notice for a guest whose fields were
 * written with "?". Each case-driven slot takes its rows from the `_data` slot of the same name.
 */
#include "transliteration/Latin5Charset.h"
#include "transliteration/LatinTransliterator.h"
#include "transliteration/UnwritableCharacters.h"

#include "TestSupport.h"

#include <QStringEncoder>
#include <QtTest>

class TestTransliteration : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    // The table of the code page agrees with the encoder that writes the file, character by
    // character, over Latin-1 and Latin Extended-A.
    void charsetAgreesWithTheFileEncoder()
    {
        // 0x20 to 0x17F covers printable Latin-1 and Latin Extended-A; the control characters
        // below 0x20 are left to the unwritable checks.
        for (char32_t c = 0x20; c < 0x180; ++c) {
            const QString text = QString::fromUcs4(&c, 1);
            // A new stateless encoder for each character keeps an earlier error from carrying over
            // to the next one.
            QStringEncoder encoder("ISO-8859-9", QStringEncoder::Flag::Stateless);
            const QByteArray bytes = encoder.encode(text);
            // The encoder may put "?" in place of a character it lacks, so a single "?" counts as
            // written only when the character is "?" itself.
            const bool written = !encoder.hasError() && bytes.size() == 1
                                 && (bytes != "?" || c == U'?');
            QVERIFY2(Latin5Charset::encodable(c) == written, qPrintable(QStringLiteral("U+%1").arg(uint(c), 4, 16)));
        }
    }

    void firstUnencodable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        // An empty result means the whole text fits the page.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("Turkish letters") << "ŞĞİÇÖÜ şğıçöü" << "";
        QTest::newRow("other Latin-5 letters") << "Ørsted Ærø ÿ ñ ß" << "";
        QTest::newRow("Polish L") << "Łukasz" << "Ł";
        QTest::newRow("Icelandic eth, not the first letter") << "Guðrún" << "ð";
        // Only the combining mark is reported, because the S before it is in the page.
        QTest::newRow("decomposed S with cedilla") << QStringLiteral("S\u0327ahin") << QStringLiteral("\u0327");
        QTest::newRow("Cyrillic") << "Иван" << "И";
        // A character outside the basic plane comes back as its surrogate pair, never half of it.
        QTest::newRow("outside the basic plane, kept whole") << QStringLiteral("a\U0001F600b") << QStringLiteral("\U0001F600");
        QTest::newRow("euro sign") << "100 €" << "€";
    }

    void firstUnencodable()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        QCOMPARE(Latin5Charset::firstUnencodable(text), found);
    }

    void describeNamesTheCodePoint_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("described");
        QTest::newRow("small letter stays small") << "ł" << "\"ł\" (U+0142)";
        // A combining mark is shown on a dotted circle (U+25CC) so it has a base to sit on.
        QTest::newRow("combining mark on a circle") << QStringLiteral("\u0327") << QStringLiteral("\"\u25CC\u0327\" (U+0327)");
        QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600") << QStringLiteral("\"\U0001F600\" (U+1F600)");
        // Control characters are shown as their pictures: U+0001 becomes U+2401 and NUL becomes
        // U+2400.
        QTest::newRow("control character as its picture") << QStringLiteral("\u0001") << QStringLiteral("\"\u2401\" (U+0001)");
        QTest::newRow("NUL as its picture") << QString(QChar(0)) << QStringLiteral("\"\u2400\" (U+0000)");
    }

    void describeNamesTheCodePoint()
    {
        QFETCH(QString, character);
        QFETCH(QString, described);
        QCOMPARE(Latin5Charset::describe(character), described);
    }

    // What the file cannot hold: letters outside its code page, and the control characters XML
    // forbids; tab, line feed and carriage return are written as references and count as held.
    void firstUnwritable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("plain Turkish") << "Ayşe Öztürk" << "";
        QTest::newRow("tab, line feed, carriage return") << "a\tb\r\nc" << "";
        QTest::newRow("start of heading") << QStringLiteral("Ay\u0001se") << QStringLiteral("\u0001");
        QTest::newRow("vertical tab") << QStringLiteral("Kaya\u000B") << QStringLiteral("\u000B");
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << QString(QChar(0));
        // Whichever comes first in the text is reported: here Ł comes before the control
        // character, and in the next case the control character comes first.
        QTest::newRow("control after a letter the page lacks") << QStringLiteral("Łu\u0001") << "Ł";
        QTest::newRow("control before it") << QStringLiteral("\u001FŁ") << QStringLiteral("\u001F");
        QTest::newRow("pair kept whole") << QStringLiteral("a\U0001F600") << QStringLiteral("\U0001F600");
    }

    void firstUnwritable()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        QCOMPARE(UnwritableCharacters::firstUnwritable(text), found);
    }

    void toLatin5_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("latin");
        // Letters with a plain Latin base lose their mark (Ł to L, ź to z), while letters already
        // in the page, such as ó, stay.
        QTest::newRow("Polish") << "Łukasz Łódź" << "Lukasz Lódz";
        // Þ becomes "Th" before a small letter and "TH" among capitals.
        QTest::newRow("Icelandic thorn before a small letter") << "Þór Þorsteinsson" << "Thór Thorsteinsson";
        QTest::newRow("Icelandic thorn in capitals") << "ÞÓR" << "THÓR";
        QTest::newRow("Icelandic eth and y acute") << "Guðrún Ýr" << "Gudrún Yr";
        QTest::newRow("Russian") << "Иван Щукин" << "Ivan Shchukin";
        QTest::newRow("Cyrillic beside Latin") << "Anna Петрова-Smith" << "Anna Petrova-Smith";
        QTest::newRow("Greek") << "Νίκος" << "Nikos";
        // Composed first: the Turkish letter comes back, nothing is transliterated.
        QTest::newRow("decomposed Turkish letters") << QStringLiteral("S\u0327ahin C\u0327ag\u0306r\u0131 Gu\u0308l")
                                                    << "Şahin Çağrı Gül";
        QTest::newRow("Turkish and Latin-5 untouched") << "Şahin Çağrı İğde ıışğ Müller Ørsted ñ" << "Şahin Çağrı İğde ıışğ Müller Ørsted ñ";
        // A character with no Latin form is left as it is.
        QTest::newRow("no Latin form stays") << QStringLiteral("Ali \U0001F600") << QStringLiteral("Ali \U0001F600");
    }

    void toLatin5()
    {
        QFETCH(QString, text);
        QFETCH(QString, latin);
        QCOMPARE(LatinTransliterator::toLatin5(text), latin);
    }

    // The notice reads the fields through a column lookup and begins with the given name and
    // surname. Each field is listed once, with only its first unwritable character: "ul. Żółta 5"
    // reports Ż but not ł, Kraków is left out because ó is in the page, and NOTLAR is never
    // listed.
    void exportNoticeNamesGuestFieldsAndCharacters()
    {
        const QHash<QString, QString> row{{"ADI", "Łukasz"}, {"SOYADI", "Иванов"}, {"DOGUMYERI", "Kraków"},
                                          {"IKAMETADRESI", "ul. Żółta 5"}, {"NOTLAR", "Þ"}};
        const auto textOf = [&row](const QString &column) { return row.value(column); };
        QCOMPARE(UnwritableCharacters::exportNotice(textOf),
                 QStringLiteral("Łukasz Иванов: Adı alanındaki \"Ł\" (U+0141), Soyadı alanındaki \"И\" (U+0418), "
                                "İkamet adresi alanındaki \"Ż\" (U+017B) dosyaya \"?\" olarak yazıldı."));
        // The name at the head of the notice shows the control character as its picture too, and
        // the tab in the address is not listed.
        const QHash<QString, QString> controls{{"ADI", QStringLiteral("Ay\u0001se")}, {"SOYADI", "Kaya"},
                                               {"IKAMETADRESI", "Kat 1\tDaire 2"}};
        QCOMPARE(UnwritableCharacters::exportNotice([&controls](const QString &c) { return controls.value(c); }),
                 QStringLiteral("Ay\u2401se Kaya: Adı alanındaki \"\u2401\" (U+0001) dosyaya \"?\" olarak yazıldı."));
        const QHash<QString, QString> clean{{"ADI", "Ayşe"}, {"SOYADI", "Öztürk"}};
        // No unwritable character gives an empty notice.
        QCOMPARE(UnwritableCharacters::exportNotice([&clean](const QString &c) { return clean.value(c); }), QString());
    }
};

// No window is opened, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestTransliteration)
#include "tst_transliteration.moc"
