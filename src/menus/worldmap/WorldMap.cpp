// The world map screen's life, set-up, streaming and the flow's queries: see
// WorldMap.h. The view (zoom, cursor, pan) is in WorldMapView.cpp, the panels
// in WorldMapPanels.cpp and the items' gathering in WorldMapItems.cpp.
#include "menus/worldmap/WorldMap.h"

#include <new>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "database/DALWorldMap.h"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "frontend/flows/FEWorldMapStateManager.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "menus/common/Vignetting.h"
#include "menus/worldmap/UITrackMapStreamer.h"
#include "platform/input/ActionQueue.h"
#include "render/TexturePackLoader.h"

namespace {

// Builds the world map screen, picks its opening view and answers the flow's questions about the
// selected event. The constructor sets up input queues and publishes sInstance, then Setup reads
// the layout, creates the streamer and fills the item list, in that order. SelectedItem points
// into TheMapItems and does not own what it points to, while the streamer and the queues belong to
// the screen and are deleted with it. Texture loading reports back through a static bridge that
// checks sInstance, and the scripts on the contour group serve as the mark of loading progress.
constexpr int kIdEventType = 3010;
constexpr int kIdMapHelpShown = 5054;
constexpr int kIdWidescreen = 5057;
constexpr int kIdTrackLocked = 9000;
constexpr int kIdTrackDiscovered = 9009;
constexpr int kIdTrackHash = 9016;
constexpr int kIdTrackKey = 9030;
constexpr int kIdPursuitExists = 11003;

constexpr unsigned int kCursorHash = 0xF156F6C5u;         // "GRP_CURSOR"
constexpr unsigned int kScrollRegionHash = 0xEA389B8Eu;   // "MAP_SCROLL_REGION"
constexpr unsigned int kContourHash = 0xEC58F074u;        // "CONTOUR_MASTER"
constexpr unsigned int kLegendHash = 0x00AA70FAu;         // "LEGEND_GROUP"
constexpr unsigned int kActiveEventIdHash = 0x39F35F28u;  // "ACTIVE_EVENT_ID"
constexpr unsigned int kTrackMapGroupHash = 0x01DA5B1Du;  // "TRACK_MAP_GROUP"
constexpr unsigned int kUnderlayHash = 0x3A3DE4C7u;       // "OPTION_UNDERLAY_GROUP"
constexpr unsigned int kArrowGroupHash = 0x3AFDDFF6u;     // "ARROW_GROUP"
constexpr unsigned int kHelpGroupHash = 0x17B1F254u;      // "HELP_GROUP"
constexpr unsigned int kRaceTitleText = 0xD780C843u;
constexpr unsigned int kRaceTitleLabel = 0x8CD567B8u;
constexpr const char* kVignettePackage = "Vignetting.fng";
constexpr unsigned char kVignettePriority = 101;

// The fallback is returned whenever the read fails, whatever the read may have left in value.
int WorldMapReadInt(int id, int fallback, int p1 = -1)
{
    int value = fallback;
    return gTheDALManager.GetInt(id, value, p1) ? value : fallback;
}

}  // namespace

MenuScreen* CreateWorldMap(ScreenConstructorData* data)
{
    void* mem = operator new(sizeof(WorldMap), kMemCategory_FE, "WorldMap", 0);
    return new (mem) WorldMap(data);
}

