// The results screen's pages after the positions: the objective, best-lap
// and style-points pages with their stars, the star summary, the grand-prix
// standings and the two team-race pages. See FePostRaceResults.h.
#include "core/Korb.hpp"
#include "database/CareerSettings.h"
#include "database/UserProfile.h"
#include "frontend/FEManager.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GTeamRace.h"
#include "gameplay/RUrTheZone.h"
#include "menus/hud/HudHelpers.h"
#include "menus/ingame/FePostRaceResults.h"
#include "menus/ingame/InGameScreenUtil.h"
#include "menus/ingame/PostRaceIds.h"

namespace {

using namespace PostRace;

// These label constants are hashes given straight to SetLabelText or GetLocalizedString, so a new
// one must be a hash the string tables know, not an object name.
constexpr unsigned int kPagesLabelObjective = 0xAC94FC93u;
constexpr unsigned int kPagesLabelPlaceCategory = 0xEB1E0A21u;
constexpr unsigned int kPagesLabelBestLapCategory = 0x1035AD84u;
constexpr unsigned int kPagesLabelBestLap = 0xB86D6C0Cu;
constexpr unsigned int kPagesLabelStyle = 0xD2AA9ECDu;
constexpr unsigned int kPagesLabelGrandPrixCategory = 0x53DBE822u;
constexpr unsigned int kPagesLabelGrandPrix = 0x818C0A54u;
constexpr unsigned int kPagesLabelTeamScores = 0x59721CD3u;
constexpr unsigned int kPagesLabelTeam = 0xFF84C1BAu;
// Ordinal suffixes of 1st, 2nd and 3rd.
constexpr unsigned int kPagesSuffixes[3] = {0xF15793F7u, 0x3A4C75CBu, 0xF254382Au};
// Unlike the other objects on these pages, which are found by name, this one is looked up with
// FE::Object::FindObject by its hash.
constexpr unsigned int kPagesGridObject = 0xADFD068Bu;
// Slots per team in the final team table: team one starts at slot 1 and the other team at 1 + 4 =
// 5.
constexpr int kPagesTeamSlots = 4;

// Racer and player indices start at 0 but the numbers in the object names start at 1, so index 0
// gives "PLAYER_PTS_1". The result is unsigned to match the "%u" in those names.
unsigned int Row(int index) { return static_cast<unsigned int>(index + 1); }

// "12,345 pts": a score and the points unit.
void PointsText(char* text, int size, int points, const char* format)
{
    // The number is printed first with the caller's format, which must take exactly one int. The
    // localized unit is then joined on as a plain "%s" argument, so a percent sign in a
    // translation is not read as a format.
    char number[24];
    bSNPrintf(number, sizeof(number), format, points);
    bSNPrintf(text, size, "%s %s", number, GetLocalizedString(kLabelPointsUnit));
}

}  // namespace

// Each Setup method here calls this first, then runs the scripts that clear the previous page; the
// matching Intro method fills in and brings on the new one. Accepting is switched off for the
// change, and the Intro methods do not assign the flag themselves, so a page does not become
// acceptable just because its intro ran.
void FePostRaceResults::BeginPage(eResultScreen page)
{
    mCurrentScreen = page;
    mButtonAcceptAllowed = false;
}

// Gives every star of one player the same picture, whatever was awarded. On the best-lap and style
// pages it has to run before AwardStars, or it would paint over the glowing stars.
void FePostRaceResults::ShowStarImages(int player, const char* texture)
{
    for (unsigned int s = 1; s <= static_cast<unsigned int>(kStarsPerPage); ++s)
        IngameUi::SetTexture(IngameUi::Find(PackageFilename, "OBJECTIVE_STAR%u_PLAYER%u", s, Row(player)), texture);
}

// Marks the first count stars for awarding and makes them glow. A count of 0 or less does nothing,
// and a count above kStarsPerPage is cut to it, which keeps the writes to mStarsToAward within the
// page. Stars past the count keep their earlier state and picture, so a caller that needs them
// dark must reset them first.
void FePostRaceResults::AwardStars(int player, int count)
{
    for (int s = 0; s < count && s < kStarsPerPage; ++s) {
        mStarsToAward[player][s] = eSTARAWARD_NOW;
        IngameUi::SetTexture(
            IngameUi::Find(PackageFilename, "OBJECTIVE_STAR%u_PLAYER%u", static_cast<unsigned int>(s + 1), Row(player)),
            "STAR_GLOW");
    }
}

