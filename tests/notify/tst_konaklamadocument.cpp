// The notification document: its text, its ISO-8859-9 bytes, the hash line and the file on disk.
#include "ForeignAccount.h"
#include "TestSupport.h"

#include "db/AppError.h"
#include "notify/Iso88599Codec.h"
#include "notify/KonaklamaDocument.h"
#include "notify/NotificationFileWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one read
// the same; the tests that care about absence also compare the folder listing from entriesOf.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Creates or truncates the file and checks that every byte went out. Because this is a void
// helper, a failing QVERIFY2 or QCOMPARE returns only from here, and QtTest records the failure
// while the calling case goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Lists hidden entries too, sorted by name and without "." and "..", so a case can assert the
// folder holds exactly the expected names and no leftover temporary file. Without QDir::System a
// link whose target is missing is not listed, which is why the link case builds its own listing.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A root with the four attributes the export always sets.
std::unique_ptr<IXMLKonaklamaJ> facilityRoot()
{
    // The setters may run in any order: attributesKeepFixedOrder shows that the written order is
    // fixed whatever order they were set in.
    auto root = NewKonaklama();
    root->setTesisKodu(u"1234"_s);
    root->setTarih(u"2017-05-01 14:03:07"_s);
    root->setGonderenProgram(u"Morvanta Selvane"_s);
    root->setGonderenProgramVersiyon(u"1.0"_s);
    return root;
}

// Runs the writer and returns the AppError's message, or a null string when nothing was thrown.
QString writeError(const QString &path, const IXMLKonaklamaJ &root)
{
    // Only AppError is caught, so any other exception still fails the case. A null string marks
    // success; the callers then test the message with contains().
    try {
        NotificationFileWriter::write(path, root);
    } catch (const AppError &error) {
        return error.message();
    }
    return {};
}

// Lowers the process's file size limit, so that writing a larger file fails part-way with EFBIG
// (also for root, unlike a read-only folder). The signal the kernel sends then is ignored.
class ScopedFileSizeLimit {
public:
    // Saves the current limit and SIGXFSZ handler before changing either, so the destructor can
    // put both back. Ignoring SIGXFSZ matters because its default action ends the process; with it
    // ignored, a write past the limit fails with EFBIG instead.
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_previous;
        // Only the soft limit is lowered and the hard limit is kept, so the destructor can raise
        // the soft limit again without privilege.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the setup in reverse order: the limit is lifted first, and only then does the old
    // handler return, so the signal stays ignored for as long as the low limit is in force.
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // A copy would restore the limit and the handler a second time, so copying is deleted.
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

private:
    // Holds both the soft and the hard value exactly as getrlimit found them.
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

// Each private slot is one case; QtTest runs them in the order declared, and each "_data" slot
// supplies rows to the slot of the same name.
class TestKonaklamaDocument : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once before the first case, so whatever pinTurkishLocale sets holds for
    // every case below.
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void fileIsByteExact();
    void facilityWithoutGuestsIsEmptyElement();
    void attributeValueEscaping_data();
    void attributeValueEscaping();
    void iso88599Encoding_data();
    void iso88599Encoding();
    void xmlHash_data();
    void xmlHash();
    void hashLineMatchesBody_data();
    void hashLineMatchesBody();
    void attributesKeepFixedOrder();
    void onlySetAttributesAreWritten();
    void guestsKeepTheirPositions();
    void indexOutsideListThrows();
    void missingFolderThrowsAndLeavesNothing();
    void failurePartWayLeavesNoFile();
    void failedRenameLeavesNoTemporaryFile();
    void existingFileIsNeverReplaced();
    void ownTemporaryNames_data();
    void ownTemporaryNames();
    void linksAtTheNamesAreNeverFollowed();
    void anotherAccountsFileAtTheTemporaryNameIsLeftAlone();
    void staleRemovalLeavesLinksAndOtherAccountsFiles();
};

