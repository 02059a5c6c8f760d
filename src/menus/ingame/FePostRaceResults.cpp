// The results screen, its positions page and the package's page messages:
// see FePostRaceResults.h. The other pages are in FePostRacePages.cpp.
#include "menus/ingame/FePostRaceResults.h"

#include <new>

#include "core/ConsoleArith.h"
#include "core/Korb.hpp"
#include "core/Timer.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "database/UserProfile.h"
#include "frontend/FEManager.h"
#include "frontend/cFEng.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GEliminationRace.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "menus/hud/HudHelpers.h"
#include "menus/ingame/InGameScreenUtil.h"
#include "menus/ingame/PostRaceIds.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"

namespace {

using namespace PostRace;

// The first two arrive through NotificationMessage, which routes them to ShowPageReady and
// ShowTitleReady. The third goes the other way: SetupRankedResults queues it once the table has
// its texts.
constexpr unsigned int kResultsPageReady = 0x8A34017Fu;
constexpr unsigned int kResultsTitleReady = 0x48FB6ED4u;
constexpr unsigned int kResultsTableFilled = 0x067F3CE5u;

// Ids of localized texts, passed to SetLabelText or GetLocalizedString; they are not object ids.
constexpr unsigned int kResultsLabelPosition = 0x6127AB8Au;
constexpr unsigned int kResultsLabelName = 0x00381525u;
constexpr unsigned int kResultsLabelObjective = 0xEFA3FFDBu;
constexpr unsigned int kResultsLabelStarsTitle = 0xF0131B20u;
constexpr unsigned int kResultsLabelGrandPrixPoints = 0xEB20DD30u;
constexpr unsigned int kResultsLabelGuest = 0xE9A37E2Eu;

bool ResultsDidNotFinish(int racer) { return HudUtil::ReadInt(kIdDidNotFinish, 0, racer) != 0; }

// The cash shares in whole percent, so that 65 % of 25,000 is 16,250 and
// not the 16,249 a float 0.65 gives.
int CashPercentOfPlace(unsigned int place)
{
    // Place 3 reads kPercent[2], 65. Place 0, which DetermineRanking stores for a slot without
    // racer info, and place 8 both fail the range test and pay nothing.
    static const int kPercent[] = {100, 75, 65, 55, 45, 35, 25};
    return place >= 1 && place <= 7 ? kPercent[place - 1] : 0;
}

int CashPercentOfMedal(unsigned int medal)
{
    // kMedalNone is 11, not 0 or 4, and lands in the default case with a share of 0.
    switch (medal) {
    case FePostRaceResults::kMedalGold: return 100;
    case FePostRaceResults::kMedalSilver: return 75;
    case FePostRaceResults::kMedalBronze: return 50;
    default: return 0;
    }
}

// The medal of a value against the targets: lower is better for times, higher otherwise.
unsigned int MedalAgainst(float value, const float targets[3], bool lowerIsBetter)
{
    // The targets must run gold, silver, bronze, because the first one met wins and its index is
    // added to kMedalGold. With lower-is-better targets of 60, 70 and 80, a value of 65 misses 60,
    // meets 70 at i = 1 and gives 2, kMedalSilver. Reaching a target exactly counts as met.
    for (unsigned int i = 0; i < 3; ++i)
        if (lowerIsBetter ? value <= targets[i] : value >= targets[i]) return FePostRaceResults::kMedalGold + i;
    return FePostRaceResults::kMedalNone;
}

}  // namespace

const unsigned int gGPScores[8] = {12, 9, 6, 4, 2, 1, 0, 0};

// Third place reads gGPScores[2] and gives 6. Places 7 and 8 get 0 from the table itself, the same
// result as a ranking out of range.
unsigned int GrandPrixPointsFor(int ranking) { return ranking >= 1 && ranking <= 8 ? gGPScores[ranking - 1] : 0; }

// Takes off the hours, then the minutes, so that each truncating cast works on what is left.
// 3725.5 seconds gives 1 hour with 125.5 left, 2 minutes with 5.5 left, then 5 seconds and 50
// hundredths.
void GetFormattedTimeString(float seconds, char* buffer)
{
    const int hours = static_cast<int>(seconds / 3600.0f);
    float rest = seconds - 3600.0f * static_cast<float>(hours);
    const int minutes = static_cast<int>(rest / 60.0f);
    rest -= 60.0f * static_cast<float>(minutes);
    const int wholeSeconds = static_cast<int>(rest);
    const int hundredths = static_cast<int>(100.0f * (rest - static_cast<float>(wholeSeconds)));
    // No size goes along with the buffer, so the caller must bring room for the whole text;
    // SetupRankedResults passes 16 characters.
    PrintToString(buffer, kClockText_AllDigits, hours, minutes, wholeSeconds, hundredths);
}