// Outside a career the objective title is shown without its category. This also undoes the hiding
// of GROUP_TITLE_OBJECTIVE in SetupBestLap and SetupTeamRacePlayerScore, so the Intro methods of
// those pages depend on this call to get the title back.
void FePostRaceResults::ShowTitlesOutsideCareer()
{
    if (mIsCareerRace != 0) return;
    IngameUi::SetVisible(IngameUi::Find(PackageFilename, "GROUP_TITLE_OBJECTIVE"), true);
    IngameUi::SetVisible(IngameUi::Find(PackageFilename, "TITLE_CATEGORY"), false);
}

// The objective page: places (or medals in a challenge) earn 3, 2 or 1 stars.
void FePostRaceResults::SetupPositionStars()
{
    BeginPage(eRESULTSCREEN_POSITION_STARS);
    IngameUi::Run(PackageFilename, "TITLE_TIME", "CYCLE");
    IngameUi::Run(PackageFilename, "GROUP_TITLE_OBJECTIVE", "CYCLE");
    // The times are cleared for every racer, while the points and stars below belong to local
    // players only.
    for (int i = 0; i < NumRacers(); ++i)
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_TIME_TEXT_%u", Row(i)), "OUTRO");
    for (int p = 0; p < NumLocalPlayers(); ++p) {
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_PTS_GROUP_%u", Row(p)), "OUTRO_STARS0");
        IngameUi::Run(IngameUi::Find(PackageFilename, "P%u_TAB_ROW3", Row(p)), "OUTRO");
    }
}

// Turns each local player's place into stars and an ordinal. Second place, for example, earns 4 -
// 2 = 2 stars and reads "2" plus the suffix at index 1.
void FePostRaceResults::IntroPositionStarsScreen()
{
    IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_OBJECTIVE"), kPagesLabelObjective);
    FEObject* category = IngameUi::Find(PackageFilename, "TITLE_CATEGORY");
    IngameUi::Run(category, "INTRO");
    IngameUi::SetLabelText(category, kPagesLabelPlaceCategory);
    const bool challenge = IsChallengeEvent();
    if (challenge) RequiredRaceParms();
    for (int p = 0; p < NumLocalPlayers(); ++p) {
        IngameUi::Run(IngameUi::Find(PackageFilename, "P%u_TAB_ROW3", Row(p)), "INTRO");
        IngameUi::Run(IngameUi::Find(PackageFilename, "GROUP_OBJ_STARS_PLAYER%u", Row(p)), "INTRO");
        // In a challenge the medal replaces the stored place, so the code below treats both alike.
        // The overwrite stays in mPositionNum after this page.
        if (challenge) mPositionNum[p] = ChallengeMedal(p);
        const unsigned int place = mPositionNum[p];
        // Only places 1 to 3 go on. The check also guards the suffix index and the unsigned
        // subtraction below: place 0 would index before the array, and place 5 would wrap around.
        // A player skipped here gets no stars and no points group intro.
        if (place < 1 || place > 3) continue;
        AwardStars(p, static_cast<int>(4 - place));
        char text[32];
        bSNPrintf(text, sizeof(text), "%u%s", place, GetLocalizedString(kPagesSuffixes[place - 1]));
        IngameUi::SetText(IngameUi::Find(PackageFilename, "PLAYER_PTS_%u", Row(p)), text);
        // The STARS3 script is used for one, two or three stars alike, and SetupBestLap takes the
        // group off with the matching OUTRO_STARS3.
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_PTS_GROUP_%u", Row(p)), "INTRO_STARS3");
    }
}

// The best-lap page: a career racer who finished at least one lap within the target earns a star.
void FePostRaceResults::SetupBestLap()
{
    BeginPage(eRESULTSCREEN_BESTLAP);
    FEObject* objective = IngameUi::Find(PackageFilename, "GROUP_TITLE_OBJECTIVE");
    // The group is hidden while its script cycles; ShowTitlesOutsideCareer shows it again when the
    // page comes in. Outside a career the players' rows are then left as they are.
    if (mIsCareerRace == 0) IngameUi::SetVisible(objective, false);
    IngameUi::Run(objective, "CYCLE");
    if (mIsCareerRace == 0) return;
    for (int p = 0; p < NumLocalPlayers(); ++p) {
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_PTS_GROUP_%u", Row(p)), "OUTRO_STARS3");
        IngameUi::Run(IngameUi::Find(PackageFilename, "P%u_TAB_ROW3", Row(p)), "OUTRO");
        IngameUi::Run(IngameUi::Find(PackageFilename, "GROUP_OBJ_STARS_PLAYER%u", Row(p)), "MOVE");
    }
}

