// The track streamer's calls from the game: regions, streaming positions,
// zone switching and which sections the zones need.
#include "world/TrackStreamer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/math/bAngle.h"
#include "main/ChunkLoaders.h"
#include "main/MainLoop.h"
#include "main/ResourceFile.h"
#include "main/TimeManager.h"
#include "world/SceneryCulling.h"
#include "world/ScenerySectionNumbers.h"
#include "world/TrackPathManager.h"
#include "world/VisibleSectionManager.h"

// Turns the streaming positions into one zone each, the zones into a list of sections to stream,
// and gives that list its loading order and a time estimate. Setting a position only stores it; a
// later pass through HandleZoneSwitching, from ServiceGameState or RefreshLoading, picks the
// zones, and SwitchZones then rebuilds the list and starts the loading phases.
// CurrentStreamingSections and the CurrentlyVisible bits of the sections describe the same set and
// must change together.
TrackStreamer TheTrackStreamer;
int bStreamingPositionFromKIV = 0;
bool PlombitorToolActive = false;

namespace {

// Consumed by the next zone determination: load everything the region shows.
bool doOnce = true;

// One bit per section number.
unsigned char CurrentVisibleSectionTableMem[800];

// The texture, geometry and global sections every zone streams.
short FixedSections[] = {2500, 2400, 2600};

// Runs during static initialisation and has to stay below TheTrackStreamer: objects of one source
// file are constructed in the order they are defined. The 6400 bits are the 800 bytes of the
// table's memory.
struct VisibleTableInit {
    VisibleTableInit() { TheTrackStreamer.CurrentVisibleSectionTable.Init(CurrentVisibleSectionTableMem, 6400); }
} gVisibleTableInit;

}  // namespace

void RefreshTrackStreamer() { TheTrackStreamer.RefreshLoading(); }

// Resets the zones, the positions and their predictions for a new region. The section table must
// be in place already, since the last loop ties each section to its boundary.
void TrackStreamer::InitRegion(const char* region_stream_filename, bool split_screen)
{
    SplitScreen = split_screen;
    char* name = StreamFilenames[TRACK_STREAMING_FILE_REGION];
    const bool fits = std::strlen(region_stream_filename) < sizeof(StreamFilenames[TRACK_STREAMING_FILE_REGION]);
    if (!fits) bAssertFail("strlen(region_stream_filename) < sizeof(StreamFilenames[TRACK_STREAMING_FILE_REGION])");
    // A name that is too long is cut to fit if execution goes on after the assertion.
    std::snprintf(name, sizeof(StreamFilenames[0]), "%s", region_stream_filename);
    LoadFailedFile[0] = '\0';
    LoadFailedSection[0] = '\0';
    doOnce = true;
    ClearCurrentZones();
    ClearStreamingPositions();
    for (StreamingPositionEntry& entry : StreamingPositionEntries) {
        entry.PredictedZone = 0;
        entry.PredictedZoneValidTime = 0;
        entry.AudioReading = false;
        entry.AudioReadingTime = 0.0f;
        entry.AudioReadingPosition = bVector2(0.0f, 0.0f);
        entry.AudioBlocking = false;
        entry.AudioBlockingTime = 0.0f;
        entry.AudioBlockingPosition = bVector2(0.0f, 0.0f);
    }
    for (int i = 0; i < NumTrackStreamingSections; ++i) {
        TrackStreamingSection* section = &pTrackStreamingSections[i];
        // Kept for GetLoadingPriority, which treats a section without a boundary as most urgent.
        section->pBoundary = TheVisibleSectionManager.FindBoundary(
            GetBoundarySectionNumber(section->SectionNumber, "RIZORIRERA"));
    }
}

