/*
 * Applies the alarm editor's rules to working copies and keeps what the controls should show,
 * without touching a control itself. activate copies the NotePad's lists into m_editTable,
 * showList takes one of them into m_alarms for editing, checkAndStore puts it back, and confirm
 * hands the table to the NotePad. A new selection goes through listClick to showFields, which
 * fills the fields with the values the selected alarms share. The handlers serve both the user's
 * input and the program's own settings and write to the rows in m_rows, so m_rows must be right
 * before a field is set.
 */
#include "alarmeditormodel.h"

#include "platform/clock.h"
#include "platform/prompter.h"
#include "scheduler/alarmlist.h"

#include <algorithm>

namespace brevix
{

namespace
{

// Item 0 stands before the real values, so the count is one more than they are: twelve months make
// 13, and hour h sits at item h + 1, up to 24 of 25.
constexpr int MonthItemCount = 13;
constexpr int DayItemCount = 39;
constexpr int OrderItemCount = 11;
constexpr int HourItemCount = 25;
constexpr int MinuteItemCount = 61;

// A list's choice past its items chooses nothing.
int item(int index, int count)
{
    // With 13 month items, 12 stays 12 and 13 becomes -1. Negative indexes pass through, and the
    // handlers treat them as no choice.
    return index < count ? index : -1;
}

// The value every alarm of rows shares, or none when they differ.
template <typename Read>
auto Common(const AlarmList &alarms, const QList<int> &rows, Read read)
    -> std::optional<decltype(read(alarms.first()))>
{
    // Empty rows also give none. Where read itself returns an optional, the outer level says
    // whether the alarms agree and the inner one is the value they share.
    std::optional<decltype(read(alarms.first()))> common;
    for (int r : rows) {
        auto value = read(alarms[r]);
        if (!common)
            common = std::move(value);
        else if (*common != value)
            return std::nullopt;
    }
    return common;
}

// What chkStatus and chkOFFAfter make of an alarm's status.
QString StatusKey(const Alarm &a)
{
    // On and OnThenOff share a key, so a selection of both still shows a checked status; the
    // difference appears in the off-after box, which goes grey.
    switch (a.status()) {
    case Alarm::Status::On:
    case Alarm::Status::OnThenOff:
        return QStringLiteral(" ON");
    case Alarm::Status::Off:
        return QStringLiteral("OFF");
    case Alarm::Status::Delayed:
        break;
    }
    return QStringLiteral("Del");
}

QString OffAfterKey(const Alarm &a)
{
    // On and Off share the blank key, so a selection of both greys the status but leaves off-after
    // unchecked. The delayed key matches none of showFields's tests and leaves the box as it was.
    switch (a.status()) {
    case Alarm::Status::OnThenOff:
        return QStringLiteral("/OFF");
    case Alarm::Status::On:
    case Alarm::Status::Off:
        return QStringLiteral("    ");
    case Alarm::Status::Delayed:
        break;
    }
    return QStringLiteral("ayed");
}

// What an alarm shows, as cboShow tells the forms apart.
QString ShowKey(const Alarm &a)
{
    // The key is made from the content as well as the form, so two alarms that both show a message
    // can still count as different, and then cboShow shows no choice.
    switch (a.shows()) {
    case Alarm::Shows::Nothing:
        return QStringLiteral("N");
    case Alarm::Shows::Message:
        return Alarm::messageReference(a.message());
    case Alarm::Shows::Sheet:
        return Alarm::sheetReference(a.sheet(), a.sheetCaption());
    case Alarm::Shows::Unreadable:
        break;
    }
    return QStringLiteral("?");
}

} // namespace

AlarmEditorModel::AlarmEditorModel(NotePad &notePad, Prompter &prompter, Clock &clock)
    : m_np(notePad)
    , m_prompter(prompter)
    , m_clock(clock)
{
    // No view is set yet and m_rows is empty, so this puts the fields into their blank state
    // without writing to an alarm or telling anyone.
    m_fields.showItems = ShowItems({});
    enableFields(false);
}

QDateTime AlarmEditorModel::now() const
{
    return m_clock.now();
}

// --- Opening and closing ---------------------------------------------------------------------

void AlarmEditorModel::activate()
{
    // Running this again replaces the working table and look, so edits not yet confirmed are lost.
    // The shown list's kind and the clipboard carry over from the last time.
    m_editStyle = m_np.alarmStyle;
    m_delayedLines = !m_np.alarms.delayed().isEmpty();
    QStringList captions;
    // Both limits are needed: the setting says how many sheets are in use, and MaxSheets caps the
    // index into the sheets.
    for (int n = 0; n < m_np.settings.numberOfSheets && n < MaxSheets; ++n)
        captions << m_np.sheets[size_t(n)].caption;
    m_fields.showItems = ShowItems(captions);
    m_fields.show = -1;
    // This works on the NotePad's own lists before they are copied, so the working table starts
    // from its result. cancel does not undo it.
    BringLinesUpToDate(m_np.alarms, captions);
    m_editTable = m_np.alarms;
    showList(m_shown);
    m_fields.pasteEnabled = m_clipboard.hasContent;
}

void AlarmEditorModel::showList(int list)
{
    // The previous list is not stored here, so a caller that wants its edits kept must run
    // checkAndStore first. m_shown is set before enableFields, which reads it, and the rows are
    // cleared before any field changes, because they index the old list and the handlers would
    // write to the same rows of the new one.
    m_shown = list;
    m_alarms = m_editTable.columns[size_t(list)];
    SortAlarms(m_alarms);
    m_rows.clear();
    m_current = -1;
    if (m_view)
        m_view->linesReset();
    const int n = int(m_alarms.size());
    enableFields(n > 0);
    m_fields.addEnabled = list == Ordinary && CanAdd(n);
    if (n > 0) {
        selectRows({ 0 }, 0);
    } else {
        enableFields(false);
        m_fields.selectAllEnabled = false;
        if (m_view)
            m_view->selectionSet();
    }
    if (m_view)
        m_view->focusList();
}

bool AlarmEditorModel::switchList()
{
    // When the check fails, the same list stays shown with its edits, and the table keeps what it
    // held for that list.
    const int shown = m_shown;
    if (!checkAndStore(shown))
        return false;
    showList(shown == Ordinary ? Delayed : Ordinary);
    return true;
}

bool AlarmEditorModel::checkAndStore(int list)
{
    // One moment serves the whole pass, so all lines are judged against the same time even if the
    // clock moves on meanwhile.
    const QDateTime t = now();
    for (int r = 0; r < m_alarms.size(); ++r) {
        const QString fault = EditedLineFault(m_alarms[r], t);
        if (fault.isEmpty())
            continue;
        // The faulty line is selected before the warning, so the user sees which one is meant. The
        // pass ends at the first fault and nothing is stored.
        selectRows({ r }, r);
        m_prompter.warn(fault);
        if (m_view)
            m_view->focusList();
        return false;
    }
    m_editTable.columns[size_t(list)] = m_alarms;
    return true;
}

bool AlarmEditorModel::confirm()
{
    // Only the shown list needs checking here: the other one was either checked by switchList when
    // it was left or is still as activate copied it.
    if (!checkAndStore(m_shown))
        return false;
    m_np.alarms = m_editTable;
    m_np.alarmStyle = m_editStyle;
    // m_alarms and the selection are not cleared, so the model needs activate before it is used
    // again.
    m_editTable = {};
    return true;
}

void AlarmEditorModel::cancel()
{
    m_editTable = {};
    m_editStyle = m_np.alarmStyle;
}

// --- The list and the fields -----------------------------------------------------------------

AlarmList AlarmEditorModel::selectedAlarms() const
{
    // Entry i belongs to row m_rows[i]. replaceSelected relies on that pairing, so the selection
    // must not change between the two calls.
    AlarmList selected;
    for (int r : m_rows)
        selected << m_alarms[r];
    return selected;
}

void AlarmEditorModel::setSelection(QList<int> rows, int current)
{
    // unique drops only neighbouring duplicates, so the sort must come first; remove also depends
    // on the ascending order. With five alarms, rows {3, 1, 3, 9} become {1, 3}, and a current row
    // of 7 becomes -1.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                   [this](int r) { return r < 0 || r >= m_alarms.size(); }),
        rows.end());
    m_rows = std::move(rows);
    m_current = current < m_alarms.size() ? current : -1;
}

