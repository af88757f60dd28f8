/*
 * Runs the tool window that shows facts about the stored file and a table of line, word, character
 * and stroke counts per sheet. The constructor only builds and places the widgets; activate()
 * fills them each time the program shows the window, and again after refresh() has saved. What it
 * computes stays in m_stats, which copying, the Copy button's state and the highlight work from
 * until the next run. A timer that activate() starts and close() stops enables Refresh while the
 * NotePad is modified. Event filters on the table turn focus moves and clicks into deferred calls
 * of highlight(), which share one toggle.
 */
#include "statisticswindow.h"

#include "notepad/notepad.h"
#include "notepad/storage.h"
#include "platform/clipboard.h"
#include "widgets/accessiblename.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"
#include "widgets/placedlabel.h"
#include "widgets/waitcursor.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>

namespace brevix
{

namespace
{
// Design units, not pixels: DialogUnits scales them to the desktop's font, so a sum of these and
// pixel values must convert these first.
constexpr int ClientWidth = 542;
constexpr int FrameLeft = 8;
constexpr int FrameWidth = ClientWidth - 2 * FrameLeft;
constexpr int NamesRight = 140; // right edge of the names of the facts
constexpr int FactsLeft = 148;
constexpr int FactTop = 16;
constexpr int FactPitch = 20;
constexpr int RowNamesRight = 92; // right edge of the names of the table rows
constexpr int TableLeft = 98;
constexpr int ButtonWidth = 81;
constexpr int ButtonHeight = 25;

// Offsets of the table count CR LF as two characters; the box keeps a line
// break as one.
int BoxPosition(const QString &table, int offset)
{
    // One is taken off for each break whose LF lies before the offset. In "ab", CR LF, "cd" the
    // "c" has offset 4: the break is at 2, 3 < 4 holds, and the result is 3. Offset 2, before the
    // break, stays 2.
    int position = offset;
    for (qsizetype at = table.indexOf(QLatin1String("\r\n")); at >= 0 && at + 1 < offset;
         at = table.indexOf(QLatin1String("\r\n"), at + 2))
        --position;
    return position;
}
} // namespace

// A tool window with a title only: OK and Esc are the ways out.
StatisticsWindow::StatisticsWindow(
    NotePad &notePad, NotePadStore &store, Clipboard &clipboard, QWidget *parent)
    : QDialog(parent,
        Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_np(notePad)
    , m_store(store)
    , m_clipboard(clipboard)
{
    setObjectName(QStringLiteral("frmStat"));
    // Smaller where it would not fit on the screen.
    ShrinkAsNamed(*this);
    setWindowTitle(QStringLiteral("Brevix - Show NotePad Statistics"));
    setWindowIcon(BrevixWindowIcon());
    const DialogUnits units(*this);

    // The file facts.
    m_fileFrame = new QGroupBox(this);
    m_fileFrame->setObjectName(QStringLiteral("fraFile"));
    m_picture = new QLabel(m_fileFrame);
    m_picture->setObjectName(QStringLiteral("imgBrevix"));
    m_picture->setPixmap(BrevixWindowIcon().pixmap(32, 32));
    m_picture->setGeometry(QRect(units.point(12, FactTop), QSize(32, 32)));

    const QString missing = QStringLiteral("The File Does NOT Exist!");
    const char *names[] = { "lblFN", "lblFP", "lblSize", "lblMod", "lblAttr" };
    const char *captions[] = { "FileName:", "Path:", "Size:", "Modified:", "Attributes:" };
    const char *facts[] = { "lblFileName", "lblPath", "lblLength", "lblModified" };
    // Addresses of the members, so that the loop below can store each label it makes; the order
    // must match that of the facts array.
    QLabel **factLabels[] = { &m_fileNameLabel, &m_pathLabel, &m_lengthLabel, &m_modifiedLabel };
    for (int i = 0; i < 5; ++i) {
        const int top = FactTop + i * FactPitch;
        PlacedLabelRightAt(
            m_fileFrame, QLatin1String(names[i]), QLatin1String(captions[i]), NamesRight, top);
        // The fifth row has a name but no single fact: its place is taken by the five attribute
        // labels made below.
        if (i == 4)
            break;
        QLabel *fact
            = PlacedLabel(m_fileFrame, QLatin1String(facts[i]), missing, { FactsLeft, top });
        // Keeps a path or name that happens to look like markup from being rendered as rich text.
        fact->setTextFormat(Qt::PlainText);
        // Ends 8 units short of the frame's right edge: 526 - 148 - 8 = 370 units at a scale of 1.
        fact->setFixedWidth(units.x(FrameWidth) - units.x(FactsLeft) - units.x(8));
        *factLabels[i] = fact;
    }
    const char *attributeNames[] = { "lblR", "lblH", "lblS", "lblA", "lblC" };
    const char *attributeCaptions[] = { "Read-only", "Hidden", "System", "Archive", "Compressed" };
    int left = units.x(FactsLeft);
    for (int i = 0; i < 5; ++i) {
        QLabel *l = PlacedLabel(m_fileFrame, QLatin1String(attributeNames[i]),
            QLatin1String(attributeCaptions[i]), { 0, FactTop + 4 * FactPitch });
        // Made at x 0 and moved afterwards, because left is already in pixels and depends on the
        // real widths of the labels before it.
        l->move(left, l->y());
        l->setEnabled(false);
        m_attributeLabels << l;
        // Columns are at least 70 units apart; a wider label pushes the next one on. At a scale of
        // 1, a width of 50 steps by 70, a width of 60 by 74.
        left += std::max(l->width() + units.x(14), units.x(70));
    }
    m_fileFrame->setGeometry(units.rect(FrameLeft, 2, FrameWidth, FactTop + 5 * FactPitch + 4));

    // The table.
    m_tableFrame = new QGroupBox(this);
    m_tableFrame->setObjectName(QStringLiteral("fraStat"));
    m_tableText = new QPlainTextEdit(m_tableFrame);
    m_tableText->setObjectName(QStringLiteral("txtStat"));
    NameAfter(m_tableText, QStringLiteral("Statistics"));
    m_tableText->setReadOnly(true);
    // Must follow setReadOnly(), which sets interaction flags of its own; in the other order
    // keyboard selection could be lost.
    m_tableText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_tableText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Always shown, so that the height placeRowLabels() reserves for it is right whatever the
    // number of sheets. The vertical bar can stay off, as the box is made to hold all five lines.
    m_tableText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tableText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableText->setTabChangesFocus(true);
    QFont fixed(QStringLiteral("Courier New"));
    // The table grows with the desktop's font like the names beside its lines.
    fixed.setPointSizeF(9.75 * units.scaleY());
    fixed.setUnderline(true);
    m_tableText->setFont(fixed);
    QPalette look = m_tableText->palette();
    look.setColor(QPalette::Base, look.color(QPalette::Button));
    m_tableText->setPalette(look);
    // Focus and key events reach the box itself, mouse events its viewport, so eventFilter() has
    // to watch both.
    m_tableText->installEventFilter(this);
    m_tableText->viewport()->installEventFilter(this);

    const char *rowNames[]
        = { "lblSheet", "lblParagraph", "lblWords", "lblCharacters", "lblStrokes" };
    const char *rowCaptions[] = { "Sheet:", "Lines:", "Words:", "Characters:", "Strokes:" };
    for (int i = 0; i < 5; ++i)
        m_rowLabels << PlacedLabelRightAt(m_tableFrame, QLatin1String(rowNames[i]),
            QLatin1String(rowCaptions[i]), RowNamesRight, 0);
    // Needs the box's font and the row labels, and comes before the buttons because it sets the
    // table frame's geometry, from which buttonTop is taken.
    placeRowLabels();

    // The buttons, right-aligned under the table.
    const int buttonTop = m_tableFrame->geometry().bottom() + units.y(10);
    m_refreshButton = new QPushButton(QStringLiteral("&Refresh"), this);
    m_refreshButton->setObjectName(QStringLiteral("cmdRefresh"));
    m_refreshButton->setEnabled(false);
    m_copyButton = new QPushButton(QStringLiteral("&Copy"), this);
    m_copyButton->setObjectName(QStringLiteral("cmdCopy"));
    m_okButton = new QPushButton(QStringLiteral("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_okButton->setDefault(true);
    // 542 - 8 - 243 - 20 = 271, so the buttons start at 271, 362 and 453, and the last ends at
    // 534, level with the frames' right edge.
    int buttonLeft = ClientWidth - FrameLeft - 3 * ButtonWidth - 2 * 10;
    for (QPushButton *b : { m_refreshButton, m_copyButton, m_okButton }) {
        const QRect place = units.rect(buttonLeft, 0, ButtonWidth, ButtonHeight);
        // Only x and the size come from the scaled rectangle; buttonTop is in pixels already.
        b->setGeometry(place.x(), buttonTop, place.width(), place.height());
        buttonLeft += ButtonWidth + 10;
    }
    setFixedSize(units.x(ClientWidth), buttonTop + units.y(ButtonHeight + 10));

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setObjectName(QStringLiteral("tmrRefresh"));
    m_refreshTimer->setInterval(256);

    connect(m_refreshButton, &QPushButton::clicked, this, &StatisticsWindow::refresh);
    connect(m_copyButton, &QPushButton::clicked, this, &StatisticsWindow::copyReport);
    connect(m_okButton, &QPushButton::clicked, this, &StatisticsWindow::close);
    // The NotePad can change while the window is open: the clipboard history
    // and the alarms write into it.
    connect(m_refreshTimer, &QTimer::timeout, this,
        [this] { m_refreshButton->setEnabled(m_np.session.modified); });
}

// The names of the rows stand beside the lines of the table; the box is
// five lines and its scroll bar high.
void StatisticsWindow::placeRowLabels()
{
    const DialogUnits units(*this);
    const QFontMetrics metrics(m_tableText->font());
    const int line = metrics.height();
    // Distance from the box's outer edge to its first text line: the frame plus the document's
    // margin.
    const int inner = m_tableText->frameWidth() + int(m_tableText->document()->documentMargin());
    const int boxHeight
        = 5 * line + 2 * inner + m_tableText->horizontalScrollBar()->sizeHint().height();
    const int boxTop = units.y(16);
    m_tableText->setGeometry(units.x(TableLeft), boxTop,
        units.x(FrameWidth) - units.x(TableLeft) - units.x(10), boxHeight);
    for (int i = 0; i < 5; ++i) {
        QLabel *l = m_rowLabels[i];
        // Keeps the x given at creation and centres the label's height on its line.
        l->move(l->x(), boxTop + inner + i * line + (line - l->height()) / 2);
    }
    m_tableFrame->setGeometry(units.x(FrameLeft), m_fileFrame->geometry().bottom() + units.y(6),
        units.x(FrameWidth), boxTop + boxHeight + units.y(10));
}

// True from activate() until close().
bool StatisticsWindow::refreshRunning() const
{
    return m_refreshTimer->isActive();
}

// Starts the display afresh, both on showing and after a save. The facts are read before the
// statistics, which take them in for the report, and the statistics are computed before the table,
// the Copy button and the highlight use them.
void StatisticsWindow::activate()
{
    const WaitCursor hourglass;
    m_highlightToggle = 0;
    m_tableText->clear();
    m_facts = ReadFileFacts(m_np.session.appDir);
    m_fileNameLabel->setText(m_facts.fileName);
    m_pathLabel->setText(m_facts.path);
    m_pathLabel->setToolTip(m_facts.path);
    m_lengthLabel->setText(m_facts.length);
    m_modifiedLabel->setText(m_facts.modified);
    const int bits[] = { ReadOnly, Hidden, System, Archive, Compressed };
    // Attributes 0x21, for example, enable Read-only and Archive and leave the other three greyed.
    for (int i = 0; i < 5; ++i)
        m_attributeLabels[i]->setEnabled(m_facts.attributes & bits[i]);
    m_stats = ComputeStatistics(m_np, m_facts);
    m_refreshTimer->start();
    m_tableText->setPlainText(m_stats.table);
    updateCopyButton();
    // Focus on the box highlights the current sheet's header cell; the
    // highlight runs here once, not again for the focus event.
    m_activating = true;
    m_tableText->setFocus(Qt::OtherFocusReason);
    m_activating = false;
    highlight();
}

void StatisticsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimised
    // window; they neither recount nor reset the highlight.
    if (!event->spontaneous())
        activate();
}

void StatisticsWindow::refresh()
{
    // The button's state can lag by one timer interval, so the flag is checked again at the click.
    if (!m_np.session.modified)
        return;
    // Saving comes first, so that activate() reads the file's facts as they are after it.
    m_store.saveNotePad();
    activate();
}

void StatisticsWindow::copyReport()
{
    m_clipboard.setText(m_stats.report);
    m_copyButton->setEnabled(false);
}

// Copy is offered only while the clipboard's text differs from the report. The check runs on
// activation and after keys or mouse releases in the table, where the user may have copied a
// selection; a change made elsewhere shows at the next of these.
void StatisticsWindow::updateCopyButton()
{
    m_copyButton->setEnabled(m_clipboard.text() != m_stats.report);
}

// Selects the range StatisticsHighlight() gives for the current sheet. Each call flips the toggle,
// even when nothing gets selected, so an extra call changes what the next one highlights.
void StatisticsWindow::highlight()
{
    const QString &table = m_stats.table;
    const auto range = StatisticsHighlight(table, m_np.currentSheet, m_highlightToggle);
    if (!range || m_tableText->toPlainText().isEmpty())
        return;
    QTextCursor cursor(m_tableText->document());
    // characterCount() includes the document's final paragraph separator, so one less is the last
    // position a cursor can take.
    const int end = std::min(BoxPosition(table, range->first + range->second),
        m_tableText->document()->characterCount() - 1);
    cursor.setPosition(BoxPosition(table, range->first));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_tableText->setTextCursor(cursor);
}

// Only observes: each event goes on to the base class. The zero timers run highlight() after the
// box has handled the event, as its own cursor placement would otherwise replace the selection.
bool StatisticsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tableText && event->type() == QEvent::FocusIn) {
        // Only the user's moves of the focus count: not the showing of the
        // window, nor coming back to it from another program.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (!m_activating && isActiveWindow() && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, &StatisticsWindow::highlight);
    } else if (watched == m_tableText && event->type() == QEvent::KeyRelease) {
        updateCopyButton();
    } else if (watched == m_tableText->viewport()) {
        // A click and a double-click each highlight once, after the box has
        // placed its own selection.
        if (event->type() == QEvent::MouseButtonPress) {
            // A double-click arrives as press, release, double-click, release. The first release
            // highlights, the double-click highlights again and sets the flag, and the last
            // release finds the flag set and only clears it.
            m_afterDoubleClick = false;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            m_afterDoubleClick = true;
            QTimer::singleShot(0, this, &StatisticsWindow::highlight);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (!std::exchange(m_afterDoubleClick, false))
                QTimer::singleShot(0, this, &StatisticsWindow::highlight);
            updateCopyButton();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Stops the timer so that it does not tick for a hidden window; the next showing starts it again
// through activate().
void StatisticsWindow::close()
{
    m_refreshTimer->stop();
    accept();
}

// Esc arrives here and takes the same way as OK, so the timer stops and the dialog's result is
// Accepted in both cases.
void StatisticsWindow::reject()
{
    close();
}

} // namespace brevix
