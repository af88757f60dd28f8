#include "alarmeditor.h"

#include "platform/clock.h"
#include "platform/prompter.h"
#include "scheduler/alarmline.h"
#include "scheduler/alarmwindow.h"
#include "scheduler/editorfields.h"
#include "scheduler/repeatdialog.h"
#include "widgets/accessibletext.h"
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
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFrame>
#include <QHash>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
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

using namespace alarmline;

// The shown list: the lines as they stand, drawn as they are. Changes in
// place report only the rows they touched.
class AlarmListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_lines.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_lines[index.row()];
        if (role == Qt::AccessibleTextRole)
            return SpokenLine(m_lines[index.row()]);
        return {};
    }

    const QStringList &lines() const { return m_lines; }
    void setLines(QStringList lines)
    {
        SortLines(lines);
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }
    int insertLine(const QString &line)
    {
        const auto it = std::upper_bound(m_lines.begin(), m_lines.end(), line, LineLess);
        const int row = int(it - m_lines.begin());
        beginInsertRows({}, row, row);
        m_lines.insert(row, line);
        endInsertRows();
        return row;
    }
    // rows ascending.
    void removeLines(const QList<int> &rows)
    {
        for (qsizetype i = rows.size() - 1; i >= 0;) {
            // Runs of neighbouring rows go in one step.
            qsizetype j = i;
            while (j > 0 && rows[j - 1] == rows[j] - 1)
                --j;
            beginRemoveRows({}, rows[j], rows[i]);
            m_lines.remove(rows[j], rows[i] - rows[j] + 1);
            endRemoveRows();
            i = j - 1;
        }
    }
    void modify(const QList<int> &rows, const std::function<void(int, QString &)> &write)
    {
        int first = -1, last = -1;
        for (int r : rows) {
            QString line = m_lines[r];
            write(r, line);
            if (line == m_lines[r])
                continue;
            m_lines[r] = line;
            first = first < 0 ? r : std::min(first, r);
            last = std::max(last, r);
        }
        if (first >= 0)
            emit dataChanged(index(first), index(last), { Qt::DisplayRole });
    }

private:
    QStringList m_lines;
};

namespace
{

constexpr int VisibleRows = 8;
constexpr int Margin = 8;
constexpr int RowGap = 6;
constexpr int ButtonHeight = 25;
constexpr int CommandHeight = 40;

const QString Title = QStringLiteral("Brevix - Alarm/Scheduler Settings");

QFont CourierFont(bool bold)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    f.setBold(bold);
    return f;
}

// The pictures of the list commands, drawn on a 16 by 16 grid.
QIcon CommandPicture(char which)
{
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    const auto page = [&](QRectF r) {
        p.setBrush(Qt::white);
        p.drawRect(r);
        for (double y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    };
    switch (which) {
    case 'u': // scissors
        p.drawEllipse(QRectF(2, 10, 4, 4));
        p.drawEllipse(QRectF(10, 10, 4, 4));
        p.drawLine(QPointF(5, 10), QPointF(11, 2));
        p.drawLine(QPointF(11, 10), QPointF(5, 2));
        break;
    case 'c': // two pages
        page(QRectF(1.5, 1.5, 8, 10));
        page(QRectF(6.5, 4.5, 8, 10));
        break;
    case 'p': // a page on a board
        p.setBrush(QColor(190, 140, 70));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        page(QRectF(6.5, 5.5, 8, 9));
        break;
    case 'l': // every line marked
        p.setBrush(QColor(50, 90, 200));
        for (int y : { 2, 7, 12 })
            p.drawRect(QRectF(1.5, y + 0.5, 13, 3));
        break;
    case 'a': // a plus
        p.setPen(QPen(QColor(20, 130, 40), 3));
        p.drawLine(QPointF(8, 2), QPointF(8, 14));
        p.drawLine(QPointF(2, 8), QPointF(14, 8));
        break;
    case 'v': // a cross
        p.setPen(QPen(QColor(190, 30, 30), 3));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    }
    return QIcon(pix);
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption,
    const QString &tip = {}, char picture = 0)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    if (picture)
        b->setIcon(CommandPicture(picture));
    const DialogUnits units(*parent);
    b->resize(std::max(b->sizeHint().width(), units.x(72)), units.y(ButtonHeight));
    return b;
}

// The list commands: a picture over the caption, so that the row stays as
// wide as the list.
QToolButton *MakeCommand(
    QWidget *parent, const char *name, const QString &caption, const QString &tip, char picture)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(picture ? CommandPicture(picture) : QIcon());
    b->setIconSize(QSize(16, 16));
    const DialogUnits units(*parent);
    b->resize(b->sizeHint().width() + units.x(8), units.y(CommandHeight));
    return b;
}

QComboBox *MakeList(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setMaxVisibleItems(16);
    c->resize(c->sizeHint().width(), c->sizeHint().height());
    return c;
}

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
        w->move(x, y + (height - w->height()) / 2);
        x += w->width() + gap;
    }
    return x - gap;
}

} // namespace

