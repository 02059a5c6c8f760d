// The world map's header, bars and the panels of its three zoom levels, and
// the showing and hiding of items. See WorldMap.h.
#include "menus/worldmap/WorldMap.h"

#include "core/Korb.hpp"
#include "core/Timer.h"
#include "database/DALManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceStatus.h"
#include "main/TimeManager.h"

namespace {

// Sets the header, button prompts and panels for the current zoom level, and shows or hides race
// items to match. Zoom sets CurrentZoom, calls one of the Display views with true, then calls
// RefreshHeader. A view being shown calls others with false, and those hiding branches return
// without showing anything, so the calls cannot loop. SelectedItem is shared with the cursor code,
// which reports a changed selection through UnSelectMapItem and DisplayEventData.
constexpr int kIdStatisticsTime = 13008;
constexpr unsigned int kHeaderText = 0xF5B62858u;
constexpr unsigned int kHeaderCity = 0x42CDD8D2u;
constexpr unsigned int kHeaderEvent = 0x9C890DD3u;
constexpr unsigned int kHeatText = 0xE93A32D1u;
constexpr unsigned int kBountyText = 0xB04DE296u;
constexpr unsigned int kLevelText = 0x7F27437Au;
constexpr unsigned int kEventsText = 0xDA18C557u;
constexpr unsigned int kEventBarText = 0x2FBC3ACCu;
constexpr unsigned int kCompleteLabel = 0x68ECCEE5u;
constexpr unsigned int kCompleteText = 0x5C9D9C7Au;
constexpr unsigned int kCashLabel = 0xF742FDE1u;
constexpr unsigned int kTimeLabel = 0xFA9E5322u;
constexpr unsigned int kCarsLabel = 0xD88907BAu;
constexpr int kRaceClockFormat = 4;

}  // namespace

void WorldMap::RefreshHeader()
{
    // Restarts the selection lock: for kSelectionLock (0.2 s) after this, UpdateCursor puts a
    // moving cursor back on the selected item.
    mInformationPanLockTime = TimeManager::RealTimer.GetSeconds();
    const bool event = IsEventSelected();
    FEObject* header = FindMapObject(kHeaderText, nullptr);
    if (CurrentZoom == WMZ_WORLD) {
        FE::String::Printf(header, "%s", GetLocalizedString(kHeaderCity));
    } else if (CurrentZoom == WMZ_CITY) {
        FE::String::Printf(header, "%s", GetLocalizedString(kHeaderCity));
        SetVisible("HELP_BUTTON_R1", true);
        SetVisible("HELP_BUTTON_L1", false);
    } else if (CurrentZoom == WMZ_EVENT) {
        FE::String::Printf(header, "%s", GetLocalizedString(kHeaderEvent));
        SetVisible("HELP_BUTTON_R1", false);
        SetVisible("HELP_BUTTON_L1", true);
    }
    if (CurrentZoom == WMZ_EVENT) {
        // At the event level the legend prompt depends on a selected event; the other levels show
        // it regardless.
        SetVisible("LEGEND_HELP", event);
    } else {
        SetVisible("LEGEND_HELP", true);
        PrintLocalized("HEAT_TEXT_TEXT", kHeatText);
        PrintLocalized("HEAT_TEXT_SHADOW", kHeatText);
    }
    SetVisible("HELP_BUTTON_L3", event);
    SetVisible("HELP_BUTTON_CROSS", !IsRacing() && event);
}

