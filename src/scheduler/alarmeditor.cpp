/*
 * Builds the alarm settings dialog and keeps its controls in step with an AlarmEditorModel, which
 * holds the alarms, the selection and the field values. A change of a field or a press of a list
 * command goes through apply() to the model, and showFields() then copies the model's fields back
 * into the controls. The model reports changes of its lines and selection through linesReset(),
 * lineInserted(), linesRemoved(), linesChanged() and selectionSet(), which pass them on to the
 * list view. m_syncing is true while the program itself writes to the controls, so that the
 * signals this raises are not taken for the user's input. The constructor builds, lays out and
 * connects the controls before it hands itself to the model as its view, since those calls need
 * the list to exist.
 */
#include "alarmeditor.h"

#include "platform/prompter.h"
#include "scheduler/alarmlist.h"
#include "scheduler/alarmwindow.h"
#include "scheduler/editorfields.h"
#include "scheduler/editorpictures.h"
#include "scheduler/repeatdialog.h"
#include "widgets/accessiblename.h"
#include "widgets/accessibletext.h"
#include "widgets/centring.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"
#include "widgets/placedlabel.h"
#include "widgets/storedcolour.h"
#include "widgets/textlook.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFrame>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace brevix
{

// The shown list as the list view sees it: the model's alarms, drawn as their
// lines. It is told of each change after the model made it.
class AlarmListModel : public QAbstractListModel
{
public:
    // Starts with no rows. The alarms are first counted by reset() or by the closing call of
    // measureWith().
    AlarmListModel(const AlarmEditorModel &model, QObject *parent)
        : QAbstractListModel(parent)
        , m_model(model)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The count is m_rows and not the size of the alarm list: the alarms have already changed
        // when inserted() or removed() is called, while Qt expects the old count until the begin
        // call has been made. An alarm line has no children, so a valid parent has no rows.
        return parent.isValid() ? 0 : m_rows;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows)
            return {};
        QString line = m_sample;
        // A null sample means that real alarms are shown. An empty string that is not null would
        // still count as a sample.
        if (m_sample.isNull()) {
            // Between a change in the model and the call that reports it, m_rows can be ahead of
            // the alarms. With 5 rows counted and 2 alarms just removed, row 4 gives an empty
            // value here instead of reading past the end.
            if (index.row() >= m_model.alarms().size())
                return {};
            line = m_model.alarms()[index.row()].line();
        }
        if (role == Qt::DisplayRole)
            return line;
        if (role == Qt::AccessibleTextRole)
            return SpokenLine(line);
        return {};
    }

    // One line that is not an alarm, while the view measures a row.
    void measureWith(const QString &line)
    {
        beginResetModel();
        m_sample = line;
        // With a sample the list has exactly one row, even if there are no alarms; a null line
        // ends the measuring and brings back the real count. A caller that measures must therefore
        // finish with a null line, or the view goes on showing the sample.
        m_rows = line.isNull() ? int(m_model.alarms().size()) : 1;
        endResetModel();
    }
    void reset()
    {
        beginResetModel();
        m_rows = int(m_model.alarms().size());
        endResetModel();
    }
    void inserted(int row)
    {
        beginInsertRows({}, row, row);
        ++m_rows;
        endInsertRows();
    }
    void removed(int first, int last)
    {
        beginRemoveRows({}, first, last);
        // Both ends are included: removing rows 2 to 4 takes away 4 - 2 + 1 = 3. The count changes
        // between the begin and end calls, as Qt requires.
        m_rows -= last - first + 1;
        endRemoveRows();
    }
    void changed(int first, int last)
    {
        emit dataChanged(index(first), index(last), { Qt::DisplayRole });
    }

private:
    const AlarmEditorModel &m_model;
    QString m_sample;
    // The number of rows the view has been told of, which lags behind the model's alarms until the
    // matching report arrives.
    int m_rows = 0;
};

namespace
{

// Sets the height of the list and also the number of alarms up to which showFields() keeps the
// scroll bar covered. The two must agree, or the bar would be hidden while there is something to
// scroll.
constexpr int VisibleRows = 8;
// This and the three sizes below are not pixels: DialogUnits converts them, separately for x and
// y, where they are used.
constexpr int Margin = 8;
constexpr int RowGap = 6;
constexpr int ButtonHeight = 25;
constexpr int CommandHeight = 40;

const QString Title = QStringLiteral("Brevix - Alarm/Scheduler Settings");

QFont CourierFont(bool bold)
{
    QFont f(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint steers Qt to another typewriter font. The
    // list's columns and its width, measured in M's, count on characters of equal width.
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    f.setBold(bold);
    return f;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption,
    const QString &tip = {}, char picture = 0)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // the one with the focus. Switched off here, Enter is left to the OK button, which
    // buildControls() makes the default.
    b->setAutoDefault(false);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    if (picture)
        b->setIcon(CommandPicture(picture));
    const DialogUnits units(*parent);
    // At least 72 units wide, and wider if the caption needs it. The size hint is read after the
    // picture is set because it includes the picture.
    b->resize(std::max(b->sizeHint().width(), units.x(72)), units.y(ButtonHeight));
    return b;
}

// The list commands: a picture over the caption, so that the row stays as
// wide as the list.
QToolButton *MakeCommand(QWidget *parent, const char *name, const QString &caption,
    const QString &tip, char picture, bool twoState = false)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    if (twoState) {
        // Pressed while its list is shown; read so before it is first heard.
        ReadAsPushButton(b);
        b->setCheckable(true);
    }
    b->setText(caption);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(picture ? CommandPicture(picture) : QIcon());
    b->setIconSize(QSize(16, 16));
    const DialogUnits units(*parent);
    // Text, style and icon size must be set before this, as the hint is worked out from them.
    // layoutControls() may widen the button further to fill the list's width.
    b->resize(b->sizeHint().width() + units.x(8), units.y(CommandHeight));
    return b;
}