// Sets every guest attribute on the first guest and only two on the second. The comparison
// therefore covers escaping, encoding, substitution, the fixed attribute order and the omission of
// unset attributes, all in one file.
void TestKonaklamaDocument::fileIsByteExact()
{
    testsupport::ScopedWorkDir workDir;
    auto root = facilityRoot();
    IXMLKonaklamaJ_Kisi &first = root->Add();
    first.setSiraNo(u"1"_s);
    first.setTCKimlikNo(u"10000000146"_s);
    first.setAdi(u"Ayşe"_s);
    first.setSoyadi(u"Öztürk & Şahin"_s);
    first.setBabaAdi(u"İsmail"_s);
    first.setAnaAdi(u"Gülşen"_s);
    first.setDogumYeri(u"Iğdır"_s);
    first.setDogumTarihi(u"1980-02-29"_s);
    first.setUyrugu(u"TC"_s);
    first.setKimlikBelgesiTuru(u"N"_s);
    first.setKimlikSeriNo(u"A12"_s);
    first.setNufusaKayitliOlduguIl(u"Çanakkale"_s);
    first.setNufusaKayitliOlduguIlce(u"Ezine"_s);
    first.setNufusaKayitliOlduguMahalle(u"Geyikli"_s);
    first.setNufusCilt(u"12"_s);
    first.setNufusAileSira(u"34"_s);
    first.setNufusSiraNo(u"56"_s);
    first.setCinsiyet(u"K"_s);
    first.setMedeniHali(u"E"_s);
    first.setIsi(u"Öğretmen"_s);
    first.setIkametAdresi(u"Atatürk Cd. No:5 \"B\" Blok"_s);
    first.setGelisTarihi(u"2017-05-01 10:30:00"_s);
    // A null string still counts as set: it is written as an empty attribute, AyrilisTarihi="",
    // and is not left out.
    first.setAyrilisTarihi(QString());
    first.setVerilenOdaNo(u"101"_s);
    first.setAracPlakaNo(QString());
    IXMLKonaklamaJ_Kisi &second = root->Add();
    second.setSiraNo(u"2"_s);
    // This letter is outside the code page, so the file holds '?' in its place.
    second.setAdi(u"Łukasz"_s);

    // Written out by hand; a literal is split after each \x escape that a hex digit follows.
    // The hash is the MD5 of line 3 as given here, computed outside the program.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>\r\n"
        "<?hash 08859D08F5E7FB896D38FAD7444D04AD?>\r\n"
        "<Konaklama TesisKodu=\"1234\" Tarih=\"2017-05-01 14:03:07\" GonderenProgram=\"Morvanta Selvane\""
        " GonderenProgramVersiyon=\"1.0\">"
        "<Kisi SiraNo=\"1\" TCKimlikNo=\"10000000146\" Adi=\"Ay\xFE" "e\" Soyadi=\"\xD6zt\xFCrk &amp; \xDE" "ahin\""
        " BabaAdi=\"\xDDsmail\" AnaAdi=\"G\xFCl\xFE" "en\" DogumYeri=\"I\xF0" "d\xFDr\" DogumTarihi=\"1980-02-29\""
        " Uyrugu=\"TC\" KimlikBelgesiTuru=\"N\" KimlikSeriNo=\"A12\" NufusaKayitliOlduguIl=\"\xC7" "anakkale\""
        " NufusaKayitliOlduguIlce=\"Ezine\" NufusaKayitliOlduguMahalle=\"Geyikli\" NufusCilt=\"12\""
        " NufusAileSira=\"34\" NufusSiraNo=\"56\" Cinsiyet=\"K\" MedeniHali=\"E\" Isi=\"\xD6\xF0retmen\""
        " IkametAdresi=\"Atat\xFCrk Cd. No:5 &quot;B&quot; Blok\" GelisTarihi=\"2017-05-01 10:30:00\""
        " AyrilisTarihi=\"\" VerilenOdaNo=\"101\" AracPlakaNo=\"\"/>"
        "<Kisi SiraNo=\"2\" Adi=\"?ukasz\"/>"
        "</Konaklama>";

    // The writer uses the given name as it stands. Afterwards the folder holds just this one
    // entry, with no temporary file beside it.
    const QString path = workDir.filePath(u"20170501_140307T1234P20170501_140308.xml"_s);
    NotificationFileWriter::write(path, *root);
    QCOMPARE(readFile(path), expected);
    QCOMPARE(entriesOf(workDir.path()), QStringList {u"20170501_140307T1234P20170501_140308.xml"_s});
}

// A root with no guests is written as one self-closed element, not as an empty open and close
// pair.
void TestKonaklamaDocument::facilityWithoutGuestsIsEmptyElement()
{
    testsupport::ScopedWorkDir workDir;
    const QString text = u"<Konaklama TesisKodu=\"1234\" Tarih=\"2017-05-01 14:03:07\""
                         " GonderenProgram=\"Morvanta Selvane\" GonderenProgramVersiyon=\"1.0\"/>"_s;
    auto root = facilityRoot();
    QCOMPARE(root->xml(), text);

    // A document whose guests were all removed is empty again.
    root->Add().setSiraNo(u"1"_s);
    // clear() removes every guest. The text then returns exactly to the self-closed form, with no
    // "<Konaklama ...></Konaklama>" pair left behind.
    root->clear();
    QCOMPARE(root->count(), 0);
    QCOMPARE(root->xml(), text);

    const QString path = workDir.filePath(u"bos.xml"_s);
    NotificationFileWriter::write(path, *root);
    // The text is pure ASCII, so its Latin-1 bytes equal its ISO-8859-9 bytes and Qt's MD5 can
    // check the hash line directly. The hex is upper-cased to match the file.
    const QByteArray hashOfText = QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex().toUpper();
    QCOMPARE(readFile(path), "<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>\r\n<?hash " + hashOfText + "?>\r\n"
                                 + text.toLatin1());
}

