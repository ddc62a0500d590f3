#pragma once
#include <QString>

// Opens the folder in the desktop's file manager; the result is not checked.
void DizinAc(const QString &folder);
