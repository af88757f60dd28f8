#pragma once

#include <QString>
#include <QWidget>

namespace brevix
{

// A caption as a screen reader names a control after it: without the access
// key's mark and the closing colon or full stop ("Number of &Sheets:" reads
// "Number of Sheets").
inline QString SpokenCaption(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    caption = caption.trimmed();
    while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}

// Names a control that has no caption of its own after the caption it goes with.
inline void NameAfter(QWidget *control, const QString &caption)
{
    control->setAccessibleName(SpokenCaption(caption));
}

} // namespace brevix
