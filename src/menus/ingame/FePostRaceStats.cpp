// The statistics screen's pages: see FePostRaceStats.h.
#include "menus/ingame/FePostRaceStats.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "menus/hud/HudHelpers.h"
#include "menus/ingame/InGameScreenUtil.h"
#include "menus/ingame/PostRaceIds.h"
#include "menus/ingame/PostRaceStatsData.h"

namespace {

using namespace PostRace;

// Header objects.
constexpr unsigned int kStatsValueHeader = 0xB88A1FAFu;
// With kStatsValueHeader, the column titles that the pages rewrite through SetLanguageHash.
// SetupStatsPage hides the second and the value header, as its rows have no middle column.
constexpr unsigned int kStatsFirstHeader = 0x0AED5740u;
constexpr unsigned int kStatsSecondHeader = 0x1C93B654u;
constexpr unsigned int kStatsThirdHeader = 0x10AC1AD5u;
constexpr unsigned int kStatsRacerName = 0x73CB6C72u;
// Hidden on the standings page, and by Setup when the race has at most one racer.
constexpr unsigned int kStatsRacerPanel = 0xCC152E0Du;
// Hidden by Setup and shown by the standings page once there are more racers than visible rows.
constexpr unsigned int kStatsMoreRows = 0xF98FE983u;
constexpr unsigned int kStatsPageMessage = 0x388A6047u;

// Localized texts for the headers above and the screen title.
constexpr unsigned int kStatsLabelStandingsFirst = 0xA230F5FEu;
constexpr unsigned int kStatsLabelRacer = 0x4DC5E4E8u;
constexpr unsigned int kStatsLabelStandingsThird = 0xDE2F0F6Fu;
constexpr unsigned int kStatsLabelStatistic = 0x31C342C3u;
constexpr unsigned int kStatsLabelLoopingTitle = 0x23A3889Du;
constexpr unsigned int kStatsLabelSprintTitle = 0xAC4BAE54u;
constexpr unsigned int kStatsLabelRacerTitle = 0x38F300FBu;
constexpr unsigned int kStatsLabelMetres = 0xA33BBF05u;
constexpr unsigned int kStatsLabelFeet = 0x0AB39F12u;

// Five stages of 20 percent each. ShowLapRows has the 20 written into its labels, so the two
// numbers must change together.
constexpr int kStatsStages = 5;

// These helpers read the value afresh on each call; nothing is cached between pages.
unsigned int StatsSpeedUnit() { return static_cast<unsigned int>(HudUtil::ReadInt(kIdSpeedUnitLabel, 0)); }
int StatsEventType() { return HudUtil::ReadInt(kIdEventType, -1); }
int StatsNumRacers() { return HudUtil::ReadInt(kIdNumRacers, 0); }

// A racer's laps, stages or speed traps: one row each with the racer's position there.
struct StatsLapLayout {
    unsigned int headers[3];  // the value's, the first and the second column's
    // This id and the next reach LapsDatum with the racer and the row, so that one entry can fetch
    // both the value and the position for that row.
    int dataId;
    int positionId;
    // Chooses how the datum presents its value: as a time for laps and stages, as a decimal for
    // speed traps.
    int statType;
    bool stages;     // labelled by the share of the race run, not by number
    bool speedUnit;  // the values in the player's speed unit
};
// In this table and the next two, the headers stand in the order value, first, second, matching
// the object list in ShowLapRows.
const StatsLapLayout kStatsLapRows = {{kLabelTime, 0xD0344C10u, 0x8E088114u}, kIdLapTime, kIdLapPosition,
                                      BaseDatum::kStatTime, false, false};
const StatsLapLayout kStatsStageRows = {{kLabelTime, 0x22441F7Bu, 0xF2764EDAu}, kIdSplitTime, kIdSplitPosition,
                                        BaseDatum::kStatTime, true, false};
const StatsLapLayout kStatsTrapRows = {{kLabelSpeed, 0x7013978Fu, 0x136247EEu}, kIdSpeedTrapSpeed, kIdSpeedTrapPosition,
                                       BaseDatum::kStatDecimal, false, true};

// Shared by the three kinds of lap page, which differ only in layout and row count. It replaces
// the data but does not redraw the list: SetLapsPlayerNumber does that afterwards with
// SetInitialPosition and RefreshHeader.
void ShowLapRows(FePostRaceStats& stats, int racer, const StatsLapLayout& layout, int rows)
{
    stats.ClearData();
    // Paired by index with layout.headers. The third header is left out because SetupLapsPage sets
    // it itself.
    const unsigned int headers[3] = {kStatsValueHeader, kStatsFirstHeader, kStatsSecondHeader};
    for (int i = 0; i < 3; ++i) FE::String::SetLanguageHash(stats.PackageFilename, headers[i], layout.headers[i]);
    const unsigned int unit = layout.speedUnit ? StatsSpeedUnit() : 0;
    for (int row = 0; row < rows; ++row) {
        char number[16], label[BaseDatum::kTextSize];
        if (layout.stages) {
            // Row 0 gives 20 and row 4 gives 100, the share of the race completed at the end of
            // that stage.
            bSNPrintf(number, sizeof(number), "%d", 20 * (row + 1));
            FillPercentPattern(label, sizeof(label), number);
        } else {
            bSNPrintf(label, sizeof(label), "%$d", row + 1);
        }
        // The datum gets the row counted from 0, while the label above shows it counted from 1.
        stats.AddDatum(new (kMemCategory_FE, "LapsDatum", 0)
                           LapsDatum(label, static_cast<unsigned int>(layout.dataId), static_cast<unsigned int>(layout.positionId),
                                     static_cast<unsigned int>(racer), row, layout.statType, unit));
    }
}

}  // namespace

