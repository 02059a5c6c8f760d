// The HUD game hooks (see GameHooksHud.h).
#include "lua/GameHooksHud.h"

#include "attrib/AttribHash.h"
#include "camera/Camera.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceStatus.h"
#include "lua/LuaBinding.h"
#include "lua/LuaCheckedFormat.h"
#include "main/LoadingMonitor.h"
#include "render/RenderFrameServices.h"
#include "render/ScreenEffects.h"
#include "render/View.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sound/PickupEvent.h"

namespace GameHooksHud {

namespace {

constexpr char kLanguagePrefix[] = "LANGUAGE_";
constexpr float kRequirementSeconds = 4.0f;
constexpr float kKmhToMph = 0.621504f;

// May be null when there is no local player, so every caller tests the result before using it.
IPlayer* FirstLocalPlayer() { return IPlayer::First(PLAYER_LOCAL); }

const char* Localised(const char* id) { return GetLocalizedString(FEHashUpper(id)); }

// The requirement texts live on after the hook returns, as the flasher
// events that carry them do; each call overwrites the last.
char sRequirementText[kRequirementTextSize];

// Player number 1 becomes settings index 0 in Game_ShowMessage. With exactly one local racer the
// text is hidden after kRequirementSeconds; otherwise it goes out as a quick flasher and the
// seconds play no part.
void ShowRequirement() { Game_ShowMessage(1, sRequirementText, kRequirementSeconds, nullptr); }

void ShowIntRequirement(const char* id, const int* values, int count)
{
    // The id only selects the localised text. That text is the format, and the count tells the
    // formatter how many values it may draw on.
    LuaCheckedFormat::FormatInts(sRequirementText, sizeof(sRequirementText), Localised(id), values, count);
    ShowRequirement();
}

// The camera of a view, or null for a view without one (or out of range).
Camera* CameraOfView(int view)
{
    // The script's number may name no view at all.
    if (view < 0 || view >= NUM_EVIEWS) return nullptr;
    View* v = View::Get(view);
    return v != nullptr ? v->pCamera : nullptr;
}

}  // namespace

// Reaches the first local player only, and does nothing when two or more racers are local.
void HUD_ShowMessage(const char* text)
{
    // The null test has to come before the prefix comparison below, which reads the text.
    if (RaceFlow::NumLocalRacers() >= 2 || text == nullptr || text[0] == '\0') return;
    IPlayer* player = FirstLocalPlayer();
    if (player == nullptr) return;
    // sizeof counts the terminating zero, hence the minus one: 9 characters are compared and
    // skipped, so "LANGUAGE_FOO" is posted as "FOO". The pointer just moves forward within the
    // caller's string; nothing is copied.
    if (bStrNCmp(text, kLanguagePrefix, sizeof(kLanguagePrefix) - 1) == 0) text += sizeof(kLanguagePrefix) - 1;
    const int script = GRaceStatus::Exists() && GRaceStatus::IsTutorialRace()
                           ? static_cast<int>(bStringHash("ZOOMINTUTORIAL"))
                           : kScriptDefaultFlasher;
    RaceFlow::Post<EFlasherGeneric>(player->GetSettingsIndex(), text, 0, script, 1, 1, 3);
}

void HUD_ShowTimeExtension(float seconds)
{
    if (IPlayer* player = FirstLocalPlayer()) RaceFlow::Post<EShowTimeExtension>(player, seconds);
}

// Unlike HUD_ShowMessage this also shows in split screen and keeps a "LANGUAGE_" prefix. The
// duration is ignored.
void Debug_ShowScreenMessage(const char* text, float)
{
    if (IPlayer* player = FirstLocalPlayer())
        RaceFlow::Post<EFlasherGeneric>(player->GetSettingsIndex(), text, 0, kScriptDefaultFlasher, 1, 2, 3);
}

void Game_ShowMessage(int player, const char* text, float seconds, const char*)
{
    // Scripts count players from 1, the flasher events from 0.
    const int index = player - 1;
    // The test is for exactly one local racer, so a count of zero takes the quick path too.
    if (RaceFlow::NumLocalRacers() == 1) {
        RaceFlow::Post<EFlasherGeneric>(index, text, 0, kScriptTimedMessage, 2, 1, 3);
        // Only the local players' flashers are hidden on a timer; a number
        // beyond them (a racer's, say) shows no timed message to hide.
        if (GRaceStatus::Exists() && index >= 0 && index < GRaceStatus::kMaxLocalPlayers)
            GRaceStatus::Get().DelayHideFlasher(index, seconds);
    } else {
        // The quick event carries no duration, and no hide timer is started for it.
        RaceFlow::Post<EFlasherQuick>(index, text, 1, 3);
    }
}

void Game_ShowMessageAll(const char* text, float seconds, const char* sound)
{
    // The 1 added to the settings index is taken off again in Game_ShowMessage, so each event goes
    // to the player's own index.
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        Game_ShowMessage(player->GetSettingsIndex() + 1, text, seconds, sound);
}

void Game_ShowCoutdownToPlayersWhoHaveNotFinished(const char* text, float seconds, const char* sound)
{
    if (!GRaceStatus::Exists()) return;
    GRaceStatus& race = GRaceStatus::Get();
    bool any = false;
    ISimable* car = nullptr;
    for (int i = 0; i < race.GetNumRacers(); ++i) {
        const GRacerInfo& racer = race.mRacerInfo[i];
        // Only a completed race silences the countdown for a racer; one with any other finish
        // reason still gets the text.
        if (racer.IsFinishReason(kFinishReason_Completed)) continue;
        Game_ShowMessage(i + 1, text, seconds, sound);
        any = true;
        // Overwritten on each pass, so the voice below is played with the car of the last
        // unfinished racer. If racers 0 and 2 are still driving, it is the car of racer 2.
        car = racer.GetSimable();
    }
    if (!any || text == nullptr) return;
    // The two tables run in parallel: "10" is entry 0 in both and "3" is entry 7. The loop takes
    // its bound from this one, so an added number needs its sound at the same position.
    static const char* const kNumbers[] = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
    static const char* const kSounds[] = {"general_countdown_10", "general_countdown_9", "general_countdown_8",
                                          "general_countdown_7",  "general_countdown_6", "general_countdown_5",
                                          "general_countdown_4",  "general_countdown_3", "general_countdown_2",
                                          "general_countdown_1",  "general_countdown_0"};
    for (int i = 0; i < static_cast<int>(sizeof(kNumbers) / sizeof(kNumbers[0])); ++i) {
        // The whole text must match, so "3" is spoken but "03" or "3!" is only shown.
        if (bStrCmp(text, kNumbers[i]) != 0) continue;
        // This local hides the parameter of the same name, which is handed only to the messages
        // above.
        const unsigned long sound = Attrib::StringHash32(kSounds[i]);
        zyl::Audio::PickupEvent::PlaySingleShotPickup(sound, car);
        return;
    }
}

void Game_ShowOverlay(int player, const char* text) { RaceFlow::Post<EFlasherQuick>(player - 1, text, 2, 3); }

void Game_UpdateHideFlasher(float seconds)
{
    if (GRaceStatus::Exists()) GRaceStatus::Get().UpdateHideFlasher(seconds);
}

void Game_ShowWERequirement(const char* id, int n)
{
    if (id == nullptr || id[0] == '\0') return;
    // The single number is passed as an array of one.
    ShowIntRequirement(id, &n, 1);
}

void Game_ShowWETimeRequirement(const char* id, int seconds)
{
    // Minutes, then seconds: 125 gives 2 and 5, and 59 gives 0 and 59. The localised text must
    // take them in that order.
    const int values[] = {seconds / 60, seconds % 60};
    ShowIntRequirement(id, values, 2);
}

void Game_ShowWESpeedRequirement(const char* id, int speed)
{
    // Without the option the speed stays in the km/h the data holds.
    int metric = 1;
    DALManager::Get().GetInt(DALManager::kMetricUnits, metric);
    // The cast drops the fraction instead of rounding: 100 km/h is 62.15 and shows as 62.
    const int value = metric != 0 ? speed : static_cast<int>(static_cast<float>(speed) * kKmhToMph);
    const char* unit = GetLocalizedString(metric != 0 ? kTextUnitKmh : kTextUnitMph);
    char inner[kRequirementTextSize];
    // Number and unit are joined first, so the localised requirement text takes one string
    // argument, not a number.
    bSNPrintf(inner, sizeof(inner), "%d %s", value, unit != nullptr ? unit : "");
    const char* args[] = {inner};
    LuaCheckedFormat::FormatStrings(sRequirementText, sizeof(sRequirementText), Localised(id), args, 1);
    ShowRequirement();
}

void Game_FadeToBlack(int)
{
    // Always the first player's view, whatever the script passes. The HUD event below is posted
    // even if that view has no camera.
    if (Camera* camera = CameraOfView(EVIEW_PLAYER1)) camera->SetFadeColor(0.0f, 0.0f, 0.0f, 1.0f);
    RaceFlow::Post<EHudFadeToBlackOn>(1L);
}

void Game_FadeOff(int view)
{
    // A view number out of range leaves the cameras alone, yet the event still carries it.
    if (Camera* camera = CameraOfView(view)) camera->SetFadeColor(0.0f, 0.0f, 0.0f, 0.0f);
    RaceFlow::Post<EHudFadeToBlackOff>(static_cast<long>(view));
}

void Game_ClearScreenFade()
{
    // Clears the full-screen fade object, which is separate from the camera fade colour that
    // Game_FadeToBlack and Game_FadeOff set.
    if (FullScreenFade* fade = FullScreenFade::Get(0)) fade->Clear();
}

// Deliberately empty but still bound as "Fade": a script calling it gets a no-op, whereas calling
// an unbound name would raise a Lua error.
void Game_DoFade() {}

void Game_WhiteFlash()
{
    if (IVisualTreatment* treatment = IVisualTreatment::Get()) treatment->mWhiteFlash = 255;
}

void Game_HideLoadingScreen(int)
{
    RaceFlow::Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_RESET_ALL));
}

