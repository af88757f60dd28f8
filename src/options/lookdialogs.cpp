/*
 * Runs Qt's colour and font dialogs modally and turns an accepted choice into stored values; a
 * cancelled dialog gives nullopt. The font dialog is altered between its construction and exec():
 * the size box gets another validator, and a colour list is laid into the group that holds the
 * effect check boxes. The chosen font and the colour list's current line are then combined into
 * one FontChoice.
 */
#include "lookdialogs.h"

#include "widgets/storedcolour.h"
#include "widgets/textlook.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>

namespace brevix
{

std::optional<Colour> QtLookDialogs::chooseColour(
    QWidget *parent, Colour start, const QString &title)
{
    QColorDialog dialog(StoredColour(start, QPalette()), parent);
    dialog.setWindowTitle(title);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ColourOf(dialog.selectedColor());
}

std::optional<FontChoice> QtLookDialogs::chooseFont(
    QWidget *parent, const FontChoice &start, const QString &title)
{
    QFontDialog dialog(FontForDialog(LookFont(start.name, start.size, start.effects)), parent);
    dialog.setWindowTitle(title);
    // The changes below work on the child widgets of Qt's own dialog, which a native dialog would
    // not show.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // The size box takes 1 to 256 points.
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
        if (qobject_cast<const QIntValidator *>(edit->validator()))
            edit->setValidator(new QIntValidator(1, 256, edit));
    // The colour of the text belongs to the effects, beside strikethrough and underline.
    auto *colour = new QComboBox(&dialog);
    colour->setObjectName(QStringLiteral("cboFontColour"));
    // The values hold red in the lowest byte and blue in the highest, the reverse of Qt's RGB
    // order: Red is 0x0000FF and Blue 0xFF0000.
    static const std::pair<const char *, Colour> Colours[] = {
        { "Black", 0x000000 },
        { "Maroon", 0x000080 },
        { "Green", 0x008000 },
        { "Olive", 0x008080 },
        { "Navy", 0x800000 },
        { "Purple", 0x800080 },
        { "Teal", 0x808000 },
        { "Gray", 0x808080 },
        { "Silver", 0xC0C0C0 },
        { "Red", 0x0000FF },
        { "Lime", 0x00FF00 },
        { "Yellow", 0x00FFFF },
        { "Blue", 0xFF0000 },
        { "Fuchsia", 0xFF00FF },
        { "Aqua", 0xFFFF00 },
        { "White", 0xFFFFFF },
    };
    for (const auto &[name, value] : Colours) {
        QPixmap swatch(16, 12);
        swatch.fill(StoredColour(value, QPalette()));
        colour->addItem(QIcon(swatch), QString::fromLatin1(name), value);
    }
    int at = colour->findData(start.colour);
    // A colour outside the list gets a line of its own at the top, so that accepting the dialog
    // without touching the colour returns the same value.
    if (at < 0) {
        QPixmap swatch(16, 12);
        swatch.fill(StoredColour(start.colour, dialog.palette()));
        colour->insertItem(0, QIcon(swatch),
            start.colour == SystemWindowText ? QStringLiteral("Window Text")
                                             : QStringLiteral("Custom"),
            start.colour);
        at = 0;
    }
    colour->setCurrentIndex(at);
    // The effects group is found as the first one with check boxes and a layout. The loop ends
    // there, since the one colour list can stand in one place only.
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        if (group->findChildren<QCheckBox *>().isEmpty() || !group->layout())
            continue;
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(QStringLiteral("Colo&r:"), group);
        label->setBuddy(colour);
        row->addWidget(label);
        row->addWidget(colour, 1);
        if (auto *box = qobject_cast<QBoxLayout *>(group->layout()))
            box->addLayout(row);
        break;
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont f = dialog.selectedFont();
    FontChoice chosen;
    chosen.name = ChosenFontName(f.family(), start.name);
    // A font sized in pixels reports -1 points; the clamp turns that into 1.
    chosen.size = std::clamp(f.pointSizeF(), 1.0, 256.0);
    chosen.effects = { f.bold(), f.italic(), f.strikeOut(), f.underline() };
    chosen.colour = Colour(colour->currentData().toInt());
    return chosen;
}

} // namespace brevix
