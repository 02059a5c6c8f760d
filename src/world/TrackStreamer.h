// The track streamer: brings a region's scenery sections from its stream file
// into memory and hands their chunks to the loaders. The region bundle's
// streaming tables say where each section lies in the stream file; up to four
// streaming positions (one per player view) say where the players are, and
// the zone under each decides what is loaded. Main thread only: reads finish
// through queued-file callbacks that the resource loader runs.
#pragma once

#include "core/chunk/bChunk.h"
#include "core/math/bBitTable.h"
#include "core/math/bVector.h"

struct VisibleSectionBoundary;

enum eTrackStreamingFileType {
    TRACK_STREAMING_FILE_PERMANENT = 0,
    TRACK_STREAMING_FILE_REGION = 1,
    NUM_TRACK_STREAMING_FILE_TYPES = 2,
};

constexpr unsigned int BCHUNK_TRACK_STREAMING_SECTIONS = 0x00034110u;
constexpr unsigned int BCHUNK_TRACK_STREAMING_INFO = 0x00034111u;
constexpr unsigned int BCHUNK_TRACK_STREAMING_BARRIERS = 0x00034112u;
constexpr unsigned int BCHUNK_TRACK_STREAMING_DISC_BUNDLES = 0x00034113u;

// One section of the stream file, used in place in the chunk's memory.
struct TrackStreamingSection {
    enum eStatus {
        UNLOADED = 0,
        ALLOCATED = 1,
        LOADING = 2,
        LOADED = 3,
        ACTIVATED = 4,
    };

    char SectionName[8];
    short SectionNumber;
    signed char WasRendered;       // drawn this frame
    signed char CurrentlyVisible;  // bit i: streaming position i needs it
    int Status;
    int FileType;
    int FileOffset;
    int Size;
    int CompressedSize;  // equal to Size when stored uncompressed
    int PermSize;
    int SectionPriority;
    bVector2 Centre;
    float Radius;
    unsigned int Checksum;
    unsigned int UnactivatedFrameCount;  // frame of the last deactivation, 0 for none
    int BaseLoadingPriority;
    int LoadingPriority;
    void* pMemory;
    struct TrackStreamingDiscBundle* pDiscBundle;
    int LoadedSize;
    VisibleSectionBoundary* pBoundary;
};
static_assert(sizeof(TrackStreamingSection) == 84);

// Sections that lie back to back in the stream file, read in one go.
struct TrackStreamingDiscBundle {
    struct Member {
        short SectionNumber;
        short FileOffset;  // from the bundle's start
        TrackStreamingSection* pSection;
    };
    static constexpr int kHeaderSize = 20;

    int FileOffset;
    int FileSize;
    char SectionName[11];
    signed char NumMembers;
    Member Members[1];  // NumMembers used; the record ends after them

    int GetRecordSize() const { return kHeaderSize + 8 * NumMembers; }
    TrackStreamingDiscBundle* GetNext() { return reinterpret_cast<TrackStreamingDiscBundle*>(reinterpret_cast<char*>(this) + GetRecordSize()); }
};
static_assert(sizeof(TrackStreamingDiscBundle::Member) == 8 && offsetof(TrackStreamingDiscBundle, Members) == 20);

struct TrackStreamingInfo {
    int FileSize[NUM_TRACK_STREAMING_FILE_TYPES];
};

struct TrackStreamingBarrier {
    bVector2 Points[2];
};
static_assert(sizeof(TrackStreamingBarrier) == 16);

struct StreamingPositionEntry {
    bVector3 Position;
    bVector3 Velocity;
    bVector3 Direction;
    bVector2 Position2D;
    bVector2 Velocity2D;
    bVector2 Direction2D;
    bool PositionSet;
    bool FollowingCar;
    short CurrentZone;
    short PredictedZone;
    int PredictedZoneValidTime;  // frames; -1 trusts the next zone at once
    bVector2 BeginLoadingPosition;
    float BeginLoadingTime;
    int NumSectionsToLoad;
    int NumSectionsLoaded;
    int AmountToLoad;
    int AmountLoaded;
    bool AudioReading;
    float AudioReadingTime;
    bVector2 AudioReadingPosition;
    bool AudioBlocking;
    float AudioBlockingTime;
    bVector2 AudioBlockingPosition;
};

enum eLoadingPhase {
    LOADING_IDLE = 0,
    ALLOCATING_TEXTURE_SECTIONS = 1,
    LOADING_TEXTURE_SECTIONS = 2,
    ALLOCATING_GEOMETRY_SECTIONS = 3,
    LOADING_GEOMETRY_SECTIONS = 4,
    ALLOCATING_REGULAR_SECTIONS = 5,
    LOADING_REGULAR_SECTIONS = 6,
    NUM_LOADING_PHASES = 7,
};

constexpr int MAX_TRACK_STREAMING_POSITIONS = 4;
constexpr int MAX_TRACK_STREAMING_SECTIONS = 999;

class TrackStreamer {
public:
    static constexpr int kMaxActivateCallbacks = 4;
    typedef void (*SectionActivateCallback)(int section_number, bool activated);

    int Loader(bChunk* chunk);
    int Unloader(bChunk* chunk);

    void InitRegion(const char* region_stream_filename, bool split_screen);
    void CloseRegion() { UnloadEverything(); }
    void SetStreamingPosition(int position_number, const bVector3* position);
    void PredictStreamingPosition(int position_number, const bVector3* position, const bVector3* velocity,
                                  const bVector3* direction, bool following_car);
    void ClearStreamingPositions();

