// The race-start ready prompt.
#include "menus/hud/FeHudReady.h"

#include <cstdio>

#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "database/UserProfile.h"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceParameters.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"

namespace {
// The controller types of the button pictures.
enum {
    // Update switches on these values as read from kControllerConfig. The wheel has no case of its
    // own there and ends in the default.
    kControllerWiimote = 0,
    kControllerWiimoteWheel = 1,
    kControllerNunchuck = 2,
    kControllerClassic = 3,
    kControllerWheel = 4,
    kControllerGameCube = 5,
};

// Pairs a race type with its text and with the profile flag that tells whether the tutorial was
// played. The pointer to member lets one loop serve all the flags.
struct Tutorial {
    int raceType;
    bool CareerSettings::*played;
    unsigned int stringId;
};
// One row per race type; a type without a row gets no tutorial. A new row needs its own flag in
// CareerSettings.
const Tutorial kTutorials[] = {
    {GRace::kRaceType_Circuit, &CareerSettings::mPlayedCircuitTutorial, 0xDFDC5E0Bu},
    {GRace::kRaceType_Drag, &CareerSettings::mPlayedDragTutorial, 0x83B5A1D6u},
    {GRace::kRaceType_DriftChallenge, &CareerSettings::mPlayedDriftTutorial, 0x617FAD39u},
    {GRace::kRaceType_EliminationRace, &CareerSettings::mPlayedElimTutorial, 0xF5333F11u},
    {GRace::kRaceType_SpeedTrap, &CareerSettings::mPlayedSpeedTutorial, 0xC4F29D45u},
    {GRace::kRaceType_TimeAttack, &CareerSettings::mPlayedTAttackTutorial, 0x77D37664u},
};
}  // namespace

// The hashes start out as those of the plain prompt. The tutorial choice has to come before
// Refresh, because Refresh looks the objects up by these hashes. Split-screen races keep the plain
// prompt even in a career event.
FeHudReady::FeHudReady(const char* package, int playerNumber, int)
    : HudElement(package, HUD_READY), mPlayerNum(playerNumber), mIconHash(bStringHashUpper("CONFIRM")),
      mBkgHash(bStringHashUpper("HELP_BOX_BKG")), mBtnHash(bStringHashUpper("BUTTON_A"))
{
    int career = 0, split = 0;
    gTheDALManager.GetInt(DALManager::kIsCareerEvent, career);
    gTheDALManager.GetInt(DALManager::kSplitScreen, split);
    if (career != 0 && split == 0) SetTutorialInfoPerEvent();
    Refresh();
}

unsigned int FeHudReady::GetPlayerColour(int playerNumber)
{
    static const unsigned int kColours[] = {0xFF5789A6u, 0xFFE1601Du, 0xFFAEB747u, 0xFFDEBA20u};
    // The range test guards the four-entry table: player 3 gets 0xFFDEBA20, while -1 and 4 both
    // get 0.
    return playerNumber >= 0 && playerNumber < 4 ? kColours[playerNumber] : 0u;
}

void FeHudReady::SetTutorialInfoPerEvent()
{
    UserProfile* profile = FEManager::mInstance != nullptr ? FEManager::mInstance->GetUserProfile(mPlayerNum) : nullptr;
    // Without a profile there is no played flag to ask, so the plain prompt stays.
    if (profile == nullptr) return;
    int raceType = -1;
    gTheDALManager.GetInt(DALManager::kEventInterface, raceType);
    // Career races of the other types (point to point, checkpoint, timed
    // circuit, team race) have no tutorial: they keep the plain prompt rather
    // than halting the race start.
    const Tutorial* tutorial = nullptr;
    for (const Tutorial& t : kTutorials)
        if (t.raceType == raceType) tutorial = &t;
    if (tutorial == nullptr) return;
    // Set before the played test, so a player who has already seen the tutorial gets the plain
    // prompt's objects but still has this string id. The flag itself is only read here.
    mTutorialStrHash = tutorial->stringId;
    if (profile->mCareerSettings.*(tutorial->played)) return;
    // The three hashes change together, so that icon, background and button belong to the same
    // prompt.
    mIconHash = bStringHashUpper("CONFIRM_TUTORIAL");
    mBkgHash = bStringHashUpper("TUTORIAL_BUTTON_A_BKG");
    mBtnHash = bStringHashUpper("TUTORIAL_BUTTON_A");
}

void FeHudReady::Refresh()
{
    // Lets go of the objects of an earlier call before looking them up again, as Refresh can run
    // more than once.
    ReleaseObjects();
    mPressAIcon = RegisterGroup(mIconHash);
    mTutorialText = FE::String::FindString(pPackageName, FEHashUpper("TUTORIAL_TEXT"));
    // Marks the text as one that code fills in; SetPlayerReady writes the string.
    if (mTutorialText != nullptr) mTutorialText->Flags |= HudUtil::kTextAsSet;
    FE::Object::SetColor(FE::Object::FindObject(pPackageName, mBkgHash), GetPlayerColour(mPlayerNum));
}

void FeHudReady::Update(IPlayer*)
{
    int controller = -1;
    gTheDALManager.GetInt(DALManager::kControllerConfig, controller, mPlayerNum);
    // The texture is touched only when the controller type changes.
    if (controller == mCurrentController) return;
    FEImage* button = FE::Image::FindImage(pPackageName, static_cast<int>(mBtnHash));
    switch (controller) {
    // The three Wiimote set-ups share one picture; the classic and GameCube controllers have their
    // own.
    case kControllerWiimote:
    case kControllerWiimoteWheel:
    case kControllerNunchuck: FE::Image::SetTextureHash(button, bStringHashUpper("CROSS")); break;
    case kControllerClassic: FE::Image::SetTextureHash(button, bStringHashUpper("CLASSIC_A")); break;
    case kControllerGameCube: FE::Image::SetTextureHash(button, bStringHashUpper("GC_A")); break;
    default: break;  // a wheel keeps the picture it had
    }
    mCurrentController = controller;
}

// Ready is the resting state: starting from true, a later SetPlayerReady(false) counts as a change
// and brings up the prompt. Resetting the controller to -1 makes the next Update choose the button
// picture again.
void FeHudReady::StartNewMode(IPlayer*, int)
{
    mIsPlayerReady = true;
    mCurrentController = -1;
}

void FeHudReady::SetPlayerReady(bool ready)
{
    // Repeated calls with the same value stop here, so the scripts do not restart.
    if (ready == mIsPlayerReady) return;
    mIsPlayerReady = ready;
    if (ready) {
        FE::Object::SetScript(mPressAIcon, FEHashUpper("HIDE"), false);
        return;
    }
    // The string is fetched each time the prompt comes up. A missing translation gives an empty
    // text, and anything beyond 511 characters is cut off.
    if (mTutorialText != nullptr) {
        char text[512];
        const char* localised = GetLocalizedString(mTutorialStrHash);
        std::snprintf(text, sizeof(text), "%s", localised != nullptr ? localised : "");
        mTutorialText->SetString(text);
    }
    // Run after the text is written, so the prompt does not appear with the previous text.
    FE::Object::SetScript(mPressAIcon, FEHashUpper("SHOW"), false);
}