AlarmEditor::AlarmEditor(
    NotePad &notePad, Prompter &prompter, Clock &clock, RepeatDialog &repeat, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_np(notePad)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_repeat(repeat)
{
    setObjectName(QStringLiteral("frmAlarm"));
    setWindowTitle(Title);
    buildControls();
    layoutControls();
    enableFieldControls(false);
    m_selectAllButton->setEnabled(false);
    m_addButton->setEnabled(false);
    m_pasteButton->setEnabled(false);
    updateTipoPicture(false);
}

AlarmEditor::~AlarmEditor() = default;

void AlarmEditor::buildControls()
{
    m_listHeader = new QLabel(ListHeader, this);
    m_listHeader->setObjectName(QStringLiteral("lblLista"));
    m_listHeader->setFont(CourierFont(true));

    m_model = new AlarmListModel(this);
    m_alarmList = new QListView(this);
    m_alarmList->setObjectName(QStringLiteral("lstAlarm"));
    m_alarmList->setFont(CourierFont(false));
    m_alarmList->setModel(m_model);
    m_alarmList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_alarmList->setUniformItemSizes(true);
    m_alarmList->setWordWrap(false);
    m_alarmList->setTextElideMode(Qt::ElideNone);
    m_alarmList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_alarmList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_alarmList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_alarmList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { listClick(); });

    m_fieldsFrame = new QFrame(this);
    m_fieldsFrame->setObjectName(QStringLiteral("fraNascondi"));
    m_fieldsFrame->setFrameShape(QFrame::NoFrame);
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
    m_listKindButton = MakeCommand(this, "cmdTipo", QStringLiteral("E&xhibit Delayed Alarms"),
        QStringLiteral(" Exhibit Alarm(s) Waiting for Being Repeated "), 0);
    m_listKindButton->setCheckable(true);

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
    m_colonLabel = PlacedLabel(this, QStringLiteral("lblDuPunti"), QStringLiteral(":"), {});
    m_minuteList = MakeList(this, "cboMinuti", MinuteItems());

    m_fileLabel = PlacedLabel(this, QStringLiteral("lblFile"), QStringLiteral("&Start:"), {});
    m_fileText = MakeBox(this, "txtFile", MaxTailText);
    m_browseButton = MakeButton(this, "cmdBrowse", QStringLiteral("&Browse..."));
    m_showLabel = PlacedLabel(this, QStringLiteral("lblShow"), QStringLiteral("Sho&w:"), {});
    m_showChoice = MakeList(this, "cboShow", { ShowNothingItem, ShowMessageItem });
    m_messageLabel
        = PlacedLabel(this, QStringLiteral("lblMessaggio"), QStringLiteral("&Message:"), {});
    m_messageText = MakeBox(this, "txtMessaggio", MaxTailText);
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(8.25);
    sans.setBold(true);
    m_messageText->setFont(sans);

    // A list reads its label, not its current value; the month and the
    // minutes have no label of their own.
    m_monthList->setAccessibleName(QStringLiteral("Month"));
    m_dayList->setAccessibleName(QStringLiteral("Day"));
    m_orderList->setAccessibleName(QStringLiteral("Day Order"));
    m_hourList->setAccessibleName(QStringLiteral("Time"));
    m_minuteList->setAccessibleName(QStringLiteral("Minutes"));
    m_showChoice->setAccessibleName(QStringLiteral("Show"));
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

    for (QLineEdit *t : { m_yearText, m_fileText, m_messageText })
        t->installEventFilter(this);

    connect(m_activeBox, &QCheckBox::stateChanged, this, [this] { onStatusChanged(); });
    connect(m_offAfterBox, &QCheckBox::stateChanged, this, [this] { onOffAfterChanged(); });
    connect(m_yearText, &QLineEdit::textChanged, this, &AlarmEditor::onYearChanged);
    connect(m_monthList, &QComboBox::currentIndexChanged, this, [this] { onMonthChosen(); });
    connect(m_dayList, &QComboBox::currentIndexChanged, this, [this] { onDayChosen(); });
    connect(m_orderList, &QComboBox::currentIndexChanged, this, [this] { onOrderChosen(); });
    connect(m_hourList, &QComboBox::currentIndexChanged, this, [this] { onHourChosen(); });
    connect(m_minuteList, &QComboBox::currentIndexChanged, this, [this] { onMinuteChosen(); });
    connect(m_fileText, &QLineEdit::textChanged, this, &AlarmEditor::onStartFileChanged);
    connect(m_showChoice, &QComboBox::currentIndexChanged, this, [this] { onShowChosen(); });
    connect(m_messageText, &QLineEdit::textChanged, this, &AlarmEditor::onMessageChanged);

    connect(m_addButton, &QToolButton::clicked, this, &AlarmEditor::addLine);
    connect(m_copyButton, &QToolButton::clicked, this, &AlarmEditor::copyFields);
    connect(m_cutButton, &QToolButton::clicked, this, &AlarmEditor::cutLines);
    connect(m_pasteButton, &QToolButton::clicked, this, &AlarmEditor::pasteFields);
    connect(m_removeButton, &QToolButton::clicked, this, &AlarmEditor::removeLines);
    connect(m_selectAllButton, &QToolButton::clicked, this, &AlarmEditor::selectAllLines);
    connect(m_resetButton, &QPushButton::clicked, this, &AlarmEditor::resetCounters);
    connect(m_repeatButton, &QPushButton::clicked, this, &AlarmEditor::openRepeat);
    connect(m_listKindButton, &QToolButton::toggled, this, &AlarmEditor::toggleView);
    connect(m_okButton, &QPushButton::clicked, this, &AlarmEditor::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &AlarmEditor::reject);
    connect(m_backColourButton, &QPushButton::clicked, this, [this] { chooseColour(true); });
    connect(m_fontColourButton, &QPushButton::clicked, this, [this] { chooseColour(false); });
    connect(m_fontButton, &QPushButton::clicked, this, &AlarmEditor::chooseFont);
    connect(m_browseButton, &QPushButton::clicked, this, &AlarmEditor::browse);
}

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
    const int textMargin
        = m_alarmList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_alarmList) + 1;
    const int scrollWidth = m_alarmList->verticalScrollBar()->sizeHint().width();
    m_model->setLines({ EmptyAlarmLine() });
    const int rowHeight = std::max(m_alarmList->sizeHintForRow(0), fm.height());
    m_model->setLines({});
    const int shownText
        = int(std::ceil(QFontMetricsF(m_alarmList->font()).horizontalAdvance(QString(70, u'M'))));
    const int listWidth = shownText + 2 * frame + textMargin + scrollWidth;
    m_listHeader->move(marginX + frame + textMargin, marginY);
    m_listHeader->adjustSize();
    const int listTop = m_listHeader->geometry().bottom() + units.y(2);
    m_alarmList->setGeometry(marginX, listTop, listWidth, VisibleRows * rowHeight + 2 * frame);
    m_fieldsFrame->setGeometry(marginX + listWidth - frame - scrollWidth, listTop + frame,
        scrollWidth, m_alarmList->height() - 2 * frame);
    m_fieldsFrame->raise();

    // The list commands share the list's width.
    int y = m_alarmList->geometry().bottom() + rowGap;
    const std::initializer_list<QToolButton *> commands = { m_cutButton, m_copyButton,
        m_pasteButton, m_selectAllButton, m_addButton, m_removeButton, m_listKindButton };
    const int commandGap = units.x(4);
    int natural = -commandGap;
    for (QToolButton *b : commands)
        natural += b->width() + commandGap;
    const int extra = std::max(0, listWidth - natural) / int(commands.size());
    int x = marginX;
    for (QToolButton *b : commands) {
        b->setGeometry(x, y, b->width() + extra, commandHeight);
        x += b->width() + commandGap;
    }
    int right = std::max(x - commandGap - 1, m_alarmList->geometry().right());

    y += commandHeight + 2 * rowGap;
    m_activeBox->move(marginX, y + units.y(2));
    m_offAfterBox->move(marginX, y + buttonHeight + units.y(2));
    const int counterLeft = std::max(units.x(200), m_offAfterBox->geometry().right() + units.x(16));
    m_counterCaption->move(counterLeft, y + labelDrop);
    // The count stands after its caption, however wide the desktop's font makes it.
    m_counterLabel->move(
        counterLeft + std::max(units.x(62), m_counterCaption->width() + units.x(4)), y + labelDrop);
    setCounterCaption(NoCounter);

    y += 2 * buttonHeight + rowGap;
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
    if (event->spontaneous())
        return;
    keepOnScreen();
    activate();
}

