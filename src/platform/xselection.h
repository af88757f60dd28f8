#pragma once

#include "clipboardoffer.h"

#include <QObject>

#include <functional>
#include <memory>

namespace brevix
{

// Watches the X clipboard (the CLIPBOARD selection) on a connection of its
// own to the X server, so that every new owner is seen, with Brevix
// unfocused or hidden, and read at once while it still owns it: its formats
// (TARGETS), the password manager's mark where it lists one, and then its
// text, no more of it than the text limit keeps (a huge one is passed over
// without being read), none where the mark says secret. Each request names
// the owner's own time of taking the selection, so no answer can come from
// another offer. An owner that stops handing over is given up after a
// while. One tick after an offer came, its formats are asked once more: an
// owner that marks it secret a moment late (or takes the clipboard again,
// marked) has it withdrawn. It wakes only when the X server has something
// to say.
class XSelectionWatcher : public QObject, public OfferSource
{
    Q_OBJECT

public:
    // Null where no X server answers on DISPLAY or it lacks XFixes.
    static std::unique_ptr<XSelectionWatcher> connectToDisplay();
    ~XSelectionWatcher() override;
    XSelectionWatcher(const XSelectionWatcher &) = delete;
    XSelectionWatcher &operator=(const XSelectionWatcher &) = delete;

    // What a selection's text is read by; nothing is read before it is set.
    void setTextLimit(std::function<TextLimit()> limit);
    void readPresent() override;
    // The selection as last told of (the one there at the start, at first).
    ClipboardOffer present() const;
    bool mayWithdraw(quint64 serial) const override;
    QList<quint64> settle() override;

    // How long after an offer came its owner may still mark it as secret.
    static constexpr int MarkTimeMs = 666;
    // The longest an owner may go without an answer or more of a text
    // before the reading gives up.
    static constexpr int ReadTimeLimitMs = 3000;
    // The longest a save waits for the owners' last word on their marks.
    static constexpr int SettleTimeMs = 300;

signals:
    // A selection, read. The one present at the start is not a change (told
    // is false): only what is copied from then on enters a history.
    void offered(const brevix::ClipboardOffer &offer, bool told);
    // An offer told of turned out secret, or surely did not.
    void withdrawn(quint64 serial);
    void settled(quint64 serial);
    // The connection broke (the X server ended): no further offers come.
    void lost();

public:
    // The connection, the offers and their readings.
    struct State;

private:
    explicit XSelectionWatcher(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace brevix