// For a jump rather than a movement: velocity and direction are zero, so no point ahead is
// predicted. The refresh flag makes the next pass rebuild the list even if the zone turns out the
// same.
void TrackStreamer::SetStreamingPosition(int position_number, const bVector3* position)
{
    bAssert(position_number >= 0 && position_number < MAX_TRACK_STREAMING_POSITIONS);
    if (position_number < 0 || position_number >= MAX_TRACK_STREAMING_POSITIONS) return;
    const bVector3 zero(0.0f, 0.0f, 0.0f);
    PredictStreamingPosition(position_number, position, &zero, &zero, false);
    StreamingPositionEntry& entry = StreamingPositionEntries[position_number];
    entry.PredictedZone = 0;
    // -1 marks the prediction as restarted; DetermineCurrentZones then gives a newly found zone a
    // count of 1000 instead of 1.
    entry.PredictedZoneValidTime = -1;
    CurrentZoneNeedsRefreshing = true;
}

// Stores the state in 3D for height tests and in 2D for zone look-ups on the map. The position
// counts until ClearStreamingPositions, so a caller that stops updating it leaves the last one in
// force.
void TrackStreamer::PredictStreamingPosition(int position_number, const bVector3* position, const bVector3* velocity,
                                             const bVector3* direction, bool following_car)
{
    if (position_number < 0 || position_number >= MAX_TRACK_STREAMING_POSITIONS)
        bAssertFail("position_number < MAX_TRACK_STREAMING_POSITIONS");
    if (position_number < 0 || position_number >= MAX_TRACK_STREAMING_POSITIONS) return;
    StreamingPositionEntry& entry = StreamingPositionEntries[position_number];
    entry.Position = *position;
    entry.Velocity = *velocity;
    entry.Direction = *direction;
    entry.Position2D = bVector2(position->x, position->y);
    entry.Velocity2D = bVector2(velocity->x, velocity->y);
    entry.Direction2D = bVector2(direction->x, direction->y);
    entry.PositionSet = true;
    entry.FollowingCar = following_car;
}

// Drops the positions but leaves their current zones alone; the next determination gives an unset
// position zone -1, which then counts as a change.
void TrackStreamer::ClearStreamingPositions()
{
    for (StreamingPositionEntry& entry : StreamingPositionEntries) {
        entry.PositionSet = false;
        entry.FollowingCar = false;
    }
}

void TrackStreamer::ServiceGameState()
{
    HandleZoneSwitching();
    HandleSectionActivation();
    // Sums the sizes of listed sections with letters 1 to 20 that were not rendered since the last
    // call. The mark is cleared for all listed sections, so each call measures its own interval.
    AmountNotRendered = 0;
    for (int i = 0; i < NumCurrentStreamingSections; ++i) {
        TrackStreamingSection* section = CurrentStreamingSections[i];
        const int letter = GetScenerySectionLetter(section->SectionNumber);
        if (letter >= 1 && letter <= 20 && !section->WasRendered) AmountNotRendered += section->Size;
        section->WasRendered = 0;
    }
}

void TrackStreamer::BlockUntilLoadingComplete()
{
    RefreshLoading();
    WaitForCurrentLoadingToComplete();
}

// Does the streaming work itself while it blocks: it advances the loading, activates what has
// arrived and keeps the resource loader and a reduced main loop running, since the awaited reads
// depend on that progress.
void TrackStreamer::WaitForCurrentLoadingToComplete()
{
    while (!AreAllSectionsActivated()) {
        HandleLoading();
        // 0 means nothing is ready. The status is checked again so that a section is activated
        // from LOADED alone.
        if (const int number = GetSectionToActivate()) {
            TrackStreamingSection* section = FindSection(number);
            if (section != nullptr && section->Status == TrackStreamingSection::LOADED) ActivateSection(section);
        }
        ServiceResourceLoading();
        MiniMainLoop();
    }
}

// Both conditions are needed: a failed read ends the wait only once the phase is idle again.
bool TrackStreamer::AreAllSectionsActivated() const
{
    // After a failed read the sections it carried stay unloaded: the loading is over all the same.
    return LoadingPhase == LOADING_IDLE && (NumSectionsActivated >= NumCurrentStreamingSections || HasLoadFailed());
}

