#include "findwindow.h"

#include "notepad/boxtext.h"
#include "notepad/notepad.h"
#include "platform/prompter.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"
#include "widgets/placedlabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>

#include <utility>

namespace brevix
{

namespace
{
constexpr int ButtonWidth = 81;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 4;
constexpr int Margin = 8;
constexpr int BoxWidth = 206;
constexpr int BoxHeight = 46;
constexpr int FrameTop = 4;
constexpr int FrameHeight = 150;
// 230 dialog units: the text boxes start at 10 and are 206 wide, which leaves a gap of 14 before
// the options.
constexpr int OptionLeft = 10 + BoxWidth + 14;

// The position is in dialog units of the parent, which also owns the box. Size and scroll bars are
// the same for both texts, so only name and place are passed.
QPlainTextEdit *TextBox(QWidget *parent, const QString &name, QPoint at)
{
    auto *t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setGeometry(DialogUnits(*parent).rect(at.x(), at.y(), BoxWidth, BoxHeight));
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, as in the rest of the window.
    t->setTabChangesFocus(true);
    return t;
}

// Sized to its caption here, because the constructor measures the finished boxes to find the
// frame's width.
QCheckBox *OptionBox(QWidget *parent, const QString &name, const QString &caption, int top)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->move(DialogUnits(*parent).point(OptionLeft, top));
    c->adjustSize();
    return c;
}
} // namespace

// A tool window: not in the task bar, no control box, no minimise or
// maximise button, a fixed size.
FindWindow::FindWindow(NotePad &notePad, Prompter &prompter, QWidget *parent)
    : QDialog(parent,
        Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_np(notePad)
    , m_prompter(*this, prompter, m_messageAway, m_commandFromWindow)
{
    setObjectName(QStringLiteral("frmTrova"));
    // Smaller where it would not fit on the screen.
    ShrinkAsNamed(*this);
    setWindowTitle(QStringLiteral("Brevix - Find & Replace a Text in the Sheets"));
    setWindowIcon(BrevixWindowIcon());
    setModal(false);
    const DialogUnits units(*this);

    m_optionsFrame = new QGroupBox(this);
    m_optionsFrame->setObjectName(QStringLiteral("fraOpzioni"));

    m_findLabel = PlacedLabel(
        m_optionsFrame, QStringLiteral("lblTrova"), QStringLiteral("Fi&nd What:"), { 10, 10 });
    m_findText = TextBox(m_optionsFrame, QStringLiteral("txtTrova"), { 10, 27 });
    m_findLabel->setBuddy(m_findText);
    m_replaceLabel = PlacedLabel(m_optionsFrame, QStringLiteral("lblSostituisci"),
        QStringLiteral("Re&place With:"), { 10, 79 });
    m_replaceText = TextBox(m_optionsFrame, QStringLiteral("txtSostituisci"), { 10, 96 });
    m_replaceLabel->setBuddy(m_replaceText);

    m_matchCaseBox = OptionBox(
        m_optionsFrame, QStringLiteral("chkDifferenze"), QStringLiteral("&Match Case."), 27);
    m_wholeWordBox = OptionBox(
        m_optionsFrame, QStringLiteral("chkParola"), QStringLiteral("Match &Whole Word."), 53);
    m_backwardBox = OptionBox(
        m_optionsFrame, QStringLiteral("chkDirezione"), QStringLiteral("Search &Backward."), 96);
    m_allSheetsBox = OptionBox(m_optionsFrame, QStringLiteral("chkDove"),
        QStringLiteral("&Search in All the Sheets."), 122);

    // The frame as wide as the longest option caption needs in the desktop's font.
    int frameWidth = units.x(OptionLeft);
    for (QCheckBox *c : { m_matchCaseBox, m_wholeWordBox, m_backwardBox, m_allSheetsBox })
        frameWidth = std::max(frameWidth, c->geometry().right() + 1 + units.x(10));
    m_optionsFrame->setGeometry(
        units.x(Margin), units.y(FrameTop), frameWidth, units.y(FrameHeight));

    const int left = units.x(Margin) + frameWidth + units.x(Margin);
    int top = FrameTop + 6;
    auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        const QRect place = units.rect(0, top, ButtonWidth, ButtonHeight);
        b->setGeometry(left, place.y(), place.width(), place.height());
        top += ButtonHeight + ButtonGap;
        return b;
    };
    m_findNextButton = button(QStringLiteral("cmdTrova"), QStringLiteral("&Find Next"));
    m_countButton = button(QStringLiteral("cmdCount"), QStringLiteral("C&ount All"));
    m_replaceButton = button(QStringLiteral("cmdSostituisci"), QStringLiteral("&Replace"));
    m_replaceAllButton = button(QStringLiteral("cmdTutto"), QStringLiteral("Replace &All"));
    m_cancelButton = button(QStringLiteral("cmdAnnulla"), QStringLiteral("&Cancel"));
    m_findNextButton->setDefault(true);
    setFixedSize(left + units.x(ButtonWidth + Margin), units.y(FrameTop + FrameHeight + Margin));

    for (QPlainTextEdit *t : { m_findText, m_replaceText })
        t->installEventFilter(this);
    connect(m_findText, &QPlainTextEdit::textChanged, this, &FindWindow::findTextChanged);
    connect(m_replaceText, &QPlainTextEdit::textChanged, this,
        [this] { m_np.session.replaceText = FromBoxText(m_replaceText->toPlainText()); });
    const std::array<QCheckBox *, 4> boxes { m_matchCaseBox, m_backwardBox, m_allSheetsBox,
        m_wholeWordBox };
    for (int i = 0; i < 4; ++i)
        connect(boxes[size_t(i)], &QCheckBox::toggled, this,
            [this, i](bool on) { optionClicked(i, on); });
    connect(m_findNextButton, &QPushButton::clicked, this, &FindWindow::findNext);
    connect(m_countButton, &QPushButton::clicked, this, &FindWindow::countAll);
    connect(m_replaceButton, &QPushButton::clicked, this, &FindWindow::replace);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindWindow::replaceAll);
    connect(m_cancelButton, &QPushButton::clicked, this, &FindWindow::cancel);

    setReplaceReady(false);
    takeNotePad();
    enableForFindText();
}