void AlarmEditorModel::selectionChosen(QList<int> rows, int current)
{
    // The view is not told of the selection, since it came from there. selectRows is the
    // counterpart for a selection the model makes, and calls selectionSet once the fields are
    // ready.
    setSelection(std::move(rows), current);
    listClick();
}

void AlarmEditorModel::selectRows(const QList<int> &rows, int current)
{
    setSelection(rows, current);
    listClick();
    if (m_view)
        m_view->selectionSet();
}

void AlarmEditorModel::replaceSelected(const QList<int> &changed, const AlarmList &alarms)
{
    // Each index picks both the row and the new alarm: with rows {2, 5} and changed {1}, alarms[1]
    // goes to row 5. Indexes outside either list are skipped, and changed may come in any order.
    const QList<int> rows = m_rows;
    int first = -1, last = -1;
    for (int i : changed) {
        if (i < 0 || i >= rows.size() || i >= alarms.size())
            continue;
        m_alarms[rows[i]] = alarms[i];
        first = first < 0 ? rows[i] : std::min(first, rows[i]);
        last = std::max(last, rows[i]);
    }
    if (first >= 0 && m_view)
        m_view->linesChanged(first, last);
    listClick();
}

void AlarmEditorModel::writeSelected(const std::function<void(Alarm &)> &write)
{
    // Each alarm is changed as a copy and compared, so the view hears nothing when the values were
    // already there. If rows 1, 4 and 7 are selected and 4 and 7 differ, it gets the range 4 to 7,
    // unselected lines included. The list is not sorted again here, which keeps m_rows valid while
    // the user edits.
    int first = -1, last = -1;
    for (int r : m_rows) {
        Alarm a = m_alarms[r];
        write(a);
        if (a == m_alarms[r])
            continue;
        m_alarms[r] = std::move(a);
        first = first < 0 ? r : std::min(first, r);
        last = std::max(last, r);
    }
    if (first >= 0 && m_view)
        m_view->linesChanged(first, last);
}

