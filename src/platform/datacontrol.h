#pragma once

#include "clipboardoffer.h"

#include <QObject>

#include <memory>

namespace brevix
{

// The desktop's compositor (WAYLAND_DISPLAY) offers the data-control
// protocol: a quick look at its globals, made before the windowing system
// is chosen.
bool DesktopOffersDataControl();

// Watches the seat's selection through the data-control protocol on a
// connection of its own, so that every new selection is seen, with Brevix
// unfocused or hidden. Each is read whole (formats, the password manager's
// mark, the text) before it is told of. It wakes only when the compositor
// has something to say.
class DataControlWatcher : public QObject
{
    Q_OBJECT

public:
    // Null where there is no Wayland desktop or it offers no data-control.
    static std::unique_ptr<DataControlWatcher> connectToDesktop();
    ~DataControlWatcher() override;
    DataControlWatcher(const DataControlWatcher &) = delete;
    DataControlWatcher &operator=(const DataControlWatcher &) = delete;

    // The longest a selection's owner may take to hand over one format, and
    // the most that is read of it.
    static constexpr int ReadTimeLimitMs = 3000;
    static constexpr qsizetype ReadSizeLimit = qsizetype(64) << 20;

signals:
    // A selection read whole. The one present at the start is not a change
    // (told is false): only what is copied from then on enters a history.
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