// The new host gets the menu caption and its enabled state at once, as it would otherwise have to
// wait for the next change of the search text or activation.
void FindWindow::setHost(FindHost *host)
{
    m_host = host;
    if (m_host)
        m_host->setNextItem(
            NextItemCaption(m_np.session.findText), !m_np.session.findText.isEmpty());
}

// Positional: the indexes 0 to 3 must match the member order matchCase, backward, allSheets,
// wholeWord of FindOptions.
FindOptions FindWindow::options() const
{
    const auto &o = m_np.places.findOptions;
    return { o[0], o[1], o[2], o[3] };
}

// Keeps the flag and the button in step. The search functions can change m_state alone, so a
// command has to come back through here or applySelectionRule afterwards.
void FindWindow::setReplaceReady(bool ready)
{
    m_state.replaceReady = ready;
    m_replaceButton->setEnabled(ready);
}

void FindWindow::enableForFindText()
{
    const bool any = !m_np.session.findText.isEmpty();
    for (QPushButton *b : { m_countButton, m_findNextButton, m_replaceAllButton })
        b->setEnabled(any);
    if (m_host)
        m_host->setNextItem(NextItemCaption(m_np.session.findText), any);
}

void FindWindow::applySelectionRule()
{
    // An empty selection is never the text sought: Replace would insert the
    // replacement at the caret. Folding keeps lengths, so a selection of
    // another length is no match.
    const QString &find = m_np.session.findText;
    // Stays false without a host, as there is then no selection to replace.
    bool ready = false;
    if (m_host) {
        const QString selected = m_host->selectedText();
        ready = !selected.isEmpty() && selected.size() == find.size()
            && SelectionMatches(selected, find, options().matchCase);
    }
    setReplaceReady(ready);
}