void AlarmEditorModel::enableFields(bool e)
{
    EditorFields &f = m_fields;
    // The boxes go grey because their handlers write nothing for that state. Unchecked would make
    // statusChanged set the selected delayed alarms to Off.
    if (m_shown == Delayed) {
        // Delayed alarms have no status, order, repeat or counter to edit.
        setStatusBox(Qt::PartiallyChecked);
        f.ordinaryFields = false;
        setOffAfterBox(Qt::PartiallyChecked);
        f.offAfterEnabled = false;
        f.order = -1;
        f.repeat = RepeatButtonPlain;
        setCounterCaption(NoCounter);
    } else {
        f.ordinaryFields = e;
    }
    f.anySelected = e;
    // With a selection the old field values stay for now, since showFields replaces them next.
    if (e)
        return;
    f.offAfterEnabled = false;
    f.messageEnabled = false;
    f.resetEnabled = false;
    // Nothing is selected, so the handlers these changes run write nothing.
    setStatusBox(Qt::Unchecked);
    setOffAfterBox(Qt::Unchecked);
    setYearBox({});
    setStartFileBox({});
    setMessageBox({});
    f.month = f.day = f.order = f.hour = f.minute = f.show = -1;
    setCounterCaption(NoCounter);
    f.repeat = RepeatButtonPlain;
}

