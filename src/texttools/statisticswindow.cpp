#include "statisticswindow.h"

#include "notepad/notepad.h"
#include "notepad/storage.h"
#include "platform/clipboard.h"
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
    setWindowTitle(QStringLiteral("Brevix - Show NotePad Statistics"));
    setWindowIcon(BrevixWindowIcon());

    // The file facts.
    m_fraFile = new QGroupBox(this);
    m_fraFile->setObjectName(QStringLiteral("fraFile"));
    m_imgBrevix = new QLabel(m_fraFile);
    m_imgBrevix->setObjectName(QStringLiteral("imgBrevix"));
    m_imgBrevix->setPixmap(BrevixWindowIcon().pixmap(32, 32));
    m_imgBrevix->setGeometry(12, FactTop, 32, 32);

    const QString missing = QStringLiteral("The File Does NOT Exist!");
    const char *names[] = { "lblFN", "lblFP", "lblSize", "lblMod", "lblAttr" };
    const char *captions[] = { "FileName:", "Path:", "Size:", "Modified:", "Attributes:" };
    const char *facts[] = { "lblFileName", "lblPath", "lblLength", "lblModified" };
    QLabel **factLabels[] = { &m_lblFileName, &m_lblPath, &m_lblLength, &m_lblModified };
    for (int i = 0; i < 5; ++i) {
        const int top = FactTop + i * FactPitch;
        PlacedLabelRightAt(
            m_fraFile, QLatin1String(names[i]), QLatin1String(captions[i]), NamesRight, top);
        if (i == 4)
            break;
        QLabel *fact = PlacedLabel(m_fraFile, QLatin1String(facts[i]), missing, { FactsLeft, top });
        fact->setTextFormat(Qt::PlainText);
        fact->setFixedWidth(FrameWidth - FactsLeft - 8);
        *factLabels[i] = fact;
    }
    const char *attributeNames[] = { "lblR", "lblH", "lblS", "lblA", "lblC" };
    const char *attributeCaptions[] = { "Read-only", "Hidden", "System", "Archive", "Compressed" };
    int left = FactsLeft;
    for (int i = 0; i < 5; ++i) {
        QLabel *l = PlacedLabel(m_fraFile, QLatin1String(attributeNames[i]),
            QLatin1String(attributeCaptions[i]), { left, FactTop + 4 * FactPitch });
        l->setEnabled(false);
        m_attributeLabels << l;
        left += std::max(l->width() + 14, 70);
    }
    m_fraFile->setGeometry(FrameLeft, 2, FrameWidth, FactTop + 5 * FactPitch + 4);

    // The table.
    m_fraStat = new QGroupBox(this);
    m_fraStat->setObjectName(QStringLiteral("fraStat"));
    m_txtStat = new QPlainTextEdit(m_fraStat);
    m_txtStat->setObjectName(QStringLiteral("txtStat"));
    m_txtStat->setReadOnly(true);
    m_txtStat->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_txtStat->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtStat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtStat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtStat->setTabChangesFocus(true);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setPointSizeF(9.75);
    fixed.setUnderline(true);
    m_txtStat->setFont(fixed);
    QPalette look = m_txtStat->palette();
    look.setColor(QPalette::Base, look.color(QPalette::Button));
    m_txtStat->setPalette(look);
    m_txtStat->installEventFilter(this);
    m_txtStat->viewport()->installEventFilter(this);

    const char *rowNames[]
        = { "lblSheet", "lblParagraph", "lblWords", "lblCharacters", "lblStrokes" };
    const char *rowCaptions[] = { "Sheet:", "Lines:", "Words:", "Characters:", "Strokes:" };
    for (int i = 0; i < 5; ++i)
        m_rowLabels << PlacedLabelRightAt(
            m_fraStat, QLatin1String(rowNames[i]), QLatin1String(rowCaptions[i]), RowNamesRight, 0);
    placeRowLabels();

    // The buttons, right-aligned under the table.
    const int buttonTop = m_fraStat->geometry().bottom() + 10;
    m_cmdRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    m_cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    m_cmdRefresh->setEnabled(false);
    m_cmdCopy = new QPushButton(QStringLiteral("&Copy"), this);
    m_cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    m_cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    int buttonLeft = ClientWidth - FrameLeft - 3 * ButtonWidth - 2 * 10;
    for (QPushButton *b : { m_cmdRefresh, m_cmdCopy, m_cmdOK }) {
        b->setGeometry(buttonLeft, buttonTop, ButtonWidth, ButtonHeight);
        buttonLeft += ButtonWidth + 10;
    }
    setFixedSize(ClientWidth, buttonTop + ButtonHeight + 10);

    m_tmrRefresh = new QTimer(this);
    m_tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    m_tmrRefresh->setInterval(256);

    connect(m_cmdRefresh, &QPushButton::clicked, this, &StatisticsWindow::refresh);
    connect(m_cmdCopy, &QPushButton::clicked, this, &StatisticsWindow::copyReport);
    connect(m_cmdOK, &QPushButton::clicked, this, &StatisticsWindow::close);
    // The NotePad can change while the window is open: the clipboard history
    // and the alarms write into it.
    connect(m_tmrRefresh, &QTimer::timeout, this,
        [this] { m_cmdRefresh->setEnabled(m_np.session.modified); });
}

