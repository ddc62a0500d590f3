/*
 * Parses a travel document's machine-readable zone into register field values. coz() clears
 * earlier results and normalises the text into lines. readZone() picks the format by line count
 * and length and cuts the lines into a Zone, and checkDigits() stops at the first failing digit.
 * Only then does readFields() fill m_alanlar. Values that cannot be used are left out and
 * explained through note(), so a successful parse may still leave a message in m_hata.
 */
#include "mrz/TMrzCozucu.h"

#include "identity/KimlikNo.h"
#include "mrz/MrzCheckDigit.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int kTd1Length = 30;
constexpr int kTd2Length = 36;
constexpr int kTd3Length = 44;

enum class Format { Td1, Td2, Td3 };

// Upper case, without blanks, one entry per non-empty line. A zone sent as one run of
// characters is cut into the lines of the format its length fits.
QStringList zoneLines(const QString &text)
{
    QStringList lines;
    // Any run of CR and LF counts as one break. Whitespace inside a line is then dropped and
    // letters are upper-cased, so a spaced or lower-case scan still passes readZone()'s character
    // check.
    const QStringList raw = text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")));
    for (QString line : raw) {
        line.remove(QRegularExpression(QStringLiteral("\\s")));
        if (!line.isEmpty())
            lines << line.toUpper();
    }
    if (lines.size() != 1)
        return lines;
    const QString run = lines.front();
    for (int length : {kTd1Length, kTd2Length, kTd3Length}) {
        const int count = length == kTd1Length ? 3 : 2;
        // A run of 90 characters becomes three lines of 30, 72 becomes two of 36, and 88 two of
        // 44. Any other length stays one line, which readZone() rejects.
        if (run.size() == length * count) {
            lines.clear();
            for (int i = 0; i < count; ++i)
                lines << run.mid(i * length, length);
        }
    }
    return lines;
}

QString withoutFillers(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1Char('<'), QLatin1Char(' '));
    return plain.simplified();
}

QString lineLengths(const QStringList &lines)
{
    QStringList lengths;
    for (const QString &line : lines)
        lengths << QString::number(line.size());
    return lengths.join(QStringLiteral(", "));
}

} // namespace

// The parts of a zone, wherever its format puts them.
struct TMrzCozucu::Zone {
    Format format = Format::Td3;
    QString documentCode;
    QString issuingState;
    QString documentNumber;      // the whole number, also when it runs on into the optional data
    QChar documentNumberCheck;
    QString birthDate;
    QChar birthDateCheck;
    QChar sex;
    QString expiryDate;
    QChar expiryDateCheck;
    QString nationality;
    QString optionalData1;
    QString optionalData2;
    bool hasPersonalNumberCheck = false; // passports: the personal number has a digit of its own
    QChar personalNumberCheck;
    QString compositeData;
    QChar compositeCheck;
    QString nameField;
};

bool TMrzCozucu::coz(const QString &text)
{
    // Both are cleared first, so a failed parse leaves no fields from an earlier document.
    m_alanlar.clear();
    m_hata.clear();
    Zone zone;
    if (!readZone(zoneLines(text), zone) || !checkDigits(zone))
        return false;
    readFields(zone);
    return true;
}