WorldMap::WorldMap(ScreenConstructorData* sd) : MenuScreen(sd), mAnimatedTextWidget(52.5f, 0.1f)
{
    CurrentZoom = WMZ_CITY;
    mView = 1;
    const FEWorldMapStateManager* flow = FEWorldMapStateManager::sInstance;
    if ((flow != nullptr && flow->mEntryPoint != 0) || WorldMapReadInt(kIdMapHelpShown, 0) != 0)
        SetScript("HIDE_SHOW_DIALOG_GROUP", "SHOW");
    mInitialConfig = FEManager::mInstance != nullptr ? FEManager::mInstance->GetPlayerControllerConfig(LastInputPort()) : 0;
    InitControllers();
    // Must come before Setup, which starts the streaming: the bridge drops a callback for a screen
    // that is not sInstance.
    sInstance = this;
    FE::Object::SetVisibility(FindMapObject(kActiveEventIdHash, "ACTIVE_EVENT_ID"), false);
    if (IsRacing())
        FE::String::Printf(FindMapObject(kRaceTitleText, nullptr), "%s", GetLocalizedString(kRaceTitleLabel));
    cFEng* feng = cFEng::Get();
    // The vignette package is taken off while the map is up. mEnableVignetting records whether the
    // destructor should push it back, which is the case when the game is in the front end; in
    // other states it stays off when the map closes.
    if (feng != nullptr && feng->IsPackagePushed(kVignettePackage)) {
        mEnableVignetting = TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND;
        feng->PopNoControlPackage(kVignettePackage);
    }
    Setup();
    RefreshHeader();
}

WorldMap::~WorldMap()
{
    for (ActionQueue*& queue : mActionQ) {
        delete queue;
        queue = nullptr;
    }
    if (MapStreamer != nullptr) {
        // The screen is going: a pack that arrives while the streamer waits for it calls nothing here.
        MapStreamer->mPtrCallback = nullptr;
        delete MapStreamer;
        MapStreamer = nullptr;
    }
    // Pushing the package again is not enough by itself: an existing Vignetting instance is also
    // set up anew.
    if (mEnableVignetting && cFEng::Get() != nullptr) {
        cFEng::Get()->PushNoControlPackage(kVignettePackage, kVignettePriority);
        if (Vignetting::mInstance != nullptr) Vignetting::Get()->Setup();
    }
    if (sInstance == this) sInstance = nullptr;
    // Cleared before the list is emptied, since it points at one of the items about to be deleted.
    SelectedItem = nullptr;
    TheMapItems.DeleteAllElements();
}

// Looks an object up in this screen's package and returns null when it is missing, so callers must
// cope with null or pass it to something that does. A missing hash is remembered and reported
// once. When the memory of kMaxReportedMissing hashes is full, further ones are reported at each
// lookup.
FEObject* WorldMap::FindMapObject(unsigned int hash, const char* name)
{
    FEObject* object = FE::Object::FindObject(PackageFilename, hash);
    if (object != nullptr) return object;
    for (int i = 0; i < mNumReportedMissing; ++i)
        if (mReportedMissing[i] == hash) return nullptr;
    if (mNumReportedMissing < kMaxReportedMissing) mReportedMissing[mNumReportedMissing++] = hash;
    if (name != nullptr)
        OSReport("WorldMap: %s has no object \"%s\"; what needs it is left out\n", PackageFilename, name);
    else
        OSReport("WorldMap: %s has no object 0x%08X; what needs it is left out\n", PackageFilename, hash);
    return nullptr;
}

FEObject* WorldMap::FindMapObject(const char* name) { return FindMapObject(FEHashUpper(name), name); }

void WorldMap::SetScript(unsigned int objectHash, const char* objectName, const char* script)
{
    FE::Object::SetScript(FindMapObject(objectHash, objectName), FEHashUpper(script), true);
}

void WorldMap::SetScript(const char* objectName, const char* script)
{
    SetScript(FEHashUpper(objectName), objectName, script);
}

void WorldMap::SetVisible(const char* objectName, bool visible)
{
    FE::Object::SetVisibility(FindMapObject(objectName), visible);
}

void WorldMap::PrintLocalized(const char* objectName, unsigned int label)
{
    // The text goes through "%s" so that a percent sign in a translation is printed and not read
    // as a format.
    FE::String::Printf(FindMapObject(objectName), "%s", GetLocalizedString(label));
}

int WorldMap::LastInputPort() const
{
    return FEManager::mInstance != nullptr ? FEManager::mInstance->GetLastInputPort() : 0;
}

bool WorldMap::IsRacing() const
{
    // Exists is tested first so that Get is not called without a race status.
    return GRaceStatus::Exists() && GRaceStatus::Get().GetPlayMode() == kPlayMode_Racing;
}

