#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace brevix
{

// The texts the insert commands put into a sheet, in the user's formats.
QString ShortDateText(const QDate &date, const QLocale &locale);
// Year, month, day (four, two and two digits) with the locale's date separator.
QString YearFirstDateText(const QDate &date, const QLocale &locale);
// Hours, minutes and seconds in the locale's time format.
QString TimeText(const QTime &time, const QLocale &locale);
// The character between the parts of the locale's short date.
QChar DateSeparator(const QLocale &locale);

} // namespace brevix