void AlarmEditorModel::listClick()
{
    // Select All is offered while some line is unselected: with two of three lines selected it is
    // on, with all three it is off.
    const int n = int(m_alarms.size());
    const bool e = !m_rows.isEmpty();
    enableFields(e);
    m_fields.selectAllEnabled = n > 0 && m_rows.size() < n;
    if (e)
        showFields();
}

void AlarmEditorModel::showFields()
{
    // Setting a field runs its handler, which writes the shared value back into the same alarms,
    // normally without effect. Where the alarms differ, the field gets a mixed marker, grey or -1,
    // which the handlers do not write, so the differing values survive. In the delayed list a
    // value at item 0 is replaced by the present one even when the line is merely selected.
    const auto common = [this](auto read) { return Common(m_alarms, m_rows, read); };
    const bool ordinary = m_shown == Ordinary;
    EditorFields &f = m_fields;

    if (ordinary) {
        const auto status = common(StatusKey);
        if (status == QLatin1String(" ON")) {
            setStatusBox(Qt::Checked);
        } else if (status == QLatin1String("OFF")) {
            setStatusBox(Qt::Unchecked);
            setOffAfterBox(Qt::Unchecked);
        } else {
            setStatusBox(Qt::PartiallyChecked);
        }
        const auto offAfter = common(OffAfterKey);
        if (offAfter == QLatin1String("/OFF"))
            setOffAfterBox(Qt::Checked);
        else if (offAfter == QLatin1String("    "))
            setOffAfterBox(Qt::Unchecked);
        else if (!offAfter)
            setOffAfterBox(Qt::PartiallyChecked);
        // A grey status leaves the off-after box to the alarms that are on.
        f.offAfterEnabled = f.status != Qt::Unchecked;
    }

    const auto year = common([](const Alarm &a) { return a.yearText(); });
    setYearBox(year ? QString(*year).remove(QLatin1Char(' ')) : MixedYear);
    const auto month = common([](const Alarm &a) { return a.month(); });
    monthChosen(month ? MonthIndexOf(*month) : -1);
    // The day comes before the order, because orderChosen looks at the day field to decide whether
    // an order is shown, and dayChosen may blank it.
    const auto day = common([](const Alarm &a) { return a.day(); });
    dayChosen(day ? DayIndexOf(*day) : -1);
    if (ordinary) {
        const auto order = common([](const Alarm &a) { return a.order(); });
        orderChosen(order ? OrderIndexOf(*order) : -1);
    }
    const auto hour = common([](const Alarm &a) { return a.hour(); });
    hourChosen(hour ? HourIndexOf(*hour) : -1);
    const auto minute = common([](const Alarm &a) { return a.minute(); });
    minuteChosen(minute ? MinuteIndexOf(*minute) : -1);
    const auto file = common([](const Alarm &a) { return a.startFile(); });
    setStartFileBox(file ? *file : MixedText);
    // Once the keys agree, the first selected alarm can stand for all of them.
    const bool sameShow = common(ShowKey).has_value();
    showChosen(sameShow ? ShowIndexOf(m_alarms[m_rows.first()], int(f.showItems.size())) : -1);
    const auto message = common([](const Alarm &a) { return a.message(); });
    setMessageBox(message ? *message : MixedText);
    if (ordinary) {
        const auto counter = common([](const Alarm &a) { return a.counter(); });
        setCounterCaption(counter ? CounterCaption(*counter) : MixedCounter);
        f.repeat = RepeatButtonCaption(common([](const Alarm &a) { return a.repeatCount(); }),
            common([](const Alarm &a) { return a.repeatUnit(); }));
    }
}

void AlarmEditorModel::setCounterCaption(const QString &caption)
{
    // The test is on the text, so a zero counter must be captioned exactly like this for the reset
    // button to go off; resetCounters passes the same text.
    m_fields.counter = caption;
    m_fields.resetEnabled = caption != NoCounter && caption != QLatin1String(" 0 ");
}