QComboBox *MakeList(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    // Adding items to an empty combo box selects the first of them. Index -1 shows none, so the
    // list claims no value until showFields() gives it one.
    c->setCurrentIndex(-1);
    c->setMaxVisibleItems(16);
    c->resize(c->sizeHint().width(), c->sizeHint().height());
    return c;
}

// Keys typed into the hour list, closed or open, choose the hour they spell.
// The list's own search would go on from the item shown: "10" typed over
// "10 AM" would find "10 PM", the alarm twelve hours late.
class HourTyping : public QObject
{
public:
    // A closed list gets the keys itself, an open one through its popup view, so both are
    // filtered. Being a child of the list, the filter is deleted with it and needs no other owner.
    explicit HourTyping(QComboBox *list)
        : QObject(list)
        , m_list(list)
    {
        list->installEventFilter(this);
        list->view()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Keys without printable text, such as arrows, Enter and Escape, go on to the list, and so
        // do the space bar and combinations with Ctrl, Alt or Meta. Opening, closing and moving
        // through the list keep working that way.
        if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace()
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        // Open, the list only moves its highlight; Enter takes it.
        QAbstractItemView *view = m_list->view();
        const bool open = watched == view;
        const int shown = open ? view->currentIndex().row() : m_list->currentIndex();
        // Keys that follow one another spell one hour, as the list's own
        // search takes them.
        if (!m_lastKey.isValid() || m_lastKey.elapsed() > QApplication::keyboardInputInterval()) {
            m_typed.clear();
            // Remembered once for a run of keys and not updated by the item that the first key
            // finds. When "1" is followed quickly by "0", the search for "10" still starts from
            // the item shown before the "1". After a pause longer than the input interval, the "0"
            // would begin a new run.
            m_shownFirst = shown;
        }
        // Restarted at each key, so the limit applies to the gap between two keys and not to the
        // whole run.
        m_lastKey.start();
        m_typed += text;
        const int index = TypedHourIndex(m_typed, m_shownFirst);
        // A text that matches no hour leaves the shown item alone, as does one that matches the
        // item already shown.
        if (index >= 0 && index != shown) {
            if (open)
                view->setCurrentIndex(m_list->model()->index(index, m_list->modelColumn()));
            else
                m_list->setCurrentIndex(index);
        }
        // The key is consumed even if nothing matched; otherwise the list's own search would act
        // on it as well.
        return true;
    }

private:
    QComboBox *m_list;
    QString m_typed;
    int m_shownFirst = -1; // the item shown when the typing began
    QElapsedTimer m_lastKey;
};

QLineEdit *MakeBox(QWidget *parent, const char *name, int maxLength)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setMaxLength(maxLength);
    return t;
}

// Places widgets from left to right, centred in the row of the given height
// at y, gap pixels apart; returns the right edge.
int PlaceRow(int x, int y, int height, std::initializer_list<QWidget *> widgets, int gap)
{
    for (QWidget *w : widgets) {
        // Half of the spare height goes above the widget: one 21 pixels high in a row of 25 is
        // moved down by 2.
        w->move(x, y + (height - w->height()) / 2);
        x += w->width() + gap;
    }
    // The loop adds a gap after the last widget too, which is taken off here. From x = 10, widgets
    // 30 and 40 wide with a gap of 4 bring x to 44 and then 88, and 84 is returned.
    return x - gap;
}

} // namespace