void AlarmEditor::keepOnScreen()
{
    // A place stored for a smaller window or another screen must not hide
    // part of the editor.
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect room = s->availableGeometry();
    const QRect frame = frameGeometry();
    const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
    const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        move(pos() + QPoint(x - frame.left(), y - frame.top()));
}

void AlarmEditor::activate()
{
    m_listBusy = false;
    m_viewRevert = false;
    applyMessageLook(m_np.alarmStyle);
    m_editStyle = m_np.alarmStyle;
    updateTipoPicture(!m_np.alarms.delayed().isEmpty());

    QStringList captions;
    for (int n = 0; n < m_np.settings.numberOfSheets && n < MaxSheets; ++n)
        captions << m_np.sheets[size_t(n)].caption;
    {
        const QSignalBlocker block(m_showChoice);
        m_showChoice->clear();
        m_showChoice->addItems(ShowItems(captions));
        m_showChoice->setCurrentIndex(-1);
    }
    BringLinesUpToDate(m_np.alarms, captions);
    m_editTable = m_np.alarms;
    {
        const QSignalBlocker block(m_listKindButton);
        m_listKindButton->setChecked(m_shownList == Delayed);
    }
    showList(m_shownList);
    m_pasteButton->setEnabled(m_clipboard.hasContent);
}

