#pragma once

#include "clipboardoffer.h"

#include <QObject>

#include <functional>

#include <memory>

namespace brevix
{

// The desktop's compositor (WAYLAND_DISPLAY) offers the data-control
// protocol: a quick look at its globals, made before the windowing system
// is chosen.
bool DesktopOffersDataControl();

// Watches the seat's selection through the data-control protocol on a
// connection of its own, so that every new selection is seen, with Brevix
// unfocused or hidden. Its formats come with it; its password manager's
// mark and then its text (no more of it than the text limit keeps, none
// where the mark says secret) are asked for at once, from the one offer,
// while the owner still offers it: a selection replaced a moment later is
// still read whole. Each is told of in the order they came, once read. It
// wakes only when the compositor has something to say.
class DataControlWatcher : public QObject, public OfferSource
{
    Q_OBJECT

public:
    // Null where there is no Wayland desktop or it offers no data-control.
    static std::unique_ptr<DataControlWatcher> connectToDesktop();
    ~DataControlWatcher() override;
    DataControlWatcher(const DataControlWatcher &) = delete;
    DataControlWatcher &operator=(const DataControlWatcher &) = delete;

    // What a selection's text is read by; nothing is read before it is set.
    void setTextLimit(std::function<TextLimit()> limit);
    void readPresent() override;
    // The selection as last told of (the one there at the start, at first).
    ClipboardOffer present() const;

    // The longest an owner may go without handing over more of one format
    // before the reading gives up.
    static constexpr int ReadTimeLimitMs = 3000;

signals:
    // A selection, read. The one present at the start is not a change (told
    // is false): only what is copied from then on enters a history.
    void offered(const brevix::ClipboardOffer &offer, bool told);
    // The connection broke (the compositor ended): no further offers come.
    void lost();

public:
    // The connection and the reading under way (the protocol's callbacks reach it).
    struct State;

private:
    explicit DataControlWatcher(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace brevix