void AlarmEditorModel::setStatusBox(Qt::CheckState state)
{
    if (m_fields.status != state)
        statusChanged(state);
}

void AlarmEditorModel::setOffAfterBox(Qt::CheckState state)
{
    if (m_fields.offAfter != state)
        offAfterChanged(state);
}

void AlarmEditorModel::setYearBox(const QString &text)
{
    if (m_fields.year != text)
        yearTyped(text);
}

void AlarmEditorModel::setStartFileBox(const QString &text)
{
    if (m_fields.startFile != text)
        startFileTyped(text);
}

void AlarmEditorModel::setMessageBox(const QString &text)
{
    if (m_fields.message != text)
        messageTyped(text);
}

// --- Field handlers --------------------------------------------------------------------------

void AlarmEditorModel::statusChanged(Qt::CheckState state)
{
    EditorFields &f = m_fields;
    f.status = state;
    if (state == Qt::PartiallyChecked) {
        f.offAfterEnabled = m_shown == Ordinary && f.ordinaryFields;
        return;
    }
    if (state == Qt::Checked) {
        f.offAfterEnabled = true;
        // An alarm that is already active and not delayed keeps its status, so checking the box
        // does not strip an off-after mark from it.
        writeSelected([](Alarm &a) {
            if (!a.isActive() || a.isDelayed())
                a.setStatus(Alarm::Status::On);
        });
        return;
    }
    f.offAfterEnabled = false;
    // The alarms still on lose their off-after mark before they go off.
    setOffAfterBox(Qt::Unchecked);
    writeSelected([](Alarm &a) { a.setStatus(Alarm::Status::Off); });
}

void AlarmEditorModel::offAfterChanged(Qt::CheckState state)
{
    m_fields.offAfter = state;
    if (state == Qt::PartiallyChecked)
        return;
    // Only the step between On and OnThenOff is made. Checking the box for an On and an Off alarm
    // gives OnThenOff and Off.
    const bool off = state == Qt::Checked;
    writeSelected([off](Alarm &a) {
        if (off && a.status() == Alarm::Status::On)
            a.setStatus(Alarm::Status::OnThenOff);
        else if (!off && a.status() == Alarm::Status::OnThenOff)
            a.setStatus(Alarm::Status::On);
    });
}

void AlarmEditorModel::yearTyped(const QString &text)
{
    m_fields.year = text;
    if (text == MixedYear)
        return;
    // In the delayed list, "0" typed in 2031 becomes "2031". Going through setYearBox runs this
    // handler again with the new text, and that second run does the writing.
    const int present = now().date().year();
    // A delayed alarm needs an exact year.
    if (m_shown == Delayed && ReadsAsZero(text))
        return setYearBox(QString::number(present).rightJustified(4, QLatin1Char('0')));
    // The alarm gets the converted field while the box keeps the typed text, so the two can differ
    // until yearLeft.
    const QString field = YearFieldFor(text, present);
    writeSelected([&field](Alarm &a) { a.setYearText(field); });
}

// Any selected alarm could stand for the rest here: when the box does not hold the mixed marker,
// they all have the same year field.
void AlarmEditorModel::yearLeft()
{
    // The box shows the year as written; an untouched mixed box stays so,
    // since showing one alarm's year would give it to them all.
    if (!m_rows.isEmpty() && m_fields.year != MixedYear)
        m_fields.year = m_alarms[m_rows.last()].yearText().remove(QLatin1Char(' '));
}

void AlarmEditorModel::monthChosen(int index)
{
    index = item(index, MonthItemCount);
    m_fields.month = index;
    if (index < 0)
        return;
    // The second call gets 1 to 12, so it cannot come back to item 0.
    if (m_shown == Delayed && index == 0)
        return monthChosen(now().date().month());
    writeSelected([index](Alarm &a) { a.setMonth(MonthOf(index)); });
}