// The session text is stored first because the two calls after it read it from there. A changed
// text also marks the sheets as touched, so the next match starts a new search cycle.
void FindWindow::findTextChanged()
{
    m_np.session.findText = FromBoxText(m_findText->toPlainText());
    applySelectionRule();
    enableForFindText();
    if (m_host)
        m_host->setSheetTouched(true);
}

void FindWindow::optionClicked(int which, bool on)
{
    m_np.places.findOptions[size_t(which)] = on;
    if (m_host)
        m_host->setSheetTouched(true);
    // Of the four options only match case, index 0, enters the selection rule; the others cannot
    // change whether Replace is allowed.
    if (which == 0)
        applySelectionRule();
}

// Texts are compared first, since setPlainText would throw away the caret and the undo history of
// a box that is already right. The signals raised here write the same values back, each box only
// its own entry, so the options still to be read are not disturbed.
void FindWindow::takeNotePad()
{
    if (FromBoxText(m_findText->toPlainText()) != m_np.session.findText)
        m_findText->setPlainText(ToBoxText(m_np.session.findText));
    if (FromBoxText(m_replaceText->toPlainText()) != m_np.session.replaceText)
        m_replaceText->setPlainText(ToBoxText(m_np.session.replaceText));
    const WindowPlaces &p = m_np.places;
    m_matchCaseBox->setChecked(p.findOptions[0]);
    m_backwardBox->setChecked(p.findOptions[1]);
    m_allSheetsBox->setChecked(p.findOptions[2]);
    m_wholeWordBox->setChecked(p.findOptions[3]);
}

// Also brings back Replace All after replaceAll switched it off. Queued by event, so m_justShown
// is still set for focus events that come with the activation.
void FindWindow::activationRefresh()
{
    m_justShown = false;
    enableForFindText();
    applySelectionRule();
}

void FindWindow::setBusy(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    if (m_host)
        m_host->setBusy(busy);
}

// The second member stays empty; replaceAll fills it in. The function captures this, so the result
// must not outlive the window.
FindWork FindWindow::work()
{
    return { [this](bool busy) { setBusy(busy); }, {} };
}

// The host owns the flag; m_state holds a copy for the length of a command. Callers check m_host
// first and hand the value back with giveSheetTouched.
void FindWindow::takeSheetTouched()
{
    m_state.sheetTouched = m_host->sheetTouched();
}

void FindWindow::giveSheetTouched()
{
    m_host->setSheetTouched(m_state.sheetTouched);
}

void FindWindow::findNext()
{
    const QScopedValueRollback fromWindow(
        m_commandFromWindow, m_commandFromWindow || isActiveWindow());
    if (!m_host)
        return;
    takeSheetTouched();
    const FindNextResult r = FindNext(m_np, m_np.session.findText, options(),
        m_host->selectionStart(), m_state, m_prompter, work());
    setReplaceReady(m_state.replaceReady);
    if (r.outcome == FindNextResult::Found) {
        if (r.sheet == m_np.currentSheet)
            m_host->setSelection(r.pos, r.length);
        m_host->showTab(r.sheet + 1);
        m_host->focusBox();
        // The selection is the match, whatever showing the sheet told the rule.
        setReplaceReady(true);
    }
    giveSheetTouched();
}

void FindWindow::countAll()
{
    const QScopedValueRollback fromWindow(
        m_commandFromWindow, m_commandFromWindow || isActiveWindow());
    if (!m_host)
        return;
    takeSheetTouched();
    CountAll(m_np, m_np.session.findText, options(), m_host->selectionStart(),
        m_host->selectedText(), m_state, m_prompter, work());
    applySelectionRule();
    giveSheetTouched();
}

void FindWindow::replace()
{
    // Only the text sought is replaced: a selection that is no longer the
    // match (the program changed the sheet since) stays as it is.
    if (m_host && m_state.replaceReady)
        applySelectionRule();
    if (!m_host || !m_state.replaceReady)
        return;
    m_host->replaceSelection(m_np.session.replaceText);
    m_host->disableUndo();
    // The caret now stands after the new text: the next match is sought from there.
    applySelectionRule();
    findNext();
}