void AlarmEditor::showList(int list)
{
    m_shownList = list;
    m_listBusy = true;
    m_model->setLines(m_editTable.columns[size_t(list)]);
    m_listBusy = false;
    const int n = m_model->rowCount();
    enableFieldControls(n > 0);
    m_addButton->setEnabled(list == Ordinary && CanAdd(n));
    if (n > 0) {
        setListSelection({ 0 }, 0);
        listClick();
    } else {
        enableFieldControls(false);
        m_selectAllButton->setEnabled(false);
    }
    updateHideStrip();
    focusList();
}

// --- The list and the fields -----------------------------------------------------------------

QStringList AlarmEditor::shownLines() const
{
    return m_model->lines();
}

QList<int> AlarmEditor::selectedRows() const
{
    QList<int> rows;
    for (const QItemSelectionRange &range : m_alarmList->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows << r;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int AlarmEditor::currentRow() const
{
    return m_alarmList->currentIndex().row();
}

void AlarmEditor::selectRows(const QList<int> &rows, int current)
{
    setListSelection(rows, current);
    listClick();
}

void AlarmEditor::setListSelection(const QList<int> &rows, int current)
{
    const bool busy = std::exchange(m_listBusy, true);
    QItemSelection selection;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(m_model->index(rows[i]), m_model->index(rows[j]));
        i = j + 1;
    }
    QItemSelectionModel *sm = m_alarmList->selectionModel();
    if (current >= 0)
        sm->setCurrentIndex(m_model->index(current), QItemSelectionModel::NoUpdate);
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
    if (current >= 0)
        m_alarmList->scrollTo(m_model->index(current));
    m_listBusy = busy;
}

void AlarmEditor::updateHideStrip()
{
    m_fieldsFrame->setVisible(m_model->rowCount() <= VisibleRows);
}

void AlarmEditor::updateTipoPicture(bool delayedLines)
{
    m_tipoPicture = delayedLines ? PictureDelayed : PictureNoDelayed;
    m_listKindButton->setIcon(BrevixPicture(m_tipoPicture));
}

void AlarmEditor::focusList()
{
    m_alarmList->setFocus();
}

void AlarmEditor::enableFieldControls(bool e)
{
    if (m_shownList == Delayed) {
        // Delayed lines have no status, order, repeat or counter to edit.
        setCheck(m_activeBox, Qt::PartiallyChecked);
        m_activeBox->setEnabled(false);
        setCheck(m_offAfterBox, Qt::PartiallyChecked);
        m_offAfterBox->setEnabled(false);
        {
            const QSignalBlocker block(m_orderList);
            m_orderList->setCurrentIndex(-1);
        }
        m_orderList->setEnabled(false);
        m_repeatButton->setText(RepeatButtonPlain);
        m_repeatButton->setEnabled(false);
        m_counterCaption->setEnabled(false);
        m_counterLabel->setEnabled(false);
        setCounterCaption(NoCounter);
    } else {
        for (QWidget *w : std::initializer_list<QWidget *> {
                 m_activeBox, m_orderList, m_repeatButton, m_counterCaption, m_counterLabel })
            w->setEnabled(e);
    }
    for (QWidget *w : std::initializer_list<QWidget *> { m_yearLabel, m_yearText, m_monthList,
             m_dayLabel, m_dayList, m_hourLabel, m_hourList, m_colonLabel, m_minuteList,
             m_browseButton, m_fileLabel, m_fileText, m_showLabel, m_showChoice, m_cutButton,
             m_copyButton, m_removeButton })
        w->setEnabled(e);
    if (e)
        return;
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_offAfterBox, m_messageLabel, m_messageText, m_resetButton })
        w->setEnabled(false);
    // Nothing is selected, so the handlers these changes run write nothing.
    setCheck(m_activeBox, Qt::Unchecked);
    setCheck(m_offAfterBox, Qt::Unchecked);
    for (QLineEdit *t : { m_yearText, m_fileText, m_messageText })
        t->clear();
    for (QComboBox *c :
        { m_monthList, m_dayList, m_orderList, m_hourList, m_minuteList, m_showChoice }) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(-1);
    }
    setCounterCaption(NoCounter);
    m_repeatButton->setText(RepeatButtonPlain);
}

void AlarmEditor::listClick()
{
    if (m_listBusy)
        return;
    const QList<int> rows = selectedRows();
    const int n = m_model->rowCount();
    const bool e = !rows.isEmpty();
    enableFieldControls(e);
    m_selectAllButton->setEnabled(n > 0 && rows.size() < n);
    if (e)
        showFields(rows);
}

