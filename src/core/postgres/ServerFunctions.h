#pragma once
#include <QString>

// What the embedded register's connection registers in the program and the server register keeps
// as its own objects, so that one statement text means the same on both:
//   TURKCE                 collation: Turkish order ignoring case (ICU "tr", secondary strength)
//   SELVANE_DATE(text)     the day of a stored date or moment, NULL for a text that is none
//                          (the embedded engine's date())
//   SELVANE_MOMENT(text)   the moment of a stored date or moment, NULL likewise (julianday())
//   SELVANE_FOLD_TR, SELVANE_FOLD_GENERAL   a text folded by Turkish and by general case rules,
//                          for the LIKE that ignores the case of every letter
//   KV_KATLA(text)         the person search's folding: blanks simplified, upper case the Turkish way
// Created or replaced at every start with the schema.
class ServerFunctions {
public:
    static QString creationText();
};