// The rows fix the escaping rules. &, < and " are escaped. > and ' are kept. Tab, CR and LF become
// numeric references, so that attribute-value normalisation in an XML parser cannot turn them into
// spaces. Characters XML 1.0 does not allow become '?'.
void TestKonaklamaDocument::attributeValueEscaping_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");

    QTest::newRow("ampersand") << u"A&B"_s << u"A&amp;B"_s;
    // Text that already looks escaped is escaped again, so it reads back exactly as typed rather
    // than as "&".
    QTest::newRow("entity-like text") << u"&amp;"_s << u"&amp;amp;"_s;
    QTest::newRow("less-than") << u"a<b"_s << u"a&lt;b"_s;
    QTest::newRow("quotation mark") << u"\"x\""_s << u"&quot;x&quot;"_s;
    QTest::newRow("greater-than as is") << u"a>b"_s << u"a>b"_s;
    QTest::newRow("apostrophe as is") << u"O'Neil"_s << u"O'Neil"_s;
    QTest::newRow("tab") << u"a\tb"_s << u"a&#9;b"_s;
    QTest::newRow("line break CR LF") << u"Sok.\r\nNo:1"_s << u"Sok.&#13;&#10;No:1"_s;
    // Control characters other than tab, CR and LF get no reference at all; each one becomes a
    // single '?'.
    QTest::newRow("control character") << u"a\u0001b"_s << u"a?b"_s;
    QTest::newRow("NUL") << QString(QChar(u'\0')) << u"?"_s;
    QTest::newRow("escape character") << u"\u001B[0m"_s << u"?[0m"_s;
    QTest::newRow("U+FFFE and U+FFFF") << u"\uFFFE\uFFFF"_s << u"??"_s;
    // A surrogate without its partner is not a character, so that one code unit becomes '?'; the
    // neighbouring 'x' is kept.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + u"x"_s << u"?x"_s;
    QTest::newRow("lone low surrogate") << u"x"_s + QChar(0xDE00) << u"x?"_s;
    // A valid surrogate pair survives this step. It is the ISO-8859-9 encoding that later turns it
    // into a single '?'.
    QTest::newRow("surrogate pair kept for the encoding") << u"a😀b"_s << u"a😀b"_s;
    QTest::newRow("Turkish letters as is") << u"ĞğİıŞş"_s << u"ĞğİıŞş"_s;
}

// The getter returns the value exactly as it was set, NUL and lone surrogates included. So the
// document keeps the raw text and escapes or replaces characters only when producing XML.
void TestKonaklamaDocument::attributeValueEscaping()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    auto root = NewKonaklama();
    root->Add().setAdi(value);
    // A root with no attributes is written as bare <Konaklama>, so Adi is the only attribute in
    // the output.
    QCOMPARE(root->xml(), u"<Konaklama><Kisi Adi=\""_s + written + u"\"/></Konaklama>"_s);
    QCOMPARE(root->Kisi(0).Adi(), value);
}

// The encoder works on code points. Each character outside the code page becomes one '?',
// including the Latin-1 letters whose positions ISO-8859-9 gives to Turkish letters, and an emoji
// (two UTF-16 units) also gives one '?'. Empty input gives empty output.
void TestKonaklamaDocument::iso88599Encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ASCII") << u"Kisi 12 <&>"_s << QByteArray("Kisi 12 <&>");
    QTest::newRow("Turkish letters") << u"ĞğİıŞşÇçÖöÜü"_s
                                     << QByteArray("\xD0\xF0\xDD\xFD\xDE\xFE\xC7\xE7\xD6\xF6\xDC\xFC");
    QTest::newRow("Latin-1 letters that stay") << u"éàßÆ×÷ÿ"_s << QByteArray("\xE9\xE0\xDF\xC6\xD7\xF7\xFF");
    QTest::newRow("Latin-1 letters Turkish took the place of") << u"ÐÝÞðýþ"_s << QByteArray("??????");
    QTest::newRow("outside the code page") << u"Łódź €5"_s << QByteArray("?\xF3" "d? ?5");
    QTest::newRow("emoji is one character") << u"a😀b"_s << QByteArray("a?b");
    QTest::newRow("two emoji") << u"😀😀"_s << QByteArray("??");
    QTest::newRow("lone surrogate") << QString(QChar(0xDC00)) << QByteArray("?");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestKonaklamaDocument::iso88599Encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Iso88599Codec::encode(text), bytes);
}

