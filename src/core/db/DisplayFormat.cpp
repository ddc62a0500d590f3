/*
 * Renders dates, times and numbers from display format strings. formatDateTime walks the format as
 * runs of one letter, ignoring case, and turns each run into a date or time part. It copies quoted
 * text literally and other runs as they are, and tracks whether an hour came last so that m means
 * minutes there. formatNumber takes only the decimal count and the presence of a comma from its
 * format, and leaves the separators to the locale.
 */
#include "db/DisplayFormat.h"

#include <QLocale>

namespace DisplayFormat {

namespace {
QString twoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

// Counts the characters from position that repeat the same letter, ignoring case: "ddMm" at 2
// gives 2.
int runLength(const QString &format, int position)
{
    int length = 1;
    const QChar c = format.at(position).toLower();
    while (position + length < format.size() && format.at(position + length).toLower() == c)
        ++length;
    return length;
}
} // namespace

QString formatDateTime(const QString &format, const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    const QLocale locale;
    QString out;
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        // A quote opens literal text up to the same quote character; with no closing quote the
        // rest of the format is copied.
        if (format.at(i) == QLatin1Char('"') || format.at(i) == QLatin1Char('\'')) {
            const int end = format.indexOf(format.at(i), i + 1);
            const int stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const int n = runLength(format, i);
        if (c == QLatin1Char('y')) {
            // One or two y give the last two digits of the year; three or more give the full year,
            // padded to four digits.
            out += n <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        } else if (c == QLatin1Char('m')) {
            // Example: in "hh:mm" the h run sets afterHour and the colon keeps it, so mm gives the
            // minute as two digits (minute 5 gives "05"). mm with no hour before it gives the
            // month, and mmm or longer give month names even after an hour.
            if (afterHour && n <= 2)
                out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else if (n >= 4)
                out += locale.monthName(date.month());
            else if (n == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += n == 1 ? QString::number(date.month()) : twoDigits(date.month());
            afterHour = false;
        } else if (c == QLatin1Char('d')) {
            if (n >= 4)
                out += locale.dayName(date.dayOfWeek());
            else if (n == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += n == 1 ? QString::number(date.day()) : twoDigits(date.day());
        } else if (c == QLatin1Char('h')) {
            // The hour skips the common reset at the loop's end, so afterHour stays set for the
            // next run.
            out += n == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            afterHour = true;
            i += n;
            continue;
        } else if (c == QLatin1Char('n')) {
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        } else if (c == QLatin1Char('s')) {
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
        } else if (c == QLatin1Char('z')) {
            // Three or more z pad the milliseconds to three digits (7 gives "007"); fewer give the
            // bare number.
            out += n >= 3 ? QString::number(time.msec()).rightJustified(3, QLatin1Char('0'))
                          : QString::number(time.msec());
        } else {
            out += format.mid(i, n);
            i += n;
            continue; // separators keep the hour context for a following minute
        }
        i += n;
        // Any other letter run ends the hour context, so in "hh ss mm" the mm gives the month.
        if (c != QLatin1Char('m'))
            afterHour = false;
    }
    return out;
}

QString formatNumber(const QString &format, double value)
{
    const int point = format.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0) {
        // Counts the 0 and # right after the first point: "#,##0.00" gives 2. Both signs count
        // alike, so "0.0#" always shows two decimals.
        for (int i = point + 1; i < format.size() && (format.at(i) == QLatin1Char('0') || format.at(i) == QLatin1Char('#')); ++i)
            ++decimals;
    }
    QLocale locale;
    // A comma anywhere in the format keeps the locale's grouping. Without one, 1234.5 with "0.00"
    // is written without a group separator.
    if (!format.contains(QLatin1Char(',')))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

} // namespace DisplayFormat
