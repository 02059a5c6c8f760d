// The tips loading screen: see LoadingTips.h.
#include "menus/loading/LoadingTips.h"

#include <new>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceCustom.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/RaceParameters.h"
#include "main/GameFlow.h"
#include "main/Startup.h"
#include "main/TimeManager.h"
#include "menus/ingame/FePostRaceResults.h"
#include "menus/loading/LoadingIds.h"
#include "render/TexturePackLoader.h"

namespace {

constexpr unsigned int kIconImage = 0x12CDE727u;
constexpr unsigned int kObjectivesGroup = 0x5A1ECA57u;
constexpr unsigned int kLapTimeObjective = 0x1FB5CE1Du;
constexpr unsigned int kAppearGroup = 0xE87388A9u;

// Text ids for the objectives, turned into words by GetLocalizedString when ShowObjectives fills
// the rows.
constexpr unsigned int kObjectivesHeader = 0xD75DDD47u;
constexpr unsigned int kFirstSuffix = 0xF15793F7u;
constexpr unsigned int kSecondSuffix = 0x3A4C75CBu;
constexpr unsigned int kThirdSuffix = 0xF254382Au;
constexpr unsigned int kPlaceWord = 0xCFC77181u;
constexpr unsigned int kPointsUnit = 0xD2AA9ECDu;
constexpr unsigned int kKmhUnit = 0x6127965Bu;
constexpr unsigned int kMphUnit = 0x61279EDDu;
constexpr unsigned int kLapTimeWord = 0xB86D6C0Cu;

// Race types the objectives tell apart.
constexpr int kRaceDrag = 2;
// Compared with GetRaceType cast to int, so these values must stay in step with that enumeration.
constexpr int kRaceSpeedTrap = 3;
constexpr int kRaceDriftChallenge = 7;
constexpr int kRaceTimeAttack = 8;

// Not the exact 1.609344: the figure the targets have always been shown with.
constexpr float kMilesToKilometres = 1.60931f;

// The object comes in already hashed while the script comes as a name, so objects known only by
// their hash can be driven too.
void TipsRun(const char* package, unsigned int object, const char* script)
{
    FE::Object::SetScript(package, object, bStringHash(script), true);
}

void PrintRow(const char* package, const char* object, const char* text)
{
    // The text is passed as an argument and not as the format, so a percent sign in it prints as
    // it stands.
    FE::String::Printf(package, bStringHash(object), "%s", text);
}

void DoneLoadingTipTextures(void* screen)
{
    // The pointer is the one StartLoadingStreamedTexture passed as a LoadingTips*, so it must be
    // cast back to exactly that type; the class has two bases, and a cast straight to one of them
    // could give a wrong address.
    LoadingTips* tips = static_cast<LoadingTips*>(screen);
    // The load ends some time after the request, so the screen is checked to be still live before
    // it is filled.
    if (tips != nullptr && MenuScreen::IsLive(tips)) tips->FinishLoadingSteamedTextureCallback();
}

}  // namespace

// Prints the texts known at once, collects the hashes of the pictures and requests them. The tip
// or the objectives wait for FinishLoadingSteamedTextureCallback, which runs when the pictures
// arrive.
LoadingTips::LoadingTips(ScreenConstructorData* data) : LoadingScreenBase(data)
{
    mNumStreamedTextures = 0;
    const int track = TheRaceParameters.TrackNumber;
    FE::String::Printf(PackageFilename, bStringHash("TRACK_TEXT"), "%s",
                       GetLocalizedString(FE::String::HashString("TRACK_NAME_%d", track)));
    // Track 12 gives the name text "TRACK_NAME_12" and the picture "TRACK_12". The picture is
    // always in slot 0, and the count says how many slots are in use.
    mTipTextureHash[0] = FE::String::HashString("TRACK_%d", track);
    mNumStreamedTextures = 1;
    const unsigned int modeText = bStringHash("MODE_TEXT");
    if (SkipFE != 0) {
        FE::String::Printf(PackageFilename, modeText, "%s", "SKIP FE");
    } else if (GRaceCustom* race = GRaceDatabase::Exists() ? GRaceDatabase::Get().GetStartupRace() : nullptr) {
        const int type = static_cast<int>(race->GetRaceType());
        FE::String::Printf(PackageFilename, modeText, "%s",
                           GetLocalizedString(FE::String::HashString("RACE_TYPE_NAME_%d", type)));
        mTipTextureHash[1] = FE::String::HashString("EVENT_TYPE_ICON_%d", type);
        // A count of 2 is also what later tells the callback that slot 1 holds an icon to show.
        mNumStreamedTextures = 2;
    } else {
        FE::String::Printf(PackageFilename, modeText, "%s", "CANT DETERMINE RACE TYPE YET!");
    }
    // Must come last, since the request takes the hashes and the count as they are now. Called
    // from the constructor, it runs this class's version even if a further class derives from this
    // one.
    StartLoadingStreamedTexture();
}