void TestKonaklamaDocument::xmlHash_data()
{
    // Digests computed outside the program over the ISO-8859-9 bytes of each text.
    QTest::addColumn<QString>("text");
    // Digests are compared as upper-case hex, the form the file's hash line uses, so a lower-case
    // digest would not compare equal.
    QTest::addColumn<QString>("hash");

    QTest::newRow("empty") << QString() << u"D41D8CD98F00B204E9800998ECF8427E"_s;
    QTest::newRow("abc") << u"abc"_s << u"900150983CD24FB0D6963F7D28E17F72"_s;
    QTest::newRow("one Turkish letter") << u"ğ"_s << u"8C493A43D8C1EF798860BB02B62E8E79"_s;
    QTest::newRow("Turkish letters") << u"ĞğİıŞşÇçÖöÜü"_s << u"5D050DCD6E93ACCC3141C0F1DA95F90D"_s;
    // Each of these three characters encodes to '?', so the expected digest is that of the
    // substituted bytes, not of any UTF-8 form.
    QTest::newRow("substitutes") << u"Ł€😀"_s << u"0D1B08C34858921BC7C662B228ACB7BA"_s;
}

void TestKonaklamaDocument::xmlHash()
{
    QFETCH(QString, text);
    QFETCH(QString, hash);
    QCOMPARE(XmlHash(text), hash);
}

// Each row writes its name into both Adi and IkametAdresi for every one of the given number of
// guests. The rows span no guests at all, plain text, Turkish letters, escaped characters and
// substituted ones.
void TestKonaklamaDocument::hashLineMatchesBody_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("guests");

    QTest::newRow("no guests") << QString() << 0;
    QTest::newRow("plain") << u"Ali"_s << 2;
    QTest::newRow("Turkish letters") << u"Işıl Güneş Çağrı"_s << 1;
    // CR, LF and tab must come out as character references, so the body stays on one line; the
    // check after the file is split confirms this.
    QTest::newRow("escaped") << u"\"Can\" & <Ece>\r\n\t"_s << 3;
    QTest::newRow("substitutes") << u"Łukasz € 😀 \u0007 Ýý"_s << 2;
}