void FindWindow::replaceAll()
{
    const QScopedValueRollback fromWindow(
        m_commandFromWindow, m_commandFromWindow || isActiveWindow());
    if (!m_host)
        return;
    const int caret = m_host->selectionStart();
    FindWork w = work();
    w.replaced = [this](int) {
        setReplaceReady(false);
        m_replaceAllButton->setEnabled(false);
        m_host->showSheetText();
        m_host->markModified();
        m_host->disableUndo();
    };
    const int count = ReplaceAll(m_np, m_np.session.findText, m_np.session.replaceText, options(),
        caret, m_state, m_prompter, w);
    if (count >= 0) {
        // Until the window is activated again or the search text changes.
        setReplaceReady(false);
        m_replaceAllButton->setEnabled(false);
    }
}

// With a host, taking the window away is left to its toggle, which keeps the toggle's state and
// the window together.
void FindWindow::cancel()
{
    if (m_host)
        m_host->findToggleOff();
    else
        hide();
}

// QDialog calls this for Escape, which would otherwise hide the window without telling the host.
void FindWindow::reject()
{
    cancel();
}

void FindWindow::closeEvent(QCloseEvent *event)
{
    // Closed by the desktop: the toggle goes off as with Cancel.
    event->ignore();
    cancel();
}

template <typename Asking> auto FindWindow::OwnMessages::keepingFocus(Asking asking)
{
    // Asked from the window (Count All, Replace All): the desktop may hand the
    // activation to the main window when the box goes, and the window's keys
    // (Alt+F) would then open the main window's menus. Asked from the sheet
    // (F3), the keyboard stays there.
    const bool fromWindow = m_fromWindow || m_window.isActiveWindow();
    const QPointer<QWidget> focus = m_window.focusWidget();
    m_open = true;
    auto answer = asking();
    m_open = false;
    // The activation back from the box may still be on its way.
    m_away = true;
    if (fromWindow && m_window.isVisible()) {
        m_window.raise();
        m_window.activateWindow();
        if (focus)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return answer;
}

Answer FindWindow::OwnMessages::ask(const Message &message)
{
    return keepingFocus([&] { return m_to.ask(message); });
}

std::optional<QString> FindWindow::OwnMessages::input(
    const QString &prompt, const QString &caption, const QString &defaultText)
{
    return keepingFocus([&] { return m_to.input(prompt, caption, defaultText); });
}

// The order of the tests matters: while a message is open the exchange is not reached, so the mark
// survives for the activation that follows. That activation clears the mark and skips the refresh;
// a later one, coming from another window, runs it.
bool FindWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        // A command's message box takes the activation a while: coming back
        // from it is no activation of the window (Replace All stays off).
        m_messageAway = QApplication::activeModalWidget() != nullptr;
    } else if (event->type() == QEvent::WindowActivate && !m_prompter.isOpen()
        && !std::exchange(m_messageAway, false)) {
        // Once the events pending at the activation have run.
        QMetaObject::invokeMethod(this, &FindWindow::activationRefresh, Qt::QueuedConnection);
    }
    return QDialog::event(event);
}

// Only looks on: the event goes on to the base class, and the box still handles its own focus
// change.
bool FindWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QPlainTextEdit *>(watched);
    const QEvent::Type type = event->type();
    if (box && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
        // A pop-up menu or another window taking the focus a while is no
        // move from one control to another; showing the window is.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool away = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        if (type == QEvent::FocusIn) {
            // Typing replaces the whole text; Enter starts a new line in it.
            if (!away || std::exchange(m_justShown, false))
                box->selectAll();
            if (reason != Qt::PopupFocusReason)
                m_findNextButton->setDefault(false);
        } else if (!away) {
            m_findNextButton->setDefault(true);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Set before the base class runs, so the first focus event of a shown window selects the text even
// when its reason is the window's activation.
void FindWindow::showEvent(QShowEvent *event)
{
    m_justShown = true;
    QDialog::showEvent(event);
}

} // namespace brevix