// Forces a new list without a zone change. While zone switching is disabled the call to
// HandleZoneSwitching does nothing, but the flag stays set, so the refresh happens in the first
// pass after it is enabled.
void TrackStreamer::RefreshLoading()
{
    CurrentZoneNeedsRefreshing = true;
    for (StreamingPositionEntry& entry : StreamingPositionEntries) entry.PredictedZoneValidTime = -1;
    HandleZoneSwitching();
}

// A flag, not a count: one EnableZoneSwitching ends any number of disables.
void TrackStreamer::DisableZoneSwitching(const char* reason)
{
    ZoneSwitchingDisabled = true;
    ZoneSwitchingDisabledReason = reason;
}

void TrackStreamer::EnableZoneSwitching()
{
    ZoneSwitchingDisabled = false;
    ZoneSwitchingDisabledReason = nullptr;
}

// Starts nothing by itself; the flag waits for the next zone switch or refresh.
void TrackStreamer::ForceRefreshData() { doOnce = true; }

TrackStreamingSection* TrackStreamer::FindSection(int section_number)
{
    for (int i = 0; i < NumTrackStreamingSections; ++i)
        if (pTrackStreamingSections[i].SectionNumber == section_number) return &pTrackStreamingSections[i];
    return nullptr;
}

// A drivable section that has no streaming entry is replaced by its LOD section if that one has an
// entry. In all other cases the number comes back unchanged, so the result need not exist in the
// table.
int TrackStreamer::GetCombinedSectionNumber(int section_number)
{
    if (IsScenerySectionDrivable(section_number) && FindSection(section_number) == nullptr) {
        const int lod = GetLODScenerySectionNumber(section_number);
        if (FindSection(lod) != nullptr) return lod;
    }
    return section_number;
}

void TrackStreamer::AddSectionActivateCallback(SectionActivateCallback fn)
{
    if (fNumSectionActivateCallbacks >= kMaxActivateCallbacks) {
        bAssertFail("\"Too many section load callbacks\"");
        return;
    }
    // Entries stay packed from the front, as NotifySectionActivation stops at the first null.
    // Adding a function twice makes it run twice.
    fSectionActivateCallback[fNumSectionActivateCallbacks++] = fn;
}

void TrackStreamer::RemoveSectionActivateCallback(SectionActivateCallback fn)
{
    for (int i = 0; i < fNumSectionActivateCallbacks;) {
        if (fSectionActivateCallback[i] != fn) {
            ++i;
            continue;
        }
        // The last entry fills the gap, which keeps the table packed but not in order. The index
        // stays put because the moved entry has yet to be tested; duplicates are thus removed too.
        const int last = fNumSectionActivateCallbacks - 1;
        fSectionActivateCallback[i] = fSectionActivateCallback[last];
        fSectionActivateCallback[last] = nullptr;
        fNumSectionActivateCallbacks = last;
    }
}

void TrackStreamer::NotifySectionActivation(int section_number, bool activated)
{
    for (SectionActivateCallback fn : fSectionActivateCallback) {
        if (fn == nullptr) break;
        fn(section_number, activated);
    }
}

void TrackStreamer::HandleZoneSwitching()
{
    if (ZoneSwitchingDisabled) return;
    short zones[MAX_TRACK_STREAMING_POSITIONS];
    if (DetermineCurrentZones(zones)) SwitchZones(zones);
}