void WorldMap::DisplayBars()
{
    for (const char* name : {"CAREER_PER", "CAREER_PER_SHADOW", "BAR_GROUP", "CAREER_BAR", "BOUNTYBAR_LVL", "CASH",
                             "BAR_GROUP_SHADOW", "BOUNTYBAR_LVL_SHADOW", "CASH_SHADOW"})
        SetVisible(name, true);
    const char* bounty = GetLocalizedString(kBountyText);
    PrintLocalized("BOUNTYBAR_TEXT", kBountyText);
    char text[128] = {};
    bSNPrintf(text, sizeof(text), "%$i / %$i %s", 0, 0, bounty);
    FE::String::Printf(FindMapObject("BOUNTYBAR_NUM"), "%s", text);
    // Text and shadow are separate objects, so the same string must be written to both.
    FE::String::Printf(FindMapObject("BOUNTYBAR_LVL"), "%s %i", GetLocalizedString(kLevelText), 1);
    FE::String::Printf(FindMapObject("BOUNTYBAR_LVL_SHADOW"), "%s %i", GetLocalizedString(kLevelText), 1);
    FE::String::Printf(FindMapObject("EVENTBAR_NUM"), "%i / %i %s", 0, 0, GetLocalizedString(kEventsText));
    PrintLocalized("EVENTBAR_TEXT", kEventBarText);
    // The bar shows a fraction of nothing yet: full width.
    FE::Object::SetScaleX(FindMapObject("EVENTBAR"), 1.0f);
}

void WorldMap::DisplayWorldView(bool show)
{
    static const char* const kPanels[] = {"ZYL09_WORLD1", "ZYL09_WORLD2", "ZYL09_WORLD3"};
    if (!show) {
        for (const char* name : kPanels) {
            FEObject* panel = FindMapObject(name);
            // A panel already on HIDE is left alone, because starting FADEOUT would replace that
            // script.
            if (!FE::Object::IsScriptSet(panel, FEHashUpper("HIDE"))) FE::Object::SetScript(panel, FEHashUpper("FADEOUT"), true);
        }
        return;
    }
    DisplayCityView(false);
    DisplayEventData(false);
    // Also drops the selection. DisplayEventData(false) above has no effect while an event is
    // selected, so it is the repeat call inside UnSelectMapItem, made after the pointer is
    // cleared, that can hide the event panel.
    HideEvents(false);
    SetVisible("HELP_BUTTON_R1", true);
    SetVisible("HELP_BUTTON_L1", false);
    SetScript("ZYL09_WORLD1", "FADEIN");
    SetScript("ZYL09_WORLD3", "FADEIN");
    SetScript("ZYL09_WORLD2", "HIDE");
    PrintLocalized("ZYL09_WORLD1_COMPLETE_LABEL", kCompleteLabel);
    char complete[128] = {};
    // The localized text is itself the format, filled with 0. The result is then printed through
    // "%s", so a percent sign left in it is not parsed a second time.
    bSNPrintf(complete, sizeof(complete), GetLocalizedString(kCompleteText), 0);
    FE::String::Printf(FindMapObject("ZYL09_WORLD1_COMPLETE"), "%s", complete);
    PrintLocalized("ZYL09_WORLD1_LEVEL_LABEL", kLevelText);
    FE::String::Printf(FindMapObject("ZYL09_WORLD1_LEVEL"), "%i", 1);
    PrintLocalized("ZYL09_WORLD1_BOUNTY_LABEL", kBountyText);
    FE::String::Printf(FindMapObject("ZYL09_WORLD1_BOUNTY"), "%i / %i", 0, 0);
    PrintLocalized("ZYL09_WORLD1_CASH_LABEL", kCashLabel);
    FE::String::Printf(FindMapObject("ZYL09_WORLD1_CASH"), "%i", 0);
    PrintLocalized("ZYL09_WORLD1_TIME_LABEL", kTimeLabel);
    // Starts at zero so the clock has a defined value even if the read stores nothing.
    int seconds = 0;
    gTheDALManager.GetInt(kIdStatisticsTime, seconds);
    char clock[16] = {};
    Timer(static_cast<float>(seconds)).PrintToString(clock, kRaceClockFormat);
    FE::String::Printf(FindMapObject("ZYL09_WORLD1_TIME"), "%s", clock);
    PrintLocalized("ZYL09_WORLD1_CARS_LABEL", kCarsLabel);
    FE::String::Printf(FindMapObject("ZYL09_WORLD1_CARS"), "%i", 0);
    FE::String::Printf(FindMapObject("ZYL09_WORLD3_EVENTS"), "%i / %i", 0, 0);
    // The script name is built from the number, here "TARGET0", and hashed.
    FE::Object::SetScript(FindMapObject("ZYL09_WORLD2_BOX"), FE::String::HashString("TARGET%i", 0), true);
}