void AlarmEditor::showFields(const QList<int> &rows)
{
    const QStringList &lines = m_model->lines();
    const auto common = [&](int pos, int width) { return CommonField(lines, rows, pos, width); };
    const bool ordinary = m_shownList == Ordinary;

    if (ordinary) {
        const auto status = common(1, 3);
        if (status == QLatin1String(" ON")) {
            setCheck(m_activeBox, Qt::Checked);
        } else if (status == QLatin1String("OFF")) {
            setCheck(m_activeBox, Qt::Unchecked);
            setCheck(m_offAfterBox, Qt::Unchecked);
        } else {
            setCheck(m_activeBox, Qt::PartiallyChecked);
        }
        const auto offAfter = common(4, 4);
        if (offAfter == QLatin1String("/OFF"))
            setCheck(m_offAfterBox, Qt::Checked);
        else if (offAfter == QLatin1String("    "))
            setCheck(m_offAfterBox, Qt::Unchecked);
        else if (!offAfter)
            setCheck(m_offAfterBox, Qt::PartiallyChecked);
        // A grey status leaves the off-after box to the lines that are on.
        m_offAfterBox->setEnabled(m_activeBox->checkState() != Qt::Unchecked);
    }

    const auto year = common(9, 4);
    m_yearText->setText(year ? QString(*year).remove(QLatin1Char(' ')) : MixedYear);
    const auto month = common(15, 9);
    setItem(m_monthList, month ? MonthIndexOf(*month) : -1);
    const auto day = common(25, 5);
    setItem(m_dayList, day ? DayIndexOf(*day) : -1);
    if (ordinary) {
        const auto order = common(30, 4);
        setItem(m_orderList, order ? OrderIndexOf(*order) : -1);
    }
    const auto hour = CommonHourText(lines, rows);
    setItem(m_hourList, hour ? HourIndexOf(*hour) : -1);
    const auto minute = common(39, 3);
    setItem(m_minuteList, minute ? MinuteIndexOf(*minute) : -1);
    const auto file = CommonStartFile(lines, rows);
    m_fileText->setText(file ? *file : MixedText);
    const auto show = common(47, 12);
    setItem(m_showChoice, show ? ShowIndexOf(*show, m_showChoice->count()) : -1);
    const auto message = CommonMessage(lines, rows);
    m_messageText->setText(message ? *message : MixedText);
    if (ordinary) {
        setCounterCaption(CounterCaption(common(60, 7)));
        m_repeatButton->setText(RepeatButtonCaption(common(77, 4), common(81, 1)));
    }
}

void AlarmEditor::setCounterCaption(const QString &caption)
{
    m_counterLabel->setText(caption);
    m_counterLabel->adjustSize();
    // Two pixels after the count, wherever a wider desktop font has put it.
    const DialogUnits units(*this);
    m_resetButton->move(m_counterLabel->x() + m_counterLabel->width() + units.x(2),
        m_counterLabel->y() - units.y(5));
    m_resetButton->setEnabled(caption != NoCounter && caption != QLatin1String(" 0 "));
}

void AlarmEditor::writeSelected(const std::function<void(QString &)> &write)
{
    m_model->modify(selectedRows(), [&write](int, QString &line) { write(line); });
}

int AlarmEditor::presentYear() const
{
    return m_clock.now().date().year();
}

void AlarmEditor::setItem(QComboBox *box, int index)
{
    {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index < box->count() ? index : -1);
    }
    if (box == m_monthList)
        onMonthChosen();
    else if (box == m_dayList)
        onDayChosen();
    else if (box == m_orderList)
        onOrderChosen();
    else if (box == m_hourList)
        onHourChosen();
    else if (box == m_minuteList)
        onMinuteChosen();
    else if (box == m_showChoice)
        onShowChosen();
}

void AlarmEditor::setCheck(QCheckBox *box, Qt::CheckState state)
{
    // Only the program sets the grey state; a click leaves it for good.
    if (state == Qt::PartiallyChecked)
        box->setTristate(true);
    box->setCheckState(state);
}

// --- Field handlers --------------------------------------------------------------------------

void AlarmEditor::onStatusChanged()
{
    const Qt::CheckState state = m_activeBox->checkState();
    if (state != Qt::PartiallyChecked)
        m_activeBox->setTristate(false);
    if (state == Qt::PartiallyChecked) {
        m_offAfterBox->setEnabled(m_shownList == Ordinary && m_activeBox->isEnabled());
        return;
    }
    if (state == Qt::Checked) {
        m_offAfterBox->setEnabled(true);
        writeSelected([](QString &l) { SetStatusOn(l, true); });
        return;
    }
    m_offAfterBox->setEnabled(false);
    setCheck(m_offAfterBox, Qt::Unchecked);
    // The lines still on lose their off-after mark before they go off.
    writeSelected([](QString &l) {
        SetOffAfterRing(l, false);
        SetStatusOn(l, false);
    });
}

