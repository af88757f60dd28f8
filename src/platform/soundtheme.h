#pragma once

#include "shell.h"

#include <cstdint>
#include <functional>

struct ca_context;

namespace brevix
{

// The freedesktop sound theme's event for a beep: "alarm-clock-elapsed" for a
// ringing alarm, "bell" for every other beep.
const char *SoundThemeEvent(BeepKind kind);

// How playing an event of the sound theme went.
enum class Played {
    Yes,
    NoSuchSound, // the sound server answers, but the theme has no sound for the event
    No, // no sound server answers
};

// Plays one event of the desktop's sound theme.
class SoundEventPlayer
{
public:
    virtual ~SoundEventPlayer() = default;
    virtual Played play(const char *eventId) = 0;
};

// The desktop's sound server through libcanberra. The connection is made at
// the first beep, not at start-up, and made again after a failure, so a sound
// server that starts later is used from then on.
class CanberraPlayer : public SoundEventPlayer
{
public:
    CanberraPlayer() = default;
    ~CanberraPlayer() override;
    CanberraPlayer(const CanberraPlayer &) = delete;
    CanberraPlayer &operator=(const CanberraPlayer &) = delete;

    Played play(const char *eventId) override;
    // The last sound played is still sounding.
    bool playing() const;

private:
    void close();

    ca_context *m_context = nullptr;
    std::uint32_t m_lastId = 0;
};

// A beep through the sound theme: a ring's sound, or the bell where the
// theme has none for a ring; where neither can play, the fallback sounds
// instead (the X bell). One sound for each beep, never two.
class SoundThemeBeeper : public Beeper
{
public:
    SoundThemeBeeper(SoundEventPlayer &player, std::function<void()> fallback)
        : m_player(player)
        , m_fallback(std::move(fallback))
    {
    }
    void sound(BeepKind kind) override;

private:
    SoundEventPlayer &m_player;
    std::function<void()> m_fallback;
};

} // namespace brevix