// Shows each local player's best lap, or the did-not-finish text, in any kind of race. Only a
// career race also shows the target time and can award the star.
void FePostRaceResults::IntroBestLapScreen()
{
    const bool career = mIsCareerRace != 0;
    ShowTitlesOutsideCareer();
    IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_CATEGORY"), kPagesLabelBestLapCategory);
    FEObject* objective = IngameUi::Find(PackageFilename, "TITLE_OBJECTIVE");
    float target = 0.0f;
    if (career) {
        const GRaceParameters* raceParms = RequiredRaceParms();
        target = raceParms != nullptr ? raceParms->GetTargetBestLapTime() : 0.0f;
        char clock[16];
        GetFormattedTimeString(target, clock);
        IngameUi::SetText(objective, clock);
    } else {
        IngameUi::SetLabelText(objective, kPagesLabelBestLap);
    }
    for (int p = 0; p < NumLocalPlayers(); ++p) {
        // AwardStars only lights stars, so all of them are first set to off.
        ShowStarImages(p, "STAR_OFF");
        IngameUi::Run(IngameUi::Find(PackageFilename, "P%u_TAB_ROW3", Row(p)), "INTRO");
        const bool finished = HudUtil::ReadInt(kIdDidNotFinish, 0, p) == 0;
        const float bestLap = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetBestLapTime(p) : 0.0f;
        if (career) {
            IngameUi::Run(IngameUi::Find(PackageFilename, "GROUP_OBJ_STARS_PLAYER%u", Row(p)), "INTRO");
            IngameUi::Run(IngameUi::Find(PackageFilename, "GROUP_EXTRA_OBJ_STARS_PLAYER%u", Row(p)), "HIDE");
            const GRacerInfo* racer = RacerInfo(p);
            // The lap count matters because a best time of 0, as used when there is no race
            // status, would otherwise beat any target. Equalling the target is enough: a lap of
            // 65.0 against a target of 65.0 earns the star.
            if (finished && racer != nullptr && racer->mLapsCompleted > 0 && bestLap <= target) AwardStars(p, 1);
        }
        char text[32];
        if (finished)
            GetFormattedTimeString(bestLap, text);
        else
            bSafeStrCpy(text, GetLocalizedString(kLabelDidNotFinish), sizeof(text));
        IngameUi::SetText(IngameUi::Find(PackageFilename, "PLAYER_PTS_%u", Row(p)), text);
        // SetupStylePoints picks its OUTRO script by the same career test, so the two choices must
        // change together.
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_PTS_GROUP_%u", Row(p)), career ? "INTRO_STARS1" : "INTRO_STARS0");
    }
}

// The style-points page: a career racer reaching the target earns a star (no stars in a drag race).
void FePostRaceResults::SetupStylePoints()
{
    BeginPage(eRESULTSCREEN_STYLE);
    const bool drag = mDalRaceType == kDrag;
    FEObject* objective = IngameUi::Find(PackageFilename, "GROUP_TITLE_OBJECTIVE");
    // A drag race has no stars on this page, so its title group is hidden and the method returns
    // before touching the players' rows.
    if (drag) IngameUi::SetVisible(objective, false);
    IngameUi::Run(objective, "CYCLE");
    if (drag) return;
    const bool career = mIsCareerRace != 0;
    for (int p = 0; p < NumLocalPlayers(); ++p) {
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_PTS_GROUP_%u", Row(p)), career ? "OUTRO_STARS1" : "OUTRO_STARS0");
        IngameUi::Run(IngameUi::Find(PackageFilename, "P%u_TAB_ROW3", Row(p)), "OUTRO");
        if (career) IngameUi::Run(IngameUi::Find(PackageFilename, "GROUP_OBJ_STARS_PLAYER%u", Row(p)), "MOVE");
    }
}