LoadingTips::~LoadingTips()
{
    // The pending load was given this screen and its hash array, so it is waited for before the
    // textures are unloaded and the object goes away.
    eWaitForStreamingTexturePackLoading(DynamicTexturePackFilename);
    UnloadStreamedTexture();
}

void LoadingTips::StartLoadingStreamedTexture()
{
    if (mNumStreamedTextures > 0)
        eLoadStreamingTexture(mTipTextureHash, mNumStreamedTextures, DoneLoadingTipTextures, this, _kCategoryIndex_FE, 0);
}

void LoadingTips::UnloadStreamedTexture()
{
    // Uses the same array and count as the load, so neither may change in between or the unload
    // would not match what was requested.
    if (mNumStreamedTextures > 0) eUnloadStreamingTexture(mTipTextureHash, mNumStreamedTextures);
}

void LoadingTips::SetCurGameTip(eGameTips tip)
{
    mTipInfo = FELoadingScreenSelector::GetGameTip(tip);
    // Refills the whole screen, which also restarts the display clock: a new press-to-continue tip
    // gets its own 5 s.
    FinishLoadingSteamedTextureCallback();
}

void LoadingTips::FinishLoadingSteamedTextureCallback()
{
    // A grand prix is raced as quick races: it shows tips, not one event's objectives.
    bool objectives = false;
    // With SkipFE set, objectives stay off. Otherwise they need a career event outside a grand
    // prix; a data id that cannot be read counts as 0, so the screen falls back to tips.
    if (SkipFE == 0)
        objectives = LoadingIds::ReadInt(LoadingIds::kIsCareer) != 0 && !LoadingIds::CurrentEventIsGrandPrix();
    FE::Image::SetTextureHash(PackageFilename, bStringHash("MAP_IMAGE"), mTipTextureHash[0]);
    if (mNumStreamedTextures == 2) FE::Image::SetTextureHash(PackageFilename, kIconImage, mTipTextureHash[1]);
    // With no tip and no objectives, neither branch runs and the text objects keep what they had.
    if (mTipInfo != nullptr && !objectives) {
        // The tip's name is the stem of two text ids: a tip named "ABC" uses "ABC_DESC" for the
        // body and "ABC_HEADER" for the heading.
        FE::String::SetLanguageHash(PackageFilename, bStringHash("TIP_DESC"), FE::String::HashString("%s_DESC", mTipInfo->Name));
        FE::String::SetLanguageHash(PackageFilename, bStringHash("TIP_HEADER"),
                                    FE::String::HashString("%s_HEADER", mTipInfo->Name));
    } else if (objectives) {
        ShowObjectives();
    }
    TipsRun(PackageFilename, kAppearGroup, "APPEAR");
    // Restarts the clock the constructor set, so the wait for the prompt counts from the moment
    // the content shows and not from the start of the picture load.
    mDisplayTime = TimeManager::RealTimer;
}