void AlarmEditor::onOffAfterChanged()
{
    const Qt::CheckState state = m_offAfterBox->checkState();
    if (state != Qt::PartiallyChecked)
        m_offAfterBox->setTristate(false);
    if (state == Qt::PartiallyChecked)
        return;
    const bool off = state == Qt::Checked;
    writeSelected([off](QString &l) { SetOffAfterRing(l, off); });
}

void AlarmEditor::onYearChanged(const QString &text)
{
    if (text == MixedYear)
        return;
    // A delayed line needs an exact year.
    if (m_shownList == Delayed && ReadsAsZero(text)) {
        m_yearText->setText(QString::number(presentYear()).rightJustified(4, QLatin1Char('0')));
        return;
    }
    const QString field = YearFieldFor(text, presentYear());
    writeSelected([&field](QString &l) { SetYear(l, field); });
}

void AlarmEditor::onMonthChosen()
{
    const int index = m_monthList->currentIndex();
    if (index < 0)
        return;
    if (m_shownList == Delayed && index == 0)
        return setItem(m_monthList, m_clock.now().date().month());
    writeSelected([index](QString &l) { SetMonth(l, index); });
}

void AlarmEditor::onDayChosen()
{
    const int index = m_dayList->currentIndex();
    if (index < 0)
        return;
    if (index == 0 || IsDayOfMonthItem(index))
        setItem(m_orderList, 0);
    if (m_shownList == Delayed && (index == 0 || IsWeekdayItem(index)))
        return setItem(m_dayList, m_clock.now().date().day() + FirstDayOfMonthItem - 1);
    const QString field = DayFieldOf(index);
    writeSelected([&field](QString &l) { SetDay(l, field); });
}

void AlarmEditor::onOrderChosen()
{
    const int index = m_orderList->currentIndex();
    if (index < 0)
        return;
    const QString value = OrderValue(index);
    // Only a weekday has an order.
    writeSelected([&value](QString &l) {
        if (WeekdayNumber(l) > 0)
            SetOrder(l, value);
    });
    const int day = m_dayList->currentIndex();
    if (day == 0 || IsDayOfMonthItem(day)) {
        const QSignalBlocker block(m_orderList);
        m_orderList->setCurrentIndex(-1);
    }
}

void AlarmEditor::onHourChosen()
{
    const int index = m_hourList->currentIndex();
    if (index < 0)
        return;
    if (m_shownList == Delayed && index == 0)
        return setItem(m_hourList, m_clock.now().time().hour() + 1);
    writeSelected([index](QString &l) { SetHour(l, HourOf(index)); });
}

void AlarmEditor::onMinuteChosen()
{
    const int index = m_minuteList->currentIndex();
    if (index < 0)
        return;
    if (m_shownList == Delayed && index == 0)
        return setItem(m_minuteList, m_clock.now().time().minute() + 1);
    writeSelected([index](QString &l) { SetMinute(l, MinuteOf(index)); });
}

void AlarmEditor::onStartFileChanged(const QString &text)
{
    if (text == MixedText)
        return;
    writeSelected([&text](QString &l) { SetStartFile(l, text); });
}

void AlarmEditor::onShowChosen()
{
    const int index = m_showChoice->currentIndex();
    m_messageLabel->setEnabled(index == 1);
    m_messageText->setEnabled(index == 1);
    if (index < 0)
        return;
    if (index == 1) {
        writeSelected([](QString &l) { SetShow(l, MessageReference(alarmline::Message(l))); });
        return;
    }
    const QString show = m_showChoice->itemText(index).left(12);
    writeSelected([&show](QString &l) { SetShow(l, show); });
}

void AlarmEditor::onMessageChanged(const QString &text)
{
    if (text == MixedText)
        return;
    writeSelected([&text](QString &l) { SetMessage(l, text); });
}