bool TrackStreamer::DetermineCurrentZones(short* zones)
{
    bool changed = false;
    for (int p = 0; p < MAX_TRACK_STREAMING_POSITIONS; ++p) {
        StreamingPositionEntry& entry = StreamingPositionEntries[p];
        // -1 stands for a position that is not set, 0 for one that is set but has no drivable
        // section under it.
        int zone = entry.PositionSet ? GetPredictedZone(&entry) : -1;
        if (zone == entry.PredictedZone) {
            entry.PredictedZoneValidTime++;
        } else {
            // The count restarts whenever the prediction changes: at 1000 after a jump or a forced
            // refresh, otherwise at 1.
            entry.PredictedZoneValidTime = entry.PredictedZoneValidTime == -1 ? 1000 : 1;
            entry.PredictedZone = static_cast<short>(zone);
        }
        if (zone != entry.CurrentZone) {
            if (entry.PredictedZoneValidTime < 0)
                zone = entry.CurrentZone;
            else
                changed = true;
        }
        zones[p] = static_cast<short>(zone);
    }
    return changed || CurrentZoneNeedsRefreshing;
}

// Looks for a prediction zone around the position that lists the drivable section ahead of it.
// Without such a match the answer is the section under the position itself, or 0 if there is none.
int TrackStreamer::GetPredictedZone(StreamingPositionEntry* entry)
{
    const float speed = std::sqrt(bDot(&entry->Velocity, &entry->Velocity));
    int result = 0;
    bool matched = false;
    for (TrackPathZone* zone =
             TheTrackPathManager.FindZone(&entry->Position2D, TRACK_PATH_ZONE_STREAMER_PREDICTION, nullptr);
         zone != nullptr;
         zone = TheTrackPathManager.FindZone(&entry->Position2D, TRACK_PATH_ZONE_STREAMER_PREDICTION, zone)) {
        const float e = zone->Elevation;
        // With Elevation 20 the zone is skipped below height 20; with -20 it is skipped above
        // height 20. An Elevation of 0 applies at all heights.
        if ((e > 0.0f && entry->Position.z < e) || (e < 0.0f && entry->Position.z > -e)) continue;
        bVector3 predicted = entry->Position;
        // Above this speed the point stays at the current position. Below it, the point lies 1.5
        // seconds ahead but at most 100 units: speed 40 gives 60 units, speed 80 would give 120
        // and is scaled by 100 / 80 to exactly 100.
        if (speed > 178.811f) {
        } else if (1.5f * speed > 100.0f) {
            bScaleAdd(&predicted, &entry->Position, &entry->Velocity, 100.0f / speed);
        } else {
            bScaleAdd(&predicted, &entry->Position, &entry->Velocity, 1.5f);
        }
        DrivableScenerySection* drivable = TheVisibleSectionManager.FindDrivableSection(&predicted);
        if (drivable == nullptr) continue;
        for (int i = 0; i < 4 && zone->Data[i] != 0; ++i) {
            if (zone->Data[i] == drivable->SectionNumber) {
                // The search goes on after a match, so with overlapping zones the last match
                // decides.
                result = drivable->SectionNumber;
                matched = true;
            }
        }
    }
    if (matched) return result;
    DrivableScenerySection* under = TheVisibleSectionManager.FindDrivableSection(&entry->Position);
    return under != nullptr ? under->SectionNumber : 0;
}