// The window flags ask for a title bar without a close button, so the user leaves by OK, Cancel or
// Escape.
AlarmEditor::AlarmEditor(
    NotePad &notePad, Prompter &prompter, Clock &clock, RepeatDialog &repeat, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_np(notePad)
    , m_prompter(prompter)
    , m_repeat(repeat)
    , m_model(notePad, prompter, clock)
{
    setObjectName(QStringLiteral("frmAlarm"));
    // Smaller where it would not fit on the screen.
    ShrinkAsNamed(*this);
    setWindowTitle(Title);
    buildControls();
    layoutControls();
    connectControls();
    // Comes after the controls are built and connected, because the model's reports go straight to
    // the list model and the selection model.
    m_model.setView(this);
    showFields();
}

AlarmEditor::~AlarmEditor() = default;

// Creates the controls with no final positions; layoutControls() needs their sizes and must run
// afterwards. With no explicit tab order set here, Tab follows the order of creation, so moving a
// block of this method also moves its controls in the Tab sequence.
void AlarmEditor::buildControls()
{
    m_listHeader = new QLabel(ListHeader, this);
    m_listHeader->setObjectName(QStringLiteral("lblLista"));
    m_listHeader->setFont(ShrunkFont(*this, CourierFont(true)));

    m_listModel = new AlarmListModel(m_model, this);
    m_alarmList = new QListView(this);
    m_alarmList->setObjectName(QStringLiteral("lstAlarm"));
    m_alarmList->setFont(ShrunkFont(*this, CourierFont(false)));
    m_alarmList->setModel(m_listModel);
    m_alarmList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the view measure one row and use its size for the others, which holds because a row is
    // a single line in one font.
    m_alarmList->setUniformItemSizes(true);
    m_alarmList->setWordWrap(false);
    m_alarmList->setTextElideMode(Qt::ElideNone);
    m_alarmList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Kept on so that the width for text does not change when the ninth alarm arrives. While there
    // is nothing to scroll, m_fieldsFrame lies over the bar.
    m_alarmList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_alarmList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_fieldsFrame = new QFrame(this);
    m_fieldsFrame->setObjectName(QStringLiteral("fraNascondi"));
    m_fieldsFrame->setFrameShape(QFrame::NoFrame);
    // Without a filled background the scroll bar underneath would show through the frame.
    m_fieldsFrame->setAutoFillBackground(true);
    m_fieldsFrame->installEventFilter(this);

    m_cutButton = MakeCommand(this, "cmdACut", QStringLiteral("C&ut"),
        QStringLiteral(" Cut (Copy & Remove) the Selected Alarm(s) "), 'u');
    m_copyButton = MakeCommand(this, "cmdACopy", QStringLiteral("Co&py"),
        QStringLiteral(" Copy the Selected Alarm(s) "), 'c');
    m_pasteButton = MakeCommand(this, "cmdAPaste", QStringLiteral("Pas&te"),
        QStringLiteral(" Paste the Copied Alarm "), 'p');
    m_selectAllButton = MakeCommand(this, "cmdASelect", QStringLiteral("Se&lect All"),
        QStringLiteral(" Select All the List "), 'l');
    m_addButton = MakeCommand(this, "cmdAAdd", QStringLiteral("&Add"),
        QStringLiteral(" Add One Alarm to the List "), 'a');
    m_removeButton = MakeCommand(this, "cmdARemove", QStringLiteral("Remo&ve"),
        QStringLiteral(" Remove the Selected Alarm(s) from the List "), 'v');
    // Picture 0 gives no icon at first: showFields() sets the one that matches whether delayed
    // alarms are waiting.
    m_listKindButton = MakeCommand(this, "cmdTipo", QStringLiteral("E&xhibit Delayed Alarms"),
        QStringLiteral(" Exhibit Alarm(s) Waiting for Being Repeated "), 0, true);

    m_activeBox = new QCheckBox(QStringLiteral("Set Alarm O&N."), this);
    m_activeBox->setObjectName(QStringLiteral("chkStatus"));
    m_offAfterBox = new QCheckBox(QStringLiteral("Set O&FF After the Ring."), this);
    m_offAfterBox->setObjectName(QStringLiteral("chkOFFAfter"));
    for (QCheckBox *c : { m_activeBox, m_offAfterBox })
        c->adjustSize();

    m_counterCaption
        = PlacedLabel(this, QStringLiteral("lblContatore"), QStringLiteral("Counter:"), {});
    m_counterLabel = PlacedLabel(this, QStringLiteral("lblCounter"), NoCounter, {});
    QFont bold = m_counterLabel->font();
    bold.setBold(true);
    m_counterLabel->setFont(bold);
    m_resetButton = MakeButton(this, "cmdReset", QStringLiteral("&Reset"));
    const DialogUnits units(*this);
    m_resetButton->resize(units.size(56, ButtonHeight));
    m_repeatButton = MakeButton(this, "cmdDelay", RepeatButtonPlain);
    // Sized once for a caption with four digits, since showFields() changes the text later without
    // resizing the button.
    m_repeatButton->resize(m_repeatButton->fontMetrics().horizontalAdvance(
                               QStringLiteral("Repeat Every 9999 Minutes..."))
            + units.x(24),
        units.y(ButtonHeight));

    m_yearLabel = PlacedLabel(this, QStringLiteral("lblAnno"), QStringLiteral("&Y.M.:"), {});
    m_yearText = MakeBox(this, "txtAnno", 4);
    ReadsItsText(m_yearText);
    m_yearText->resize(
        m_yearText->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + units.x(12),
        m_yearText->sizeHint().height());
    m_monthList = MakeList(this, "cboMese", MonthItems());
    m_dayLabel = PlacedLabel(this, QStringLiteral("lblGiorno"), QStringLiteral("&Day:"), {});
    m_dayList = MakeList(this, "cboGiorno", DayItems());
    m_orderList = MakeList(this, "cboOrdine", OrderItems());
    m_hourLabel = PlacedLabel(this, QStringLiteral("lblOra"), QStringLiteral("T&ime:"), {});
    m_hourList = MakeList(this, "cboOra", HourItems());
    new HourTyping(m_hourList);
    m_colonLabel = PlacedLabel(this, QStringLiteral("lblDuPunti"), QStringLiteral(":"), {});
    m_minuteList = MakeList(this, "cboMinuti", MinuteItems());

    m_fileLabel = PlacedLabel(this, QStringLiteral("lblFile"), QStringLiteral("&Start:"), {});
    m_fileText = MakeBox(this, "txtFile", Alarm::MaxText);
    m_browseButton = MakeButton(this, "cmdBrowse", QStringLiteral("&Browse..."));
    m_showLabel = PlacedLabel(this, QStringLiteral("lblShow"), QStringLiteral("Sho&w:"), {});
    m_showChoice = MakeList(this, "cboShow", { ShowNothingItem, ShowMessageItem });
    m_messageLabel
        = PlacedLabel(this, QStringLiteral("lblMessaggio"), QStringLiteral("&Message:"), {});
    m_messageText = MakeBox(this, "txtMessaggio", Alarm::MaxText);
    // Stands only until the dialog is shown: showEvent() then applies the stored alarm style to
    // this box.
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(8.25);
    sans.setBold(true);
    m_messageText->setFont(ShrunkFont(*this, sans));

    // A list reads its label, not its current value: the month the label of
    // its row, the day's order and the minutes the label with their part.
    NameByLabel(m_monthList, m_yearLabel->text());
    NameByLabel(m_dayList, m_dayLabel->text());
    NameByLabel(m_orderList, SpokenLabel(m_dayLabel->text()) + QStringLiteral(" Order"));
    NameByLabel(m_hourList, m_hourLabel->text());
    NameByLabel(m_minuteList, SpokenLabel(m_hourLabel->text()) + QStringLiteral(" Minutes"));
    NameByLabel(m_showChoice, m_showLabel->text());
    // A label's underlined letter moves the focus to its buddy, so without these lines the Alt
    // keys of the labels would do nothing. The year label's key leads to the year box, not to the
    // month list.
    m_yearLabel->setBuddy(m_yearText);
    m_dayLabel->setBuddy(m_dayList);
    m_hourLabel->setBuddy(m_hourList);
    m_fileLabel->setBuddy(m_fileText);
    m_showLabel->setBuddy(m_showChoice);
    m_messageLabel->setBuddy(m_messageText);

    m_backColourButton = MakeButton(this, "cmdBCol", QStringLiteral("BackColor&..."));
    m_fontButton = MakeButton(this, "cmdFont", QStringLiteral("Font&..."));
    m_fontColourButton = MakeButton(this, "cmdFontColor", QStringLiteral("FontColor&..."));
    m_okButton = MakeButton(this, "cmdOK", QStringLiteral("&OK"));
    m_okButton->setDefault(true);
    m_cancelButton = MakeButton(this, "cmdAnnulla", QStringLiteral("&Cancel"));

    // eventFilter() uses this to select the text when one of these boxes gets the focus, and to
    // learn when the year box is left.
    for (QLineEdit *t : { m_yearText, m_fileText, m_messageText })
        t->installEventFilter(this);
}

void AlarmEditor::connectControls()
{
    // Each change of a control goes to the model; the controls follow.
    const auto applied = [this](auto change) { return [this, change] { apply(change); }; };
    connect(m_alarmList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &AlarmEditor::onSelectionChanged);
    // The current row can move while the selection stays the same, for instance with Ctrl and an
    // arrow key, so it is reported on its own. It does not go through apply(), and the controls
    // are not refreshed for it.
    connect(m_alarmList->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) {
            if (!m_syncing)
                m_model.currentChosen(current.row());
        });
    connect(m_activeBox, &QCheckBox::stateChanged, this,
        applied([this] { m_model.statusChanged(m_activeBox->checkState()); }));
    connect(m_offAfterBox, &QCheckBox::stateChanged, this,
        applied([this] { m_model.offAfterChanged(m_offAfterBox->checkState()); }));
    connect(m_yearText, &QLineEdit::textChanged, this,
        applied([this] { m_model.yearTyped(m_yearText->text()); }));
    connect(m_fileText, &QLineEdit::textChanged, this,
        applied([this] { m_model.startFileTyped(m_fileText->text()); }));
    connect(m_messageText, &QLineEdit::textChanged, this,
        applied([this] { m_model.messageTyped(m_messageText->text()); }));
    const std::pair<QComboBox *, void (AlarmEditorModel::*)(int)> lists[] = {
        { m_monthList, &AlarmEditorModel::monthChosen },
        { m_dayList, &AlarmEditorModel::dayChosen },
        { m_orderList, &AlarmEditorModel::orderChosen },
        { m_hourList, &AlarmEditorModel::hourChosen },
        { m_minuteList, &AlarmEditorModel::minuteChosen },
        { m_showChoice, &AlarmEditorModel::showChosen },
    };
    // The index is read from the list when the signal is handled. The captures are written as
    // "list = list" because C++17 does not allow a structured binding to be captured directly.
    for (const auto &[list, chosen] : lists)
        connect(list, &QComboBox::currentIndexChanged, this,
            applied(
                [this, list = list, chosen = chosen] { (m_model.*chosen)(list->currentIndex()); }));

    const std::pair<QAbstractButton *, void (AlarmEditorModel::*)()> commands[] = {
        { m_addButton, &AlarmEditorModel::add },
        { m_copyButton, &AlarmEditorModel::copy },
        { m_cutButton, &AlarmEditorModel::cut },
        { m_pasteButton, &AlarmEditorModel::paste },
        { m_removeButton, &AlarmEditorModel::remove },
        { m_selectAllButton, &AlarmEditorModel::selectAll },
        { m_resetButton, &AlarmEditorModel::resetCounters },
    };
    for (const auto &[button, command] : commands)
        connect(button, &QAbstractButton::clicked, this,
            applied([this, command = command] { (m_model.*command)(); }));
    connect(m_repeatButton, &QPushButton::clicked, this, &AlarmEditor::openRepeat);
    // This signal also fires when showFields() sets the button, not just on a click; toggleView()
    // ignores it then.
    connect(m_listKindButton, &QToolButton::toggled, this, &AlarmEditor::toggleView);
    connect(m_okButton, &QPushButton::clicked, this, &AlarmEditor::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &AlarmEditor::reject);
    connect(m_backColourButton, &QPushButton::clicked, this, [this] { chooseColour(true); });
    connect(m_fontColourButton, &QPushButton::clicked, this, [this] { chooseColour(false); });
    connect(m_fontButton, &QPushButton::clicked, this, &AlarmEditor::chooseFont);
    connect(m_browseButton, &QPushButton::clicked, this, &AlarmEditor::browse);
}