void AlarmEditorModel::dayChosen(int index)
{
    index = item(index, DayItemCount);
    m_fields.day = index;
    if (index < 0)
        return;
    // This must run before setDay. The alarms that still have a weekday get their order reset
    // here; once the new day is written, orderChosen would pass them over.
    if (index == 0 || IsDayOfMonthItem(index))
        orderChosen(0);
    // Day 1 lands on FirstDayOfMonthItem itself, hence the - 1; the 15th lands 14 items further
    // on.
    if (m_shown == Delayed && (index == 0 || IsWeekdayItem(index)))
        return dayChosen(now().date().day() + FirstDayOfMonthItem - 1);
    const Alarm::Day day = DayOf(index);
    writeSelected([day](Alarm &a) { a.setDay(day); });
}

void AlarmEditorModel::orderChosen(int index)
{
    index = item(index, OrderItemCount);
    m_fields.order = index;
    if (index < 0)
        return;
    const std::optional<int> order = OrderOf(index);
    // Only a weekday has an order.
    writeSelected([order](Alarm &a) {
        if (a.day().kind == Alarm::Day::Kind::Weekday)
            a.setOrder(order);
    });
    // The order has been written by now and is only taken off display, since the chosen day has
    // none. With mixed days the field is -1 and the choice stays visible.
    const int day = m_fields.day;
    if (day == 0 || IsDayOfMonthItem(day))
        m_fields.order = -1;
}

void AlarmEditorModel::hourChosen(int index)
{
    index = item(index, HourItemCount);
    m_fields.hour = index;
    if (index < 0)
        return;
    // At 14:20 this picks item 15. The result runs from 1 to 24, so it stays in the list and never
    // returns to item 0.
    if (m_shown == Delayed && index == 0)
        return hourChosen(now().time().hour() + 1);
    writeSelected([index](Alarm &a) { a.setHour(HourOf(index)); });
}

void AlarmEditorModel::minuteChosen(int index)
{
    index = item(index, MinuteItemCount);
    m_fields.minute = index;
    if (index < 0)
        return;
    if (m_shown == Delayed && index == 0)
        return minuteChosen(now().time().minute() + 1);
    writeSelected([index](Alarm &a) { a.setMinute(MinuteOf(index)); });
}

void AlarmEditorModel::startFileTyped(const QString &text)
{
    m_fields.startFile = text;
    if (text == MixedText)
        return;
    writeSelected([&text](Alarm &a) { a.setStartFile(text); });
}

void AlarmEditorModel::showChosen(int index)
{
    // The limit is the current number of items, since the sheets in them vary. Items 0 and 1 are
    // nothing and the message, and sheets follow from item 2, so item 4 is sheet 3; mid(4) cuts
    // off its number, bracket and space.
    index = item(index, int(m_fields.showItems.size()));
    m_fields.show = index;
    m_fields.messageEnabled = index == 1;
    if (index < 0)
        return;
    if (index == 0)
        return writeSelected([](Alarm &a) { a.showNothing(); });
    if (index == 1)
        return writeSelected([](Alarm &a) { a.showMessage(); });
    // "nn) " and the sheet's caption.
    const QString caption = m_fields.showItems[index].mid(4);
    writeSelected([index, &caption](Alarm &a) { a.showSheet(index - 1, caption); });
}

void AlarmEditorModel::messageTyped(const QString &text)
{
    m_fields.message = text;
    if (text == MixedText)
        return;
    writeSelected([&text](Alarm &a) { a.setMessage(text); });
}

// --- Commands --------------------------------------------------------------------------------