// Takes over the new zones and restarts loading. The order matters: the old boundary is looked up
// before CurrentZone is overwritten, and the list is built before priorities and backlog are
// worked out from it.
void TrackStreamer::SwitchZones(short* zones)
{
    StartLoadingTime = TimeManager::GetRealTimeElapsedInSeconds();
    CurrentZoneNeedsRefreshing = false;
    for (int p = 0; p < MAX_TRACK_STREAMING_POSITIONS; ++p) {
        StreamingPositionEntry& entry = StreamingPositionEntries[p];
        if (zones[p] == entry.CurrentZone) continue;
        VisibleSectionBoundary* old_boundary = TheVisibleSectionManager.FindBoundary(entry.CurrentZone);
        VisibleSectionBoundary* new_boundary = TheVisibleSectionManager.FindBoundary(zones[p]);
        // Remains at 10000 if either zone has no boundary, which makes the switch a far load.
        // Otherwise it becomes the smallest distance from a corner of the old zone to the new one,
        // and more than 30 counts as far.
        float distance = 10000.0f;
        if (old_boundary != nullptr && new_boundary != nullptr) {
            for (int i = 0; i < old_boundary->NumPoints; ++i) {
                const float d = new_boundary->GetDistanceOutside(&old_boundary->Points[i], 999.0f);
                if (d < distance) distance = d;
            }
        }
        if (distance > 30.0f) CurrentZoneFarLoad = true;
        entry.CurrentZone = zones[p];
        entry.BeginLoadingPosition = entry.Position2D;
        entry.BeginLoadingTime = TimeManager::GetRealTimeElapsedInSeconds();
        // Zeroed here because DetermineStreamingSections below adds to these counts.
        entry.NumSectionsToLoad = 0;
        entry.NumSectionsLoaded = 0;
        entry.AmountToLoad = 0;
        entry.AmountLoaded = 0;
    }
    std::snprintf(CurrentZoneName, sizeof(CurrentZoneName), "%s",
                  GetScenerySectionName(StreamingPositionEntries[0].CurrentZone));
    for (int p = 1; p < MAX_TRACK_STREAMING_POSITIONS; ++p) {
        if (StreamingPositionEntries[p].CurrentZone <= 0) continue;
        // Built in a separate buffer, since snprintf must not read from the buffer it writes to.
        char name[64];
        const int len = std::snprintf(name, sizeof(name), "%s - %s", CurrentZoneName,
                                      GetScenerySectionName(StreamingPositionEntries[p].CurrentZone));
        bAssert(len < static_cast<int>(sizeof(CurrentZoneName)));
        std::memcpy(CurrentZoneName, name, sizeof(CurrentZoneName));
    }
    DetermineStreamingSections();
    PostLoadFixupDisabled = false;
    FreeSectionMemory();
    SetLoadingPhase(ALLOCATING_TEXTURE_SECTIONS);
    CurrentZoneOutOfMemory = false;
    CurrentZoneAllocatedButIncomplete = false;
    MemorySafetyMargin = 0;
    AssignLoadingPriority();
    CalculateLoadingBacklog();
}

void TrackStreamer::DetermineStreamingSections()
{
    RemoveCurrentStreamingSections();
    // Room for the three fixed sections, the blinking one and four kept ones. It is a copy because
    // AddCurrentStreamingSections may rewrite the numbers it is given.
    short fixed[3 + 1 + 4];
    int num_fixed = 0;
    for (short number : FixedSections) fixed[num_fixed++] = number;
    if (PlombitorToolActive && ScenerySectionToBlink != 0)
        fixed[num_fixed++] = static_cast<short>(ScenerySectionToBlink);
    for (short keep : KeepSectionTable)
        if (keep != 0) fixed[num_fixed++] = keep;
    AddCurrentStreamingSections(fixed, num_fixed, 0);
    AddCurrentStreamingSections(fixed, num_fixed, 1);
    if (doOnce) {
        constexpr int kMaxSectionsToLoad = 1127;
        // Filled anew for each position, as the split screen mapping overwrites the numbers. Being
        // static, it keeps over 2 KB off the stack.
        static short sections_to_load[kMaxSectionsToLoad];
        for (int p = 0; p < MAX_TRACK_STREAMING_POSITIONS; ++p) {
            const int zone = StreamingPositionEntries[p].CurrentZone;
            if (zone <= 0) continue;
            int num_sections_to_load = TheVisibleSectionManager.GetAllDrivableSections(sections_to_load, kMaxSectionsToLoad);
            // These go behind the drivable sections and get the room that is left: after 1000
            // entries, 127 remain. A section in both lists does no harm, as adding it again has no
            // effect.
            if (LoadingSection* loading = TheVisibleSectionManager.FindLoadingSection(zone))
                num_sections_to_load += TheVisibleSectionManager.GetSectionsToLoad(
                    loading, sections_to_load + num_sections_to_load, kMaxSectionsToLoad - num_sections_to_load);
            if (num_sections_to_load > kMaxSectionsToLoad)
                bAssertFail("num_sections_to_load <= NUM_ELEMENTS(sections_to_load)");
            AddCurrentStreamingSections(sections_to_load, num_sections_to_load, p);
        }
    }
    doOnce = false;
}