// Checks the hash line against MD5 computed by Qt over the body bytes actually on disk. This does
// not use XmlHash, so it shows the hash covers the escaped and encoded bytes as written.
void TestKonaklamaDocument::hashLineMatchesBody()
{
    QFETCH(QString, name);
    QFETCH(int, guests);
    testsupport::ScopedWorkDir workDir;
    auto root = facilityRoot();
    // Guests are numbered from 1. With zero guests the body is the self-closed root, which also
    // ends in '>'.
    for (int i = 1; i <= guests; ++i) {
        IXMLKonaklamaJ_Kisi &kisi = root->Add();
        kisi.setSiraNo(QString::number(i));
        kisi.setAdi(name);
        kisi.setIkametAdresi(name);
    }
    const QString path = workDir.filePath(u"a.xml"_s);
    NotificationFileWriter::write(path, *root);
    const QByteArray file = readFile(path);

    // Read the file the way the client does: three lines, the hash over everything after the second.
    const qsizetype firstBreak = file.indexOf("\r\n");
    // The search starts 2 bytes past the first CR LF. If either break is missing, indexOf returns
    // -1 and the QVERIFY below fails before mid is used. Example: for "A\r\nB\r\nC", firstBreak=1
    // and secondBreak=4, so the hash line is mid(3,1)="B" and the body is mid(6)="C".
    const qsizetype secondBreak = file.indexOf("\r\n", firstBreak + 2);
    QVERIFY(firstBreak > 0 && secondBreak > firstBreak);
    QCOMPARE(file.left(firstBreak), QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>"));
    const QByteArray hashLine = file.mid(firstBreak + 2, secondBreak - firstBreak - 2);
    const QByteArray body = file.mid(secondBreak + 2);
    // A raw line break inside an attribute would split the body into extra lines and change what
    // the reader hashes, so none may remain.
    QVERIFY(!body.contains('\r') && !body.contains('\n'));
    QVERIFY(body.startsWith("<Konaklama "));
    QCOMPARE(body.back(), '>');
    QCOMPARE(hashLine, "<?hash " + QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex().toUpper() + "?>");
}

// The setters run in reverse order, yet the output follows the fixed order. Each value is the
// attribute's position, so a getter that reads the wrong attribute shows up as a mismatch in the
// loop below.
void TestKonaklamaDocument::attributesKeepFixedOrder()
{
    auto root = NewKonaklama();
    root->setGonderenProgramVersiyon(u"1.0"_s);
    root->setGonderenProgram(u"P"_s);
    root->setTarih(u"T"_s);
    root->setTesisKodu(u"7"_s);
    IXMLKonaklamaJ_Kisi &kisi = root->Add();
    kisi.setAracPlakaNo(u"25"_s);
    kisi.setVerilenOdaNo(u"24"_s);
    kisi.setAyrilisTarihi(u"23"_s);
    kisi.setGelisTarihi(u"22"_s);
    kisi.setIkametAdresi(u"21"_s);
    kisi.setIsi(u"20"_s);
    kisi.setMedeniHali(u"19"_s);
    kisi.setCinsiyet(u"18"_s);
    kisi.setNufusSiraNo(u"17"_s);
    kisi.setNufusAileSira(u"16"_s);
    kisi.setNufusCilt(u"15"_s);
    kisi.setNufusaKayitliOlduguMahalle(u"14"_s);
    kisi.setNufusaKayitliOlduguIlce(u"13"_s);
    kisi.setNufusaKayitliOlduguIl(u"12"_s);
    kisi.setKimlikSeriNo(u"11"_s);
    kisi.setKimlikBelgesiTuru(u"10"_s);
    kisi.setUyrugu(u"9"_s);
    kisi.setDogumTarihi(u"8"_s);
    kisi.setDogumYeri(u"7"_s);
    kisi.setAnaAdi(u"6"_s);
    kisi.setBabaAdi(u"5"_s);
    kisi.setSoyadi(u"4"_s);
    kisi.setAdi(u"3"_s);
    kisi.setTCKimlikNo(u"2"_s);
    kisi.setSiraNo(u"1"_s);

    QCOMPARE(root->xml(),
             u"<Konaklama TesisKodu=\"7\" Tarih=\"T\" GonderenProgram=\"P\" GonderenProgramVersiyon=\"1.0\">"
             "<Kisi SiraNo=\"1\" TCKimlikNo=\"2\" Adi=\"3\" Soyadi=\"4\" BabaAdi=\"5\" AnaAdi=\"6\" DogumYeri=\"7\""
             " DogumTarihi=\"8\" Uyrugu=\"9\" KimlikBelgesiTuru=\"10\" KimlikSeriNo=\"11\" NufusaKayitliOlduguIl=\"12\""
             " NufusaKayitliOlduguIlce=\"13\" NufusaKayitliOlduguMahalle=\"14\" NufusCilt=\"15\" NufusAileSira=\"16\""
             " NufusSiraNo=\"17\" Cinsiyet=\"18\" MedeniHali=\"19\" Isi=\"20\" IkametAdresi=\"21\" GelisTarihi=\"22\""
             " AyrilisTarihi=\"23\" VerilenOdaNo=\"24\" AracPlakaNo=\"25\"/></Konaklama>"_s);

    // Each getter reads its own attribute.
    const QStringList read {kisi.SiraNo(), kisi.TCKimlikNo(), kisi.Adi(), kisi.Soyadi(), kisi.BabaAdi(),
                            kisi.AnaAdi(), kisi.DogumYeri(), kisi.DogumTarihi(), kisi.Uyrugu(),
                            kisi.KimlikBelgesiTuru(), kisi.KimlikSeriNo(), kisi.NufusaKayitliOlduguIl(),
                            kisi.NufusaKayitliOlduguIlce(), kisi.NufusaKayitliOlduguMahalle(), kisi.NufusCilt(),
                            kisi.NufusAileSira(), kisi.NufusSiraNo(), kisi.Cinsiyet(), kisi.MedeniHali(),
                            kisi.Isi(), kisi.IkametAdresi(), kisi.GelisTarihi(), kisi.AyrilisTarihi(),
                            kisi.VerilenOdaNo(), kisi.AracPlakaNo()};
    // The i-th getter must return i+1. For example, read[2] is Adi, which was set to "3".
    for (int i = 0; i < read.size(); ++i)
        QCOMPARE(read[i], QString::number(i + 1));
    QCOMPARE(QStringList({root->TesisKodu(), root->Tarih(), root->GonderenProgram(), root->GonderenProgramVersiyon()}),
             QStringList({u"7"_s, u"T"_s, u"P"_s, u"1.0"_s}));
}

// An attribute is written once any setter call has touched it, even with a null or empty string.
// An untouched attribute is absent, and its getter returns a null string.
void TestKonaklamaDocument::onlySetAttributesAreWritten()
{
    auto root = NewKonaklama();
    QCOMPARE(root->xml(), u"<Konaklama/>"_s);
    QCOMPARE(root->TesisKodu(), QString());

    root->setTarih(QString());
    IXMLKonaklamaJ_Kisi &kisi = root->Add();
    // A single guest can produce its own XML, without the root around it.
    QCOMPARE(kisi.xml(), u"<Kisi/>"_s);
    kisi.setTCKimlikNo(u""_s);
    kisi.setAyrilisTarihi(QString());
    kisi.setAdi(u"Eski"_s);
    // Setting a second time replaces the value in place: Adi appears once, with "Yeni", and still
    // in its fixed position between TCKimlikNo and AyrilisTarihi.
    kisi.setAdi(u"Yeni"_s);
    QCOMPARE(kisi.xml(), u"<Kisi TCKimlikNo=\"\" Adi=\"Yeni\" AyrilisTarihi=\"\"/>"_s);
    QCOMPARE(root->xml(), u"<Konaklama Tarih=\"\"><Kisi TCKimlikNo=\"\" Adi=\"Yeni\" AyrilisTarihi=\"\"/></Konaklama>"_s);
}

// Insert(i) puts the new guest at index i, and Insert(count) appends. Trace: [B,D], then Insert(0)
// gives [A,B,D], Insert(2) gives [A,B,C,D], and Insert(4) gives [A,B,C,D,E].
void TestKonaklamaDocument::guestsKeepTheirPositions()
{
    auto root = NewKonaklama();
    IXMLKonaklamaJ_Kisi &b = root->Add();
    b.setSiraNo(u"B"_s);
    root->Add().setSiraNo(u"D"_s);
    root->Insert(0).setSiraNo(u"A"_s);
    root->Insert(2).setSiraNo(u"C"_s);
    root->Insert(4).setSiraNo(u"E"_s);
    QCOMPARE(root->xml(), u"<Konaklama><Kisi SiraNo=\"A\"/><Kisi SiraNo=\"B\"/><Kisi SiraNo=\"C\"/>"
                          "<Kisi SiraNo=\"D\"/><Kisi SiraNo=\"E\"/></Konaklama>"_s);
    // A reference handed out earlier still reaches its own node after insertions before it.
    QCOMPARE(&root->Kisi(1), &b);
    QCOMPARE(root->Kisi(3).SiraNo(), u"D"_s);

    // After removeAt(0) the list is [B,C,D,E]. remove(b) returns the index it found, 0, and drops
    // B; the second call returns -1 because B is already gone, leaving three guests.
    root->removeAt(0);
    QCOMPARE(root->remove(b), 0);
    QCOMPARE(root->remove(b), -1);
    QCOMPARE(root->count(), 3);
    QCOMPARE(root->xml(), u"<Konaklama><Kisi SiraNo=\"C\"/><Kisi SiraNo=\"D\"/><Kisi SiraNo=\"E\"/></Konaklama>"_s);
}

// Kisi and removeAt accept indexes 0 to count-1, while Insert accepts 0 to count. With one guest,
// Insert(2) is out of range, but Insert(1) would have appended. Each failed call throws AppError
// and leaves the list unchanged.
void TestKonaklamaDocument::indexOutsideListThrows()
{
    auto root = NewKonaklama();
    root->Add();
    QVERIFY_THROWS_EXCEPTION(AppError, root->Kisi(1));
    QVERIFY_THROWS_EXCEPTION(AppError, root->Kisi(-1));
    QVERIFY_THROWS_EXCEPTION(AppError, root->Insert(2));
    QVERIFY_THROWS_EXCEPTION(AppError, root->removeAt(1));
    QCOMPARE(root->count(), 1);
}

// The writer does not create missing folders. The message carries both the system's reason and the
// file name, and nothing at all appears in the work folder.
void TestKonaklamaDocument::missingFolderThrowsAndLeavesNothing()
{
    testsupport::ScopedWorkDir workDir;
    const QString message = writeError(workDir.filePath(u"AKBS/a.xml"_s), *facilityRoot());
    // qt_error_string gives the platform's text for that errno value, so the check demands the
    // system's own reason rather than a fixed wording.
    QVERIFY2(message.contains(qt_error_string(ENOENT)), qPrintable(message));
    QVERIFY2(message.contains(u"a.xml"_s), qPrintable(message));
    QCOMPARE(entriesOf(workDir.path()), QStringList());
}

void TestKonaklamaDocument::failurePartWayLeavesNoFile()
{
    testsupport::ScopedWorkDir workDir;
    const QString path = workDir.filePath(u"a.xml"_s);
    // An earlier file of the same name stays whole when its replacement cannot be written.
    writeFile(path, "eski");
    // Sixty guests make the file far larger than the 200-byte limit below, so the write fails
    // after some bytes are already on disk.
    auto root = facilityRoot();
    for (int i = 0; i < 60; ++i)
        root->Add().setAdi(u"Misafir"_s);
    // This guards the precondition. A document under the limit would be written successfully and
    // the case would prove nothing.
    QVERIFY(NotificationFileWriter::fileBytes(*root).size() > 1000);

    QString message;
    {
        // The limit exists only inside this block, so it is lifted before the checks below read
        // files and before the test framework writes its own output.
        ScopedFileSizeLimit limit(200);
        message = writeError(path, *root);
    }
    // The EFBIG text shows that the failure came from the short write, not from opening the file.
    QVERIFY2(message.contains(qt_error_string(EFBIG)), qPrintable(message));
    // The only entry left is the old file: no partly written temporary file stays beside it.
    QCOMPARE(entriesOf(workDir.path()), QStringList {u"a.xml"_s});
    QCOMPARE(readFile(path), QByteArray("eski"));
}

void TestKonaklamaDocument::failedRenameLeavesNoTemporaryFile()
{
    testsupport::ScopedWorkDir workDir;
    // A folder in the way of the only name offered lets everything but the last step succeed.
    QVERIFY(QDir(workDir.path()).mkpath(u"a.xml/icerik"_s));
    const QString message = writeError(workDir.filePath(u"a.xml"_s), *facilityRoot());
    QVERIFY2(message.contains(qt_error_string(EEXIST)), qPrintable(message));
    // No temporary file is left next to the folder after the final step fails.
    QCOMPARE(entriesOf(workDir.path()), QStringList {u"a.xml"_s});
    QCOMPARE(entriesOf(workDir.filePath(u"a.xml"_s)), QStringList {u"icerik"_s});
}

// An existing file is never replaced: the writer moves on to the next name it is offered, and
// reports the name it used and the value of its hash line. A temporary file of the first name
// left over from before is overwritten and gone afterwards.
void TestKonaklamaDocument::existingFileIsNeverReplaced()
{
    testsupport::ScopedWorkDir workDir;
    const QString first = workDir.filePath(u"a.xml"_s);
    const QString second = workDir.filePath(u"b.xml"_s);
    const QString third = workDir.filePath(u"c.xml"_s);
    writeFile(first, QByteArray(5000, 'x'));
    writeFile(second, "ikinci");
    writeFile(NotificationFileWriter::temporaryPathFor(first), "yarim kalmis");
    const auto root = facilityRoot();
    // The writer calls the function with attempt 0, 1, 2 and so on, and tries each returned path
    // in turn. QStringList::value returns an empty string past the end, which would be reached
    // only if all three names were taken.
    const NotificationFileWriter::WrittenFile written = NotificationFileWriter::write(
        [&](int attempt) { return QStringList{first, second, third}.value(attempt); }, *root);
    QCOMPARE(written.path, third);
    // The reported hash is that of root->xml(), the same text the body is made from, so it matches
    // the file's hash line.
    QCOMPARE(written.hash, XmlHash(root->xml()));
    QCOMPARE(readFile(first), QByteArray(5000, 'x'));
    QCOMPARE(readFile(second), QByteArray("ikinci"));
    QCOMPARE(readFile(third), NotificationFileWriter::fileBytes(*root));
    // Only the three final names remain: the leftover temporary file of a.xml is gone, and no
    // temporary file of c.xml stays.
    QCOMPARE(entriesOf(workDir.path()), (QStringList {u"a.xml"_s, u"b.xml"_s, u"c.xml"_s}));
}

// Only the writer's own temporary names count as stale: the export's name with ".tmp".
void TestKonaklamaDocument::ownTemporaryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("own");
    // An own name has the form stamp, T, code, a region letter (P or J in these rows), stamp,
    // ".xml.tmp", with an optional random part before ".tmp". A stamp without seconds, anything
    // after ".tmp", or a four-digit random part is rejected, while eight hex digits are accepted.
    QTest::newRow("police") << u"20170501_140307T1234P20170501_140308.xml.tmp"_s << true;
    QTest::newRow("gendarmerie") << u"20170501_140307T7J20170501_140308.xml.tmp"_s << true;
    QTest::newRow("negative code of an older run") << u"20170501_140307T-9223372036854775808P20170501_140308.xml.tmp"_s
                                                  << true;
    QTest::newRow("finished file") << u"20170501_140307T1234P20170501_140308.xml"_s << false;
    QTest::newRow("another program's") << u"rapor.xml.tmp"_s << false;
    QTest::newRow("stamp cut short") << u"20170501_1403T1234P20170501_140308.xml.tmp"_s << false;
    QTest::newRow("more after it") << u"20170501_140307T1234P20170501_140308.xml.tmp.bak"_s << false;
    QTest::newRow("with a random part") << u"20170501_140307T1234P20170501_140308.xml.0a1b2c3d.tmp"_s << true;
    QTest::newRow("random part too short") << u"20170501_140307T1234P20170501_140308.xml.0a1b.tmp"_s << false;
}

