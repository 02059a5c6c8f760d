// The statistics table's items and rows: see PostRaceStatsData.h.
#include "menus/ingame/PostRaceStatsData.h"

#include <strings.h>

#include "core/Korb.hpp"
#include "core/Timer.h"
#include "database/DALManager.h"
#include "frontend/FETextFormat.h"
#include "frontend/localization/Localization.h"
#include "menus/hud/HudHelpers.h"
#include "menus/ingame/InGameScreenUtil.h"
#include "menus/ingame/PostRaceIds.h"

namespace {

// Produces the texts of the statistics rows at the moment they are drawn. ThreeItemSlot::Update
// asks its item for a label, a value and a sub-label; the items read the data manager by id and
// racer and write into their own fixed buffers, with FormatStat doing the values. The returned
// pointers lead into the item, so a later read of the same text overwrites them. A failed value
// read yields these dashes, which Update also compares against to recognise it.
constexpr const char* kStatsUnreadable = "---";
// "%s%%": a number as a percentage.
constexpr unsigned int kStatsPercentPattern = 0x5C9D9C7Au;

}  // namespace

// Fills a number into the language's percent pattern; the pattern is data, never a format.
void FillPercentPattern(char* out, int size, const char* number)
{
    const FETextArg arg = FETextArg::Text(number);
    FEFormatText(out, size, GetLocalizedString(kStatsPercentPattern), &arg, 1);
}

BaseDatum::BaseDatum(unsigned int dataId, unsigned int player, int statType, unsigned int unit)
    : ArrayDatum(0, 0), mDALHash(dataId), mPlayerNumber(player), mStatType(statType), mMeasurementUnit(unit)
{
}

void BaseDatum::SetLabel(const char* text) { bSafeStrCpy(sLabel, text, sizeof(sLabel)); }
void BaseDatum::SetSubLabel(const char* text) { bSafeStrCpy(sSubLabel, text, sizeof(sSubLabel)); }

// For values kept per racer: no second parameter, and the percent pattern is allowed.
const char* BaseDatum::GetStat() { return FormatStat(-1, false, true); }

// A failed read breaks out of the switch to the dashes at the end. An unknown type, or a pattern
// where none is allowed, returns null instead and leaves sValue as it was.
const char* BaseDatum::FormatStat(int lap, bool tightUnit, bool patternAllowed)
{
    const int player = static_cast<int>(mPlayerNumber);
    const int id = static_cast<int>(mDALHash);
    const char* unit = mMeasurementUnit != 0 ? GetLocalizedString(mMeasurementUnit) : nullptr;
    switch (mStatType) {
    case kStatInteger: {
        // With a unit reading "km", 20 becomes "20 km", or "20km" when tightUnit is set.
        int value = 0;
        if (!gTheDALManager.GetInt(id, value, player, lap)) break;
        if (unit == nullptr)
            bSNPrintf(sValue, sizeof(sValue), "%$d", value);
        else
            bSNPrintf(sValue, sizeof(sValue), tightUnit ? "%$d%s" : "%$d %s", value, unit);
        return sValue;
    }
    case kStatDecimal: {
        // Shown without decimals, and the unit follows directly whatever tightUnit says: 87.6 with
        // "km" gives "88km".
        float value = 0.0f;
        if (!gTheDALManager.GetFloat(id, value, player, lap)) break;
        if (unit == nullptr)
            bSNPrintf(sValue, sizeof(sValue), "%$0.0f", static_cast<double>(value));
        else
            bSNPrintf(sValue, sizeof(sValue), "%$0.0f%s", static_cast<double>(value), unit);
        return sValue;
    }
    case kStatTime: {
        float seconds = 0.0f;
        if (!gTheDALManager.GetFloat(id, seconds, player, lap)) break;
        char clock[16];
        Timer(seconds).PrintToString(clock, kClockText_AllDigits);
        bSafeStrCpy(sValue, clock, sizeof(sValue));
        return sValue;
    }
    case kStatPattern: {
        if (!patternAllowed) return nullptr;
        float value = 0.0f;
        if (!gTheDALManager.GetFloat(id, value, player, lap)) break;
        // The number is made first and then placed in the pattern: 12.34 becomes "12.3", and a
        // pattern of "%s%%" turns that into "12.3%".
        char number[24];
        bSNPrintf(number, sizeof(number), "%$0.1f", static_cast<double>(value));
        FillPercentPattern(sValue, sizeof(sValue), number);
        return sValue;
    }
    default: return nullptr;
    }
    bSafeStrCpy(sValue, kStatsUnreadable, sizeof(sValue));
    return sValue;
}

StatDatum::StatDatum(unsigned int label, unsigned int dataId, unsigned int player, int statType, unsigned int unit)
    : BaseDatum(dataId, player, statType, unit), mLabel(label)
{
}

const char* StatDatum::GetLabel()
{
    SetLabel(GetLocalizedString(mLabel));
    return sLabel;
}

const char* StandingsDatum::GetLabel()
{
    int position = 0;
    if (gTheDALManager.GetInt(PostRace::kIdPosition, position, static_cast<int>(mPlayerNumber)))
        bSNPrintf(sLabel, sizeof(sLabel), "%$d", position);
    else
        SetLabel(kStatsUnreadable);
    return sLabel;
}

const char* StandingsDatum::GetSubLabel()
{
    gTheDALManager.GetString(PostRace::kIdRacerName, sSubLabel, sizeof(sSubLabel), static_cast<int>(mPlayerNumber));
    return sSubLabel;
}

LapsDatum::LapsDatum(const char* label, unsigned int dataId, unsigned int positionId, unsigned int player, int lap,
                     int statType, unsigned int unit)
    : BaseDatum(dataId, player, statType, unit), mLap(lap), mDALPositionHash(positionId)
{
    // The text is copied into the item, so the caller may build it in a temporary buffer.
    SetLabel(label);
}

const char* LapsDatum::GetSubLabel()
{
    // Without a position id the row has no second text; SetText turns the null into an empty
    // string.
    if (mDALPositionHash == 0) return nullptr;
    int position = 0;
    if (gTheDALManager.GetInt(static_cast<int>(mDALPositionHash), position, static_cast<int>(mPlayerNumber), mLap))
        bSNPrintf(sSubLabel, sizeof(sSubLabel), "%$d", position);
    else
        SetSubLabel(kStatsUnreadable);
    return sSubLabel;
}

// Reads the value of this lap. The percent pattern is refused here, so an item of type
// kStatPattern gets null and its value text is left empty.
const char* LapsDatum::GetStat() { return FormatStat(mLap, true, false); }

void ThreeItemSlot::Update(ArrayDatum* datum, bool isSelected, FEObject* cursor)
{
    ArraySlot::Update(datum, isSelected, cursor);
    // A null datum or one of another type ends the update here, leaving the three texts as they
    // were.
    BaseDatum* item = dynamic_cast<BaseDatum*>(datum);
    if (item == nullptr) return;
    IngameUi::SetText(label, item->GetLabel());
    // The pointer leads into the item's value buffer, so it is still good for the comparison below
    // as long as GetStat is not called again in between.
    const char* stat = item->GetStat();
    IngameUi::SetText(value, stat);
    // An unread circuit time leaves the racer's name out too.
    const bool unread = stat != nullptr && strcasecmp(stat, kStatsUnreadable) == 0;
    if (unread && HudUtil::ReadInt(PostRace::kIdEventType, -1) == PostRace::kCircuit)
        IngameUi::SetText(subLabel, kStatsUnreadable);
    else
        IngameUi::SetText(subLabel, item->GetSubLabel());
}
