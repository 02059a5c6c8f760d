// What the race-flow and HUD events share: the local players, their HUDs'
// interfaces, the language look-up of flasher texts and making an event.
#pragma once

#include <new>

#include "core/com/UCOM.h"
#include "events/EventSys.h"
#include "sim/interfaces/IHud.h"
#include "sim/interfaces/IPlayer.h"

namespace RaceFlow {

// The number of local racers the race was set up for (at least 1).
int NumLocalRacers();

// The HUD interface T of a player, or null.
template <typename T>
T* HudOf(IPlayer* player)
{
    return player != nullptr ? UCOM::QueryInterface<T>(player->GetHud()) : nullptr;
}

// The HUD interface T of every local player whose settings index is `index`.
template <typename T, typename F>
void ForEachHudOf(int index, F f)
{
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        if (player->GetSettingsIndex() != index) continue;
        if (T* hud = HudOf<T>(player)) f(*player, *hud);
    }
}

// Movie names from data, scripts and scenes reach a file open inside the
// movie folder: a name must be a plain file name (no folder separator or
// drive colon, and not "..") shorter than kMaxMovieName.
constexpr unsigned int kMaxMovieName = 64;
bool IsSafeMovieName(const char* name);

// A flasher text: the translated string when the text is a language key, else the text itself.
const char* FlasherText(const char* text);

// Makes an event on queue 0 (one that acts in its constructor acts now).
template <typename Event, typename... Args>
void Post(Args... args)
{
    new (EventSys::Event::Allocate(sizeof(Event), 0)) Event(args...);
}

}  // namespace RaceFlow