void TestKonaklamaDocument::ownTemporaryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, own);
    // isOwnTemporaryName is given bare file names here, with no folder part.
    QCOMPARE(NotificationFileWriter::isOwnTemporaryName(name), own);
}

// Links at the temporary and at the first final name (another account's, in a folder it may
// write to) are neither written through nor replaced: the file is a new one of its own under the
// next free name, the files the links lead to keep their bytes, and no temporary file stays.
void TestKonaklamaDocument::linksAtTheNamesAreNeverFollowed()
{
    testsupport::ScopedWorkDir workDir;
    QVERIFY(QDir(workDir.path()).mkpath(u"akbs"_s));
    const QString first = workDir.filePath(u"akbs/a.xml"_s);
    const QString second = workDir.filePath(u"akbs/b.xml"_s);
    // A file outside the target folder that two of the links lead to; its bytes must survive.
    const QString victim = workDir.filePath(u"qrt.db"_s);
    // Nothing is created at this path, so the link at a.xml dangles. Writing through it would
    // create this file, which the check after the write rules out.
    const QString shared = workDir.filePath(u"ortak.xml"_s);
    writeFile(victim, "kayit dosyasi");
    QVERIFY(QFile::link(victim, NotificationFileWriter::temporaryPathFor(first)));
    QVERIFY(QFile::link(shared, first));
    QVERIFY(QFile::link(victim, NotificationFileWriter::temporaryPathFor(second)));

    const auto root = facilityRoot();
    const NotificationFileWriter::WrittenFile written = NotificationFileWriter::write(
        [&](int attempt) { return QStringList{first, second}.value(attempt); }, *root);
    // a.xml counts as taken even though its link leads nowhere, so the writer moves on to b.xml.
    QCOMPARE(written.path, second);
    // b.xml is a regular file of its own, not the link from b.xml.tmp renamed into place.
    QVERIFY(!QFileInfo(second).isSymLink());
    QCOMPARE(readFile(second), NotificationFileWriter::fileBytes(*root));
    QCOMPARE(readFile(victim), QByteArray("kayit dosyasi"));
    QVERIFY(!QFileInfo::exists(shared));
    QVERIFY(QFileInfo(first).isSymLink());
    // (System: a link that leads nowhere is listed too.)
    QCOMPARE(QDir(workDir.filePath(u"akbs"_s)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{u"a.xml"_s, u"a.xml.tmp"_s, u"b.xml"_s, u"b.xml.tmp"_s}));
}