// Tells whether an event type can be read at all; its value is ignored, so a type of 0 also
// counts.
bool WorldMap::HasRaceParameters() const
{
    int type = 0;
    return gTheDALManager.GetInt(kIdEventType, type);
}

bool WorldMap::IsInPursuit() const
{
    int pursuit = 0;
    return gTheDALManager.GetInt(kIdPursuitExists, pursuit) && pursuit != 0;
}

// Sets both axes of both splines alike, so pan and zoom take the same time. MapStreamer must
// exist. Each new streamer starts with a duration of 1 second, which is why SetupStreamingData
// calls this after creating one.
void WorldMap::SetEasing(float seconds)
{
    MapStreamer->ZoomCubic.x.duration = seconds;
    MapStreamer->ZoomCubic.y.duration = seconds;
    MapStreamer->PanCubic.x.duration = seconds;
    MapStreamer->PanCubic.y.duration = seconds;
}

// With an empty list the selection becomes null, yet mZoomOntoFirstItem is still set.
void WorldMap::SelectFirstItem()
{
    SelectedItem = TheMapItems.IsEmpty() ? nullptr : TheMapItems.GetHead();
    mZoomOntoFirstItem = true;
}

void WorldMap::Setup()
{
    TrackMap = FEObjectAs<FEImage>(FindMapObject("TRACK_MAP"), FE_Image);
    // The map's and the scroll region's rectangles are read before streaming starts.
    // SetMapViewInFocus later uses MapTopLeft and MapSize to convert positions, so they must
    // describe the layout as it stands here.
    FE::Object::GetTopLeft(TrackMap, MapTopLeft.x, MapTopLeft.y);
    FE::Object::GetSize(TrackMap, MapSize.x, MapSize.y);
    FEObject* region = FindMapObject(kScrollRegionHash, "MAP_SCROLL_REGION");
    FE::Object::GetTopLeft(region, mMapTopLeftViewRegion.x, mMapTopLeftViewRegion.y);
    FE::Object::GetBottomRight(region, mMapBottomRightViewRegion.x, mMapBottomRightViewRegion.y);
    mWindowKeyGroup = FEObjectAs<FEGroup>(FindMapObject(kLegendHash, "LEGEND_GROUP"), FE_Group);
    Cursor = FindMapObject(kCursorHash, "GRP_CURSOR");
    mContourImage = FEObjectAs<FEGroup>(FindMapObject(kContourHash, "CONTOUR_MASTER"), FE_Group);

    // Needs TrackMap and mContourImage, found above, because the streamer is given both.
    SetupStreamingData(true);
    AddPlayerCar();

    // A pursuit without an event gets a view of its own: START is hidden, the package is told
    // PURSUIT_ONLY, and the pursuit's items are added before the first one is selected. A pursuit
    // with race parameters takes the other branch, which adds the same items after SetupEvent.
    if (!HasRaceParameters() && IsInPursuit()) {
        SetVisible("HELP_BUTTON_START", false);
        if (cFEng::Get() != nullptr) cFEng::Get()->QueuePackageMessage(FEHashUpper("PURSUIT_ONLY"), PackageFilename, nullptr);
        SetupPursuit();
        SelectFirstItem();
        SetEasing(kOpeningEasing);
        PutCursorOnItem(SelectedItem);
        Zoom(WMZ_CITY);
    } else {
        SetupEvent(false, 0, 0, 0, false);
        if (IsInPursuit()) SetupPursuit();
        // The selection, cursor and opening zoom are set here when the screen has just been
        // entered. Otherwise this branch leaves them alone.
        if (FEWorldMapStateManager::mEnterdScreen) {
            if (SelectedItem == nullptr) SelectFirstItem();
            if (IsRacing() && HasRaceParameters()) {
                SetVisible("HELP_BUTTON_START", false);
                HideEvents(false);
                SelectFirstItem();
            }
            SetEasing(kOpeningEasing);
            PutCursorOnItem(SelectedItem);
            Zoom(WMZ_CITY);
        }
    }
    SetVisible("HELP_BUTTON_CIRCLE", false);
    RefreshHeader();
    // Cleared after the test above has read it, so a later Setup does not repeat the opening view
    // unless the flag is set again.
    FEWorldMapStateManager::mEnterdScreen = false;
    DisplayBars();
    if (WorldMapReadInt(kIdWidescreen, 0) != 0) SetScript("ZYL09_WIDE_MOVER", "WIDE");
}