// Works from top to bottom: y is the top of the present row, and right is the furthest right edge
// so far. The buttons aligned to the right can be placed only once the list, the command row and
// the date and time row have settled that edge.
void AlarmEditor::layoutControls()
{
    const DialogUnits units(*this);
    const int marginX = units.x(Margin);
    const int marginY = units.y(Margin);
    const int rowGap = units.y(RowGap);
    const int buttonHeight = units.y(ButtonHeight);
    const int commandHeight = units.y(CommandHeight);
    const int labelDrop = units.y(5);
    // The list shows eight lines and the fields up to the repeat mark and its
    // two spaces, whole; the rest of a line lies past its right edge, not a
    // piece of it at the scroll bar, where it would read as a cut column.
    const QFontMetrics fm(m_alarmList->font());
    const int frame = m_alarmList->frameWidth();
    // The space an item leaves before its text. The header is shifted by the same amount plus the
    // frame, so that its titles stand over their columns.
    const int textMargin
        = m_alarmList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_alarmList) + 1;
    const int scrollWidth = m_alarmList->verticalScrollBar()->sizeHint().width();
    // The list is still empty during construction, and a view without rows has no row height to
    // give. A line from a default alarm stands in for the measuring, and the null line two steps
    // on takes it away again.
    m_listModel->measureWith(Alarm().line());
    const int rowHeight = std::max(m_alarmList->sizeHintForRow(0), fm.height());
    m_listModel->measureWith({});
    // Rounded up once for the whole text, not for each character. At 7.8 pixels a character, 70 of
    // them need 546 pixels; rounding each to 8 would give 560 and let a piece of the next column
    // show.
    const int shownText
        = int(std::ceil(QFontMetricsF(m_alarmList->font()).horizontalAdvance(QString(70, u'M'))));
    const int listWidth = shownText + 2 * frame + textMargin + scrollWidth;
    m_listHeader->move(marginX + frame + textMargin, marginY);
    m_listHeader->adjustSize();
    const int listTop = m_listHeader->geometry().bottom() + units.y(2);
    m_alarmList->setGeometry(marginX, listTop, listWidth, VisibleRows * rowHeight + 2 * frame);
    // Covers exactly the scroll bar inside the list's frame, and is raised because it has to lie
    // above the list.
    m_fieldsFrame->setGeometry(marginX + listWidth - frame - scrollWidth, listTop + frame,
        scrollWidth, m_alarmList->height() - 2 * frame);
    m_fieldsFrame->raise();

    // The list commands share the list's width.
    int y = m_alarmList->geometry().bottom() + rowGap;
    const std::initializer_list<QToolButton *> commands = { m_cutButton, m_copyButton,
        m_pasteButton, m_selectAllButton, m_addButton, m_removeButton, m_listKindButton };
    const int commandGap = units.x(4);
    // Starts one gap below zero because the loop adds a gap for each button, one more than there
    // are spaces between them. Seven buttons 60 wide with gaps of 4 give -4 + 7 * 64 = 444.
    int natural = -commandGap;
    for (QToolButton *b : commands)
        natural += b->width() + commandGap;
    // Shares the spare width equally: a list 500 wide and buttons needing 444 leave 56, or 8 for
    // each of the seven. The division drops a remainder of up to 6 pixels. Where the buttons are
    // wider than the list, nothing is added and they set the right edge themselves.
    const int extra = std::max(0, listWidth - natural) / int(commands.size());
    int x = marginX;
    for (QToolButton *b : commands) {
        b->setGeometry(x, y, b->width() + extra, commandHeight);
        x += b->width() + commandGap;
    }
    // One is taken off because QRect::right() names the last pixel inside a rectangle, not the one
    // after it, and the two values compared must mean the same.
    int right = std::max(x - commandGap - 1, m_alarmList->geometry().right());

    y += commandHeight + 2 * rowGap;
    m_activeBox->move(marginX, y + units.y(2));
    m_offAfterBox->move(marginX, y + buttonHeight + units.y(2));
    const int counterLeft = std::max(units.x(200), m_offAfterBox->geometry().right() + units.x(16));
    m_counterCaption->move(counterLeft, y + labelDrop);
    // The count stands after its caption, however wide the desktop's font makes it.
    m_counterLabel->move(
        counterLeft + std::max(units.x(62), m_counterCaption->width() + units.x(4)), y + labelDrop);
    // showFields() moves the Reset button only when the count's text changes, so the starting text
    // must be in place before the button is positioned.
    m_counterLabel->setText(NoCounter);
    placeResetButton();

    y += 2 * buttonHeight + rowGap;
    // The input fields start to the right of the widest of the four labels, so they line up
    // whatever font the desktop uses.
    const int fieldLeft = marginX
        + std::max({ m_yearLabel->width(), m_fileLabel->width(), m_showLabel->width(),
            m_messageLabel->width() })
        + units.x(8);
    const int fieldGap = units.x(4);
    const int groupGap = units.x(14);
    m_yearLabel->move(marginX, y + labelDrop);
    int r = PlaceRow(fieldLeft, y, buttonHeight, { m_yearText, m_monthList }, fieldGap);
    r = PlaceRow(r + groupGap, y, buttonHeight, { m_dayLabel, m_dayList, m_orderList }, fieldGap);
    r = PlaceRow(r + groupGap, y, buttonHeight,
        { m_hourLabel, m_hourList, m_colonLabel, m_minuteList }, fieldGap);
    right = std::max(right, r);

    const int width = right + marginX;
    // The check box was moved two units below the top of its row; taking them off again puts the
    // button at the row's top.
    m_repeatButton->move(right - m_repeatButton->width(), m_activeBox->y() - units.y(2));

    y += buttonHeight + rowGap;
    m_fileLabel->move(marginX, y + labelDrop);
    m_browseButton->move(right - m_browseButton->width(), y);
    m_fileText->setGeometry(fieldLeft, y + (buttonHeight - m_fileText->sizeHint().height()) / 2,
        m_browseButton->x() - units.x(6) - fieldLeft, m_fileText->sizeHint().height());

    y += buttonHeight + rowGap;
    m_showLabel->move(marginX, y + labelDrop);
    m_showChoice->setGeometry(fieldLeft, y, right - fieldLeft, m_showChoice->height());

    y += buttonHeight + rowGap;
    m_messageLabel->move(marginX, y + labelDrop);
    m_messageText->setGeometry(fieldLeft, y, right - fieldLeft, buttonHeight);

    y += buttonHeight + 2 * rowGap;
    PlaceRow(marginX, y, buttonHeight, { m_backColourButton, m_fontButton, m_fontColourButton },
        fieldGap);
    m_cancelButton->move(right - m_cancelButton->width(), y);
    m_okButton->move(m_cancelButton->x() - units.x(6) - m_okButton->width(), y);

    setFixedSize(width, y + buttonHeight + marginY);
}

