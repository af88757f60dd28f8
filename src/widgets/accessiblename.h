#pragma once

#include <QString>
#include <QWidget>

#include <utility>

class QAbstractButton;
class QComboBox;

namespace brevix
{

// A caption as drawn: without the access key's mark ("&&" is one ampersand).
inline QString WithoutAccessMark(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

// A caption as a screen reader names a control after it: without the access
// key's mark and the closing colon or full stop ("Number of &Sheets:" reads
// "Number of Sheets").
inline QString SpokenCaption(QString caption)
{
    caption = WithoutAccessMark(std::move(caption)).trimmed();
    while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}

// A label as a screen reader names the control it stands before: without the
// access key's mark and the closing colon, its full stops kept ("&Y.M.:"
// reads "Y.M.").
QString SpokenLabel(const QString &label);

// Names a control that has no caption of its own after the caption it goes with.
inline void NameAfter(QWidget *control, const QString &caption)
{
    control->setAccessibleName(SpokenCaption(caption));
}

// Makes what the screen reader hears follow the program's own names: a list
// box (combo box) by its name or its label rather than by the item it shows,
// the menu bar's titles without their padding blanks, and a button marked by
// ReadAsPushButton as a push button. Called by the windows that need it;
// once is enough, before the screen reader first asks.
void InstallAccessibleNames();

// A list box read by the label it stands after (colons dropped), not by the
// item it shows.
void NameByLabel(QComboBox *list, const QString &label);

// A two-state button (checkable, shown pressed while its window is open) read
// as a push button that is pressed while checked, not as a check box.
void ReadAsPushButton(QAbstractButton *button);

} // namespace brevix
