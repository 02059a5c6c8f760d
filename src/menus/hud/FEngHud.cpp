// A player's in-race HUD: its package and elements, the frame update and the
// calls the game makes on every HUD.
#include "menus/hud/FEngHud.h"

#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/cFEng.h"
#include "gameplay/GRaceStatus.h"
#include "menus/hud/Countdown.h"
#include "menus/hud/FEPickUp.h"
#include "menus/hud/FeCTKzones.h"
#include "menus/hud/FeCountdownTimer.h"
#include "menus/hud/FeHeatMeter.h"
#include "menus/hud/FeHudMetrics.h"
#include "menus/hud/FeHudPickupHelp.h"
#include "menus/hud/FeHudReady.h"
#include "menus/hud/FeSpeedTrapInfo.h"
#include "menus/hud/FeStylePoints.h"
#include "menus/hud/GenericMessage.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/Minimap.h"
#include "menus/hud/NitrousGauge.h"
#include "menus/hud/RaceInformation.h"
#include "menus/hud/RaceOverMessage.h"
#include "menus/hud/Tachometer.h"
#include "menus/hud/TargetedIndi.h"
#include "menus/hud/WrongWIndi.h"
#include "render/eRenderSync.h"
#include "sim/interfaces/IPlayer.h"

namespace {
// Below the screens that take input: the HUD never has control.
constexpr int kHudPackagePriority = 102;
// Every element's bit on, for the first toggle that settles their objects.
constexpr unsigned long long kAllHudFeatures = 0x000000FFFFFFFFFFull;

int LocalRacers() { return HudUtil::ReadInt(DALManager::kNumLocalRacers, 0); }

// Takes the pointer by reference so that the owner's copy becomes null; calling it again is then
// harmless, and a null element is accepted.
template <typename T>
void DeleteElement(T*& element)
{
    // T must be a complete type here, which is why the element headers are included above: with
    // only a forward declaration the destructor would not be run properly.
    delete element;
    element = nullptr;
}
}  // namespace

// The steps depend on each other: resources are requested, the package is pushed, its objects are
// found, the elements are built on it, and only then are they switched and started. Most elements
// belong to this HUD, while the ready and countdown elements live in static slots that outlast it.
FEngHud::FEngHud(ePlayerHudType type, const char* package, IPlayer* player, int playerNumber)
    : UCOM::Object(20), IHud(this), ICountdown(this), IHudPlayerReady(this), mPlayerHudType(type),
      pPackageName(package), pPlayer(player), PlayerNumber(playerNumber), mActionQ(false)
{
    // The textures are loaded and released by the first player's HUD alone; the destructor makes
    // the same test, so the calls stay paired. Until they are in, DetermineHudFeatures returns an
    // empty mask.
    if (IsFirstPlayerHudType(type)) {
        TheHudResourceManager.LoadRequiredResources(type, package);
        TheHudResourceManager.LoadMinimapResources();
    }
    // Pushed before the lookups below, which search the package by its name.
    if (cFEng::mInstance != nullptr) cFEng::mInstance->PushNoControlPackage(package, kHudPackagePriority);
    pMainGroup = FE::Object::FindObject(package, bStringHash("MAIN_GROUP"));

    // Keeps the index within the four slots: 1 stays 1, 5 would wrap to 1 and -1 to 3. Ready() and
    // TheCountdown() mask the same way and so find the same slot.
    const int slot = PlayerNumber & 3;
    // A slot may still hold the element of an earlier HUD. That one is refreshed and kept; a new
    // one is made only when the slot is empty. The countdown below follows the same rule.
    if (pReady[slot] != nullptr)
        pReady[slot]->Refresh();
    else
        pReady[slot] = new (kMemCategory_FE, "FeHudReady", 0) FeHudReady(package, playerNumber, LocalRacers());
    if (p321Go[slot] != nullptr)
        p321Go[slot]->Refresh();
    else
        p321Go[slot] = new (kMemCategory_FE, "Hud_Coundown", 0) Countdown(package, playerNumber);

    pTachometer = new (kMemCategory_FE, "Hud_Tachometer", 0) Tachometer(package, playerNumber);
    pNitrous = new (kMemCategory_FE, "Hud_NitrousGauge", 0) NitrousGauge(package, playerNumber);
    pGenericMessage = new (kMemCategory_FE, "Hud_GenericMessage", 0) GenericMessage(package, this);
    pRaceInformation = new (kMemCategory_FE, "Hud_RaceInformation", 0) RaceInformation(package, playerNumber);
    pRaceOverMessage = new (kMemCategory_FE, "Hud_RaceOverMessage", 0) RaceOverMessage(package, playerNumber, this);
    pWrongWIndi = new (kMemCategory_FE, "Hud_WrongWIndi", 0) WrongWIndi(package, playerNumber);
    pTargetedIndi = new (kMemCategory_FE, "Hud_TargetedIndi", 0) TargetedIndi(package, player);
    pPickUp = new (kMemCategory_FE, "Hud_PickUp", 0) FEPickUp(package, player);
    pHudMetrics = new (kMemCategory_FE, "FeHudMetrics", 0) FeHudMetrics(package, playerNumber);
    pCTKzones = new (kMemCategory_FE, "FeCTKzones", 0) FeCTKzones(package, playerNumber);
    pStylePoints = new (kMemCategory_FE, "FeStylePoints", 0) FeStylePoints(package, playerNumber);
    pSpeedTraps = new (kMemCategory_FE, "FeSpeedTrapInfo", 0) FeSpeedTrapInfo(package, playerNumber);
    pCountdownTimer = new (kMemCategory_FE, "FeCountdownTimer", 0) FeCountdownTimer(package, playerNumber);
    pHeatMeter = new (kMemCategory_FE, "FeHeatMeter", 0) FeHeatMeter(package, playerNumber);
    pPickupHelp = new (kMemCategory_FE, "FeHudPickupHelp", 0) FeHudPickupHelp(package, player);
    // Stays null for the other HUD types, so every use of the minimap has to allow for that.
    if (IsFirstPlayerHudType(type)) pMinimap = new (kMemCategory_FE, "Hud_Minimap", 0) Minimap(package, playerNumber);

    // Every element on once and off again: all registered objects start hidden.
    SetHudFeatures(kAllHudFeatures);
    // The mask starts at 0 and only changed bits are toggled, so a lone call with 0 would switch
    // nothing. Coming down from the full mask gives each element whose bit lies in the low 32 a
    // real change to off.
    SetHudFeatures(0);
    StartNewMode(player);
    JoyEnable();
    // Sends a message to the package, so the package must already be pushed.
    SetWideScreenMode();
}