void AlarmEditorModel::add()
{
    // The list's limit is not tested here, so callers must respect addEnabled. Until selectRows
    // below, m_rows still holds the rows from before the insertion.
    enableFields(true);
    const Alarm added = Alarm::newAt(now());
    const int row = InsertSorted(m_alarms, added);
    if (m_view)
        m_view->lineInserted(row);
    const int n = int(m_alarms.size());
    m_fields.addEnabled = CanAdd(n);
    // Earlier alarms still as Add made them are selected with it.
    QList<int> same;
    for (int r = 0; r < n; ++r)
        if (SameAsNewAlarm(m_alarms[r], added))
            same << r;
    selectRows(same, same.first());
    if (m_view)
        m_view->focusList();
}

void AlarmEditorModel::copy()
{
    // The slots are taken from the fields, mixed markers included, so paste can tell which values
    // to leave alone. The repeat is shown only as a caption, so its count and unit are read from
    // the alarms. The counter is not copied.
    const EditorFields &f = m_fields;
    AlarmClipboard c;
    c.hasContent = true;
    c.status = f.status;
    c.offAfter = f.offAfter;
    c.year = f.year;
    c.month = f.month;
    c.day = f.day;
    c.hour = f.hour;
    c.minute = f.minute;
    c.startFile = f.startFile;
    c.show = f.show;
    c.message = f.message;
    c.repeatCount = Common(m_alarms, m_rows, [](const Alarm &a) { return a.repeatCount(); });
    c.repeatUnit = Common(m_alarms, m_rows, [](const Alarm &a) { return a.repeatUnit(); });
    c.order = f.order;
    m_clipboard = c;
    m_fields.pasteEnabled = true;
    if (m_view)
        m_view->focusList();
}

void AlarmEditorModel::cut()
{
    // The copy comes first and stays on the clipboard even if the user declines the removal.
    copy();
    remove();
}

void AlarmEditorModel::paste()
{
    const AlarmClipboard c = m_clipboard;
    if (!c.hasContent)
        return;
    const bool delayed = m_shown == Delayed;
    // With lines selected, the paste goes over them. With none, a blank alarm is inserted, and any
    // other alarm equal to a blank one is selected and filled along with it.
    if (m_rows.isEmpty()) {
        if (!CanPasteNew(int(m_alarms.size()))) {
            m_prompter.warn(TooManyAlarms);
            return;
        }
        enableFields(true);
        const Alarm empty;
        const int row = InsertSorted(m_alarms, empty);
        if (m_view)
            m_view->lineInserted(row);
        const int n = int(m_alarms.size());
        m_fields.addEnabled = !delayed && CanAdd(n);
        QList<int> same;
        for (int r = 0; r < n; ++r)
            if (m_alarms[r] == empty)
                same << r;
        selectRows(same, same.last());
    }

    if (delayed) {
        // The status and off-after slots are ignored in this list, so the delayed status is
        // written directly, whichever list the copy came from.
        writeSelected([](Alarm &a) {
            a.setStatus(Alarm::Status::Delayed);
            a.setCounter(std::nullopt);
        });
    } else {
        // setStatusBox runs the handler only when the box changes, so the direct call makes sure
        // of the write. Status must precede off-after: an Off alarm pasted with both checked goes
        // to On and then OnThenOff, while the other way round it would stop at On.
        if (c.status != Qt::PartiallyChecked) {
            setStatusBox(c.status);
            statusChanged(c.status);
        }
        if (c.offAfter != Qt::PartiallyChecked) {
            setOffAfterBox(c.offAfter);
            offAfterChanged(c.offAfter);
        }
        // When the copied alarms share a count but not a unit, each target keeps its own unit.
        // Without a shared count, the repeat is left alone.
        if (c.repeatCount) {
            const int count = *c.repeatCount;
            const std::optional<Alarm::Unit> unit = c.repeatUnit;
            writeSelected(
                [count, unit](Alarm &a) { a.setRepeat(count, unit.value_or(a.repeatUnit())); });
        }
    }
    // A slot that holds a mixed marker changes nothing.
    const auto pasteText = [](const QString &text, QStringView marker, QString &box,
                               const std::function<void(const QString &)> &handler) {
        if (text == marker)
            return;
        box = text;
        handler(text);
    };
    pasteText(c.year, MixedYear, m_fields.year, [this](const QString &t) { yearTyped(t); });
    if (c.month >= 0)
        monthChosen(c.month);
    // The day goes before the order, because dayChosen can reset the order and orderChosen writes
    // to weekday alarms alone.
    if (c.day >= 0)
        dayChosen(c.day);
    if (!delayed && c.order >= 0)
        orderChosen(c.order);
    if (c.hour >= 0)
        hourChosen(c.hour);
    if (c.minute >= 0)
        minuteChosen(c.minute);
    pasteText(c.startFile, MixedText, m_fields.startFile,
        [this](const QString &t) { startFileTyped(t); });
    if (c.show >= 0)
        showChosen(c.show);
    pasteText(
        c.message, MixedText, m_fields.message, [this](const QString &t) { messageTyped(t); });

    if (delayed)
        m_delayedLines = true;
    // Reads the fields again from the alarms, since the handlers may have stored something other
    // than the pasted value.
    listClick();
    if (m_view)
        m_view->focusList();
}