GRacerInfo* FePostRaceResults::RacerInfo(int racer)
{
    return GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(racer) : nullptr;
}

GRaceParameters* FePostRaceResults::RaceParms()
{
    return GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
}

// Asserts that the parameters exist but still returns the pointer as it is, which is why Setup
// tests it once more before use.
GRaceParameters* FePostRaceResults::RequiredRaceParms()
{
    GRaceParameters* raceParms = RaceParms();
    bAssertMsg(raceParms != nullptr, "raceParms");
    return raceParms;
}

// Setup runs inside the constructor, so the race's data must already be readable when the screen
// is created.
FePostRaceResults::FePostRaceResults(ScreenConstructorData* sd) : MenuScreen(sd)
{
    sInstance = this;
    ClearStarAwardStates();
    Setup();
}

// The pointer falls back to null here, so code reaching the screen through sInstance has to test
// it first.
FePostRaceResults::~FePostRaceResults() { sInstance = nullptr; }

MenuScreen* CreatePostRaceResults(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "FePostRaceResults", 0) FePostRaceResults(sd);
}

// Decides how SetupPositions works out the cash: by medal for these events, by finishing place for
// the rest. It relies on mDalRaceType, which Setup reads.
bool FePostRaceResults::IsChallengeEvent() const
{
    return mDalRaceType == kDrag || mDalRaceType == kSpeedTrap || mDalRaceType == kDriftChallenge ||
           mDalRaceType == kTimeAttack;
}

int FePostRaceResults::NumRacers() const
{
    // Held within 0 to 8, the length of mPositionNum, so that loops up to this count can index the
    // table unchecked. A count of 10 becomes 8; without a race status it is 0 and the loops do not
    // run.
    const int count = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRacerCount : 0;
    return count < 0 ? 0 : count > kMaxRacers ? kMaxRacers : count;
}

int FePostRaceResults::NumLocalPlayers() const
{
    // The same guard for the star tables, which have four entries: 6 becomes 4 and a negative
    // count becomes 0.
    return mNumLocalRacers < 0 ? 0 : mNumLocalRacers > kMaxLocalPlayers ? kMaxLocalPlayers : mNumLocalRacers;
}

// The order matters: DetermineRanking needs the race type, and SetupPositions needs the positions
// as well as the career and grand-prix flags.
void FePostRaceResults::Setup()
{
    gTheDALManager.GetInt(kIdEventType, mDalRaceType);
    gTheDALManager.GetInt(kIdNumLocalRacers, mNumLocalRacers);
    gTheDALManager.GetInt(kIdIsCareer, mIsCareerRace);
    GRaceParameters* raceParms = RequiredRaceParms();
    mIsAGrandPrixRace = raceParms != nullptr && raceParms->GetGrandPrix();
    gTheDALManager.GetInt(kIdSplitScreen, mIsSplitScreen);
    FE::String::SetLanguageHash(PackageFilename, kObjectScreenTitle, kLabelResultsTitle);
    mButtonAcceptAllowed = false;
    DetermineRanking();
    SetupPositions();
    if (mDalRaceType == kDrag)
        SetupStylePoints();
    else if (mIsCareerRace == 0)
        SetupBestLap();
}

void FePostRaceResults::DetermineRanking()
{
    const int count = NumRacers();
    // Stays null unless this is an elimination race with its own object; the loop then falls back
    // to the ranking in the racer info.
    GEliminationRace* elimination =
        mDalRaceType == kElimination && GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetEliminationRace() : nullptr;
    for (int i = 0; i < count; ++i) {
        if (elimination != nullptr) {
            // More rounds survived means a better position: among eight racers, 7 rounds give 8 -
            // 7 = 1 and 0 rounds give 8. Racers with equal rounds share a position.
            mPositionNum[i] = static_cast<unsigned int>(count - elimination->mPlayers[i].NbRounds);
        } else {
            const GRacerInfo* racer = RacerInfo(i);
            mPositionNum[i] = racer != nullptr ? static_cast<unsigned int>(racer->mRanking) : 0u;
        }
    }
}

// Also run by ShowPageReady after it has counted the stars, so that another page-ready message
// does not count the same ones again.
void FePostRaceResults::ClearStarAwardStates()
{
    for (auto& player : mStarsToAward)
        for (eStarAwardState& star : player) star = eSTARAWARD_NO;
}

