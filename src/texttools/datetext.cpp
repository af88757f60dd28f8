/*
 * Turns dates and times into text from the formats of a given locale, with fallbacks where a
 * format lacks the part needed.
 */
#include "datetext.h"

#include <QRegularExpression>

namespace brevix
{

QString ShortDateText(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QLocale::ShortFormat);
}

// The first character outside quotes that is neither letter nor space, so yyyy-MM-dd gives a
// hyphen; a format without one gives a slash.
QChar DateSeparator(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return QLatin1Char('/');
}

QString YearFirstDateText(const QDate &date, const QLocale &locale)
{
    const QChar sep = DateSeparator(locale);
    auto digits = [](int n, int width) {
        return QString::number(n).rightJustified(width, QLatin1Char('0'));
    };
    return digits(date.year(), 4) + sep + digits(date.month(), 2) + sep + digits(date.day(), 2);
}

QString TimeText(const QTime &time, const QLocale &locale)
{
    // The long format with seconds, without the time zone it may name.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Matches whole words made of t only, with the spaces around them: "HH:mm:ss t" becomes
    // "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    format.remove(zone);
    if (!format.contains(QLatin1Char('s')))
        format = locale.timeFormat(QLocale::ShortFormat) + QStringLiteral(":ss");
    return locale.toString(time, format.trimmed());
}

} // namespace brevix
