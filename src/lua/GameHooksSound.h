// The game hooks of the interactive music, the race-over speech cue and the
// sound system's pause and control states, as the cinematic scenes and race
// scripts switch them.
#pragma once

#include <lua5.1/lua.hpp>

namespace GameHooksSound {

// Binds every hook below under its script name.
void Bind(lua_State* state);

// Asks the music for a transition, or reports at once that none will come
// (sound off, no race, or a tutorial race).
void Music_RequestTransition();
void Music_SetWaitState(bool wait);
void Music_ForcePursuitMusic();
void Music_ForceLicensedMusic();
// Tells the post-race music whether the first local player won.
void Speech_RaceOver();
void Speech_AbandonRace();
// Fires the game-state event of the flag (its number is its place among the
// 16 flag names) and pauses, resumes or switches the sound state it stands
// for; an unknown name does nothing.
void Audio_SetFlag(const char* name, bool on);

}  // namespace GameHooksSound
