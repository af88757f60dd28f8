/*
 * Writes a number with a suffix chosen by its last digit, then puts 11 to 13 right.
 */
#include "ordinal.h"

namespace brevix
{

QString Ordinal(int n)
{
    QString suffix;
    // The remainder takes the sign of n: -21 gives -1, hence the negative cases.
    switch (n % 10) {
    case 1:
    case -1:
        suffix = QStringLiteral("-st");
        break;
    case 2:
    case -2:
        suffix = QStringLiteral("-nd");
        break;
    case 3:
    case -3:
        suffix = QStringLiteral("-rd");
        break;
    default:
        suffix = QStringLiteral("-th");
    }
    if (n > 10 && n < 14)
        suffix = QStringLiteral("-th");
    return QString::number(n) + suffix;
}

} // namespace brevix