// Setup only prepares an empty screen here; the rows come when one of the page set-ups is called.
FePostRaceStats::FePostRaceStats(ScreenConstructorData* sd) : ArrayScrollerMenu(sd, 1, kVisibleRows, true, false)
{
    sInstance = this;
    Setup();
}

FePostRaceStats::~FePostRaceStats() { sInstance = nullptr; }

MenuScreen* CreatePostRaceStats(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "FePostRaceStats", 0) FePostRaceStats(sd);
}

void FePostRaceStats::Setup()
{
    // The rows in the object names run from 1 to kVisibleRows inclusive. Blanking them keeps the
    // package's own placeholder texts from showing before a page is set up.
    const char* columns[] = {"COLUMN_ONE_R%d", "COLUMN_TWO_R%d", "COLUMN_THREE_R%d"};
    for (int row = 1; row <= kVisibleRows; ++row)
        for (const char* column : columns)
            IngameUi::SetText(FE::Object::FindObject(PackageFilename, FE::String::HashString(column, row)), "");
    IngameUi::SetVisible(FE::Object::FindObject(PackageFilename, kStatsMoreRows), false);
    int racers = 0;
    // The read must succeed as well: racers starts at 0, so without that test a failed read would
    // hide the panel.
    if (gTheDALManager.GetInt(kIdNumRacers, racers) && racers <= 1)
        IngameUi::SetVisible(FE::Object::FindObject(PackageFilename, kStatsRacerPanel), false);
}

// Tells the package how many rows are filled before the base class refreshes. Three entries send
// "SET_3" and an empty list sends "SET_0", with kVisibleRows as the limit. Call it after the data
// has been added, since it counts the entries.
void FePostRaceStats::RefreshHeader()
{
    const int rows = GetNumDatum() < kVisibleRows ? GetNumDatum() : kVisibleRows;
    char message[16];
    bSNPrintf(message, sizeof(message), "SET_%d", rows);
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(FEHashUpper(message), PackageFilename, nullptr);
    ArrayScrollerMenu::RefreshHeader();
}

// Wraps at both ends. With 4 racers, stepping +1 from 3 gives 4 % 4 = 0; stepping -1 from 0 leaves
// a remainder of -1, which becomes 3. The early return avoids a division by zero when there are no
// racers.
int FePostRaceStats::StepRacer(int racer, int step)
{
    const int racers = StatsNumRacers();
    if (racers <= 0) return 0;
    const int next = (racer + step) % racers;
    return next < 0 ? next + racers : next;
}

void FePostRaceStats::SetHeader(unsigned int object, unsigned int label)
{
    FE::String::SetLanguageHash(PackageFilename, object, label);
}

// Connects the list to the package's row objects. The old slots go first, otherwise switching
// pages would add a second set for the same rows. Without a sub label the slot gets null for its
// middle column.
void FePostRaceStats::BindRows(bool withSubLabel)
{
    slots.DeleteAllElements();
    for (int row = 1; row <= kVisibleRows; ++row) {
        FEObject* subLabel =
            withSubLabel ? FE::Object::FindObject(PackageFilename, FE::String::HashString("COLUMN_TWO_R%d", row)) : nullptr;
        AddSlot(new (kMemCategory_FE, "ThreeItemSlot", 0) ThreeItemSlot(
            FE::Object::FindObject(PackageFilename, FE::String::HashString("DATA_ROW_%d", row)),
            FE::Object::FindObject(PackageFilename, FE::String::HashString("COLUMN_ONE_R%d", row)), subLabel,
            FE::Object::FindObject(PackageFilename, FE::String::HashString("COLUMN_THREE_R%d", row))));
    }
}

