#include "merge.h"

#include "notepadfile.h"
#include "notepadkeys.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QHash>
#include <QLatin1StringView>
#include <QUtf8StringView>

#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace brevix
{
namespace
{

// ------------------------------------------------------------------ texts

// Whether two sheet texts are equal. A text that came from a file and was
// never read is compared as it came, without decoding or copying it.
bool SameText(const SheetText &a, const SheetText &b)
{
    if (a.size() != b.size())
        return false;
    const QByteArrayView ua = a.undecodedUtf8();
    const QByteArrayView ub = b.undecodedUtf8();
    if (!ua.isNull() && !ub.isNull())
        return ua.size() == ub.size()
            && (ua.data() == ub.data()
                || std::memcmp(ua.data(), ub.data(), size_t(ua.size())) == 0);
    if (!ua.isNull())
        return QAnyStringView::equal(QUtf8StringView(ua.data(), ua.size()), b.get());
    if (!ub.isNull())
        return QAnyStringView::equal(a.get(), QUtf8StringView(ub.data(), ub.size()));
    const QString &ta = a.get();
    const QString &tb = b.get();
    return ta.constData() == tb.constData() || ta == tb;
}

bool SameText(const Sheet &a, const Sheet &b)
{
    return SameText(a.storedText(), b.storedText());
}

} // namespace

namespace
{

// ------------------------------------------------------------------ values

// The keys that hold no note: where the ring stands, the last alarm check,
// and the number of sheets (the sheets' merge decides it).
bool HoldsNote(QLatin1StringView key)
{
    return key != QLatin1StringView("LastBackup=") && key != QLatin1StringView("LastCheck=")
        && key != QLatin1StringView("NumberOfSheets=") && key != QLatin1StringView("Selection=");
}

// A value as the file stores it: two values are the same note when they are
// written the same.
template <typename Record> QByteArray Stored(const KeyRow<Record> &row, const Record &r)
{
    QByteArray value;
    row.write(r, value, KeyContext {});
    return value;
}

template <typename Record>
bool SameRows(std::span<const KeyRow<Record>> rows, const Record &a, const Record &b)
{
    for (const KeyRow<Record> &row : rows)
        if (row.write && HoldsNote(row.key) && Stored(row, a) != Stored(row, b))
            return false;
    return true;
}

// Each value changed on their side only comes into merged (a copy of mine's
// record); one changed on both sides stays mine.
template <typename Record>
void MergeRows(
    std::span<const KeyRow<Record>> rows, Record &merged, const Record &base, const Record &theirs)
{
    for (const KeyRow<Record> &row : rows) {
        if (!row.write || !row.copy || !HoldsNote(row.key))
            continue;
        const QByteArray b = Stored(row, base);
        if (Stored(row, merged) == b && Stored(row, theirs) != b)
            row.copy(merged, theirs);
    }
}

// A copy whose current sheet does not count: StartingTab='s row holds it
// beside the starting tab, which does.
NotePadDocument WithoutCurrentSheet(const NotePadDocument &d)
{
    NotePadDocument s = d;
    s.currentSheet = 0;
    return s;
}

bool SameSettings(const NotePadDocument &a, const NotePadDocument &b)
{
    const NotePadDocument sa = WithoutCurrentSheet(a);
    const NotePadDocument sb = WithoutCurrentSheet(b);
    return SameRows(HeadKeys(), sa, sb) && SameRows(AlarmKeys(), sa, sb)
        && SameRows(HistoryKeys(), sa, sb);
}

// The alarms as lines in any order.
bool SameAlarms(const AlarmList &a, const AlarmList &b)
{
    if (a.size() != b.size())
        return false;
    if (a == b)
        return true;
    const auto sorted = [](const AlarmList &list) {
        QStringList lines;
        lines.reserve(list.size());
        for (const Alarm &alarm : list)
            lines.append(alarm.line());
        lines.sort();
        return lines;
    };
    return sorted(a) == sorted(b);
}

bool SameSheet(const Sheet &a, const Sheet &b)
{
    return a.keptLines == b.keptLines && SameRows(SheetKeys(), a, b) && SameText(a, b);
}

int SheetCount(const NotePadDocument &d)
{
    return std::clamp(d.settings.numberOfSheets, 0, MaxSheets);
}

bool SameKeptLines(const NotePadDocument &a, const NotePadDocument &b)
{
    const NotePadDocument::OtherVersion &x = a.otherVersion;
    const NotePadDocument::OtherVersion &y = b.otherVersion;
    if (x.head != y.head || x.alarms != y.alarms || x.history != y.history || x.windows != y.windows
        || x.end != y.end)
        return false;
    // The label matters only to lines it is written with.
    return !HasKeptLines(a) || x.version == y.version;
}

} // namespace

bool SameNotes(const NotePadDocument &a, const NotePadDocument &b)
{
    const int n = SheetCount(a);
    if (n != SheetCount(b) || !SameSettings(a, b))
        return false;
    for (size_t c = 0; c < a.alarms.columns.size(); ++c)
        if (!SameAlarms(a.alarms.columns[c], b.alarms.columns[c]))
            return false;
    for (int i = 0; i < n; ++i)
        if (!SameSheet(a.sheets[size_t(i)], b.sheets[size_t(i)]))
            return false;
    return SameKeptLines(a, b);
}

namespace
{

// ------------------------------------------------------------------ sheets

constexpr int NewSheet = -1;

// For each sheet in use on a side, the base sheet it is (its index there), or
// NewSheet. A sheet moved on that side is found by what it holds; an edited
// one stays where it was, or goes with its caption.
QList<int> MatchSheets(const NotePadDocument &base, const NotePadDocument &side)
{
    const int nb = SheetCount(base);
    const int ns = SheetCount(side);
    QList<int> of(ns, NewSheet);
    QList<bool> taken(nb, false);
    const auto s = [&side](int j) -> const Sheet & { return side.sheets[size_t(j)]; };
    const auto b = [&base](int k) -> const Sheet & { return base.sheets[size_t(k)]; };
    const auto pair = [&](int j, int k) {
        of[j] = k;
        taken[k] = true;
    };
    const auto free = [&](int j, int k) { return of[j] == NewSheet && !taken[k]; };
    const int both = std::min(nb, ns);

    // In its place, with its caption and text.
    for (int j = 0; j < both; ++j)
        if (s(j).caption == b(j).caption && SameText(s(j), b(j)))
            pair(j, j);
    // Moved whole: caption, text and look; the nearest of equal ones.
    for (int j = 0; j < ns; ++j) {
        int best = -1;
        for (int k = 0; k < nb; ++k)
            if (free(j, k) && s(j).caption == b(k).caption && s(j).look == b(k).look
                && s(j).sortCases == b(k).sortCases && SameText(s(j), b(k))
                && (best < 0 || std::abs(k - j) < std::abs(best - j)))
                best = k;
        if (best >= 0)
            pair(j, best);
    }
    // Renamed in its place.
    for (int j = 0; j < both; ++j)
        if (free(j, j) && SameText(s(j), b(j)))
            pair(j, j);
    // Moved and edited: a caption that no other sheet left over carries.
    for (int j = 0; j < ns; ++j) {
        if (of[j] != NewSheet)
            continue;
        int match = -1;
        int count = 0;
        for (int k = 0; k < nb; ++k)
            if (!taken[k] && b(k).caption == s(j).caption) {
                match = k;
                ++count;
            }
        if (count != 1)
            continue;
        int sides = 0;
        for (int jj = 0; jj < ns; ++jj)
            sides += of[jj] == NewSheet && s(jj).caption == s(j).caption;
        if (sides == 1)
            pair(j, match);
    }
    // Edited in its place.
    for (int j = 0; j < both; ++j)
        if (free(j, j))
            pair(j, j);
    // What is left, in order; then the side's new sheets and the base's dropped ones.
    int k = 0;
    for (int j = 0; j < ns; ++j) {
        if (of[j] != NewSheet)
            continue;
        while (k < nb && taken[k])
            ++k;
        if (k < nb)
            pair(j, k);
    }
    return of;
}

// A sheet the options dialog added and nobody touched since.
bool Blank(const Sheet &s)
{
    return s.textLength() == 0 && s.caption == Sheet().caption;
}

// Each side's sheets as merged identities: the base's index, or past the
// base's sheets one of the new ones. Theirs' n-th new sheet is mine's n-th
// where one of the two is blank, where both hold the same, or where the
// table has no room for both; otherwise it is a sheet of its own.
struct Identities {
    QList<int> mine, theirs;
};

Identities IdentitiesOf(
    const NotePadDocument &base, const NotePadDocument &mine, const NotePadDocument &theirs)
{
    Identities ids { MatchSheets(base, mine), MatchSheets(base, theirs) };
    QList<int> newMine;
    QList<int> newTheirs;
    for (int j = 0; j < ids.mine.size(); ++j)
        if (ids.mine[j] == NewSheet)
            newMine.append(j);
    for (int j = 0; j < ids.theirs.size(); ++j)
        if (ids.theirs[j] == NewSheet)
            newTheirs.append(j);
    const bool room = SheetCount(base) + newMine.size() + newTheirs.size() <= MaxSheets;
    int next = SheetCount(base);
    for (int j : newMine)
        ids.mine[j] = next++;
    for (int n = 0; n < newTheirs.size(); ++n) {
        const int j = newTheirs[n];
        const Sheet &t = theirs.sheets[size_t(j)];
        if (n < newMine.size()) {
            const Sheet &m = mine.sheets[size_t(newMine[n])];
            if (!room || Blank(m) || Blank(t) || (m.caption == t.caption && SameText(m, t))) {
                ids.theirs[j] = ids.mine[newMine[n]];
                continue;
            }
        }
        ids.theirs[j] = next++;
    }
    return ids;
}

bool Reordered(const QList<int> &ids, int baseCount)
{
    int last = -1;
    for (int id : ids) {
        if (id >= baseCount)
            continue;
        if (id < last)
            return true;
        last = id;
    }
    return false;
}

// ------------------------------------------------------------------ alarms

// A document's references to sheets (alarms, starting tab, history tab)
// renumbered to the merged order: to[i] is where its sheet i stands there, or
// -1 where it stands nowhere.
void Renumber(NotePadDocument &d, const QList<int> &to)
{
    const auto moved
        = [&to](int ref) { return ref >= 1 && ref <= to.size() ? to[ref - 1] + 1 : ref; };
    for (AlarmList &column : d.alarms.columns)
        for (Alarm &alarm : column) {
            // A sheet no longer there keeps its number.
            if (const int m = moved(alarm.sheet()); m > 0)
                alarm.setSheet(m);
        }
    for (int *tab : { &d.settings.startingTab, &d.clipHistory.tab })
        *tab = std::max(moved(*tab), 0);
}

// Lines added on either side are kept (once if both added one), lines removed
// on one side go; a line changed on both sides keeps both new lines. Mine's
// lines come first, in their order, then theirs' additions.
AlarmList MergeAlarms(
    const AlarmList &base, const AlarmList &mine, const AlarmList &theirs, AlarmList &leftOut)
{
    AlarmList merged;
    if (mine == base) {
        merged = theirs;
    } else if (theirs == base || theirs == mine) {
        merged = mine;
    } else {
        // How many times each line stays.
        QHash<QString, int> wanted;
        {
            const std::array<const AlarmList *, 3> sides { &base, &mine, &theirs };
            std::array<QHash<QString, int>, 3> counts;
            for (size_t i = 0; i < sides.size(); ++i)
                for (const Alarm &alarm : *sides[i])
                    ++counts[i][alarm.line()];
            const auto &[cb, cm, ct] = counts;
            for (const QHash<QString, int> &side : counts)
                for (auto it = side.cbegin(); it != side.cend(); ++it) {
                    if (wanted.contains(it.key()))
                        continue;
                    const int b = cb.value(it.key());
                    const int dm = cm.value(it.key()) - b;
                    const int dt = ct.value(it.key()) - b;
                    int n = b + dm + dt;
                    if (dm > 0 && dt > 0)
                        n = b + std::max(dm, dt);
                    else if (dm < 0 && dt < 0)
                        n = b + std::min(dm, dt);
                    wanted.insert(it.key(), std::max(n, 0));
                }
        }
        for (const AlarmList *side : { &mine, &theirs })
            for (const Alarm &alarm : *side) {
                int &n = wanted[alarm.line()];
                if (n > 0) {
                    merged.append(alarm);
                    --n;
                }
            }
    }
    if (merged.size() > MaxAlarmLines) {
        leftOut = merged.mid(MaxAlarmLines);
        merged.resize(MaxAlarmLines);
    }
    return merged;
}

// ------------------------------------------------------------------ merge

void KeepInRange(Sheet &sheet)
{
    const qsizetype length = sheet.textLength();
    sheet.selStart = std::int32_t(std::clamp<qsizetype>(sheet.selStart, 0, length));
    sheet.selLength
        = std::int32_t(std::clamp<qsizetype>(sheet.selLength, 0, length - sheet.selStart));
}

// Both sides hold the sheet: merged starts as mine's.
void MergeSheet(Sheet &merged, const Sheet &base, const Sheet &theirs, bool history, int at,
    MergeOutcome &outcome)
{
    MergeRows(SheetKeys(), merged, base, theirs);
    if (merged.keptLines.isEmpty())
        merged.keptLines = theirs.keptLines;
    if (SameText(merged, theirs) || SameText(base, theirs))
        return;
    if (SameText(base, merged)) {
        merged.storedText() = theirs.storedText(); // taken as it is, undecoded
        return;
    }
    TextMergeResult text = MergeTexts(base.text(), merged.text(), theirs.text(), history);
    merged.setText(std::move(text.text));
    (text.both ? outcome.sheetsWithBoth : outcome.sheetsMergedByLine).append(at);
}

// The lines of another version: mine's, with theirs' where mine has none,
// under the label of the version they came from.
void MergeKeptLines(
    NotePadDocument &merged, const NotePadDocument &mine, const NotePadDocument &theirs)
{
    NotePadDocument::OtherVersion &o = merged.otherVersion;
    const NotePadDocument::OtherVersion &t = theirs.otherVersion;
    for (auto [to, from] : { std::pair(&o.head, &t.head), std::pair(&o.alarms, &t.alarms),
             std::pair(&o.history, &t.history), std::pair(&o.windows, &t.windows),
             std::pair(&o.end, &t.end) })
        if (to->isEmpty())
            *to = *from;
    if (!HasKeptLines(mine) && HasKeptLines(theirs))
        o.version = t.version;
}

} // namespace

MergeOutcome MergeNotePads(
    const NotePadDocument &base, const NotePadDocument &mine, const NotePadDocument &theirs)
{
    MergeOutcome outcome;

    // Which sheet is which on each side, and the merged order: the order of
    // the side that moved sheets (mine where both did), then what only the
    // other side holds.
    const int nb = SheetCount(base);
    const Identities ids = IdentitiesOf(base, mine, theirs);
    const QList<int> &idsMine = ids.mine;
    const QList<int> &idsTheirs = ids.theirs;
    const bool theirsLead = !Reordered(idsMine, nb) && Reordered(idsTheirs, nb);
    const QList<int> &lead = theirsLead ? idsTheirs : idsMine;
    const QList<int> &other = theirsLead ? idsMine : idsTheirs;

    struct Place {
        int id;
        int inMine = -1, inTheirs = -1; // its index on each side, -1 where it is not
    };
    QList<Place> order;
    for (int id : lead)
        order.append(Place { id });
    for (int id : other)
        if (!lead.contains(id))
            order.append(Place { id });
    for (Place &p : order) {
        p.inMine = int(idsMine.indexOf(p.id));
        p.inTheirs = int(idsTheirs.indexOf(p.id));
    }
    // A sheet one side dropped goes only from the end, and only when the side
    // that holds it holds no text there.
    const auto droppable = [&](const Place &p) {
        if (p.id >= nb || (p.inMine >= 0 && p.inTheirs >= 0))
            return false;
        const Sheet &held
            = p.inMine >= 0 ? mine.sheets[size_t(p.inMine)] : theirs.sheets[size_t(p.inTheirs)];
        return held.textLength() == 0;
    };
    while (order.size() > 1 && droppable(order.last()))
        order.removeLast();
    // Both sides hold at most 64 sheets and no side both drops and adds one.
    if (order.size() > MaxSheets)
        order.resize(MaxSheets);

    // The sheets, in the merged order.
    const Sheet blank;
    const int historyMine = mine.clipHistory.tab - 1;
    const int historyTheirs = theirs.clipHistory.tab - 1;
    std::array<Sheet, MaxSheets> sheets = mine.sheets;
    for (int at = 0; at < order.size(); ++at) {
        const Place &p = order[at];
        Sheet &s = sheets[size_t(at)];
        if (p.inMine < 0) {
            s = theirs.sheets[size_t(p.inTheirs)];
        } else {
            s = mine.sheets[size_t(p.inMine)];
            if (p.inTheirs >= 0) {
                const bool history = p.inMine == historyMine || p.inTheirs == historyTheirs;
                MergeSheet(s, p.id < nb ? base.sheets[size_t(p.id)] : blank,
                    theirs.sheets[size_t(p.inTheirs)], history, at, outcome);
            }
        }
        KeepInRange(s);
    }
    const int count = int(order.size());

    // References to sheets, renumbered on every side to the merged order.
    const auto placesOf = [&order](const QList<int> &ids) {
        QList<int> to;
        for (int id : ids) {
            int at = -1;
            for (int i = 0; i < order.size(); ++i)
                if (order[i].id == id)
                    at = i;
            to.append(at);
        }
        return to;
    };
    QList<int> baseIds;
    for (int k = 0; k < nb; ++k)
        baseIds.append(k);
    NotePadDocument b = WithoutCurrentSheet(base);
    NotePadDocument m = WithoutCurrentSheet(mine);
    NotePadDocument t = WithoutCurrentSheet(theirs);
    Renumber(b, placesOf(baseIds));
    Renumber(m, placesOf(idsMine));
    Renumber(t, placesOf(idsTheirs));

    AlarmTable alarms;
    for (size_t c = 0; c < alarms.columns.size(); ++c)
        alarms.columns[c] = MergeAlarms(b.alarms.columns[c], m.alarms.columns[c],
            t.alarms.columns[c], outcome.alarmsLeftOut[c]);

    // Mine's document with theirs' values where only theirs changed them:
    // the window places, LastCheck and the ring's place stay mine's.
    NotePadDocument &merged = outcome.merged;
    merged = std::move(m);
    for (const auto &rows : { HeadKeys(), AlarmKeys(), HistoryKeys() })
        MergeRows(rows, merged, b, t);
    merged.sheets = sheets;
    merged.settings.numberOfSheets = count;
    merged.alarms = alarms;
    if (merged.settings.startingTab > count)
        merged.settings.startingTab = 0;
    if (merged.clipHistory.tab > count)
        merged.clipHistory.tab = 0;
    const int current = mine.currentSheet >= 0 && mine.currentSheet < idsMine.size()
        ? int(placesOf({ idsMine[mine.currentSheet] }).first())
        : -1;
    merged.currentSheet = current >= 0 ? current : std::clamp(mine.currentSheet, 0, count - 1);
    MergeKeptLines(merged, mine, theirs);

    outcome.changedMine = !SameNotes(merged, mine);
    outcome.changedTheirs = !SameNotes(merged, theirs);
    return outcome;
}

} // namespace brevix