void FePostRaceResults::IntroStylePointsScreen()
{
    const bool career = mIsCareerRace != 0;
    // This one flag decides the target text, the star groups, the award and the intro script. A
    // career drag race therefore shows points but no target, just like a race outside a career.
    const bool stars = career && mDalRaceType != kDrag;
    ShowTitlesOutsideCareer();
    IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_CATEGORY"), kPagesLabelStyle);
    FEObject* objective = IngameUi::Find(PackageFilename, "TITLE_OBJECTIVE");
    int target = 0;
    if (stars) {
        const GRaceParameters* raceParms = RequiredRaceParms();
        target = raceParms != nullptr ? raceParms->GetTargetStylePoints() : 0;
        char text[64];
        PointsText(text, sizeof(text), target, "%$i");
        IngameUi::SetText(objective, text);
    } else {
        IngameUi::SetLabelText(objective, kPagesLabelStyle);
    }
    for (int p = 0; p < NumLocalPlayers(); ++p) {
        const RUrTheZone* zone = RUrTheZone::Get(p);
        // A player without a zone object counts as having 0 points.
        const int points = zone != nullptr ? zone->GetStylePoints() : 0;
        ShowStarImages(p, "STAR_OFF");
        IngameUi::Run(IngameUi::Find(PackageFilename, "P%u_TAB_ROW3", Row(p)), "INTRO");
        if (stars) {
            IngameUi::Run(IngameUi::Find(PackageFilename, "GROUP_OBJ_STARS_PLAYER%u", Row(p)), "INTRO");
            IngameUi::Run(IngameUi::Find(PackageFilename, "GROUP_EXTRA_OBJ_STARS_PLAYER%u", Row(p)), "HIDE");
            // Reaching the target exactly counts: with a target of 5000, 5000 points earn the star
            // and 4999 do not.
            if (points >= target) AwardStars(p, 1);
        }
        char text[64];
        PointsText(text, sizeof(text), points, "%$i");
        IngameUi::SetText(IngameUi::Find(PackageFilename, "PLAYER_PTS_%u", Row(p)), text);
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_PTS_GROUP_%u", Row(p)), stars ? "INTRO_STARS1" : "INTRO_STARS0");
    }
}

// Takes the style page off to make way for the star summary. A drag race showed its points with
// INTRO_STARS0, so it leaves with OUTRO_STARS0; a career race of another kind came in with the
// STARS1 script.
void FePostRaceResults::SetupStarSummary()
{
    BeginPage(eRESULTSCREEN_STARSUMMARY);
    IngameUi::Run(PackageFilename, "GROUP_TITLE_OBJECTIVE", "OUTRO");
    const char* stars = mDalRaceType == kDrag ? "OUTRO_STARS0" : "OUTRO_STARS1";
    for (int p = 0; p < NumLocalPlayers(); ++p) {
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_PTS_GROUP_%u", Row(p)), stars);
        IngameUi::Run(IngameUi::Find(PackageFilename, "P%u_TAB_ROW3", Row(p)), "OUTRO");
        IngameUi::Run(IngameUi::Find(PackageFilename, "GROUP_OBJ_STARS_PLAYER%u", Row(p)), "MOVE");
    }
}

// A lone career player who earned a star has now played that kind of race.
void FePostRaceResults::IntroStarSummaryScreen()
{
    // Only the first player's stars and profile are used, which is why exactly one local racer is
    // required. A race without a star leaves the flag unset.
    if (mIsCareerRace == 0 || mNumLocalRacers != 1 || mNumberOfAwardedStars[0] < 1) return;
    UserProfile* profile = FEManager::mInstance != nullptr ? FEManager::mInstance->GetUserProfile(0) : nullptr;
    if (profile == nullptr) return;
    CareerSettings& career = profile->mCareerSettings;
    // The switch only picks which flag belongs to the race type, and the single write follows
    // after it. A new race type with a tutorial needs just one more case.
    bool* played = nullptr;
    switch (mDalRaceType) {
    case kCircuit: played = &career.mPlayedCircuitTutorial; break;
    case kDrag: played = &career.mPlayedDragTutorial; break;
    case kDriftChallenge: played = &career.mPlayedDriftTutorial; break;
    case kElimination: played = &career.mPlayedElimTutorial; break;
    case kSpeedTrap: played = &career.mPlayedSpeedTutorial; break;
    case kTimeAttack: played = &career.mPlayedTAttackTutorial; break;
    // The other kinds have no tutorial to remember.
    default: return;
    }
    // The flag is only ever raised here, and a profile that already has it is not written again.
    if (!*played) *played = true;
}