// A file of another account at the temporary name is no leftover of ours: it keeps its bytes and
// the file is prepared under a name with a random part.
void TestKonaklamaDocument::anotherAccountsFileAtTheTemporaryNameIsLeftAlone()
{
    const testsupport::ForeignAccount other;
    // A non-empty unavailable() is the reason the case cannot run here, and it is reported through
    // QSKIP.
    if (!other.unavailable().isEmpty())
        QSKIP(qPrintable(other.unavailable()));
    testsupport::ScopedWorkDir workDir;
    const QString first = workDir.filePath(u"a.xml"_s);
    const QString foreign = NotificationFileWriter::temporaryPathFor(first);
    writeFile(foreign, "baskasinin");
    // If takeOver failed, the file at the temporary name would be this account's own and the case
    // would test nothing.
    QVERIFY(other.takeOver(foreign));
    const auto root = facilityRoot();
    // The write still ends at the first name. The listing afterwards shows that the random-named
    // temporary file used instead is gone.
    QCOMPARE(NotificationFileWriter::write(first, *root).path, first);
    QCOMPARE(readFile(first), NotificationFileWriter::fileBytes(*root));
    QCOMPARE(readFile(foreign), QByteArray("baskasinin"));
    QCOMPARE(entriesOf(workDir.path()), (QStringList{u"a.xml"_s, u"a.xml.tmp"_s}));
}