// Swaps the tip's body for the objectives group and reuses its heading. The three star rows depend
// on the race type; the style and lap-time rows below them are shared by every type but drag.
void LoadingTips::ShowObjectives()
{
    GRaceCustom* race = GRaceDatabase::Exists() ? GRaceDatabase::Get().GetStartupRace() : nullptr;
    bAssertMsg(race != nullptr, "startuprace");
    if (race == nullptr) return;
    const char* package = PackageFilename;
    const int type = static_cast<int>(race->GetRaceType());
    TipsRun(package, bStringHash("TIP_DESC"), "HIDE");
    TipsRun(package, kObjectivesGroup, "SHOW");
    FE::String::Printf(package, bStringHash("TIP_HEADER"), "%s", GetLocalizedString(kObjectivesHeader));
    // Gold, silver, bronze, in the same order as the rows: index i must mean the same star in both
    // arrays.
    const float targets[3] = {race->GetTargetGold(), race->GetTargetSilver(), race->GetTargetBronze()};
    const char* const rows[3] = {"TITLE_STARS_ROW1", "TITLE_STARS_ROW2", "TITLE_STARS_ROW3"};
    char text[256];
    // Here the targets are times, so they go through the time formatter and carry no unit.
    if (type == kRaceTimeAttack) {
        for (int i = 0; i < 3; ++i) {
            GetFormattedTimeString(targets[i], text);
            PrintRow(package, rows[i], text);
        }
    } else if (type == kRaceDriftChallenge || type == kRaceSpeedTrap) {
        const bool kmh = LoadingIds::ReadInt(LoadingIds::kSpeedUnits) == 1;
        unsigned int unit = kPointsUnit;
        // Drift targets are points whatever the speed setting; only speed traps choose between the
        // two speed units.
        if (type == kRaceSpeedTrap) unit = kmh ? kKmhUnit : kMphUnit;
        for (int i = 0; i < 3; ++i) {
            float target = targets[i];
            // Speed-trap targets are held in miles per hour. A target of 100 becomes 160.931 and
            // prints as 160, because the cast below drops the fraction.
            if (type == kRaceSpeedTrap && kmh) target *= kMilesToKilometres;
            char number[256];
            bSNPrintf(number, sizeof(number), "%$i", static_cast<int>(target));
            FE::String::Printf(package, bStringHash(rows[i]), "%s %s", number, GetLocalizedString(unit));
        }
    } else {
        // In the remaining types the stars go by finishing place, so the rows read first, second
        // and third, and the target values are not used.
        const unsigned int suffixes[3] = {kFirstSuffix, kSecondSuffix, kThirdSuffix};
        const char* place = GetLocalizedString(kPlaceWord);
        FE::String::Printf(package, bStringHash(rows[0]), "1%s %s", GetLocalizedString(suffixes[0]), place);
        FE::String::Printf(package, bStringHash(rows[1]), "2%s %s", GetLocalizedString(suffixes[1]), place);
        FE::String::Printf(package, bStringHash(rows[2]), "3%s %s", GetLocalizedString(suffixes[2]), place);
    }
    // A drag race has no style or lap-time star, so the extra group is not shown for it.
    if (type == kRaceDrag) return;
    TipsRun(package, bStringHash("GRP_EXTRA_STARS"), "SHOW");
    char number[256];
    bSNPrintf(number, sizeof(number), "%$i", race->GetTargetStylePoints());
    FE::String::Printf(package, bStringHash("TITLE_STARS_STYLE"), "%s %s", number, GetLocalizedString(kPointsUnit));
    // Reuses the buffer of the time-attack rows, whose text has already been printed by now.
    GetFormattedTimeString(race->GetTargetBestLapTime(), text);
    FE::String::Printf(package, kLapTimeObjective, "%s %s", text, GetLocalizedString(kLapTimeWord));
}

void LoadingTips::InitLoadingTipsScreen()
{
    bAssertMsg(mLoadingTipsScreenPtr == nullptr, "mLoadingTipsScreenPtr == NULL");
    if (mLoadingTipsScreenPtr != nullptr) return;
    // Sized for LoadingTips itself: a larger class could not be built in this block.
    mLoadingTipsScreenPtr = operator new(sizeof(LoadingTips), kMemCategory_FE, "LoadingTips", MEM_PERM);
}

MenuScreen* CreateLoadingTipsScreen(ScreenConstructorData* data)
{
    if (LoadingTips::mLoadingTipsScreenPtr == nullptr) return nullptr;
    // Runs the constructor in the reserved block, so a new screen may only be made once the last
    // one has been destroyed.
    return new (LoadingTips::mLoadingTipsScreenPtr) LoadingTips(data);
}