// --- Opening ---------------------------------------------------------------------------------

void AlarmEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when the window is restored.
    // Starting again there would call activate() in the middle of the user's editing, so only a
    // show made by the program goes further.
    if (event->spontaneous())
        return;
    applyMessageLook(m_np.alarmStyle);
    m_model.activate();
    showFields();
}

// --- The model's changes ---------------------------------------------------------------------

template <typename Change> void AlarmEditor::apply(Change change)
{
    // A setter called by showFields() raises the same signal as the user does. Without this check
    // the program's own writes would come back to the model as edits and start another refresh
    // inside the first.
    if (m_syncing)
        return;
    change();
    showFields();
}

void AlarmEditor::linesReset()
{
    // Changing the rows can disturb the view's selection before the model has said what it should
    // be, and the guard keeps that passing state from being sent back. The rollback restores the
    // former value rather than false, so a report made inside another guarded step does not lift
    // the guard early.
    const QScopedValueRollback syncing(m_syncing, true);
    m_listModel->reset();
}

void AlarmEditor::lineInserted(int row)
{
    const QScopedValueRollback syncing(m_syncing, true);
    m_listModel->inserted(row);
}

void AlarmEditor::linesRemoved(int first, int last)
{
    const QScopedValueRollback syncing(m_syncing, true);
    m_listModel->removed(first, last);
}

