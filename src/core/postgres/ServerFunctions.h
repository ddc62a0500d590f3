#pragma once
#include <QString>

// What the embedded register's connection registers in the program and the server register keeps
// as its own objects, so that one statement text means the same on both:
//   TURKCE                 collation: Turkish order ignoring case (ICU "tr", secondary strength)
//   SELVANE_MOMENT(text)   the moment of a stored date, moment or time of day, NULL for a text
//                          that is none, read as the embedded engine reads it (a day past the
//                          month's end runs on into the next month, "24:00" is the next day)
//   SELVANE_DATE(text)     its day (the embedded engine's date())
//   SELVANE_DATE_TEXT, SELVANE_TIME_TEXT, SELVANE_DATETIME_TEXT(text)   the texts the embedded
//                          engine's date(), time() and datetime() give
//   date, datetime, julianday, strftime (text, modifiers...)   the embedded engine's date
//                          functions under their own names for stored texts and 'now', with the
//                          modifiers the program writes ('localtime', '+N day', 'start of day'...),
//                          so a statement's date arithmetic reads the same on both engines
//                          (time() cannot be: the server reads TIME(x) as a type; SELVANE_TIME_TEXT)
//   SELVANE_FOLD_TR, SELVANE_FOLD_GENERAL   a text folded by Turkish and by general case rules,
//                          for the LIKE that ignores the case of every letter
//   KV_KATLA(text)         the person search's folding: blanks simplified, upper case the Turkish way
//   min(a, b), max(a, b)   the embedded engine's smaller and larger of two values of one type,
//                          NULL when either is NULL (the server's LEAST and GREATEST skip a NULL)
// Created or replaced at every start with the schema.
class ServerFunctions {
public:
    static QString creationText();
};