// Replaces the streamer, so it also serves to start the textures over. With setupPosition the pan
// goes to the default, otherwise the old streamer's current pan is carried over. In both cases the
// zoom ends at the level in CurrentZoom.
void WorldMap::SetupStreamingData(bool setupPosition)
{
    // Besides hiding the contour, this script makes IsStreamingTextures report true until the
    // streamer plays APPEAR on the group.
    FE::Object::SetScript(mContourImage, FEHashUpper("HIDE"), true);
    SetScript(kTrackMapGroupHash, "TRACK_MAP_GROUP", "HIDE");
    bVector2 pan(Twk_default_pan_x, Twk_default_pan_y);
    if (MapStreamer != nullptr) {
        pan = bVector2(MapStreamer->PanCubic.x.Val, MapStreamer->PanCubic.y.Val);
        // The old streamer's destructor waits for its pack, so the callback is cleared first to
        // keep that wait from calling into this screen.
        MapStreamer->mPtrCallback = nullptr;
        delete MapStreamer;
        MapStreamer = nullptr;
    }
    void* mem = operator new(sizeof(UITrackMapStreamer), kMemCategory_FE, "MapStreamer", 0);
    MapStreamer = new (mem) UITrackMapStreamer(TrackMap, mContourImage, 0, false);
    // Set after the constructor has already requested the pack; the streamer tests the pointer for
    // null before calling it.
    MapStreamer->mPtrCallback = SetupTrackPreviewStreamingDataBridge;
    MapStreamer->mCallbackParam = this;
    SetEasing(kEasing);
    if (setupPosition) {
        const bVector2 whole(1.0f, 1.0f);
        MapStreamer->ZoomCubic.SetValDesired(&whole);
        MapStreamer->ZoomCubic.x.Snap();
        MapStreamer->ZoomCubic.y.Snap();
        MapStreamer->SetPan(bVector2(Twk_default_pan_x, Twk_default_pan_y));
    } else {
        MapStreamer->SetPan(pan);
    }
    MapStreamer->UpdateAnimation();
    const float f = GetZoomFactor(static_cast<eWorldMapZoomLevels>(CurrentZoom));
    // The spline holds the window's size, the inverse of the factor: a factor of 4 gives 0.25. It
    // is snapped so that the map opens at this level without easing, and the image takes it over
    // at the next UpdateMap.
    const bVector2 zoom(1.0f / f, 1.0f / f);
    MapStreamer->ZoomCubic.SetValDesired(&zoom);
    MapStreamer->ZoomCubic.x.Snap();
    MapStreamer->ZoomCubic.y.Snap();
}

void WorldMap::SetupTrackPreviewStreamingDataBridge(void* screen)
{
    // The pack may arrive for a screen that has since gone.
    if (screen != nullptr && screen == sInstance) static_cast<WorldMap*>(screen)->SetupTrackPreviewStreamingData();
}

// Called when the pack's load has been answered, before the map texture has arrived. The group
// appears now, while the streamer keeps the map image itself hidden until it can bind the texture.
void WorldMap::SetupTrackPreviewStreamingData()
{
    SetScript(kTrackMapGroupHash, "TRACK_MAP_GROUP", "APPEAR");
    SetScript(kUnderlayHash, "OPTION_UNDERLAY_GROUP", "APPEAR");
    if (SelectedItem != nullptr) {
        FE::Object::SetScript(Cursor, FEHashUpper("SNAP"), true);
        DisplayEventData(true);
    }
}

void WorldMap::SetupEvent(bool, int, int, int, bool) { FE::Object::SetVisibility(Cursor, true); }

void WorldMap::SetupPursuit()
{
    FE::Object::SetVisibility(FindMapObject(kArrowGroupHash, "ARROW_GROUP"), false);
    AddCops(0);
    AddRoadBlocks();
}