unsigned int FePostRaceResults::ChallengeMedal(int player) const
{
    const GRaceParameters* raceParms = RaceParms();
    const GRacerInfo* racer = RacerInfo(player);
    if (raceParms == nullptr || racer == nullptr) return kMedalNone;
    // A local copy in the order MedalAgainst expects. The speed trap case can rescale it without
    // touching the race's parameters.
    float targets[3] = {raceParms->GetTargetGold(), raceParms->GetTargetSilver(), raceParms->GetTargetBronze()};
    switch (mDalRaceType) {
    case kTimeAttack: return MedalAgainst(racer->mRaceTimer.GetTime(), targets, true);
    // The ranking doubles as the medal, since gold, silver and bronze are 1, 2 and 3. Fourth place
    // and an unranked racer get kMedalNone.
    case kDrag: return racer->mRanking >= 1 && racer->mRanking <= 3 ? static_cast<unsigned int>(racer->mRanking) : kMedalNone;
    case kSpeedTrap: {
        // Tested before the speed, so a racer who did not finish gets no medal even with a total
        // that would meet a target.
        if (ResultsDidNotFinish(player)) return kMedalNone;
        // The targets are in miles per hour; the speed is in the player's units.
        if (HudUtil::ReadInt(kIdSpeedUnits, 0) == 1)
            for (float& target : targets) target *= kMphToKmh;
        return MedalAgainst(HudUtil::ReadFloat(kIdTotalSpeedTrapSpeed, 0.0f, player), targets, false);
    }
    case kDriftChallenge:
        if (ResultsDidNotFinish(player)) return kMedalNone;
        return MedalAgainst(HudUtil::ReadFloat(kIdFinalScore, 0.0f, player), targets, false);
    default: return kMedalNone;
    }
}

// Fills the table first, then the parts that depend on the kind of race, and starts the animation
// last. DetermineRanking must have run, because both the cash and the animation read mPositionNum.
void FePostRaceResults::SetupPositions()
{
    mCurrentScreen = eRESULTSCREEN_POSITION;
    mButtonAcceptAllowed = true;
    SetupRankedResults(mDalRaceType);
    // The racer count picks the script by name: five racers run "NUM_RACERS_5".
    IngameUi::RunNumbered(IngameUi::Find(PackageFilename, "BOTTOM_SMUDGE_GROUP"), "NUM_RACERS_%d", NumRacers());
    // Grand prix is tested before career, so a career grand prix shows no objective title and no
    // cash. PlayPositionAnim leaves out its star parts on the same condition.
    if (mIsAGrandPrixRace) {
        IngameUi::SetVisible(IngameUi::Find(PackageFilename, "HELP_BUTTON_1"), false);
        IngameUi::Run(PackageFilename, "HELP_BUTTON_2", "CENTER");
    } else if (mIsCareerRace != 0) {
        IngameUi::Run(PackageFilename, "GROUP_TITLE_OBJECTIVE", "INTRO");
        IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_OBJECTIVE"), kResultsLabelObjective);
        const bool challenge = IsChallengeEvent();
        const GRaceParameters* raceParms = RaceParms();
        const float cash = raceParms != nullptr ? raceParms->GetCashValue() : 0.0f;
        // Local players hold the first racer slots, so p indexes mPositionNum directly, while the
        // object names count from 1.
        for (int p = 0; p < NumLocalPlayers(); ++p) {
            const unsigned int player = static_cast<unsigned int>(p + 1);
            if (challenge) IngameUi::Run(IngameUi::Find(PackageFilename, "GROUP_SUM2_STAR_PLAYER%u", player), "HIDE");
            // For a challenge with a cash value of 10,000, silver gives 75 percent, so 10,000 * 75
            // / 100 = 7,500 is shown. In other events the finishing place picks the percentage.
            const int percent = challenge ? CashPercentOfMedal(ChallengeMedal(p)) : CashPercentOfPlace(mPositionNum[p]);
            char text[32];
            bSNPrintf(text, sizeof(text), "%$i", FloatToInt32Sat(cash * static_cast<float>(percent) / 100.0f));
            IngameUi::SetText(IngameUi::Find(PackageFilename, "PLAYER_PTS_%u", player), text);
        }
    }
    PlayPositionAnim(true);
}