// Clears the racers' times and sets the titles for the standings. Both labels are set here
// already, so IntroGrandPrixScreen only has to fill in the rows.
void FePostRaceResults::SetupGrandPrixResults()
{
    BeginPage(eRESULTSCREEN_GRANDPRIX);
    IngameUi::Run(PackageFilename, "TITLE_TIME", "CYCLE");
    IngameUi::Run(PackageFilename, "GROUP_TITLE_OBJECTIVE", "INTRO");
    FEObject* category = IngameUi::Find(PackageFilename, "TITLE_CATEGORY");
    IngameUi::Run(category, "INTRO");
    IngameUi::SetLabelText(category, kPagesLabelGrandPrixCategory);
    IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_OBJECTIVE"), kPagesLabelGrandPrix);
    for (int i = 0; i < NumRacers(); ++i)
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_TIME_TEXT_%u", Row(i)), "OUTRO");
    const int racers = NumRacers();
    // The grid layout is the smallest that holds the field: 4 racers use the 4P script, 5 or 6 use
    // 6P, and 7 or more use 8P.
    const char* grid = racers <= 4 ? "GRID_POSITION_4P" : racers <= 6 ? "GRID_POSITION_6P" : "GRID_POSITION_8P";
    IngameUi::Run(FE::Object::FindObject(PackageFilename, kPagesGridObject), grid);
}

// Shows every racer's gain and new total, computers included. With 12 points before and 8 gained,
// the time column reads "+ 8" and the points column "20". The sum is only displayed; nothing here
// stores it back as the score.
void FePostRaceResults::IntroGrandPrixScreen()
{
    for (int i = 0; i < NumRacers(); ++i) {
        // Starting from 0 means that a read which stores nothing leaves the racer with just the
        // points gained now.
        int previous = 0;
        gTheDALManager.GetInt(kIdGrandPrixScore, previous, i);
        const GRacerInfo* racer = RacerInfo(i);
        // A racer without info is looked up with ranking 0.
        const unsigned int gained = GrandPrixPointsFor(racer != nullptr ? racer->mRanking : 0);
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_PTS_GROUP_%u", Row(i)), "INTRO_STARS0");
        IngameUi::Run(IngameUi::Find(PackageFilename, "P%u_TAB_ROW3", Row(i)), "INTRO");
        char text[32];
        bSNPrintf(text, sizeof(text), "+ %u", gained);
        IngameUi::SetText(IngameUi::Find(PackageFilename, "PLAYER_TIME_TEXT_%u", Row(i)), text);
        bSNPrintf(text, sizeof(text), "%u", static_cast<unsigned int>(previous) + gained);
        IngameUi::SetText(IngameUi::Find(PackageFilename, "PLAYER_PTS_%u", Row(i)), text);
    }
}

void FePostRaceResults::SetupTeamRacePlayerScore()
{
    BeginPage(eRESULTSCREEN_TEAMRACE_PLAYER_SCORE);
    FEObject* objective = IngameUi::Find(PackageFilename, "GROUP_TITLE_OBJECTIVE");
    // Hidden only until the intro, where ShowTitlesOutsideCareer makes the group visible again.
    if (mIsCareerRace == 0) IngameUi::SetVisible(objective, false);
    IngameUi::Run(objective, "CYCLE");
    for (int p = 0; p < NumLocalPlayers(); ++p)
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_PTS_GROUP_%u", Row(p)), "OUTRO_STARS0");
}

// Lists the final score of every racer, not just the local players whose rows the setup took off.
void FePostRaceResults::IntroTeamRacePlayerScoreScreen()
{
    ShowTitlesOutsideCareer();
    IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_CATEGORY"), kLabelPoints);
    IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_OBJECTIVE"), kLabelPoints);
    for (int i = 0; i < NumRacers(); ++i) {
        char text[64];
        // The score is kept as a float and the cast drops the fraction, so 1250.9 is shown as
        // 1250.
        PointsText(text, sizeof(text), static_cast<int>(HudUtil::ReadFloat(kIdFinalScore, 0.0f, i)), "%d");
        IngameUi::SetText(IngameUi::Find(PackageFilename, "PLAYER_PTS_%u", Row(i)), text);
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_PTS_GROUP_%u", Row(i)), "INTRO_STARS0");
        IngameUi::Run(IngameUi::Find(PackageFilename, "P%u_TAB_ROW3", Row(i)), "INTRO");
    }
}