// Adds the sections for one position, whose bit in CurrentlyVisible records who needs them. A
// section wanted by positions 0 and 1 ends with the value 3: it is listed once but counted for
// both.
void TrackStreamer::AddCurrentStreamingSections(short* sections, int num_sections, int position_number)
{
    const int bit = 1 << position_number;
    for (int i = 0; i < num_sections; ++i) {
        // Marks the number before the split screen mapping, so the table holds the original
        // numbers, including those that have no streaming entry.
        if (sections[i] > 0 && sections[i] < CurrentVisibleSectionTable.NumBits) CurrentVisibleSectionTable.Set(sections[i]);
        if (SplitScreen) sections[i] = static_cast<short>(Get2PlayerSectionNumber(sections[i]));
        TrackStreamingSection* section = FindSection(sections[i]);
        if (section == nullptr) continue;
        // No bits set means the section is not in the list yet.
        if (section->CurrentlyVisible == 0) {
            if (NumCurrentStreamingSections >= MAX_TRACK_STREAMING_SECTIONS) {
                bAssertFail("NumCurrentStreamingSections < MAX_TRACK_STREAMING_SECTIONS");
                return;
            }
            CurrentStreamingSections[NumCurrentStreamingSections++] = section;
        }
        if ((section->CurrentlyVisible & bit) == 0) {
            section->CurrentlyVisible = static_cast<signed char>(section->CurrentlyVisible | bit);
            // Relies on the order of the status values: those up to LOADING still have to be
            // loaded.
            if (section->Status <= TrackStreamingSection::LOADING) {
                StreamingPositionEntries[position_number].NumSectionsToLoad++;
                StreamingPositionEntries[position_number].AmountToLoad += section->Size;
            }
        }
    }
}

// Empties the list without unloading anything. The bits are cleared through the list, so this must
// happen before the count is reset.
void TrackStreamer::RemoveCurrentStreamingSections()
{
    for (int i = 0; i < NumCurrentStreamingSections; ++i) {
        bAssert(CurrentStreamingSections[i]->CurrentlyVisible != 0);
        CurrentStreamingSections[i]->CurrentlyVisible = 0;
    }
    NumCurrentStreamingSections = 0;
    std::memset(CurrentVisibleSectionTableMem, 0, sizeof(CurrentVisibleSectionTableMem));
}

void TrackStreamer::ClearCurrentZones()
{
    for (StreamingPositionEntry& entry : StreamingPositionEntries) {
        entry.CurrentZone = 0;
        entry.BeginLoadingTime = 0.0f;
        entry.BeginLoadingPosition = bVector2(0.0f, 0.0f);
        entry.NumSectionsToLoad = 0;
        entry.NumSectionsLoaded = 0;
        entry.AmountToLoad = 0;
        entry.AmountLoaded = 0;
    }
    LoadingPhase = LOADING_IDLE;
    LoadingBacklog = 0.0f;
    CurrentZoneOutOfMemory = false;
    CurrentZoneAllocatedButIncomplete = false;
    CurrentZoneNonReplayLoad = false;
    // Makes the first load after a reset count as far.
    CurrentZoneFarLoad = true;
    CurrentZoneName[0] = '\0';
    StartLoadingTime = 0.0f;
    MemorySafetyMargin = 0;
    RemoveCurrentStreamingSections();
}