bool TMrzCozucu::readZone(const QStringList &lines, Zone &zone)
{
    // Three lines of 30 are TD1; two lines are TD3 at 44 or TD2 at 36. Anything else fails with a
    // message that lists the line lengths.
    if (lines.size() == 3 && lines[0].size() == kTd1Length && lines[1].size() == kTd1Length
        && lines[2].size() == kTd1Length)
        zone.format = Format::Td1;
    else if (lines.size() == 2 && lines[0].size() == kTd3Length && lines[1].size() == kTd3Length)
        zone.format = Format::Td3;
    else if (lines.size() == 2 && lines[0].size() == kTd2Length && lines[1].size() == kTd2Length)
        zone.format = Format::Td2;
    else {
        m_hata = lines.isEmpty()
            ? QStringLiteral("Okunacak bir alan yok.")
            : QStringLiteral("Alan tanınmadı: %1 satır (%2 karakter). Pasaportta 2 × 44, kimlik kartında "
                             "3 × 30 ya da 2 × 36 karakter olmalı.")
                  .arg(lines.size())
                  .arg(lineLengths(lines));
        return false;
    }
    static const QRegularExpression allowed(QStringLiteral("^[A-Z0-9<]*$"));
    for (const QString &line : lines) {
        if (!allowed.match(line).hasMatch()) {
            const auto bad = std::find_if(line.cbegin(), line.cend(), [](QChar c) {
                return !(c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('<'));
            });
            m_hata = QStringLiteral("Alanda geçersiz karakter: \"%1\".").arg(*bad);
            return false;
        }
    }

    const QString &first = lines[0];
    const QString &second = lines[1];
    // In TD1 the number and the first optional data are on line one and the name on line three. In
    // TD2 and TD3 the name follows the issuing state on line one, and everything else is on line
    // two.
    zone.documentCode = first.left(2);
    zone.issuingState = first.mid(2, 3);
    if (zone.format == Format::Td1) {
        zone.documentNumber = first.mid(5, 9);
        zone.documentNumberCheck = first[14];
        zone.optionalData1 = first.mid(15, 15);
        zone.birthDate = second.left(6);
        zone.birthDateCheck = second[6];
        zone.sex = second[7];
        zone.expiryDate = second.mid(8, 6);
        zone.expiryDateCheck = second[14];
        zone.nationality = second.mid(15, 3);
        zone.optionalData2 = second.mid(18, 11);
        // TD1's composite covers line one from the document number on, then birth date, expiry and
        // the second optional data with their digits, but not sex or nationality.
        zone.compositeData = first.mid(5) + second.left(7) + second.mid(8, 7) + second.mid(18, 11);
        zone.compositeCheck = second[29];
        zone.nameField = lines[2];
    } else {
        const int length = zone.format == Format::Td3 ? kTd3Length : kTd2Length;
        zone.nameField = first.mid(5);
        zone.documentNumber = second.left(9);
        zone.documentNumberCheck = second[9];
        zone.nationality = second.mid(10, 3);
        zone.birthDate = second.mid(13, 6);
        zone.birthDateCheck = second[19];
        zone.sex = second[20];
        zone.expiryDate = second.mid(21, 6);
        zone.expiryDateCheck = second[27];
        if (zone.format == Format::Td3) {
            zone.optionalData2 = second.mid(28, 14);
            zone.hasPersonalNumberCheck = true;
            zone.personalNumberCheck = second[42];
            // The composite is the number with its digit and the birth date with its digit, then
            // expiry, its digit, the personal number and its digit. TD2 is the same, with seven
            // optional characters.
            zone.compositeData = second.left(10) + second.mid(13, 7) + second.mid(21, 22);
        } else {
            zone.optionalData2 = second.mid(28, 7);
            zone.compositeData = second.left(10) + second.mid(13, 7) + second.mid(21, 14);
        }
        zone.compositeCheck = second[length - 1];
    }
    // A number longer than nine characters: a filler in place of its check digit, the rest of
    // the number in the optional data, followed by the check digit of the whole number.
    if (zone.format != Format::Td3 && zone.documentNumberCheck == QLatin1Char('<')) {
        QString &optional = zone.format == Format::Td1 ? zone.optionalData1 : zone.optionalData2;
        // Example: optional data "1234<<<<<<<<<<<" adds "123" to the number, takes "4" as its
        // check digit and leaves the fillers as optional data. Optional data that begins with a
        // filler changes nothing.
        const qsizetype end = optional.indexOf(QLatin1Char('<'));
        const QString rest = end < 0 ? optional : optional.left(end);
        if (!rest.isEmpty()) {
            zone.documentNumber += rest.chopped(1);
            zone.documentNumberCheck = rest.back();
            optional = optional.mid(rest.size());
        }
    }
    return true;
}

