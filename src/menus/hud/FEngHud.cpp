// A player's in-race HUD and the HUD packages (interim; see FEngHud.h).
#include "menus/hud/FEngHud.h"

#include "menus/hud/Countdown.h"
#include "menus/hud/FeHudReady.h"

FEngHud::FEngHud(ePlayerHudType type, const char* packageName, IPlayer* player, int settingsIndex)
    : UCOM::Object(2), IHud(this), IGenericMessage(this), mPlayerHudType(type), mPackageName(packageName), mPlayer(player), PlayerNumber(settingsIndex)
{
}

FEngHud::~FEngHud() {}

void FEngHud::Update(IPlayer* player, float dt)
{
    mPlayer = player;
    mTime += dt;
    unsigned long long features = DetermineHudFeatures(player);
    // The game mode only takes bits away: an empty mask stays empty.
    if (features != 0) features = SelectGameModeHudFeatures(player, features);
    if (features != CurrentHudFeatures) SetHudFeatures(features);
    if (features == 0) return;
    HudElement* const elements[] = {pReady[PlayerNumber & 3], p321Go[PlayerNumber & 3]};
    for (HudElement* element : elements)
        if (element != nullptr && element->IsElementActive()) element->Update(player);
}

void FEngHud::Release() { delete this; }

namespace {
void KeepText(char (&out)[64], const char* text)
{
    int i = 0;
    for (; text != nullptr && text[i] != '\0' && i + 1 < 64; ++i) out[i] = text[i];
    out[i] = '\0';
}
}  // namespace

bool FEngHud::RequestGenericMessage(const char* text, unsigned int iconHash, unsigned int scriptHash, MESSAGE_MODE mode,
                                    MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority)
{
    ++mGenericMessages;
    KeepText(mLastMessage, text);
    mLastMessageIcon = iconHash;
    mLastMessageScript = scriptHash;
    mLastMessageMode = mode;
    mLastMessagePlacement = placement;
    mLastMessagePriority = priority;
    return true;
}

void FEngHud::HideLoopingGenericMessage(MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority)
{
    ++mHiddenLoopingMessages;
    mLastMessagePlacement = placement;
    mLastMessagePriority = priority;
}

bool FEngHud::ShowQuickMessage(const char* text, MESSAGE_MODE mode, MESSAGE_PRIORITY priority)
{
    ++mQuickMessages;
    KeepText(mLastMessage, text);
    mLastMessageMode = mode;
    mLastMessagePriority = priority;
    return true;
}

namespace {
template <typename F>
void ForEachHud(F f)
{
    for (IHud* hud : IHud::_mTable) {
        if (FEngHud* fe = dynamic_cast<FEngHud*>(hud)) f(*fe);
    }
}
}  // namespace

void FEngHud::ClearHudElements()
{
    for (FeHudReady*& ready : pReady) {
        delete ready;
        ready = nullptr;
    }
    for (Countdown*& countdown : p321Go) {
        delete countdown;
        countdown = nullptr;
    }
    ForEachHud([](FEngHud& hud) {
        hud.mHasReadyElement = false;
        hud.mHasCountdown = false;
    });
}

void FEngHud::ResetHudElements()
{
    for (Countdown* countdown : p321Go)
        if (countdown != nullptr) countdown->Reset();
    ForEachHud([](FEngHud& hud) {
        hud.mVisible = true;
        hud.mFaded = false;
        hud.mFadedForSlowvane = false;
        hud.mFadingToBlack = false;
    });
}

void FEngHud::ResetCountdowns()
{
    ForEachHud([](FEngHud& hud) { ++hud.mCountdownResets; });
    for (Countdown* countdown : p321Go)
        if (countdown != nullptr) countdown->Reset();
}

void HideEverySingleHud()
{
    for (IHud* hud : IHud::_mTable) hud->HideAll();
}