void WorldMap::InitControllers()
{
    const int port = LastInputPort();
    const int mask = LastInputMask();
    // All queues get the same action map, chosen from the last input mask: 1 selects
    // kRemoteActionMap, any other mask kOtherActionMap.
    const unsigned long config = mask == 1 ? kRemoteActionMap : kOtherActionMap;
    for (int i = 0; i < kNumActionQueues; ++i) {
        void* mem = operator new(sizeof(ActionQueue), kMemCategory_FE, "ActionQueue", 0);
        // The old pointer is overwritten without a delete, so a repeated call would first have to
        // free the queues.
        mActionQ[i] = new (mem) ActionQueue(i, config, "WorldMapMain", false);
    }
    mLastPort = port;
    mLastMask = mask;
    for (ActionQueue* queue : mActionQ) queue->Enable(false);
    const int controlling = FEManager::mInstance != nullptr ? FEManager::mInstance->GetCurrControllingPlayerJoyPort() : -1;
    // Without a valid controlling port, including the -1 used when there is no manager, every
    // queue listens. With a valid one, say 1, mActionQ[1] alone is enabled.
    if (controlling >= kNumActionQueues || controlling < 0) {
        for (ActionQueue* queue : mActionQ) queue->Enable(true);
    } else {
        mActionQ[controlling]->Enable(true);
    }
}

// True when the selection is an event that is not locked. The player's car, car lots, safehouses
// and items with key 0 do not count. As a side effect it updates LastSelectChecked, so
// GetEventHash and GetTrackKey, which call it, do so too.
bool WorldMap::IsEventSelected()
{
    if (SelectedItem == nullptr) return false;
    const eWorldMapItemType type = SelectedItem->TheType;
    if (type == WMIT_PLAYER_CAR || type == WMIT_CAR_LOT || type == WMIT_SAFEHOUSE || SelectedItem->mKey == 0) return false;
    DALWorldMap* map = DALWorldMap::Get();
    if (map == nullptr) return false;
    DALWorldMapHandle handle;
    const int hash = SelectedItem->mHash;
    // An item with a hash is read through that hash and needs no track handle; with hash 0 the
    // track must be found by its key first.
    if (hash == 0 && !map->GetTrack(handle, SelectedItem->mKey)) return false;
    bool locked = false, discovered = false;
    map->GetBool(handle, kIdTrackLocked, locked, hash);
    map->GetBool(handle, kIdTrackDiscovered, discovered, hash);
    // Written for locked events as well, but not on the early returns above, which keep the
    // earlier value. Both flags start as false, so a failed read counts as unlocked and
    // undiscovered.
    LastSelectChecked = !discovered;
    return !locked;
}

// Returns 0 when no unlocked event is selected. Otherwise the hash stored with the track comes
// first, and the item's own mHash is used when the track or its hash cannot be read. SelectedItem
// may be used freely after the first test, which has ruled out null.
int WorldMap::GetEventHash()
{
    if (!IsEventSelected()) return 0;
    DALWorldMap* map = DALWorldMap::Get();
    DALWorldMapHandle handle;
    int hash = 0;
    if (map != nullptr && map->GetTrack(handle, SelectedItem->mKey) && map->GetInt(handle, kIdTrackHash, hash, 0))
        return hash;
    return SelectedItem->mHash;
}

unsigned long WorldMap::GetTrackKey() { return IsEventSelected() ? SelectedItem->mKey : 0; }

bool WorldMap::IsStreamingTextures() const
{
    // A pack neither loading nor loaded (none on the disc, or unreadable) never
    // comes: waiting for it would keep the map from ever being closed.
    if (MapStreamer != nullptr && !MapStreamer->bMapPackLoaded &&
        !eIsStreamingTexturePackLoading(MapStreamer->mStreampackFilename))
        return false;
    FEObject* contour = mContourImage;
    // The contour is last in the loading chain, so its script stands for the whole: HIDE means
    // textures are still awaited, and an unfinished APPEAR means the map is still coming in. Any
    // other script counts as done.
    if (FE::Object::IsScriptSet(contour, FEHashUpper("HIDE"))) return true;
    const unsigned int appear = FEHashUpper("APPEAR");
    return FE::Object::IsScriptSet(contour, appear) && !FE::Object::IsScriptFinished(contour, appear);
}

