#include "transliteration/UnwritableCharacters.h"

#include "db/Field.h"
#include "db/Query.h"
#include "transliteration/Latin5Charset.h"

namespace {

struct FileTextField {
    const char *name;
    const char *label;
};

// The typed text fields of a stay, in the order the notification file carries them.
const FileTextField kFileTextFields[] = {
    {"ADI", "Adı"},
    {"SOYADI", "Soyadı"},
    {"BABAADI", "Baba adı"},
    {"ANAADI", "Ana adı"},
    {"DOGUMYERI", "Doğumyeri"},
    {"KIMLIKSERINO", "Kimlik serino"},
    {"NUFUSKAYITIL", "Nüfus il"},
    {"NUFUSKAYITILCE", "Nüfus ilçe"},
    {"NUFUSKAYITMAH", "Nüfus mah"},
    {"MESLEGI", "Meslek"},
    {"IKAMETADRESI", "İkamet adresi"},
    {"ARACPLAKANO", "Araç plaka no"},
};

// A control character that no XML document may carry; tab, line feed and carriage return are
// written as character references.
bool isForbiddenControl(QChar c)
{
    return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}

// The guest's name as a trace line can carry it: a control character in it shows as its picture
// instead of cutting or garbling the line.
QString visible(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20)
            c = QChar(char16_t(0x2400 + c.unicode()));
    }
    return text;
}

} // namespace

QString UnwritableCharacters::firstUnwritable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        if (isForbiddenControl(text[i]) || !Latin5Charset::encodable(codePoint))
            return text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return {};
}

QList<UnwritableCharacters::Finding> UnwritableCharacters::findAll(const TextOf &textOf)
{
    QList<Finding> findings;
    for (const FileTextField &entry : kFileTextFields) {
        const QString name = QString::fromLatin1(entry.name);
        const QString character = firstUnwritable(textOf(name));
        if (!character.isEmpty())
            findings.append({name, QString::fromUtf8(entry.label), character});
    }
    return findings;
}

QList<UnwritableCharacters::Finding> UnwritableCharacters::findAll(const Query &row)
{
    return findAll([&row](const QString &column) {
        const Field *field = row.findField(column);
        return field ? field->asString() : QString();
    });
}

bool UnwritableCharacters::anyIn(const Query &row)
{
    return !findAll(row).isEmpty();
}

QString UnwritableCharacters::exportNotice(const TextOf &textOf)
{
    const QList<Finding> findings = findAll(textOf);
    if (findings.isEmpty())
        return {};
    QStringList parts;
    for (const Finding &finding : findings)
        parts << describe(finding);
    const QString guest = visible((textOf(QStringLiteral("ADI")) + u' ' + textOf(QStringLiteral("SOYADI"))).trimmed());
    return QStringLiteral("%1: %2 dosyaya \"?\" olarak yazıldı.").arg(guest, parts.join(QStringLiteral(", ")));
}

QString UnwritableCharacters::describe(const Finding &finding)
{
    return QStringLiteral("%1 alanındaki %2").arg(finding.label, Latin5Charset::describe(finding.character));
}