void Render_EnableCrashVisualTreatment(bool on)
{
    if (IVisualTreatment* treatment = IVisualTreatment::Get()) treatment->UVESOverCliffOnOff(on);
}

void HUD_ShowFlasher(const char* text, const char* parameter, IPlayer* player)
{
    // A given player is used as is. The second null test catches the case where the fallback finds
    // no local player either.
    if (player == nullptr) player = FirstLocalPlayer();
    if (player == nullptr || text == nullptr || text[0] == '\0') return;
    RaceFlow::Post<EFlasherGenericExtended>(player->GetSettingsIndex(), text, parameter, 0, kScriptExtendedFlasher, 1,
                                            1, 3);
}

void Bind(lua_State* state)
{
    BindVoidFunction(state, "ShowMessage", &HUD_ShowMessage, "HUD");
    BindVoidFunction(state, "ShowTimeExtension", &HUD_ShowTimeExtension, "HUD");
    BindVoidFunction(state, "ShowScreenMessage", &Debug_ShowScreenMessage, "Debug");
    BindVoidFunction(state, "ShowMessage", &Game_ShowMessage, "Game");
    BindVoidFunction(state, "ShowMessageAll", &Game_ShowMessageAll, "Game");
    // Scripts find the hook by this exact string, so its spelling is part of the interface and
    // must stay in step with them.
    BindVoidFunction(state, "ShowCoutdownToPlayersWhoHaveNotFinished", &Game_ShowCoutdownToPlayersWhoHaveNotFinished,
                     "Game");
    BindVoidFunction(state, "ShowOverlay", &Game_ShowOverlay, "Game");
    BindVoidFunction(state, "UpdateHideFlasher", &Game_UpdateHideFlasher, "Game");
    BindVoidFunction(state, "ShowWERequirement", &Game_ShowWERequirement, "Game");
    BindVoidFunction(state, "ShowWETimeRequirement", &Game_ShowWETimeRequirement, "Game");
    BindVoidFunction(state, "ShowWESpeedRequirement", &Game_ShowWESpeedRequirement, "Game");
    BindVoidFunction(state, "FadeToBlack", &Game_FadeToBlack, "Game");
    BindVoidFunction(state, "FadeOff", &Game_FadeOff, "Game");
    BindVoidFunction(state, "ClearScreenFade", &Game_ClearScreenFade, "Game");
    BindVoidFunction(state, "Fade", &Game_DoFade, "Game");
    BindVoidFunction(state, "WhiteFlash", &Game_WhiteFlash, "Game");
    BindVoidFunction(state, "HideLoadingScreen", &Game_HideLoadingScreen, "Game");
    BindVoidFunction(state, "EnableCrashVisualTreatment", &Render_EnableCrashVisualTreatment, "Render");
}

}  // namespace GameHooksHud
