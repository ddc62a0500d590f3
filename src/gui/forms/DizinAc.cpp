/*
 * Asks the desktop to open the folder as a local file URL.
 */
#include "forms/DizinAc.h"

#include <QDesktopServices>
#include <QUrl>

void DizinAc(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