bool TMrzCozucu::checkDigits(const Zone &zone)
{
    // Returns true on a mismatch, after writing which check failed, what was read and the digit
    // expected.
    const auto fails = [this](QStringView data, QChar digit, const QString &what) {
        if (MrzCheckDigit::holds(data, digit))
            return false;
        m_hata = QStringLiteral("%1 denetim hanesi tutmuyor (okunan \"%2\", olması gereken %3); hiçbir alan "
                                "aktarılmadı.")
                     .arg(what, QString(digit))
                     .arg(MrzCheckDigit::of(data));
        return true;
    };
    // Checked in zone order and stopping at the first mismatch, so only one reason is reported and
    // no field is filled.
    if (fails(zone.documentNumber, zone.documentNumberCheck, QStringLiteral("Belge numarasının")))
        return false;
    if (fails(zone.birthDate, zone.birthDateCheck, QStringLiteral("Doğum tarihinin")))
        return false;
    if (fails(zone.expiryDate, zone.expiryDateCheck, QStringLiteral("Geçerlilik tarihinin")))
        return false;
    // A personal number left empty may carry a filler in place of its digit.
    const bool emptyPersonalNumber = zone.optionalData2.count(QLatin1Char('<')) == zone.optionalData2.size()
                                     && zone.personalNumberCheck == QLatin1Char('<');
    if (zone.hasPersonalNumberCheck && !emptyPersonalNumber
        && fails(zone.optionalData2, zone.personalNumberCheck, QStringLiteral("Kişisel numaranın")))
        return false;
    if (fails(zone.compositeData, zone.compositeCheck, QStringLiteral("Bileşik")))
        return false;
    return true;
}

void TMrzCozucu::readFields(const Zone &zone)
{
    readName(zone.nameField);
    // Fillers padding a short number, such as "AB1234<<<", are dropped.
    m_alanlar.insert(QStringLiteral("KIMLIKSERINO"), QString(zone.documentNumber).remove(QLatin1Char('<')));

    // An unknown nationality leaves UYRUGU unset and adds a note instead of failing the parse.
    const QString uyruk = m_uyruklar.uyrukKodu(zone.nationality);
    if (!uyruk.isEmpty())
        m_alanlar.insert(QStringLiteral("UYRUGU"), uyruk);
    else
        note(QStringLiteral("Uyruk kodu \"%1\" uyruk listesinde yok; uyruk boş bırakıldı.")
                 .arg(MrzUyruk::temizKod(zone.nationality)));

    // Passports are passports; identity cards are Turkish ones, the European Union's, or other.
    QString kimlikTuru = QStringLiteral("D");
    const QString issuer = MrzUyruk::temizKod(zone.issuingState).isEmpty() ? zone.nationality : zone.issuingState;
    // A code starting with P is a passport. I, A or C cards become N when Turkish and A when from
    // the EU; otherwise, as with every other document code, the type is D.
    if (zone.documentCode.startsWith(QLatin1Char('P')))
        kimlikTuru = QStringLiteral("P");
    else if (zone.documentCode.startsWith(QLatin1Char('I')) || zone.documentCode.startsWith(QLatin1Char('A'))
             || zone.documentCode.startsWith(QLatin1Char('C'))) {
        if (MrzUyruk::turkiye(issuer))
            kimlikTuru = QStringLiteral("N");
        else if (MrzUyruk::avrupaBirligiUyesi(issuer))
            kimlikTuru = QStringLiteral("A");
    }
    m_alanlar.insert(QStringLiteral("KIMLIKTURU"), kimlikTuru);

    readBirthDate(zone.birthDate);
    // Any sex other than M or F, such as "<" or "X", leaves CINSIYET unset.
    if (zone.sex == QLatin1Char('M'))
        m_alanlar.insert(QStringLiteral("CINSIYET"), QStringLiteral("E"));
    else if (zone.sex == QLatin1Char('F'))
        m_alanlar.insert(QStringLiteral("CINSIYET"), QStringLiteral("K"));
    // A Turkish issuing state or a Turkish nationality is enough to start the search for a TC
    // number.
    if (MrzUyruk::turkiye(zone.issuingState) || MrzUyruk::turkiye(zone.nationality))
        readTcNo(zone);
}

