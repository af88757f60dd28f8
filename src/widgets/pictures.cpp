/*
 * Loads the program's icons and the balloon from embedded resources, building each icon from four
 * sizes of one name.
 */
#include "pictures.h"

namespace brevix
{

namespace
{
QIcon iconNamed(const QString &name)
{
    QIcon icon;
    for (int size : { 16, 24, 32, 48 })
        icon.addFile(QStringLiteral(":/pictures/%1-%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
}
} // namespace

QIcon BrevixPicture(int index)
{
    if (index < 1 || index > PictureCount)
        return {};
    // The number is padded to two digits: index 7 loads "picture07-16.png" and its larger sizes.
    return iconNamed(QStringLiteral("picture%1").arg(index, 2, 10, QLatin1Char('0')));
}

QIcon BrevixWindowIcon()
{
    return iconNamed(QStringLiteral("brevix"));
}

QPixmap BalloonPicture()
{
    return QPixmap(QStringLiteral(":/pictures/balloon-32.png"));
}

} // namespace brevix