FEngHud::~FEngHud()
{
    pMainGroup = nullptr;
    bColourSet = false;
    // The elements go while their package is still up; the package is popped next, and the
    // textures it draws with are unloaded last.
    DeleteElements();
    if (cFEng::mInstance != nullptr) cFEng::mInstance->PopNoControlPackage(pPackageName);
    if (IsFirstPlayerHudType(mPlayerHudType)) {
        // The textures may still be drawn from in the frame being rendered.
        eWaitUntilRenderingDone();
        TheHudResourceManager.UnloadRequiredResources(mPlayerHudType);
        TheHudResourceManager.UnloadMinimapResources();
    }
}

// The ready and countdown elements are left alone: they sit in static slots for the next HUD, and
// ClearHudElements is what deletes them.
void FEngHud::DeleteElements()
{
    DeleteElement(pTachometer);
    DeleteElement(pNitrous);
    DeleteElement(pRaceOverMessage);
    DeleteElement(pGenericMessage);
    DeleteElement(pRaceInformation);
    DeleteElement(pMinimap);
    DeleteElement(pWrongWIndi);
    DeleteElement(pTargetedIndi);
    DeleteElement(pPickUp);
    DeleteElement(pHudMetrics);
    DeleteElement(pCTKzones);
    DeleteElement(pStylePoints);
    DeleteElement(pSpeedTraps);
    DeleteElement(pCountdownTimer);
    DeleteElement(pHeatMeter);
    DeleteElement(pPickupHelp);
}

// The HUD must have been made with new, and the caller must not touch the pointer afterwards.
void FEngHud::Release() { delete this; }

void FEngHud::Update(IPlayer* player, float dt)
{
    // The game mode only takes bits away: an empty mask stays empty.
    unsigned long long wanted = DetermineHudFeatures(player);
    if (wanted != 0) wanted = SelectGameModeHudFeatures(player, wanted);
    // Elements are switched only when the mask changes. The flush keeps a press made under the old
    // set, or while the HUD was hidden, from acting on the new one.
    if (wanted != CurrentHudFeatures) {
        SetHudFeatures(wanted);
        JoyFlush();
    }
    // Tried every frame with several local racers until SetColour finds a race status and sets the
    // flag.
    if (LocalRacers() > 1 && !bColourSet) SetColour(player);
    // An empty HUD neither updates elements nor handles input; whatever queues up meanwhile is
    // flushed when the mask becomes non-empty.
    if (wanted == 0) return;
    UpdateElements(player, dt);
    JoyHandle(player);
}

namespace {
// Covers both an element that was never made, such as a second player's minimap, and one that is
// switched off.
template <typename T>
bool Active(T* element)
{
    return element != nullptr && element->IsElementActive();
}
}  // namespace