void WorldMap::UnfocusQuickList()
{
    mView = 1;
    for (const char* name : {"CAREER_PER", "CAREER_PER_SHADOW", "BAR_GROUP", "CAREER_BAR"}) SetVisible(name, true);
    FE::Object::SetScript(mWindowKeyGroup, FEHashUpper("HIDE_NO_ANIM"), true);
    FE::Object::SetVisibility(Cursor, true);
    // The old items go before the player's car is added, so the list does not hold it twice.
    ClearItems();
    SetupEvent(false, 0, 0, 0, false);
    AddPlayerCar();
    ShowButtonGroup();
    // Returns to the stored zoom level, or stays at CurrentZoom when none can be read.
    Zoom(WorldMapReadInt(5051, CurrentZoom));
}

void WorldMap::SetMapViewInFocus(unsigned long, unsigned long)
{
    mView = 1;
    FE::Object::SetVisibility(Cursor, true);
    // The view is already in focus and the cursor visible by now; with no items the cursor merely
    // keeps its place.
    if (TheMapItems.IsEmpty()) return;
    bVector2 c;
    FE::Object::GetCenter(TheMapItems.GetHead()->pIcon, c.x, c.y);
    ConvertWorldSpaceToNormalizedSpace(c.x, c.y);
    ConvertNormalizedSpaceToMapSpace(c.x, c.y, MapTopLeft, MapSize);
    // The offset is added before the scaling, so it grows with the zoom: at a factor of 2 the
    // cursor lies twice kSnapRadius further down.
    c.y += kSnapRadius;
    const float z = MapStreamer->GetZoomFactor();
    SetCursorCentre(bVector2(c.x * z, c.y * z));
}

void WorldMap::MoveToTrackByTriggerKey(unsigned long triggerKey)
{
    DALWorldMap* map = DALWorldMap::Get();
    DALWorldMapHandle handle;
    unsigned long trackKey = 0;
    if (map != nullptr && map->GetTrackFromGRaceParameterKey(handle, triggerKey))
        map->GetAttribKey(handle, kIdTrackKey, trackKey, 0);
    // A failed lookup passes key 0 on, and the button and title changes in MoveToTrackByKey still
    // happen.
    MoveToTrackByKey(trackKey);
}

bool WorldMap::MoveToTrackByKey(unsigned long trackKey)
{
    DALWorldMap* map = DALWorldMap::Get();
    DALWorldMapHandle handle;
    if (map != nullptr) map->GetTrack(handle, trackKey);
    MapItem* found = nullptr;
    // The first item with the key wins when several share it. The walk ends at the list's
    // sentinel, not at null.
    for (MapItem* item = TheMapItems.GetHead(); item != TheMapItems.EndOfList(); item = item->GetNext())
        if (item->mKey == trackKey) {
            found = item;
            break;
        }
    if (found != nullptr) {
        SelectedItem = found;
        DisplayEventData(true);
        FE::Object::SetScript(Cursor, FEHashUpper("SNAP"), true);
        mIsMapPanning = true;
        UpdateEventView();
        Zoom(WMZ_CITY);
    }
    // From here on everything runs whether or not the track was found; the return value alone
    // tells the caller which it was.
    SetVisible("HELP_BUTTON_TRIANGLE", true);
    FE::String::Printf(FindMapObject(kRaceTitleText, nullptr), "%s", GetLocalizedString(kRaceTitleLabel));
    for (const char* name : {"HELP_BUTTON_CROSS", "HELP_BUTTON_CIRCLE", "HELP_BUTTON_START"}) SetVisible(name, false);
    HideEvents(true);
    return found != nullptr;
}

void WorldMap::HideButtonGroup() { FE::Object::SetVisibility(FindMapObject(kHelpGroupHash, "HELP_GROUP"), false); }
void WorldMap::ShowButtonGroup() { FE::Object::SetVisibility(FindMapObject(kHelpGroupHash, "HELP_GROUP"), true); }