bool AlarmEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fieldsFrame && event->type() == QEvent::MouseButtonPress) {
        focusList();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // Getting the focus selects the whole text, however the focus came.
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    if (watched == m_yearText && event->type() == QEvent::FocusOut) {
        // The box shows the year as written; an untouched mixed box stays
        // so, since showing one line's year would give it to them all.
        const QList<int> rows = selectedRows();
        if (!rows.isEmpty() && m_yearText->text() != MixedYear) {
            const QSignalBlocker block(m_yearText);
            m_yearText->setText(
                Field(m_model->lines()[rows.last()], 9, 4).remove(QLatin1Char(' ')));
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Commands --------------------------------------------------------------------------------

void AlarmEditor::addLine()
{
    m_listBusy = true;
    enableFieldControls(true);
    const QString line = NewAlarmLine(m_clock.now());
    m_model->insertLine(line);
    const int n = m_model->rowCount();
    m_addButton->setEnabled(CanAdd(n));
    m_removeButton->setEnabled(true);
    // Earlier lines still exactly as Add made them are selected with it.
    QList<int> same;
    const QStringList &lines = m_model->lines();
    for (int r = 0; r < n; ++r)
        if (SameAsNewLine(lines[r], line))
            same << r;
    setListSelection(same, same.first());
    m_listBusy = false;
    listClick();
    updateHideStrip();
    focusList();
}

void AlarmEditor::copyFields()
{
    const QList<int> rows = selectedRows();
    const QStringList &lines = m_model->lines();
    AlarmClipboard c;
    c.hasContent = true;
    c.status = m_activeBox->checkState();
    c.offAfter = m_offAfterBox->checkState();
    c.year = m_yearText->text();
    c.month = m_monthList->currentIndex();
    c.day = m_dayList->currentIndex();
    c.hour = m_hourList->currentIndex();
    c.minute = m_minuteList->currentIndex();
    c.startFile = m_fileText->text();
    c.show = m_showChoice->currentIndex();
    c.message = m_messageText->text();
    c.repeatCount = CommonField(lines, rows, 77, 4).value_or(QString());
    c.repeatUnit = CommonField(lines, rows, 81, 1).value_or(QString());
    c.order = m_orderList->currentIndex();
    m_clipboard = c;
    m_pasteButton->setEnabled(true);
    focusList();
}

void AlarmEditor::cutLines()
{
    copyFields();
    removeLines();
}

void AlarmEditor::pasteFields()
{
    const AlarmClipboard &c = m_clipboard;
    if (!c.hasContent)
        return;
    const bool delayed = m_shownList == Delayed;
    if (selectedRows().isEmpty()) {
        if (!CanPasteNew(m_model->rowCount())) {
            m_prompter.warn(TooManyAlarms);
            return;
        }
        enableFieldControls(true);
        const QString empty = EmptyAlarmLine();
        m_model->insertLine(empty);
        const int n = m_model->rowCount();
        m_addButton->setEnabled(!delayed && CanAdd(n));
        m_removeButton->setEnabled(true);
        QList<int> same;
        for (int r = 0; r < n; ++r)
            if (m_model->lines()[r] == empty)
                same << r;
        selectRows(same, same.last());
    }

    if (delayed) {
        writeSelected([](QString &l) {
            MakeDelayed(l);
            BlankCounter(l);
        });
    } else {
        if (c.status != Qt::PartiallyChecked) {
            setCheck(m_activeBox, c.status);
            onStatusChanged();
        }
        if (c.offAfter != Qt::PartiallyChecked) {
            setCheck(m_offAfterBox, c.offAfter);
            onOffAfterChanged();
        }
        if (!c.repeatCount.isEmpty()) {
            const int count = NumericValue(c.repeatCount);
            const QChar unit = c.repeatUnit.isEmpty() ? QChar() : c.repeatUnit[0];
            writeSelected([count, unit](QString &l) {
                SetRepeat(l, count, unit.isNull() ? alarmline::RepeatUnit(l) : unit);
            });
        }
    }
    const auto pasteText = [this](QLineEdit *box, const QString &text, QStringView marker,
                               void (AlarmEditor::*handler)(const QString &)) {
        if (text == marker)
            return;
        {
            const QSignalBlocker block(box);
            box->setText(text);
        }
        (this->*handler)(box->text());
    };
    const auto pasteItem = [this](QComboBox *box, int index) {
        if (index >= 0)
            setItem(box, index);
    };
    pasteText(m_yearText, c.year, MixedYear, &AlarmEditor::onYearChanged);
    pasteItem(m_monthList, c.month);
    pasteItem(m_dayList, c.day);
    if (!delayed)
        pasteItem(m_orderList, c.order);
    pasteItem(m_hourList, c.hour);
    pasteItem(m_minuteList, c.minute);
    pasteText(m_fileText, c.startFile, MixedText, &AlarmEditor::onStartFileChanged);
    pasteItem(m_showChoice, c.show);
    pasteText(m_messageText, c.message, MixedText, &AlarmEditor::onMessageChanged);

    if (delayed)
        updateTipoPicture(true);
    listClick();
    updateHideStrip();
    focusList();
}

void AlarmEditor::removeLines()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return focusList();
    const Answer a = m_prompter.ask({ RemoveQuestion(int(rows.size())), WarningCaption,
        MessageIcon::Question, MessageButtons::YesNo, Answer::No });
    if (a == Answer::Yes) {
        const int noted = std::max(currentRow(), 0);
        m_listBusy = true;
        m_model->removeLines(rows);
        m_listBusy = false;
        const int n = m_model->rowCount();
        if (n > 0) {
            const int row = std::min(noted, n - 1);
            selectRows({ row }, row);
        } else {
            if (m_shownList == Delayed)
                updateTipoPicture(false);
            enableFieldControls(false);
            m_selectAllButton->setEnabled(false);
        }
        m_addButton->setEnabled(m_shownList == Ordinary && CanAdd(n));
        updateHideStrip();
    }
    focusList();
}

void AlarmEditor::selectAllLines()
{
    const int n = m_model->rowCount();
    if (n == 0)
        return;
    m_listBusy = true;
    QItemSelectionModel *sm = m_alarmList->selectionModel();
    sm->setCurrentIndex(m_model->index(0), QItemSelectionModel::NoUpdate);
    sm->select(QItemSelection(m_model->index(0), m_model->index(n - 1)),
        QItemSelectionModel::ClearAndSelect);
    m_listBusy = false;
    m_selectAllButton->setEnabled(false);
    listClick();
    focusList();
}

void AlarmEditor::resetCounters()
{
    const int n = int(selectedRows().size());
    const Answer a = m_prompter.ask({ ResetQuestion(n), WarningCaption, MessageIcon::Question,
        MessageButtons::YesNo, Answer::No });
    if (a != Answer::Yes)
        return;
    writeSelected([](QString &l) { SetCounter(l, 0); });
    setCounterCaption(QStringLiteral(" 0 "));
}

void AlarmEditor::openRepeat()
{
    const QList<int> rows = selectedRows();
    QStringList selected;
    for (int r : rows)
        selected << m_model->lines()[r];
    if (m_host)
        m_host->setActivationSuppressed(true);
    const QList<int> changed
        = m_repeat.openForLines(selected, pos(), m_np.settings.alwaysOnTop, m_prompter);
    QList<int> changedRows;
    QHash<int, QString> newLines;
    for (int i : changed) {
        changedRows << rows[i];
        newLines.insert(rows[i], selected[i]);
    }
    m_model->modify(changedRows, [&newLines](int row, QString &l) { l = newLines.value(row); });
    listClick();
    QCoreApplication::processEvents();
    if (m_host)
        m_host->setActivationSuppressed(false);
}

void AlarmEditor::toggleView(bool)
{
    if (m_viewRevert) {
        m_viewRevert = false;
        return;
    }
    const int shown = m_shownList;
    if (checkAndStore(shown)) {
        showList(shown == Ordinary ? Delayed : Ordinary);
        return;
    }
    m_viewRevert = true;
    m_listKindButton->setChecked(shown == Delayed);
    focusList();
}

bool AlarmEditor::checkAndStore(int list)
{
    const QStringList lines = m_model->lines();
    const QDateTime now = m_clock.now();
    for (int r = 0; r < lines.size(); ++r) {
        const QString fault = EditedLineFault(lines[r], now);
        if (fault.isEmpty())
            continue;
        selectRows({ r }, r);
        m_prompter.warn(fault);
        focusList();
        return false;
    }
    m_editTable.columns[size_t(list)] = lines;
    return true;
}

void AlarmEditor::confirm()
{
    if (!checkAndStore(m_shownList))
        return;
    m_np.alarms = m_editTable;
    m_np.alarmStyle = m_editStyle;
    if (m_host)
        m_host->saveNotePad();
    m_editTable = {};
    accept();
}

void AlarmEditor::reject()
{
    m_editTable = {};
    m_editStyle = m_np.alarmStyle;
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
    Colour &colour = back ? m_editStyle.backColor : m_editStyle.fontColor;
    dialog.setCurrentColor(StoredColour(colour, palette()));
    dialog.move(mapToGlobal(QPoint(4, 65)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    colour = ColourOf(dialog.selectedColor());
    applyMessageLook(m_editStyle);
}

void AlarmEditor::chooseFont()
{
    QFontDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(Title + QStringLiteral(" - Font"));
    dialog.setCurrentFont(
        FontForDialog(AlarmStyleFont(m_editStyle, std::clamp(m_editStyle.fontSize, 1.0, 256.0))));
    // The sizes a box can take: 1 to 256 points.
    for (QIntValidator *sizes : dialog.findChildren<QIntValidator *>())
        sizes->setRange(1, 256);
    dialog.move(mapToGlobal(QPoint(-13, -40)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    m_editStyle.fontName = ChosenFontName(chosen.family(), m_editStyle.fontName);
    if (chosen.pointSizeF() > 0)
        m_editStyle.fontSize = std::clamp(chosen.pointSizeF(), 1.0, 256.0);
    m_editStyle.effects
        = { chosen.bold(), chosen.italic(), chosen.strikeOut(), chosen.underline() };
    applyMessageLook(m_editStyle);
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
    if (!m_fileText->text().trimmed().isEmpty() && start.absoluteDir().exists()) {
        dialog.setDirectory(start.absoluteDir());
        if (start.isFile())
            dialog.selectFile(start.fileName());
    } else {
        dialog.setDirectory(
            m_np.session.appDir.isEmpty() ? QDir::currentPath() : m_np.session.appDir);
    }
    dialog.move(mapToGlobal(QPoint(7, 128)));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_fileText->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
    m_fileText->setFocus();
}

} // namespace brevix