// The number in an object's name is the racer's slot, while the script's suffix is the finishing
// position. The racer in slot 0 who came third runs "INTRO_3" on PLAYER_GROUP_1.
void FePostRaceResults::PlayPositionAnim(bool intro)
{
    const char* anim = intro ? "INTRO" : "OUTRO";
    IngameUi::Run(PackageFilename, "TITLE_GROUP", anim);
    const bool stars = mIsCareerRace != 0 && !mIsAGrandPrixRace;
    for (int i = 0; i < NumRacers(); ++i) {
        const unsigned int row = static_cast<unsigned int>(i + 1);
        IngameUi::Run(IngameUi::Find(PackageFilename, "RANKING_TEXT_%u", row), anim);
        char script[32];
        bSNPrintf(script, sizeof(script), "%s_%u", anim, mPositionNum[i]);
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_GROUP_%u", row), script);
        if (!stars || !IsLocalPlayer(i)) continue;
        // The suffix is fixed at 0 here, so the intro runs "INTRO_STARS0" however many stars were
        // earned.
        bSNPrintf(script, sizeof(script), "%s_STARS%u", anim, 0u);
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_PTS_GROUP_%u", row), script);
        IngameUi::Run(IngameUi::Find(PackageFilename, "P%u_TAB_ROW3", row), anim);
    }
}

// Writes the rows in slot order, not in finishing order. RANKING_TEXT simply counts from 1, and a
// racer's own position comes in later, through the script PlayPositionAnim chooses.
void FePostRaceResults::SetupRankedResults(int raceType)
{
    IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_POS"), kResultsLabelPosition);
    IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_NAME"), kResultsLabelName);
    FEObject* valueTitle = IngameUi::Find(PackageFilename, "TITLE_TIME");
    // The time label is the default; the two event types below overwrite it.
    IngameUi::SetLabelText(valueTitle, kLabelTime);
    if (raceType == kDriftChallenge) IngameUi::SetLabelText(valueTitle, kLabelPoints);
    if (raceType == kSpeedTrap) IngameUi::SetLabelText(valueTitle, kLabelSpeed);

    const bool career = mIsCareerRace != 0;
    GEliminationRace* elimination =
        raceType == kElimination && GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetEliminationRace() : nullptr;
    for (int i = 0; i < NumRacers(); ++i) {
        const unsigned int row = static_cast<unsigned int>(i + 1);
        char value[32] = "";
        char clock[16];
        // Comes before the did-not-finish test, so a racer knocked out of an elimination race
        // shows the time survived instead of that text.
        if (raceType == kElimination && elimination != nullptr) {
            // One round is added to those counted: 2 rounds of 30 seconds give (2 + 1) * 30 = 90,
            // shown as 1 minute 30. The cast to int below drops any fraction, so the hundredths
            // read zero.
            const float survived = static_cast<float>(elimination->mPlayers[i].NbRounds + 1) * elimination->mRoundDuration;
            GetFormattedTimeString(static_cast<float>(static_cast<int>(survived)), clock);
            bSafeStrCpy(value, clock, sizeof(value));
        } else if (ResultsDidNotFinish(i)) {
            bSafeStrCpy(value, GetLocalizedString(kLabelDidNotFinish), sizeof(value));
        } else if (raceType == kDriftChallenge) {
            // The score is cut to a whole number, whereas the speed below is rounded: 99.6 shows
            // as 99 here and as 100 there.
            bSNPrintf(value, sizeof(value), "%d", static_cast<int>(HudUtil::ReadFloat(kIdFinalScore, 0.0f, i)));
        } else if (raceType == kSpeedTrap) {
            bSNPrintf(value, sizeof(value), "%d", UMath::RoundFloat(HudUtil::ReadFloat(kIdTotalSpeedTrapSpeed, 0.0f, i)));
        } else {
            // Each racer's own time, point-to-point and checkpoint races too:
            // the race time of a time-limited race is the time left, the
            // same for every row.
            GetFormattedTimeString(HudUtil::ReadFloat(kIdRaceTimer, 0.0f, i), clock);
            bSafeStrCpy(value, clock, sizeof(value));
        }

        FEObject* rank = IngameUi::Find(PackageFilename, "RANKING_TEXT_%u", row);
        char number[16];
        bSNPrintf(number, sizeof(number), "%u", row);
        IngameUi::SetText(rank, number);
        IngameUi::Run(rank, "SHOW");

        char name[32] = "";
        if (!IsLocalPlayer(i)) {
            const GRacerInfo* racer = RacerInfo(i);
            if (racer != nullptr) bSafeStrCpy(name, racer->GetName(), sizeof(name));
        } else if (!career) {
            // Adding the slot works only while the player labels have consecutive ids starting at
            // kLabelPlayer1.
            bSafeStrCpy(name, GetLocalizedString(kLabelPlayer1 + static_cast<unsigned int>(i)), sizeof(name));
        } else if (i == 0) {
            // A profile not yet named shows the name the race gave its driver.
            const UserProfile* profile = FEManager::mInstance != nullptr ? FEManager::mInstance->GetUserProfile(0) : nullptr;
            const GRacerInfo* racer = RacerInfo(i);
            if (profile != nullptr && profile->mName[0] != '\0')
                bSafeStrCpy(name, profile->mName, sizeof(name));
            else if (racer != nullptr)
                bSafeStrCpy(name, racer->GetName(), sizeof(name));
        } else {
            // Slot 0 belongs to the profile's player, so the other local players are numbered from
            // 1: slot 1 shows 1.
            bSNPrintf(name, sizeof(name), "%s %u", GetLocalizedString(kResultsLabelGuest), static_cast<unsigned int>(i));
        }
        // Written even if the name stayed empty, so that text from an earlier fill does not
        // linger.
        IngameUi::SetText(IngameUi::Find(PackageFilename, "PLAYER_TEXT_%u", row), name);
        IngameUi::SetText(IngameUi::Find(PackageFilename, "PLAYER_TIME_TEXT_%u", row), value);
    }
    // Queued after the loop, when the rows already have their texts.
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(kResultsTableFilled, PackageFilename, nullptr);
}