// Clears the headings and every racer's ranking row, because the final page uses its own TEAM_
// objects instead of the per-racer rows.
void FePostRaceResults::SetupTeamRaceFinalScore()
{
    BeginPage(eRESULTSCREEN_TEAMRACE_FINAL_SCORE);
    IngameUi::Run(PackageFilename, "GROUP_TITLE_OBJECTIVE", "CYCLE");
    IngameUi::Run(PackageFilename, "TITLE_GROUP", "OUTRO");
    IngameUi::Run(PackageFilename, "BOTTOM_SMUDGE_SUB_GROUP", "OUTRO");
    IngameUi::Run(PackageFilename, "HEADER", "OUTRO");
    for (int i = 0; i < NumRacers(); ++i) {
        IngameUi::Run(IngameUi::Find(PackageFilename, "RANKING_TEXT_%u", Row(i)), "OUTRO");
        IngameUi::Run(IngameUi::Find(PackageFilename, "PLAYER_SUB_GROUP_%u", Row(i)), "OUTRO");
    }
}

// Builds the two-team table: headings first, then one pass that deals racers into their team's
// slots, then the two totals. The header and title group taken off by the setup are brought back
// here with new labels.
void FePostRaceResults::IntroTeamRaceFinalScoreScreen()
{
    IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_OBJECTIVE"), kPagesLabelTeamScores);
    IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_POS"), kPagesLabelTeam);
    IngameUi::SetLabelText(IngameUi::Find(PackageFilename, "TITLE_TIME"), kLabelPoints);
    IngameUi::Run(PackageFilename, "TITLE_GROUP", "INTRO");
    IngameUi::Run(PackageFilename, "HEADER", "INTRO");
    IngameUi::Run(PackageFilename, "BOTTOM_SMUDGE_GROUP", "TEAM_RACE");
    IngameUi::Run(PackageFilename, "BOTTOM_SMUDGE_SUB_GROUP", "SHOW");
    IngameUi::Run(PackageFilename, "TEAM_RACE_GROUP", "INTRO");
    IngameUi::SetText(IngameUi::Find(PackageFilename, "TEAM_1"), "1");
    IngameUi::SetText(IngameUi::Find(PackageFilename, "TEAM_2"), "2");

    // Team data is asked for only in a team race with a race status. Without it every racer lands
    // in the second team's slots and both totals read 0.
    GTeamRace* teams = mDalRaceType == kTeamRace && GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetTeamRace() : nullptr;
    // Holds the next free slot of each team. Racers on teams one, two, one take slots 1, 5 and 2,
    // in racer order. This relies on at most four racers a team: a fifth on team one would take
    // slot 5, the other team's first.
    unsigned int nextSlot[2] = {1, 1 + kPagesTeamSlots};
    for (int i = 0; i < NumRacers(); ++i) {
        const int team = teams != nullptr && teams->GetWhichTeam(i) == GTeamRace::TEAM_ONE ? 0 : 1;
        const unsigned int slot = nextSlot[team]++;
        IngameUi::Run(IngameUi::Find(PackageFilename, "TEAM_PLAYER_GROUP_%u", slot), "SHOW");
        // The name starts empty so that a racer who is neither local nor has info gets a blank
        // name instead of leftover text.
        char name[32] = "";
        if (IsLocalPlayer(i)) {
            // The index is added to the first player's label, so the label values of the local
            // players must be consecutive.
            bSafeStrCpy(name, GetLocalizedString(kLabelPlayer1 + static_cast<unsigned int>(i)), sizeof(name));
        } else if (const GRacerInfo* racer = RacerInfo(i)) {
            bSafeStrCpy(name, racer->GetName(), sizeof(name));
        }
        IngameUi::SetText(IngameUi::Find(PackageFilename, "TEAM_PLAYER_NAME_%u", slot), name);
        char score[64];
        PointsText(score, sizeof(score), static_cast<int>(HudUtil::ReadFloat(kIdFinalScore, 0.0f, i)), "%d");
        IngameUi::SetText(IngameUi::Find(PackageFilename, "TEAM_PLAYER_SCORE_%u", slot), score);
    }
    for (int team = 0; team < 2; ++team) {
        // The total comes from ComputeScore rather than from adding up the rows. Each row drops
        // its own fraction, so the displayed scores need not add up exactly to the displayed
        // total.
        const float total = teams != nullptr ? teams->ComputeScore(team == 0 ? GTeamRace::TEAM_ONE : GTeamRace::TEAM_TWO) : 0.0f;
        char score[64];
        PointsText(score, sizeof(score), static_cast<int>(total), "%d");
        IngameUi::SetText(IngameUi::Find(PackageFilename, "TEAM_TOTAL_SCORE_%u", static_cast<unsigned int>(team + 1)), score);
    }
}