    void ServiceGameState();
    void ServiceNonGameState() { HandleLoading(); }
    void BlockUntilLoadingComplete();
    void WaitForCurrentLoadingToComplete();
    bool IsLoadingInProgress() const { return !AreAllSectionsActivated(); }
    bool AreAllSectionsActivated() const;
    void RefreshLoading();
    void DisableZoneSwitching(const char* reason);
    void EnableZoneSwitching();
    void ForceRefreshData();

    TrackStreamingSection* FindSection(int section_number);
    int GetCombinedSectionNumber(int section_number);
    void AddSectionActivateCallback(SectionActivateCallback fn);
    void RemoveSectionActivateCallback(SectionActivateCallback fn);
    void NotifySectionActivation(int section_number, bool activated);

    // Where the streamer stands; the steps the services run.
    void HandleZoneSwitching();
    bool DetermineCurrentZones(short* zones);
    int GetPredictedZone(StreamingPositionEntry* entry);
    void SwitchZones(short* zones);
    void DetermineStreamingSections();
    void AddCurrentStreamingSections(short* sections, int num_sections, int position_number);
    void RemoveCurrentStreamingSections();
    void ClearCurrentZones();
    void SetLoadingPhase(eLoadingPhase phase);
    void HandleLoading();
    int AllocateSectionMemory(int* amount_out);
    void FreeSectionMemory();
    void StartLoadingSections();
    void LoadSection(TrackStreamingSection* section);
    void LoadDiscBundle(TrackStreamingDiscBundle* bundle);
    void ActivateSection(TrackStreamingSection* section);
    void UnactivateSection(TrackStreamingSection* section);
    void UnloadSection(TrackStreamingSection* section);
    void UnloadEverything();
    void FinishedLoading();
    void HandleSectionActivation();
    int GetSectionToActivate() { return 0; }
    int GetLoadingPriority(TrackStreamingSection* section, StreamingPositionEntry* entry, bool use_direction);
    void AssignLoadingPriority();
    void CalculateLoadingBacklog();

    // Read completions, run by the resource loader's service.
    static void SectionLoadedCallback(void* param, int error_status);

    // A streamed read failed since the region opened: the file and section of
    // the first failure. The sections it carried went back to UNLOADED and the
    // loading finished without them; the game flow fails the region load.
    bool HasLoadFailed() const { return LoadFailedSection[0] != '\0'; }
    const char* GetLoadFailedFile() const { return LoadFailedFile; }
    const char* GetLoadFailedSection() const { return LoadFailedSection; }

    TrackStreamingSection* pTrackStreamingSections = nullptr;
    int NumTrackStreamingSections = 0;
    TrackStreamingDiscBundle* pDiscBundleSections = nullptr;
    TrackStreamingDiscBundle* pLastDiscBundleSection = nullptr;  // the end address
    TrackStreamingInfo* pInfo = nullptr;
    int NumBarriers = 0;
    TrackStreamingBarrier* pBarriers = nullptr;
    int NumSectionsLoaded = 0;
    int NumSectionsLoading = 0;
    int NumSectionsActivated = 0;
    char StreamFilenames[NUM_TRACK_STREAMING_FILE_TYPES][64] = {};
    bool SplitScreen = false;
    bool PermFileLoading = false;
    const char* PermFilename = nullptr;
    bChunk* PermFileChunks = nullptr;
    int PermFileSize = 0;
    bool PermFileChunksLoaded = false;
    bool PermFileNonRegionA = false;
    StreamingPositionEntry StreamingPositionEntries[MAX_TRACK_STREAMING_POSITIONS] = {};
    eLoadingPhase LoadingPhase = LOADING_IDLE;
    float LoadingBacklog = 0.0f;
    bool CurrentZoneAllocatedButIncomplete = false;
    bool CurrentZoneOutOfMemory = false;
    bool CurrentZoneNonReplayLoad = false;
    bool CurrentZoneFarLoad = false;
    char CurrentZoneName[64] = {};
    float StartLoadingTime = 0.0f;
    int MemorySafetyMargin = 0;
    int AmountNotRendered = 0;
    bool CurrentZoneNeedsRefreshing = false;
    bool ZoneSwitchingDisabled = false;
    const char* ZoneSwitchingDisabledReason = "";
    unsigned int LastWaitUntilRenderingDoneFrameCount = 0;
    unsigned int LastPrintedFrameCount = 0;
    bool SkipNextHandleLoad = false;
    int NumCurrentStreamingSections = 0;
    TrackStreamingSection* CurrentStreamingSections[MAX_TRACK_STREAMING_SECTIONS] = {};
    bBitTable CurrentVisibleSectionTable = {};
    short KeepSectionTable[4] = {};
    void (*pCallback)(void*) = nullptr;
    void* CallbackParam = nullptr;
    int fNumSectionActivateCallbacks = 0;
    SectionActivateCallback fSectionActivateCallback[kMaxActivateCallbacks] = {};
    char LoadFailedFile[64] = {};
    char LoadFailedSection[12] = {};

private:
    void ReportLoadFailure(TrackStreamingSection* section, int error_status);
    bool WillUnloadBlock(const TrackStreamingSection* section) const;
    void FreeSectionBlock(TrackStreamingSection* section);
};

extern TrackStreamer TheTrackStreamer;

// Set by the cinematic while it loads, cleared when it plays.
extern int bStreamingPositionFromKIV;

// The developer's section-blinking tool: while it is on, the blinked section
// (`ScenerySectionToBlink`) streams with the fixed sections so that it can be drawn.
extern bool PlombitorToolActive;

// Asks the streamer to re-read the visible sections.
void RefreshTrackStreamer();