void WorldMap::DisplayCityView(bool show)
{
    static const char* const kPanels[] = {"ZYL09_CITY1", "ZYL09_CITY2", "ZYL09_CITY3"};
    if (!show) {
        for (const char* name : kPanels) {
            FEObject* panel = FindMapObject(name);
            if (!FE::Object::IsScriptSet(panel, FEHashUpper("HIDE"))) FE::Object::SetScript(panel, FEHashUpper("FADEOUT"), true);
        }
        return;
    }
    // In a race the race items are hidden except those sharing the selected item's key; otherwise
    // they are all shown.
    if (IsRacing())
        HideEvents(true);
    else
        ShowEvents();
    DisplayWorldView(false);
    DisplayEventView(false);
    DisplayEventData(true);
    // When Zoom is the caller this does not last: RefreshHeader runs afterwards and hides L1 at
    // the city level.
    SetVisible("HELP_BUTTON_L1", true);
    SetScript("ZYL09_EVENT1_BOX", "POS1");
    for (const char* name : kPanels) SetScript(name, "FADEIN");
}

// Only showing has an effect. Callers may pass false freely, and the event panel itself is left to
// DisplayEventData.
void WorldMap::DisplayEventView(bool show)
{
    if (!show) return;
    if (IsRacing()) HideEvents(true);
    DisplayCityView(false);
}

// Hides the panel only when no event is selected, so a caller must clear the selection first.
// Passing true changes nothing here.
void WorldMap::DisplayEventData(bool show)
{
    if (!show && !IsEventSelected()) SetScript("ZYL09_EVENT1", "HIDE");
}

// Touches only the types IsRaceMapItem accepts; the other items keep their visibility.
void WorldMap::ShowEvents()
{
    for (MapItem* item = TheMapItems.GetHead(); item != TheMapItems.EndOfList(); item = item->GetNext())
        if (IsRaceMapItem(item->TheType)) {
            item->Show();
            item->ResetSize();
        }
}

void WorldMap::HideEvents(bool keepSelected)
{
    // Comes before the early return, so the selection is dropped even when the items were hidden
    // earlier.
    if (!keepSelected) UnSelectMapItem();
    if (bAlreadyHiddenEvents) return;
    bAlreadyHiddenEvents = true;
    for (MapItem* item = TheMapItems.GetHead(); item != TheMapItems.EndOfList(); item = item->GetNext()) {
        if (!IsRaceMapItem(item->TheType)) continue;
        // Compares keys and not pointers, so another item with the selected item's key stays
        // visible too.
        if (keepSelected && SelectedItem != nullptr && item->mKey == SelectedItem->mKey) continue;
        item->Hide();
        item->ResetSize();
    }
}

void WorldMap::UnSelectMapItem()
{
    if (SelectedItem == nullptr) return;
    // Cleared before DisplayEventData, which tests whether an event is still selected.
    SelectedItem = nullptr;
    DisplayEventData(false);
}

void WorldMap::ClearItems()
{
    // SelectedItem points into the list, so it must be cleared before the elements are deleted or
    // it would dangle.
    UnSelectMapItem();
    for (MapItem* item = TheMapItems.GetHead(); item != TheMapItems.EndOfList(); item = item->GetNext()) {
        // The icons are package objects that outlive the items, so each is hidden while its item
        // still exists to reach it.
        item->Hide();
        item->ResetSize();
    }
    TheMapItems.DeleteAllElements();
}