void AlarmEditorModel::remove()
{
    if (m_rows.isEmpty()) {
        if (m_view)
            m_view->focusList();
        return;
    }
    const Answer a = m_prompter.ask({ RemoveQuestion(int(m_rows.size())), WarningCaption,
        MessageIcon::Question, MessageButtons::YesNo, Answer::No });
    if (a == Answer::Yes) {
        // The place is noted and the selection emptied before any line goes, because the old rows
        // would point at the wrong alarms afterwards.
        const int noted = std::max(m_current, 0);
        const QList<int> rows = m_rows;
        m_rows.clear();
        m_current = -1;
        // Works from the bottom up, so the rows still to go keep their numbers. Rows {1, 2, 5} are
        // removed as 5 to 5 and then 1 to 2, after which i is -1 and the loop ends; the index must
        // therefore be signed.
        for (qsizetype i = rows.size() - 1; i >= 0;) {
            // Runs of neighbouring rows go in one step.
            qsizetype j = i;
            while (j > 0 && rows[j - 1] == rows[j] - 1)
                --j;
            m_alarms.remove(rows[j], rows[i] - rows[j] + 1);
            if (m_view)
                m_view->linesRemoved(rows[j], rows[i]);
            i = j - 1;
        }
        const int n = int(m_alarms.size());
        if (n > 0) {
            // The line now at the old current place is selected, or the last one: if the place was
            // 5 and three lines remain, row 2 is chosen.
            const int row = std::min(noted, n - 1);
            selectRows({ row }, row);
        } else {
            if (m_shown == Delayed)
                m_delayedLines = false;
            enableFields(false);
            m_fields.selectAllEnabled = false;
            if (m_view)
                m_view->selectionSet();
        }
        // Worked out again, because a removal can bring a full list back under its limit.
        m_fields.addEnabled = m_shown == Ordinary && CanAdd(n);
    }
    if (m_view)
        m_view->focusList();
}

void AlarmEditorModel::selectAll()
{
    const int n = int(m_alarms.size());
    if (n == 0)
        return;
    QList<int> all;
    for (int r = 0; r < n; ++r)
        all << r;
    selectRows(all, 0);
    if (m_view)
        m_view->focusList();
}

void AlarmEditorModel::resetCounters()
{
    const Answer a = m_prompter.ask({ ResetQuestion(int(m_rows.size())), WarningCaption,
        MessageIcon::Question, MessageButtons::YesNo, Answer::No });
    if (a != Answer::Yes)
        return;
    // listClick is not run after this, so the caption is set by hand, which also turns the reset
    // button off.
    writeSelected([](Alarm &a) { a.setCounter(0); });
    setCounterCaption(QStringLiteral(" 0 "));
}

} // namespace brevix