void AlarmEditor::linesChanged(int first, int last)
{
    // No guard is needed here: new text in a row changes neither the selection nor the current
    // row.
    m_listModel->changed(first, last);
}

void AlarmEditor::selectionSet()
{
    {
        const QScopedValueRollback syncing(m_syncing, true);
        const QList<int> &rows = m_model.selectedRows();
        QItemSelection selection;
        // Joins neighbouring rows into ranges, so that a long selection costs few of them: rows 1,
        // 2, 3 and 6 become 1 to 3 and 6 alone.
        for (qsizetype i = 0; i < rows.size();) {
            qsizetype j = i;
            while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                ++j;
            selection.select(m_listModel->index(rows[i]), m_listModel->index(rows[j]));
            i = j + 1;
        }
        QItemSelectionModel *sm = m_alarmList->selectionModel();
        const int current = m_model.currentRow();
        // NoUpdate moves the current row without selecting it, since the current row need not be
        // among the selected ones. The selection itself is replaced as a whole just after.
        if (current >= 0)
            sm->setCurrentIndex(m_listModel->index(current), QItemSelectionModel::NoUpdate);
        sm->select(selection, QItemSelectionModel::ClearAndSelect);
        if (current >= 0)
            m_alarmList->scrollTo(m_listModel->index(current));
    }
    // A question or warning may follow before the command returns.
    showFields();
}

void AlarmEditor::focusList()
{
    m_alarmList->setFocus();
}

