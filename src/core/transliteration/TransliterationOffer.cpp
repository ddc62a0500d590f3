/*
 * Checks a row's text fields before a save and offers to fix the characters the notification file
 * cannot hold. allowSave collects the findings, transliterates each affected field and checks the
 * result again. If any field still holds such a character, it warns, sends the focus there and
 * refuses. Otherwise one question lists every conversion, and only the operator's agreement writes
 * the converted texts into the row.
 */
#include "transliteration/TransliterationOffer.h"

#include "db/Field.h"
#include "db/Query.h"
#include "notice/OperatorQuestions.h"
#include "transliteration/Latin5Charset.h"
#include "transliteration/LatinTransliterator.h"
#include "transliteration/UnwritableCharacters.h"

namespace {

// One field's pending change; the pointer into the row is used only at the end of allowSave, once
// the operator agrees.
struct Conversion {
    Field *field;
    QString label;
    QString before;
    QString after;
};

QString refusal(const UnwritableCharacters::Finding &first)
{
    return QStringLiteral("%1 bildirim dosyasına yazılamaz; dosyada \"?\" olarak görünür.")
        .arg(UnwritableCharacters::describe(first));
}

// The message is the refusal for the first finding, a blank line, the question, then one "label:
// before → after" line per field.
QString offerText(const UnwritableCharacters::Finding &first, const QList<Conversion> &conversions)
{
    QStringList lines{refusal(first), QString(), QStringLiteral("Latin harfleriyle şöyle yazılsın mı?")};
    for (const Conversion &conversion : conversions)
        lines << QStringLiteral("%1: %2 → %3").arg(conversion.label, conversion.before, conversion.after);
    return lines.join(u'\n');
}

} // namespace

bool TransliterationOffer::allowSave(Query &row, QObject *parent, const FocusField &focus)
{
    const QList<UnwritableCharacters::Finding> findings = UnwritableCharacters::findAll(row);
    if (findings.isEmpty())
        return true;
    const UnwritableCharacters::Finding &first = findings.front();
    // Looked up before the loop so that a declined offer sends the focus to the field of the first
    // finding.
    Field &firstField = row.fieldByName(first.fieldName);

    QList<Conversion> conversions;
    for (const UnwritableCharacters::Finding &finding : findings) {
        Field &field = row.fieldByName(finding.fieldName);
        const QString after = LatinTransliterator::toLatin5(field.asString());
        // The transliterator keeps what has no Latin form, so the converted text is checked again.
        const QString left = UnwritableCharacters::firstUnwritable(after);
        if (!left.isEmpty()) {
            // Nothing Latin stands for this character: the operator writes it otherwise.
            OperatorQuestions::current().warn(parent, QStringLiteral("%1 alanındaki %2 bildirim dosyasına yazılamaz ve "
                                                             "Latin harfleriyle karşılığı yok; lütfen düzeltin.")
                                                  .arg(finding.label, Latin5Charset::describe(left)));
            if (focus)
                focus(&field);
            // Stops at the first field that cannot be converted; the row is left as it was and no
            // question is asked.
            return false;
        }
        conversions.append({&field, finding.label, field.asString(), after});
    }
    // A single question covers all fields, so they are converted together or not at all.
    if (!OperatorQuestions::current().confirm(parent, offerText(first, conversions), OperatorQuestions::Agree::Yes)) {
        if (focus)
            focus(&firstField);
        return false;
    }
    // Writing happens only after agreement, so a declined offer leaves every field unchanged.
    for (const Conversion &conversion : conversions)
        conversion.field->setValue(conversion.after);
    return true;
}
