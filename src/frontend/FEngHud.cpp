// A player's in-race HUD and the HUD packages (interim; see FEngHud.h).
#include "frontend/FEngHud.h"

// Keeps the state of a race HUD in plain fields and counters, and picks the package name for a HUD
// layout. The message methods record a request instead of drawing it, and they share one set of
// last-message fields, so a newer request overwrites an older one. ClearHudElements,
// ResetHudElements and ResetCountdowns use no instance of their own: they go through IHud::_mTable
// and change each FEngHud found there.
HudResourceManager TheHudResourceManager;

FEngHud::FEngHud(ePlayerHudType type, const char* packageName, IPlayer* player, int settingsIndex)
    : UCOM::Object(2), IHud(this), IGenericMessage(this), mType(type), mPackageName(packageName), mPlayer(player), mSettingsIndex(settingsIndex)
{
}

FEngHud::~FEngHud() {}

void FEngHud::Update(IPlayer* player, float dt)
{
    // The player given to the constructor lasts only until the first Update.
    mPlayer = player;
    mTime += dt;
}

// The object must come from new, and no pointer to it may be used afterwards.
void FEngHud::Release() { delete this; }

namespace {
void KeepText(char (&out)[64], const char* text)
{
    int i = 0;
    // Keeps at most 63 characters, so the terminator still fits at out[63]; a null text is stored
    // as an empty string.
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
    // Icon, script and placement keep the values of the previous message.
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
        // Entries of the table that are not an FEngHud are skipped.
        if (FEngHud* fe = dynamic_cast<FEngHud*>(hud)) f(*fe);
    }
}
}  // namespace

void FEngHud::ClearHudElements()
{
    ForEachHud([](FEngHud& hud) {
        hud.mHasReadyElement = false;
        hud.mHasCountdown = false;
    });
}

void FEngHud::ResetHudElements()
{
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
}

// The package of each HUD layout; the split and quad layouts have their own.
// A value that names no layout has none.
const char* HudResourceManager::GetHudFengName(ePlayerHudType type) const
{
    // A layout added after PHT_DRAG_SPLIT2 gets null until this range is widened.
    if (type <= PHT_NONE || type > PHT_DRAG_SPLIT2) return nullptr;
    switch (type) {
    case PHT_SPLIT1: return "HUD_Player1.fng";
    case PHT_SPLIT2: return "HUD_Player2.fng";
    case PHT_QUAD1: return "HUD_QUAD_Player1.fng";
    case PHT_QUAD2: return "HUD_QUAD_Player2.fng";
    case PHT_QUAD3: return "HUD_QUAD_Player3.fng";
    case PHT_QUAD4: return "HUD_QUAD_Player4.fng";
    default: return "HUD_SingleRace.fng";
    }
}

float TWK_CountdownTimeToShowNumbers = 1.0f;
float TWK_CountdownTimeToShowGo = 2.0f;
float TWK_CountdownTimeToShowIntructions = 2.5f;

void HideEverySingleHud()
{
    for (IHud* hud : IHud::_mTable) hud->HideAll();
}