// The leftovers of a killed run are the user's own regular files; a link or another account's
// file under such a name stays where it is.
void TestKonaklamaDocument::staleRemovalLeavesLinksAndOtherAccountsFiles()
{
    testsupport::ScopedWorkDir workDir;
    // Both the plain and the random-part leftovers are regular files written by this account, so
    // both must be removed; neither is in the expected listing.
    const QString own = u"20170501_140307T1234P20170501_140308.xml.tmp"_s;
    const QString ownRandom = u"20170501_140307T1234P20170501_140309.xml.0a1b2c3d.tmp"_s;
    // This name matches the own pattern but is a link, so it stays, and so does its target.
    const QString link = u"20170501_140307T1234P20170501_140310.xml.tmp"_s;
    writeFile(workDir.filePath(own), "yarim");
    writeFile(workDir.filePath(ownRandom), "yarim");
    writeFile(workDir.filePath(u"hedef"_s), "hedef");
    QVERIFY(QFile::link(workDir.filePath(u"hedef"_s), workDir.filePath(link)));
    // Starts with the entries that must survive the removal.
    QStringList expected{u"hedef"_s, link};
    const testsupport::ForeignAccount other;
    const QString foreign = u"20170501_140307T1234P20170501_140311.xml.tmp"_s;
    // The other account's file is added only when that account can be used. Otherwise the case
    // still checks the links and the own leftovers.
    if (other.unavailable().isEmpty()) {
        writeFile(workDir.filePath(foreign), "baskasinin");
        QVERIFY(other.takeOver(workDir.filePath(foreign)));
        expected << foreign;
    }
    // For this folder the call is expected to return an empty list.
    QCOMPARE(NotificationFileWriter::removeStaleTemporaryFiles(workDir.path()), QStringList());
    // entriesOf sorts by name, while this list was built in another order, so it is sorted before
    // the comparison.
    expected.sort();
    QCOMPARE(entriesOf(workDir.path()), expected);
    // The target still holds its bytes, so removal neither followed the link nor wrote through it.
    QCOMPARE(readFile(workDir.filePath(u"hedef"_s)), QByteArray("hedef"));
}

// Provides main with a QCoreApplication instead of a GUI application, then runs every case of the
// class.
QTEST_GUILESS_MAIN(TestKonaklamaDocument)
#include "tst_konaklamadocument.moc"
