/*
 * Converts values between their typed Qt form and the form the engine stores. toStored writes
 * dates and times as zero-padded text, booleans as 1 or 0 and integers as 64-bit numbers.
 * fromStored reads them back by field type, parsing text through parseDate, parseTime and
 * parseDateTime. An unreadable value becomes a null value of the field's type rather than an
 * error.
 */
#include "db/StoredValue.h"

#include <QRegularExpression>

namespace StoredValue {

QString dateText(const QDate &date)
{
    // %.4d and %.2d pad with zeros, so the date part is always ten characters long; parseDate and
    // parseDateTime rely on that width.
    return QString::asprintf("%.4d-%.2d-%.2d", date.year(), date.month(), date.day());
}

QString timeText(const QTime &time)
{
    return QString::asprintf("%.2d:%.2d:%.2d.%.3d", time.hour(), time.minute(), time.second(),
                             time.msec());
}

QVariant dateTimeText(const QDateTime &moment)
{
    // An invalid moment becomes a null QString variant, so nothing that looks like a date is
    // stored.
    if (!moment.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    const QTime time = moment.time();
    // Midnight is stored as the date alone, and parseDateTime reads a ten-character text back as
    // that date at midnight.
    if (time == QTime(0, 0))
        return dateText(moment.date());
    return dateText(moment.date()) + QLatin1Char(' ') + timeText(time);
}

QDate parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Only the first ten characters are read, so a date followed by a time still yields its date;
    // shorter text cannot hold YYYY-MM-DD.
    if (trimmed.size() < 10)
        return {};
    return QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
}

// The stored form HH:MM:SS.mmm and what an operator types: one or two hour digits, ":" or "."
// between the parts, seconds and milliseconds optional ("9:30", "9.30", "09:30:15").
QTime parseTime(const QString &text)
{
    static const QRegularExpression written(
        QStringLiteral("^(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2})(?:\\.(\\d{1,3}))?)?$"));
    const QRegularExpressionMatch match = written.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    const QString fraction = match.captured(4);
    // A fraction is padded on the right: "9:30:15.5" gives "500", which is 500 ms, and
    // "9:30:15.05" gives 50 ms.
    const int milliseconds = fraction.isEmpty() ? 0 : fraction.leftJustified(3, QLatin1Char('0')).toInt();
    return QTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(), milliseconds);
}

QDateTime parseDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QDate date = parseDate(trimmed);
    if (!date.isValid()) {
        const QTime time = parseTime(trimmed);
        // Text that does not start with a date is tried as a time alone and placed on this fixed
        // base day.
        return time.isValid() ? QDateTime(QDate(1899, 12, 30), time) : QDateTime();
    }
    if (trimmed.size() == 10)
        return QDateTime(date, QTime(0, 0));
    // Position 10 holds the separator after the date, whatever character it is, so the time is
    // read from position 11.
    const QTime time = parseTime(trimmed.mid(11));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

QVariant toStored(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::Bool:
        // Booleans are stored as a 64-bit 1 or 0, and fromStored reads any non-zero value back as
        // true.
        return qint64(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return qint64(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QByteArray:
        return value;
    default:
        return value.toString();
    }
}

QVariant fromStored(const QVariant &raw, FieldType type)
{
    // A NULL column keeps the field's type in a null variant, so callers can still tell which type
    // it was; an unlisted type gives an invalid variant.
    if (raw.isNull()) {
        switch (type) {
        case FieldType::Integer: return QVariant(QMetaType(QMetaType::Int));
        case FieldType::Id: return QVariant(QMetaType(QMetaType::LongLong));
        case FieldType::UInt64: return QVariant(QMetaType(QMetaType::ULongLong));
        case FieldType::Boolean: return QVariant(QMetaType(QMetaType::Bool));
        case FieldType::Date: return QVariant(QMetaType(QMetaType::QDate));
        case FieldType::Time: return QVariant(QMetaType(QMetaType::QTime));
        case FieldType::DateTime: return QVariant(QMetaType(QMetaType::QDateTime));
        case FieldType::Float: return QVariant(QMetaType(QMetaType::Double));
        case FieldType::String:
        case FieldType::FixedChar: return QVariant(QMetaType(QMetaType::QString));
        default: return QVariant();
        }
    }
    switch (type) {
    case FieldType::Integer: return raw.toInt();
    case FieldType::Id: return raw.toLongLong();
    case FieldType::UInt64: return raw.toULongLong();
    case FieldType::Boolean: return raw.toLongLong() != 0;
    case FieldType::Float: return raw.toDouble();
    case FieldType::String:
    case FieldType::FixedChar: return raw.toString();
    case FieldType::Date: {
        const QDate date = parseDate(raw.toString());
        return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
    }
    case FieldType::Time: {
        const QTime time = parseTime(raw.toString());
        return time.isValid() ? QVariant(time) : QVariant(QMetaType(QMetaType::QTime));
    }
    case FieldType::DateTime: {
        const QDateTime moment = parseDateTime(raw.toString());
        return moment.isValid() ? QVariant(moment) : QVariant(QMetaType(QMetaType::QDateTime));
    }
    default:
        return raw;
    }
}

} // namespace StoredValue