// The names of the rows stand beside the lines of the table; the box is
// five lines and its scroll bar high.
void StatisticsWindow::placeRowLabels()
{
    const QFontMetrics metrics(m_txtStat->font());
    const int line = metrics.height();
    const int inner = m_txtStat->frameWidth() + int(m_txtStat->document()->documentMargin());
    const int boxHeight
        = 5 * line + 2 * inner + m_txtStat->horizontalScrollBar()->sizeHint().height();
    m_txtStat->setGeometry(TableLeft, 16, FrameWidth - TableLeft - 10, boxHeight);
    for (int i = 0; i < 5; ++i) {
        QLabel *l = m_rowLabels[i];
        l->move(l->x(), 16 + inner + i * line + (line - l->height()) / 2);
    }
    m_fraStat->setGeometry(
        FrameLeft, m_fraFile->geometry().bottom() + 6, FrameWidth, 16 + boxHeight + 10);
}

bool StatisticsWindow::refreshRunning() const
{
    return m_tmrRefresh->isActive();
}

void StatisticsWindow::activate()
{
    const WaitCursor hourglass;
    m_highlightToggle = 0;
    m_txtStat->clear();
    m_facts = ReadFileFacts(m_np.session.appDir);
    m_lblFileName->setText(m_facts.fileName);
    m_lblPath->setText(m_facts.path);
    m_lblPath->setToolTip(m_facts.path);
    m_lblLength->setText(m_facts.length);
    m_lblModified->setText(m_facts.modified);
    const int bits[] = { ReadOnly, Hidden, System, Archive, Compressed };
    for (int i = 0; i < 5; ++i)
        m_attributeLabels[i]->setEnabled(m_facts.attributes & bits[i]);
    m_stats = ComputeStatistics(m_np, m_facts);
    m_tmrRefresh->start();
    m_txtStat->setPlainText(m_stats.table);
    updateCopyButton();
    // Focus on the box highlights the current sheet's header cell; the
    // highlight runs here once, not again for the focus event.
    m_activating = true;
    m_txtStat->setFocus(Qt::OtherFocusReason);
    m_activating = false;
    highlight();
}

void StatisticsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        activate();
}

void StatisticsWindow::refresh()
{
    if (!m_np.session.modified)
        return;
    m_store.saveNotePad();
    activate();
}

void StatisticsWindow::copyReport()
{
    m_clipboard.setText(m_stats.report);
    m_cmdCopy->setEnabled(false);
}

void StatisticsWindow::updateCopyButton()
{
    m_cmdCopy->setEnabled(m_clipboard.text() != m_stats.report);
}

void StatisticsWindow::highlight()
{
    const QString &table = m_stats.table;
    const auto range = StatisticsHighlight(table, m_np.currentSheet, m_highlightToggle);
    if (!range || m_txtStat->toPlainText().isEmpty())
        return;
    QTextCursor cursor(m_txtStat->document());
    const int end = std::min(BoxPosition(table, range->first + range->second),
        m_txtStat->document()->characterCount() - 1);
    cursor.setPosition(BoxPosition(table, range->first));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_txtStat->setTextCursor(cursor);
}

bool StatisticsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtStat && event->type() == QEvent::FocusIn) {
        // Only the user's moves of the focus count: not the showing of the
        // window, nor coming back to it from another program.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (!m_activating && isActiveWindow() && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, &StatisticsWindow::highlight);
    } else if (watched == m_txtStat && event->type() == QEvent::KeyRelease) {
        updateCopyButton();
    } else if (watched == m_txtStat->viewport()) {
        // A click and a double-click each highlight once, after the box has
        // placed its own selection.
        if (event->type() == QEvent::MouseButtonPress) {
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

void StatisticsWindow::close()
{
    m_tmrRefresh->stop();
    accept();
}

void StatisticsWindow::reject()
{
    close();
}

} // namespace brevix