// Returns 0 for the most urgent sections up to 2 for the least, from the distance to the boundary
// and how well the section lies in the direction of travel.
int TrackStreamer::GetLoadingPriority(TrackStreamingSection* section, StreamingPositionEntry* entry, bool use_direction)
{
    if (section->pBoundary == nullptr) return 0;
    const float speed = use_direction ? 100.0f : std::sqrt(bDot(&entry->Velocity, &entry->Velocity));
    // At a near standstill there is no usable heading, so all sections are equally urgent.
    if (speed < 1.0f) return 0;
    bVector2 ahead;
    // Measures from the point one second ahead at the present velocity.
    bAdd(&ahead, &entry->Position2D, &entry->Velocity2D);
    const float distance = section->pBoundary->GetDistanceOutside(&ahead, 999.0f);
    bVector2 heading;
    bNormalize(&heading, use_direction ? &entry->Direction2D : &entry->Velocity2D);
    bVector2 toward;
    bSub(&toward, &section->Centre, &ahead);
    bNormalize(&toward, &toward);
    // 90 degrees minus the arcsine is the angle between heading and section: 0 straight ahead, 180
    // behind. The cast to short makes angles below zero come out negative. The limits then keep
    // the result between 20 and 90.
    float angle = 90.0f - static_cast<float>(static_cast<short>(bASin(bDot(&heading, &toward)))) * 360.0f / 65536.0f;
    if (angle < 20.0f) angle = 20.0f;
    if (angle > 90.0f) angle = 90.0f;
    // 1 for a section within 20 degrees at speed 60 or more, 0 at 90 degrees; speed 30 and 55
    // degrees give 0.5 * 0.5 = 0.25.
    const float f = (speed / 60.0f < 1.0f ? speed / 60.0f : 1.0f) * (90.0f - angle) / 70.0f;
    // At distance 200, f = 0 gives 2.67 and so priority 2, while f = 1 shortens the distance to 66
    // and gives 0.
    int priority = static_cast<int>(distance * (1.0f - 0.67f * f) / 75.0f);
    if (priority < 0) priority = 0;
    if (priority > 2) priority = 2;
    return priority;
}

void TrackStreamer::AssignLoadingPriority()
{
    for (int i = 0; i < NumCurrentStreamingSections; ++i) {
        TrackStreamingSection* section = CurrentStreamingSections[i];
        // 99 lies above any real priority. Each listed section has at least one position bit, so
        // the loop replaces it with the most urgent value among its positions.
        int best_priority = 99;
        for (int p = 0; p < MAX_TRACK_STREAMING_POSITIONS; ++p) {
            if ((section->CurrentlyVisible & (1 << p)) == 0) continue;
            const int priority = GetLoadingPriority(section, &StreamingPositionEntries[p], false);
            if (priority < best_priority) best_priority = priority;
        }
        bAssert(best_priority != 99);
        // The distance step outweighs SectionPriority values below 100000: step 1 with 250 gives
        // 100250, behind all such sections of step 0.
        section->LoadingPriority = section->SectionPriority + best_priority * 100000;
    }
}

void TrackStreamer::CalculateLoadingBacklog()
{
    float backlog = 0.0f;
    for (int i = 0; i < NumCurrentStreamingSections; ++i) {
        const TrackStreamingSection* section = CurrentStreamingSections[i];
        if (section->CurrentlyVisible == 0 || section->Status >= TrackStreamingSection::LOADED) continue;
        // 795 KB take 0.1 + 0.15 = 0.25 seconds, the second part being a fixed cost per section.
        // Base priority 1 reduces that to 0.1 and 2 to 0.05.
        float seconds = static_cast<float>(section->Size / 1024) / 7950.0f + 0.15f;
        if (section->BaseLoadingPriority == 1) seconds /= 2.5f;
        if (section->BaseLoadingPriority == 2) seconds /= 5.0f;
        backlog += seconds;
    }
    LoadingBacklog = backlog;
}
