#pragma once
#include <QDate>
#include <QString>
#include <QTime>

// One printed value of the table: the text shown in its cell and, for a numeric cell, the number
// behind it, so that a spreadsheet export keeps a number a number. A date, a time or a moment
// keeps its value too, so that a spreadsheet gets a date it can sort rather than a text.
struct GridReportCell {
    enum class Kind { Text, Number, Date, Time, DateTime };

    QString text;
    double number = 0;
    bool numeric = false;
    Kind kind = Kind::Text;
    QDate date; // Date and DateTime
    QTime time; // Time and DateTime
};
