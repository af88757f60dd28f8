#include "sheets.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/tabstrip.h"
#include "notepad/storage.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "texttools/sheetops.h"
#include "widgets/textlook.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace brevix
{

Sheets::Sheets(NotePad &notePad, Menus &menus, Prompter &prompter, Beeper &beeper, QWidget &parent)
    : QObject(&parent)
    , m_np(notePad)
    , m_menus(menus)
    , m_prompter(prompter)
    , m_beeper(beeper)
    , m_binding(notePad)
{
    m_tabStrip = new TabStrip(&parent);
    for (int i = 0; i < 2; ++i) {
        auto *b = new SheetBox(i, &parent);
        b->hide();
        b->installEventFilter(this);
        b->viewport()->installEventFilter(this);
        b->windowWants = [this](const QKeyEvent *key) { return m_menus.ownsShortcut(key); };
        b->undoAllowed = [this] { return m_menus.states()[Command::Undo].enabled; };
        connect(b, &SheetBox::undone, this, [this, b] {
            if (b != m_programEditBox || b->undoLevel() != m_programEditLevel)
                return;
            m_programEditOut = !m_programEditOut;
            emit programEditUndone(m_programEditOut);
        });
        b->viewport()->setMouseTracking(true);
        connect(b, &QPlainTextEdit::textChanged, this, [this, b] { onBoxChanged(b); });
        connect(b, &QPlainTextEdit::selectionChanged, this, [this, b] {
            m_binding.boxSelectionChanged(b);
            if (b == currentBox() && !m_binding.isApplying())
                m_menus.refresh(CommandEvent::SelectionMoved);
        });
        connect(b, &QPlainTextEdit::cursorPositionChanged, this,
            [this, b] { m_binding.boxSelectionChanged(b); });
        m_boxes[size_t(i)] = b;
    }
    // The whole strip takes presses: its row of tabs and the panel around
    // the boxes.
    m_tabStrip->tabBar()->installEventFilter(this);
    m_tabStrip->installEventFilter(this);
    connect(m_tabStrip->tabBar(), &QTabBar::currentChanged, this, [this] { selectSheet(); });
}

void Sheets::markModified()
{
    if (m_store)
        m_store->markModified();
}

SheetBox *Sheets::currentBox() const
{
    return m_boxes[size_t(m_np.current().look.scrollBarX == 1 ? 1 : 0)];
}

void Sheets::focusBox()
{
    if (SheetBox *b = currentBox(); b && b->isVisible())
        b->setFocus(Qt::OtherFocusReason);
}

void Sheets::rebuildTabs()
{
    QTabBar *bar = m_tabStrip->tabBar();
    const QSignalBlocker blocker(bar);
    const int n = std::clamp(m_np.settings.numberOfSheets, 1, MaxSheets);
    while (bar->count() > n)
        bar->removeTab(bar->count() - 1);
    for (int i = 0; i < n; ++i) {
        const QString caption = m_np.sheets[size_t(i)].caption;
        if (i < bar->count())
            bar->setTabText(i, caption);
        else
            bar->addTab(caption);
    }
    const TabsFont &tf = m_np.settings.tabsFont;
    bar->setFont(LookFont(tf.name, tf.size, tf.effects));
    bar->setCurrentIndex(std::clamp(m_np.currentSheet, 0, n - 1));
}

void Sheets::replaceTabs()
{
    QTabBar *bar = m_tabStrip->tabBar();
    const QSignalBlocker blocker(bar);
    while (bar->count() > 0)
        bar->removeTab(bar->count() - 1);
    rebuildTabs();
    bar->setCurrentIndex(0);
}

void Sheets::showCurrentSheet()
{
    m_binding.bind(m_np.currentSheet, currentBox());
}

void Sheets::showReplacedText()
{
    // A current sheet whose text was not replaced is in its box still: only
    // sheets not shown changed, and nothing is laid out for them.
    if (!m_binding.isBound())
        showCurrentSheet();
    sheetTouched = true;
    m_menus.refresh(CommandEvent::TextChanged);
}

void Sheets::windowShown()
{
    if (!m_binding.isSetAside() || m_np.session.justLoaded)
        return;
    showCurrentSheet();
    m_menus.refresh(CommandEvent::BoxRefilled);
}

void Sheets::selectSheet()
{
    const int k = m_tabStrip->tabBar()->currentIndex();
    if (k < 0 || k >= m_np.settings.numberOfSheets)
        return;
    const bool other = k != m_np.currentSheet;
    m_binding.unbind();
    m_np.currentSheet = k;
    SheetBox *b = currentBox();
    // Shown first: a box shown after its filling takes its size then and
    // lays the whole text out a second time.
    b->show();
    b->raise();
    m_boxes[size_t(b == m_boxes[0] ? 1 : 0)]->hide();
    m_binding.bind(k, b);
    m_menus.refresh(other ? CommandEvent::OtherSheetSelected : CommandEvent::SheetSelected);
}

void Sheets::showTab(int n)
{
    QTabBar *bar = m_tabStrip->tabBar();
    if (n < 1 || n > bar->count())
        return;
    if (bar->currentIndex() == n - 1)
        selectSheet();
    else
        bar->setCurrentIndex(n - 1); // selects the sheet
}

void Sheets::showNeighbour(int d)
{
    const int n = m_tabStrip->tabBar()->count();
    if (n < 2)
        return;
    showTab((m_np.currentSheet + d % n + n) % n + 1);
    focusBox();
}

void Sheets::shiftSheet(int d)
{
    // The sheets move in the NotePad, their texts taken from the box first.
    m_binding.unbind();
    m_menus.setIdle(false);
    if (ShiftSheet(m_np, d, m_beeper)) {
        QTabBar *bar = m_tabStrip->tabBar();
        const int c = m_np.currentSheet - d;
        bar->setTabText(c, m_np.sheets[size_t(c)].caption);
        bar->setTabText(m_np.currentSheet, m_np.current().caption);
        // The moved sheet is current already: its box is loaded afresh, the
        // caret at the start.
        m_np.current().selStart = 0;
        m_np.current().selLength = 0;
        const QSignalBlocker blocker(bar);
        bar->setCurrentIndex(m_np.currentSheet);
        selectSheet();
        markModified();
    }
    m_menus.setIdle(true);
    m_menus.refresh(CommandEvent::Shifted);
    focusBox();
}

void Sheets::renameTab(QPoint inputBoxAt)
{
    const int c = m_np.currentSheet;
    const QString title
        = QStringLiteral("Brevix - Change the ") + Ordinal(c + 1) + QStringLiteral(" Tab Caption");
    std::optional<QString> answer
        = m_prompter.inputAt(QStringLiteral("Insert New Caption (Max 64 Chars):"), title,
            m_np.current().caption, inputBoxAt);
    QString text = answer.value_or(QString());
    if (text.size() > MaxCaptionLength) {
        m_beeper.beep();
        text.truncate(MaxCaptionLength);
    }
    if (text.isEmpty())
        return;
    m_np.current().caption = text;
    m_tabStrip->tabBar()->setTabText(c, text);
    markModified();
}

void Sheets::toggleScrollBar()
{
    // The sheet moves to the other box through the NotePad, so the move
    // keeps its text exactly as the first box gives it back.
    m_binding.unbind();
    m_np.current().look.scrollBarX = 1 - m_np.current().look.scrollBarX;
    markModified();
    selectSheet();
}

void Sheets::toggleStartingTab()
{
    int &st = m_np.settings.startingTab;
    st = (st == m_np.currentSheet + 1) ? 0 : m_np.currentSheet + 1;
    markModified();
}

void Sheets::toggleCases()
{
    m_np.current().sortCases = !m_np.current().sortCases;
    markModified();
}

void Sheets::toggleHistory()
{
    int &tab = m_np.clipHistory.tab;
    tab = (tab == m_np.currentSheet + 1) ? 0 : m_np.currentSheet + 1;
    markModified();
}

void Sheets::toggleHistoryBottom()
{
    m_np.clipHistory.bottom = !m_np.clipHistory.bottom;
    markModified();
}

void Sheets::onBoxChanged(SheetBox *b)
{
    m_binding.boxTextChanged(b);
    if (m_binding.isApplying() || b != m_binding.box())
        return;
    textChanged();
}

void Sheets::textChanged()
{
    // Once marked, a further comparison of the whole text tells nothing new.
    // The sheet's text as last taken is what the box held before.
    const SheetBox *b = m_binding.box();
    const bool edited = b && !(m_np.session.modified && m_menus.states()[Command::Undo].enabled)
        && b->storedText() != m_binding.lastTaken();
    if (edited)
        markModified();
    sheetTouched = true;
    m_menus.refresh(edited ? CommandEvent::TextEdited : CommandEvent::TextChanged);
}

bool Sheets::programEdited(int sheet)
{
    if (!m_binding.isBound() || sheet != m_np.currentSheet)
        return false;
    m_programEditBox = m_binding.box();
    m_programEditLevel = m_binding.box()->undoLevel();
    m_programEditOut = false;
    sheetTouched = true;
    m_menus.refresh(CommandEvent::TextEdited);
    return true;
}

bool Sheets::programEditForgotten(int sheet)
{
    if (!m_binding.isBound() || sheet != m_np.currentSheet)
        return false;
    m_binding.box()->forgetUndo();
    m_programEditBox = nullptr;
    m_programEditOut = false;
    sheetTouched = true;
    m_menus.refresh(CommandEvent::TextChanged);
    m_menus.refresh(CommandEvent::UndoLost);
    return true;
}

bool Sheets::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_tabStrip->tabBar() || watched == m_tabStrip) {
        if (type == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            suppressActivate = true;
            m_tabStrip->tabBar()->setFocus(Qt::MouseFocusReason);
            if (me->button() == Qt::LeftButton) {
                currentBox()->setEnabled(false);
            } else if (me->button() == Qt::RightButton) {
                m_menus.prepareTabMenu();
                m_menus.tabMenu()->exec(me->globalPosition().toPoint());
                suppressActivate = false;
                return true; // the tab under the pointer stays unselected
            }
        } else if (type == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            // Both: the press may have disabled the box of the sheet left.
            if (me->button() == Qt::LeftButton) {
                for (SheetBox *b : m_boxes)
                    b->setEnabled(true);
                // A tab chosen with the mouse hands the keyboard to its sheet,
                // so what is typed next goes into it.
                if (watched == m_tabStrip->tabBar()
                    && m_tabStrip->tabBar()->tabAt(me->position().toPoint()) >= 0)
                    focusBox();
            }
            suppressActivate = false;
        }
        return false;
    }
    auto *b = qobject_cast<SheetBox *>(watched);
    if (!b && watched->parent())
        b = qobject_cast<SheetBox *>(watched->parent());
    if (b && b == currentBox()) {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (watched != b)
                break;
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() != Qt::Key_F3)
                sheetTouched = true;
            QTimer::singleShot(0, this, [this] { m_menus.refresh(CommandEvent::SelectionMoved); });
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            sheetTouched = true;
            break;
        case QEvent::MouseMove:
            m_menus.refresh(CommandEvent::SelectionMoved);
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace brevix