void FePostRaceStats::ShowRacerName(int racer)
{
    // Starts out empty, so the text is still valid if the read writes nothing.
    char name[32] = "";
    gTheDALManager.GetString(kIdRacerName, name, sizeof(name), racer);
    IngameUi::SetText(FE::Object::FindObject(PackageFilename, kStatsRacerName), name);
}

void FePostRaceStats::AddStat(unsigned int label, int dataId, int racer, int statType, unsigned int unit)
{
    AddDatum(new (kMemCategory_FE, "StatDatum", 0)
                 StatDatum(label, static_cast<unsigned int>(dataId), static_cast<unsigned int>(racer), statType, unit));
}

// Sets the titles and slots first and leaves the data to SetupStandings, which ends by placing the
// selection and refreshing. BindRows therefore has to come before the switch.
void FePostRaceStats::SetupStandingsPage()
{
    mRacerPage = kNoRacerPage;
    SetHeader(kStatsFirstHeader, kStatsLabelStandingsFirst);
    SetHeader(kStatsSecondHeader, kStatsLabelRacer);
    SetHeader(kStatsThirdHeader, kStatsLabelStandingsThird);
    SetHeader(kObjectScreenTitle, kLabelResultsTitle);
    IngameUi::SetVisible(FE::Object::FindObject(PackageFilename, kStatsRacerPanel), false);
    // Rows can be selected here in online play only; the two racer pages turn selection off
    // altogether.
    bSelectableArray = mIsOnline;
    if (StatsNumRacers() > kVisibleRows) IngameUi::SetVisible(FE::Object::FindObject(PackageFilename, kStatsMoreRows), true);
    BindRows(true);
    switch (StatsEventType()) {
    case kTimedCircuit: SetupStandings(kIdLapDistance, BaseDatum::kStatInteger, 0); break;
    case kCircuit:
    case kDrag:
    case kTeamRace:
        // Each racer's own time: the race time of a time-limited race is the
        // time left, the same for every row.
        SetupStandings(kIdRaceTimer, BaseDatum::kStatTime, 0);
        break;
    case kSpeedTrap: SetupStandings(kIdTotalSpeedTrapSpeed, BaseDatum::kStatDecimal, StatsSpeedUnit()); break;
    default: break;
    }
}

// The value's title follows from its type: times get the time label, decimals in a speed trap race
// get the speed label, and everything else counts as points.
void FePostRaceStats::SetupStandings(int dataId, int statType, unsigned int unit)
{
    unsigned int header = kLabelPoints;
    if (statType == BaseDatum::kStatTime) header = kLabelTime;
    if (statType == BaseDatum::kStatDecimal && StatsEventType() == kSpeedTrap) header = kLabelSpeed;
    SetHeader(kStatsValueHeader, header);
    ClearData();
    for (int i = 0; i < StatsNumRacers(); ++i)
        AddDatum(new (kMemCategory_FE, "StandingsDatum", 0)
                     StandingsDatum(static_cast<unsigned int>(dataId), static_cast<unsigned int>(i), statType, unit));
    // Done after the entries are in: RefreshHeader takes its row count from them.
    SetInitialPosition(0, -1);
    RefreshHeader();
}

// Prepares the parts that stay the same for every racer, then hands over to SetStatsPlayerNumber,
// which refills the racer's name and rows and can thus be called alone to change racer.
void FePostRaceStats::SetupStatsPage(int racer)
{
    SetHeader(kStatsFirstHeader, kStatsLabelStatistic);
    IngameUi::SetVisible(FE::Object::FindObject(PackageFilename, kStatsSecondHeader), false);
    IngameUi::SetVisible(FE::Object::FindObject(PackageFilename, kStatsValueHeader), false);
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(kStatsPageMessage, PackageFilename, nullptr);
    // Must come before SetStatsPlayerNumber, which replaces this title in a speed trap race.
    SetHeader(kObjectScreenTitle, HudUtil::ReadInt(kIdLooping, 0) != 0 ? kStatsLabelLoopingTitle : kStatsLabelSprintTitle);
    bSelectableArray = false;
    BindRows(false);
    SetStatsPlayerNumber(racer);
}