void AlarmEditor::onSelectionChanged()
{
    if (m_syncing)
        return;
    // Collects the whole selection, because the signal reports only what was added or removed. The
    // rows come in the order of Qt's ranges and are not sorted here. Without a current item the
    // row passed along is -1.
    QList<int> rows;
    for (const QItemSelectionRange &range : m_alarmList->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows << r;
    m_model.selectionChosen(rows, m_alarmList->currentIndex().row());
    showFields();
}

void AlarmEditor::selectRows(const QList<int> &rows, int current)
{
    m_model.selectRows(rows, current);
    showFields();
}

int AlarmEditor::tipoPicture() const
{
    return m_model.delayedLines() ? PictureDelayed : PictureNoDelayed;
}

namespace
{

void ShowCheck(QCheckBox *box, Qt::CheckState state)
{
    // Only the program sets the grey state; a click leaves it for good.
    box->setTristate(state == Qt::PartiallyChecked);
    if (box->checkState() != state)
        box->setCheckState(state);
}

// Set only when it differs: the box keeps the caret of the user's typing.
void ShowText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

void ShowItem(QComboBox *list, int index)
{
    if (list->currentIndex() != index)
        list->setCurrentIndex(index);
}

} // namespace

void AlarmEditor::showFields()
{
    // f refers to the model's own fields, which must stay unchanged while they are copied. The
    // guard ensures this for the signals that the setters below raise, and for the focus the year
    // box loses if it is disabled while the user is in it.
    const QScopedValueRollback syncing(m_syncing, true);
    const EditorFields &f = m_model.fields();
    ShowCheck(m_activeBox, f.status);
    ShowCheck(m_offAfterBox, f.offAfter);
    ShowText(m_yearText, f.year);
    ShowText(m_fileText, f.startFile);
    ShowText(m_messageText, f.message);
    QStringList items;
    for (int i = 0; i < m_showChoice->count(); ++i)
        items << m_showChoice->itemText(i);
    // Rebuilt only when the choices differ. Clearing the list drops its current item, so this has
    // to come before the loop that sets the indexes.
    if (items != f.showItems) {
        m_showChoice->clear();
        m_showChoice->addItems(f.showItems);
    }
    const std::pair<QComboBox *, int> lists[]
        = { { m_monthList, f.month }, { m_dayList, f.day }, { m_orderList, f.order },
              { m_hourList, f.hour }, { m_minuteList, f.minute }, { m_showChoice, f.show } };
    for (const auto &[list, index] : lists)
        ShowItem(list, index);
    // The width of the count decides where the Reset button stands, so the button is moved along
    // with each new text.
    if (m_counterLabel->text() != f.counter) {
        m_counterLabel->setText(f.counter);
        placeResetButton();
    }
    m_repeatButton->setText(f.repeat);

    for (QWidget *w : std::initializer_list<QWidget *> { m_yearLabel, m_yearText, m_monthList,
             m_dayLabel, m_dayList, m_hourLabel, m_hourList, m_colonLabel, m_minuteList,
             m_browseButton, m_fileLabel, m_fileText, m_showLabel, m_showChoice, m_cutButton,
             m_copyButton, m_removeButton })
        w->setEnabled(f.anySelected);
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_activeBox, m_orderList, m_repeatButton, m_counterCaption, m_counterLabel })
        w->setEnabled(f.ordinaryFields);
    m_offAfterBox->setEnabled(f.offAfterEnabled);
    m_messageLabel->setEnabled(f.messageEnabled);
    m_messageText->setEnabled(f.messageEnabled);
    m_resetButton->setEnabled(f.resetEnabled);
    m_selectAllButton->setEnabled(f.selectAllEnabled);
    m_addButton->setEnabled(f.addEnabled);
    m_pasteButton->setEnabled(f.pasteEnabled);

    m_listKindButton->setChecked(m_model.shownList() == Delayed);
    // The list is read by the alarms it shows.
    m_alarmList->setAccessibleName(m_model.shownList() == Delayed ? QStringLiteral("Delayed Alarms")
                                                                  : QStringLiteral("Alarms"));
    // showFields() runs at each typed character; remembering the picture avoids making the same
    // icon again every time.
    if (m_shownPicture != tipoPicture()) {
        m_shownPicture = tipoPicture();
        m_listKindButton->setIcon(BrevixPicture(m_shownPicture));
    }
    // With 8 alarms or fewer the frame hides the idle scroll bar; with 9 it goes away and the bar
    // can be used.
    m_fieldsFrame->setVisible(m_model.alarms().size() <= VisibleRows);
}

void AlarmEditor::placeResetButton()
{
    // The label must take the size of its new text first, as the button's position is computed
    // from its width. The five units taken off below undo the drop that layoutControls() gives the
    // labels, which brings the button to the top of the row.
    m_counterLabel->adjustSize();
    // Two pixels after the count, wherever a wider desktop font has put it.
    const DialogUnits units(*this);
    m_resetButton->move(m_counterLabel->x() + m_counterLabel->width() + units.x(2),
        m_counterLabel->y() - units.y(5));
}

bool AlarmEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the patch over the scroll bar gives the list the focus, as a click on the list
    // itself would.
    if (watched == m_fieldsFrame && event->type() == QEvent::MouseButtonPress) {
        focusList();
        return true;
    }
    // The selecting waits for the next turn of the event loop: this filter runs before the box
    // handles the event, and the mouse click that brought the focus would place the caret and undo
    // a selection made now.
    if (event->type() == QEvent::FocusIn) {
        // Getting the focus selects the whole text, however the focus came.
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    // Each typed character has already gone to the model through yearTyped(); this tells it that
    // the typing is over. Qt sends the same event when the whole window loses the focus. The event
    // still goes on to the box.
    if (watched == m_yearText && event->type() == QEvent::FocusOut)
        apply([this] { m_model.yearLeft(); });
    return QDialog::eventFilter(watched, event);
}

