/*
 * Turns a beep kind into a sound theme event and plays it through one libcanberra context kept
 * between beeps. The player's result decides whether the beeper tries the bell event next or calls
 * its fallback.
 */
#include "soundtheme.h"

#include <canberra.h>

namespace brevix
{

const char *SoundThemeEvent(BeepKind kind)
{
    return kind == BeepKind::AlarmRing ? "alarm-clock-elapsed" : "bell";
}

CanberraPlayer::~CanberraPlayer()
{
    close();
}

void CanberraPlayer::close()
{
    if (m_context)
        ca_context_destroy(m_context);
    m_context = nullptr;
}

Played CanberraPlayer::play(const char *eventId)
{
    if (!m_context) {
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            // Null is what makes the next play() start over with a new context.
            m_context = nullptr;
            return Played::No;
        }
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Brevix",
            CA_PROP_APPLICATION_ID, "brevix", nullptr);
        if (ca_context_open(m_context) != CA_SUCCESS) {
            close();
            return Played::No;
        }
    }
    // A new id for each attempt lets playing() ask about the latest one alone; it advances even
    // when the event turns out to be missing.
    ++m_lastId;
    const int result = ca_context_play(m_context, m_lastId, CA_PROP_EVENT_ID, eventId,
        CA_PROP_EVENT_DESCRIPTION, "Brevix", nullptr);
    if (result == CA_SUCCESS)
        return Played::Yes;
    // A missing event is not the connection's fault and keeps it; a lost
    // server is asked again at the next beep.
    if (result == CA_ERROR_NOTFOUND)
        return Played::NoSuchSound;
    close();
    return Played::No;
}

bool CanberraPlayer::playing() const
{
    if (!m_context)
        return false;
    int playing = 0;
    if (ca_context_playing(m_context, m_lastId, &playing) != CA_SUCCESS)
        return false;
    return playing != 0;
}

void SoundThemeBeeper::sound(BeepKind kind)
{
    Played played = m_player.play(SoundThemeEvent(kind));
    // Only a missing ring sound earns a second try; Played::No goes straight to the fallback.
    if (played == Played::NoSuchSound && kind != BeepKind::Bell)
        played = m_player.play(SoundThemeEvent(BeepKind::Bell));
    if (played != Played::Yes && m_fallback)
        m_fallback();
}

} // namespace brevix