void FePostRaceStats::SetStatsPlayerNumber(int racer)
{
    mRacerPage = kStatsRacerPage;
    ShowRacerName(racer);
    switch (StatsEventType()) {
    case kCircuit:
    // The flags are time behind, distance behind and average speed. The timed circuit below swaps
    // time behind for distance behind.
    case kTeamRace: SetupStatsCircuit(racer, true, false, true); break;
    case kTimedCircuit: SetupStatsCircuit(racer, false, true, true); break;
    case kSpeedTrap:
        SetupStatsSpeedtrap(racer);
        SetHeader(kObjectScreenTitle, kStatsLabelRacerTitle);
        break;
    default: break;
    }
    SetInitialPosition(0, -1);
    RefreshHeader();
}

// Adds the rows in display order, with the flags switching the middle ones. A circuit gets four:
// top speed, average speed, time behind and traffic hits.
void FePostRaceStats::SetupStatsCircuit(int racer, bool timeBehind, bool distanceBehind, bool averageSpeed)
{
    ClearData();
    const unsigned int speed = StatsSpeedUnit();
    AddStat(0x24C8A036u, kIdTopSpeed, racer, BaseDatum::kStatDecimal, speed);
    if (averageSpeed) AddStat(0xDDD0AABEu, kIdAverageSpeed, racer, BaseDatum::kStatDecimal, speed);
    if (timeBehind) AddStat(0x8021920Bu, kIdTimeBehind, racer, BaseDatum::kStatTime, 0);
    if (distanceBehind) {
        // The distance has no unit label of its own to read, so it follows the speed setting: 1
        // means metres, anything else feet.
        const unsigned int distance = HudUtil::ReadInt(kIdSpeedUnits, 0) == 1 ? kStatsLabelMetres : kStatsLabelFeet;
        AddStat(0xE508CA27u, kIdDistanceBehind, racer, BaseDatum::kStatDecimal, distance);
    }
    AddStat(0x2256E530u, kIdTrafficHits, racer, BaseDatum::kStatInteger, 0);
}

// All four values are speeds and share the unit read once above them.
void FePostRaceStats::SetupStatsSpeedtrap(int racer)
{
    ClearData();
    const unsigned int speed = StatsSpeedUnit();
    AddStat(0x24C8A036u, kIdTotalSpeedTrapSpeed, racer, BaseDatum::kStatDecimal, speed);
    AddStat(0x74A3BAF8u, kIdBestSpeedTrapSpeed, racer, BaseDatum::kStatDecimal, speed);
    AddStat(0x7EDE9D65u, kIdAverageSpeedTrapSpeed, racer, BaseDatum::kStatDecimal, speed);
    AddStat(0xE94F6491u, kIdSpeedBehind, racer, BaseDatum::kStatDecimal, speed);
}

// Sets what does not change with the racer; SetLapsPlayerNumber then fills in the name and rows,
// and can be called alone to step to another racer.
void FePostRaceStats::SetupLapsPage(int racer)
{
    SetHeader(kStatsThirdHeader, kStatsLabelRacer);
    SetHeader(kObjectScreenTitle, kStatsLabelRacerTitle);
    bSelectableArray = false;
    BindRows(true);
    SetLapsPlayerNumber(racer);
}

void FePostRaceStats::SetLapsPlayerNumber(int racer)
{
    mRacerPage = kLapsRacerPage;
    ShowRacerName(racer);
    switch (StatsEventType()) {
    case kCircuit:
    case kTimedCircuit:
    case kTeamRace:
        // A race of one lap would give a single row, so it is broken into the five stages instead.
        // A drag race uses stages whatever its lap count.
        if (HudUtil::ReadInt(kIdNumLaps, 0) > 1)
            SetupLapsTime(racer);
        else
            SetupStagesTime(racer);
        break;
    case kDrag: SetupStagesTime(racer); break;
    case kSpeedTrap: SetupSpeedtrapStages(racer); break;
    default: break;
    }
    SetInitialPosition(0, -1);
    RefreshHeader();
}

// One row per lap, with the count read again at each call.
void FePostRaceStats::SetupLapsTime(int racer) { ShowLapRows(*this, racer, kStatsLapRows, HudUtil::ReadInt(kIdNumLaps, 0)); }

void FePostRaceStats::SetupStagesTime(int racer) { ShowLapRows(*this, racer, kStatsStageRows, kStatsStages); }

// The layout sets speedUnit, so these rows carry the player's speed unit, while the lap and stage
// rows pass 0.
void FePostRaceStats::SetupSpeedtrapStages(int racer)
{
    ShowLapRows(*this, racer, kStatsTrapRows, HudUtil::ReadInt(kIdNumLaps, 0));
}
