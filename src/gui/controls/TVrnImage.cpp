/*
 * Loads JPEG or PNG pictures from the program's resources, for the picture label and other
 * controls, and turns a failed load into an AppError.
 */
#include "controls/TVrnImage.h"

#include "db/AppError.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace {
QString resourcePath(const QString &name)
{
    return name.startsWith(QLatin1Char(':')) ? name : QStringLiteral(":/") + name;
}
} // namespace

TVrnImage::TVrnImage(QWidget *parent) : QLabel(parent) {}

void TVrnImage::setImageLoadResString(const QString &name)
{
    m_imageLoadResString = name;
    if (!name.isEmpty())
        setPixmap(QPixmap::fromImage(loadResourcePicture(m_imageLoadResType, name)));
}

QImage TVrnImage::loadResourcePicture(TVrnImageResType type, const QString &name)
{
    const QString path = resourcePath(name);
    // Only the JPEG kind checks that the resource exists; a missing PNG fails in the reader and
    // reports the reader's message.
    if (type == TVrnImageResType::rit_jpg && !QFile::exists(path))
        throw AppError(QStringLiteral("Jpg Load Error"));
    // The format follows the kind, not the name's suffix.
    QImageReader reader(path, type == TVrnImageResType::rit_jpg ? "jpeg" : "png");
    const QImage picture = reader.read();
    if (picture.isNull())
        throw AppError(reader.errorString());
    return picture;
}