void FePostRaceResults::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2)
{
    // The base class sees every message first, including the two handled here.
    MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
    if (Message == kResultsPageReady) ShowPageReady();
    if (Message == kResultsTitleReady) ShowTitleReady();
}

void FePostRaceResults::ShowPageReady()
{
    if (mIsCareerRace != 0) {
        for (int p = 0; p < NumLocalPlayers(); ++p) {
            // The first eSTARAWARD_NO ends a player's loop, so awards must fill the slots from
            // index 0 without a gap.
            for (int s = 0; s < kStarsPerPage && mStarsToAward[p][s] != eSTARAWARD_NO; ++s) {
                // Past stars are counted but not animated. With 2 stars so far and the states
                // PAST, NOW, NO, the count goes to 3 silently, then to 4, and SUMMARY_STAR4 of
                // that player runs "AWARD".
                const unsigned int count = ++mNumberOfAwardedStars[p];
                if (mStarsToAward[p][s] != eSTARAWARD_NOW) continue;
                FEObject* star = IngameUi::Find(PackageFilename, "SUMMARY_STAR%u_PLAYER%u", count, static_cast<unsigned int>(p + 1));
                IngameUi::SetTexture(star, "STAR_GLOW");
                IngameUi::Run(star, "AWARD");
            }
        }
    }
    ClearStarAwardStates();
    // Two pages fall to the default: the positions, which SetupPositions has already animated, and
    // the grand prix, whose intro waits for the title message.
    switch (mCurrentScreen) {
    case eRESULTSCREEN_POSITION_STARS: IntroPositionStarsScreen(); break;
    case eRESULTSCREEN_BESTLAP: IntroBestLapScreen(); break;
    case eRESULTSCREEN_STYLE: IntroStylePointsScreen(); break;
    case eRESULTSCREEN_STARSUMMARY: IntroStarSummaryScreen(); break;
    case eRESULTSCREEN_TEAMRACE_PLAYER_SCORE: IntroTeamRacePlayerScoreScreen(); break;
    case eRESULTSCREEN_TEAMRACE_FINAL_SCORE: IntroTeamRaceFinalScoreScreen(); break;
    default: break;
    }
    mButtonAcceptAllowed = true;
    if (g_pZubSound != nullptr) g_pZubSound->PlayFengSoundFromString("P_01_INTRO");
}

// Swaps the title of the value column once the package reports it ready, then brings in what
// belongs under it. Pages other than these two ignore the message.
void FePostRaceResults::ShowTitleReady()
{
    FEObject* valueTitle = IngameUi::Find(PackageFilename, "TITLE_TIME");
    if (mCurrentScreen == eRESULTSCREEN_POSITION_STARS) {
        IngameUi::SetLabelText(valueTitle, kResultsLabelStarsTitle);
        for (int p = 0; p < NumLocalPlayers(); ++p)
            IngameUi::Run(IngameUi::Find(PackageFilename, "GROUP_SUM_STAR_PLAYER%u", static_cast<unsigned int>(p + 1)), "INTRO");
    } else if (mCurrentScreen == eRESULTSCREEN_GRANDPRIX) {
        mButtonAcceptAllowed = true;
        IngameUi::SetLabelText(valueTitle, kResultsLabelGrandPrixPoints);
        for (int i = 0; i < NumRacers(); ++i)
            IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_TIME_TEXT_%u", static_cast<unsigned int>(i + 1)), "INTRO");
        IntroGrandPrixScreen();
    }
}