// --- Commands --------------------------------------------------------------------------------

void AlarmEditor::openRepeat()
{
    // The repeat dialog works on a copy of the selected alarms, and the model takes the result
    // over only when replaceSelected() is called.
    AlarmList selected = m_model.selectedAlarms();
    if (m_host)
        m_host->setActivationSuppressed(true);
    const QList<int> changed = m_repeat.openForAlarms(
        selected, FrameTopLeft(*this), m_np.settings.alwaysOnTop, m_prompter);
    m_model.replaceSelected(changed, selected);
    showFields();
    // Events left over from the closing of the repeat dialog run here, while activation is still
    // held back. Lifting the suppression first would let them through to the host.
    QCoreApplication::processEvents();
    if (m_host)
        m_host->setActivationSuppressed(false);
}

void AlarmEditor::toggleView()
{
    // A refused switch puts the toggle back (showFields), unheard.
    if (m_syncing)
        return;
    // The model may decline to switch. showFields() then sets the button from the list really
    // shown, not from the click.
    m_model.switchList();
    showFields();
}

void AlarmEditor::confirm()
{
    // When the model does not store the alarms, the dialog stays open with the fields as the model
    // left them. Saving comes before accept(), and only after the model has stored its changes.
    const bool stored = m_model.confirm();
    showFields();
    if (!stored)
        return;
    if (m_host)
        m_host->saveNotePad();
    accept();
}

void AlarmEditor::reject()
{
    // Runs for Escape as well as for the Cancel button, since QDialog sends Escape here. The model
    // is told before the dialog closes.
    m_model.cancel();
    QDialog::reject();
}

// --- The look of the alarm window ------------------------------------------------------------

void AlarmEditor::applyMessageLook(const AlarmStyle &style)
{
    // The box keeps its own size; the alarm window uses the stored one.
    ApplyAlarmStyle(*m_messageText, style, 8.25);
}

void AlarmEditor::chooseColour(bool back)
{
    QColorDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgColour"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(
        Title + (back ? QStringLiteral(" - BackColor") : QStringLiteral(" - FontColor")));
    // A reference into the model's edit style, so the assignment after the dialog is accepted
    // changes that style directly. On cancel nothing has been written.
    Colour &colour = back ? m_model.editStyle().backColor : m_model.editStyle().fontColor;
    dialog.setCurrentColor(StoredColour(colour, palette()));
    dialog.move(mapToGlobal(QPoint(4, 65)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    colour = ColourOf(dialog.selectedColor());
    applyMessageLook(m_model.editStyle());
}

void AlarmEditor::chooseFont()
{
    QFontDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    // Qt's own dialog is required: the search for the validators of the size box, further down,
    // finds nothing in a native one.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(Title + QStringLiteral(" - Font"));
    // The stored size is held to 1 to 256 points here, like the typed and the chosen one, so a
    // size of 0 opens the dialog at 1.
    dialog.setCurrentFont(FontForDialog(
        AlarmStyleFont(m_model.editStyle(), std::clamp(m_model.editStyle().fontSize, 1.0, 256.0))));
    // The sizes a box can take: 1 to 256 points.
    for (QIntValidator *sizes : dialog.findChildren<QIntValidator *>())
        sizes->setRange(1, 256);
    dialog.move(mapToGlobal(QPoint(-13, -40)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    m_model.editStyle().fontName = ChosenFontName(chosen.family(), m_model.editStyle().fontName);
    // A font whose size is set in pixels reports -1 points; the former size is kept then.
    if (chosen.pointSizeF() > 0)
        m_model.editStyle().fontSize = std::clamp(chosen.pointSizeF(), 1.0, 256.0);
    // Filled by position, so the order bold, italic, strike-out, underline must match the members
    // of the effects.
    m_model.editStyle().effects
        = { chosen.bold(), chosen.italic(), chosen.strikeOut(), chosen.underline() };
    applyMessageLook(m_model.editStyle());
}

void AlarmEditor::browse()
{
    QFileDialog dialog(this, Title + QStringLiteral(" - Browse"));
    dialog.setObjectName(QStringLiteral("dlgBrowse"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("All Files (*)"));
    // From the named file's folder when there is one, else from the program's.
    const QFileInfo start(m_fileText->text().trimmed());
    // The file itself need not exist: if only its folder does, the dialog opens there with nothing
    // selected. An empty box is tested for separately, so that it leads to the program's folder
    // and not to wherever an empty name resolves.
    if (!m_fileText->text().trimmed().isEmpty() && start.absoluteDir().exists()) {
        dialog.setDirectory(start.absoluteDir());
        if (start.isFile())
            dialog.selectFile(start.fileName());
    } else {
        dialog.setDirectory(
            m_np.session.appDir.isEmpty() ? QDir::currentPath() : m_np.session.appDir);
    }
    dialog.move(mapToGlobal(QPoint(7, 128)));
    // Setting the text raises textChanged, so the chosen file reaches the model the same way as a
    // typed one.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_fileText->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
    // The focus returns to the box after a cancel too, and eventFilter() then selects its text.
    m_fileText->setFocus();
}

} // namespace brevix
