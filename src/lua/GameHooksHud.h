// The game hooks that talk to the player through the in-race HUD: flashers,
// timed and quick messages, the spoken countdown, requirement texts of world
// events, fades to black, the white flash and the loading screen.
#pragma once

#include <lua5.1/lua.hpp>

class IPlayer;

namespace GameHooksHud {

// Binds every hook below under its script name.
void Bind(lua_State* state);

// The message scripts of the HUD data the flashers name.
constexpr int kScriptDefaultFlasher = static_cast<int>(0x8AB83EDBu);
constexpr int kScriptTimedMessage = static_cast<int>(0xA6797F23u);
constexpr int kScriptExtendedFlasher = static_cast<int>(0x9847B3E3u);
// The localised unit names of speed requirements.
constexpr unsigned int kTextUnitKmh = 0x6127965Bu;
constexpr unsigned int kTextUnitMph = 0x61279EDDu;
// Requirement texts are cut to this many bytes.
constexpr int kRequirementTextSize = 64;

// Single-player play only; a leading "LANGUAGE_" is dropped.
void HUD_ShowMessage(const char* text);
void HUD_ShowTimeExtension(float seconds);
void Debug_ShowScreenMessage(const char* text, float seconds);
// `player` counts from 1 (settings index + 1). With one local racer a timed
// message the race status hides after `seconds`; in split screen a quick one.
void Game_ShowMessage(int player, const char* text, float seconds, const char* sound);
void Game_ShowMessageAll(const char* text, float seconds, const char* sound);
// The text to every racer still driving, and the countdown voice for "10" .. "0".
void Game_ShowCoutdownToPlayersWhoHaveNotFinished(const char* text, float seconds, const char* sound);
void Game_ShowOverlay(int player, const char* text);
void Game_UpdateHideFlasher(float seconds);
void Game_ShowWERequirement(const char* id, int n);
void Game_ShowWETimeRequirement(const char* id, int seconds);
// `speed` in km/h, shown in the player's units.
void Game_ShowWESpeedRequirement(const char* id, int speed);
void Game_FadeToBlack(int ignored);
void Game_FadeOff(int view);
void Game_ClearScreenFade();
void Game_DoFade();
void Game_WhiteFlash();
void Game_HideLoadingScreen(int ignored);
void Render_EnableCrashVisualTreatment(bool on);

// An extended flasher with one parameter; a null player stands for the first
// local player. Nothing for a null or empty text or without a player.
void HUD_ShowFlasher(const char* text, const char* parameter, IPlayer* player);

}  // namespace GameHooksHud