void FEngHud::UpdateElements(IPlayer* player, float dt)
{
    if (Active(pMinimap)) {
        pMinimap->Update(player, 1.0f, dt);
        // Cleared after each minimap update, so a request for the route lasts one update and has
        // to be made again for the next.
        pMinimap->renderRaceRoute = false;
    }
    if (Active(pTachometer)) pTachometer->Update(player);
    if (Active(pRaceInformation)) pRaceInformation->Update(player, dt);
    if (Active(pNitrous)) pNitrous->Update(player);
    if (Active(pRaceOverMessage)) pRaceOverMessage->Update(player);
    if (Active(pGenericMessage)) pGenericMessage->Update(player);
    // Fetched from the static slot on each call, since ClearHudElements may have emptied it after
    // this HUD was built.
    if (Active(Ready())) Ready()->Update(player);
    if (Active(TheCountdown())) TheCountdown()->Update(player);
    if (Active(pWrongWIndi)) pWrongWIndi->Update(player);
    if (Active(pTargetedIndi)) pTargetedIndi->Update(player, dt);
    if (Active(pPickUp)) pPickUp->Update(player);
    if (Active(pHudMetrics)) pHudMetrics->Update(player);
    if (Active(pCTKzones)) pCTKzones->Update(player);
    if (Active(pStylePoints)) pStylePoints->Update(player, dt);
    if (Active(pSpeedTraps)) pSpeedTraps->Update(player);
    if (Active(pCountdownTimer)) pCountdownTimer->Update(player, dt);
    if (Active(pHeatMeter)) pHeatMeter->Update(player);
    if (Active(pPickupHelp)) pPickupHelp->Update(player);
}

void FEngHud::StartNewMode(IPlayer* player)
{
    // Read once, so that every element starts with the same race type.
    const int raceType = HudUtil::ReadInt(DALManager::kEventInterface, 0);
    HudElement* const elements[] = {pTachometer, pNitrous, pRaceOverMessage, pGenericMessage, pRaceInformation,
                                    pWrongWIndi, pTargetedIndi, Ready(), TheCountdown(), pMinimap,
                                    pPickUp, pHudMetrics, pCTKzones, pStylePoints, pSpeedTraps,
                                    pCountdownTimer, pHeatMeter, pPickupHelp};
    for (HudElement* element : elements)
        if (element != nullptr) element->StartNewMode(player, raceType);
}

void FEngHud::FadeAll(bool fadeIn) { HudUtil::RunScriptOnce(pMainGroup, fadeIn ? "FADEIN" : "FADEOUT", false); }

void FEngHud::BeginFadeToBlack()
{
    // Goes to the package's object by name and leaves the feature mask alone, so the elements keep
    // updating behind the fade.
    FE::Object::SetScript(pPackageName, bStringHash("FADE_TO_BLACK"), bStringHash("APPEAR"), true);
}

void FEngHud::EndFadeToBlack()
{
    FE::Object::SetScript(pPackageName, bStringHash("FADE_TO_BLACK"), bStringHash("HIDE"), true);
}

void FEngHud::RefreshMiniMapItems()
{
    if (pMinimap != nullptr) pMinimap->RefreshMapItems();
}

// The colour itself is never shown: the HUD keeps the opaque white it marks as set.
void FEngHud::SetColour(IPlayer* player)
{
    // Leaving before the flag is set is what makes Update try again next frame.
    if (!GRaceStatus::Exists()) return;
    bColourSet = true;
    mColour = bVector4(255.0f, 255.0f, 255.0f, 255.0f);
    // Runs after the flag is set, so this restart of the elements happens once per HUD through
    // Update.
    StartNewMode(player);
}

void FEngHud::BeginCountdown(int isHidden)
{
    // With the slot empty the request is dropped; nothing remembers it for a countdown made later.
    if (Countdown* countdown = TheCountdown()) countdown->BeginCountdown(isHidden);
}

bool FEngHud::IsActive()
{
    const Countdown* countdown = TheCountdown();
    return countdown != nullptr && countdown->IsActive();
}

float FEngHud::GetSecondsBeforeRaceStart()
{
    const Countdown* countdown = TheCountdown();
    // Without a countdown the answer is 0, which matches IsActive returning false.
    return countdown != nullptr ? countdown->GetSecondsBeforeRaceStart() : 0.0f;
}

void FEngHud::ClearHudElements()
{
    // Empties all four slots, including those of HUDs still alive, which then find null through
    // Ready() and TheCountdown(). The next HUD builds new elements instead of refreshing old ones.
    for (FeHudReady*& ready : pReady) DeleteElement(ready);
    for (Countdown*& countdown : p321Go) DeleteElement(countdown);
}

// Only the countdowns are reset; the ready elements keep their state.
void FEngHud::ResetHudElements() { ResetCountdowns(); }

void FEngHud::ResetCountdowns()
{
    for (Countdown* countdown : p321Go)
        if (countdown != nullptr) countdown->Reset();
}

void HideEverySingleHud()
{
    // Sets each mask to 0 for the moment only: a HUD's next Update works its mask out afresh, so
    // it stays hidden only while the game state also asks for nothing.
    for (IHud* hud : IHud::_mTable) hud->HideAll();
}