// "<<" separates the surname from the given names; a single "<" is a blank between names.
void TMrzCozucu::readName(const QString &nameField)
{
    // Without "<<" the whole field is the surname. For example, "DOE<<JANE<MARY<<<" gives SOYADI
    // "DOE" and ADI "JANE MARY".
    const qsizetype separator = nameField.indexOf(QStringLiteral("<<"));
    const QString surname = separator < 0 ? nameField : nameField.left(separator);
    const QString givenNames = separator < 0 ? QString() : nameField.mid(separator + 2);
    m_alanlar.insert(QStringLiteral("SOYADI"), withoutFillers(surname));
    if (!withoutFillers(givenNames).isEmpty())
        m_alanlar.insert(QStringLiteral("ADI"), withoutFillers(givenNames));
}

// The zone gives two digits of the year: the century is the one that does not put the birth
// into the future.
void TMrzCozucu::readBirthDate(const QString &yymmdd)
{
    bool ok = false;
    const int year = yymmdd.left(2).toInt(&ok);
    const int month = ok ? yymmdd.mid(2, 2).toInt(&ok) : 0;
    const int day = ok ? yymmdd.mid(4, 2).toInt(&ok) : 0;
    // Example: "991231" first gives 2099-12-31, which lies after today, so 1999-12-31 is taken,
    // while "050101" stays 2005-01-01. A month of 13, as in "991331", leaves the date invalid and
    // only adds a note.
    QDate date = ok ? QDate(2000 + year, month, day) : QDate();
    if (date.isValid() && date > QDate::currentDate())
        date = QDate(1900 + year, month, day);
    if (!date.isValid()) {
        note(QStringLiteral("Doğum tarihi \"%1\" bir tarih değil; boş bırakıldı.").arg(yymmdd));
        return;
    }
    m_alanlar.insert(QStringLiteral("DOGUMTARIHI"), date);
}

// A Turkish document carries the TC number in its optional data; an eleven-digit run is taken
// only when it passes the TC check.
void TMrzCozucu::readTcNo(const Zone &zone)
{
    // The lookarounds require exactly eleven digits, so a run of twelve yields no candidate.
    static const QRegularExpression elevenDigits(QStringLiteral("(?<!\\d)\\d{11}(?!\\d)"));
    QStringList refused;
    // Both optional fields are searched in order, and the first candidate passing
    // tcKimlikNoGecerli is stored. Candidates refused before it are then not reported.
    for (const QString &data : {zone.optionalData1, zone.optionalData2}) {
        auto it = elevenDigits.globalMatch(data);
        while (it.hasNext()) {
            const QString candidate = it.next().captured();
            if (tcKimlikNoGecerli(candidate.toULongLong())) {
                m_alanlar.insert(QStringLiteral("TCNO"), candidate);
                return;
            }
            refused << candidate;
        }
    }
    if (!refused.isEmpty())
        note(QStringLiteral("Belgedeki %1 numarası TC kimlik numarası denetimini geçmedi; TC no boş bırakıldı.")
                 .arg(refused.join(QStringLiteral(", "))));
}

void TMrzCozucu::note(const QString &text)
{
    // Messages accumulate, separated by a blank, after any message from an earlier step of the
    // same parse.
    m_hata = m_hata.isEmpty() ? text : m_hata + QLatin1Char(' ') + text;
}
