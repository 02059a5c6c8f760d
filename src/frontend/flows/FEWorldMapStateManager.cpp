// The world-map flow: see FEWorldMapStateManager.h.
#include "frontend/flows/FEWorldMapStateManager.h"

#include "core/Korb.hpp"
#include "database/DALWorldMap.h"
#include "frontend/FEManager.h"
#include "gameplay/GCareer.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "menus/garage/FeGarageMain.h"
#include "menus/worldmap/WorldMap.h"
#include "sound/SoundPause.h"

namespace {

// Drives the world map: browsing it, its quick list of events and the panel of a rival's
// challenge, each a state of the flow. The map screen stays below the list and the panel, and all
// three states work on it through WorldMap::sInstance. In challenge mode the map moves to the
// challenged track and the panel opens by itself. The flow ends through Exit, either as left or as
// going to the event, and with the screen count kept, so its screens are popped first.
constexpr int kMapIdTrackLocked = 9000;
constexpr unsigned int kMapSoundButton0 = 0x610FB233u;
constexpr unsigned int kMapSoundButton1 = 0x610FB234u;
constexpr unsigned int kMapSoundButton4 = 0x610FB237u;
constexpr unsigned int kMapSoundAccept = 0x7B6B89D7u;

// The map screen, which is up whenever the flow's reports arrive.
WorldMap* MapScreen()
{
    WorldMap* screen = WorldMap::sInstance;
    bAssert(screen != nullptr && "pScreen");
    return screen;
}

}  // namespace

FEWorldMapStateManager::FEWorldMapStateManager(FEStateManager* parent, int mode, unsigned long key1, unsigned long key2)
    : FEStateManager(parent, mode), mEnterKey1(key1), mEnterKey2(key2)
{
    mEnterdScreen = true;
    sInstance = this;
    // Held for the life of this object and released in the destructor, so sound resumes when the
    // flow is deleted, not already at Exit.
    zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_FE_UPDATE_SCREEN,
                                             "FEWorldMapStateManager::HandleScreenConstructed()");
}

FEWorldMapStateManager::~FEWorldMapStateManager()
{
    mEnterdScreen = false;
    // Deletion of a finished flow is deferred, so a newer one may have registered itself by now
    // and must not be cleared.
    if (sInstance == this) sInstance = nullptr;
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_FE_UPDATE_SCREEN, "FEWorldMapStateManager::HandleScreenDestructed()");
}

int FEWorldMapStateManager::LastInputConfig()
{
    const FEManager* fe = FEManager::mInstance;
    // The remainder keeps a port number beyond the array within it.
    return fe != nullptr ? fe->mControllerConfig[fe->GetLastInputPort() % FEManager::kNumControllerPorts] : 0;
}

void FEWorldMapStateManager::Start()
{
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND && FeGarageMain::spInstance != nullptr)
        FeGarageMain::spInstance->HideBlackPoly();
    Push(kMapPackage, MAP_STATE_BROWSE);
}

void FEWorldMapStateManager::HandleScreenConstructed()
{
    if (mCurState != 0) mScreenTransition = false;
    // The list and the panel report here as well. Push has already changed the state by then, so
    // their construction stops here and the panel is not pushed a second time.
    if (mCurState != MAP_STATE_BROWSE) return;
    WorldMap* screen = WorldMap::sInstance;
    if (screen == nullptr) {
        OSReport("WorldMap *pScreen is NULL, ignore handlescreenconstructed.\n");
        return;
    }
    if (mEntryPoint == MAP_MODE_RIVAL_CHALLENGE) {
        if (!screen->MoveToTrackByKey(mEnterKey1)) {
            // The map itself is already counted at this point, so this exit pops it before the
            // parent is told.
            Exit(kExitLeft, true);
            return;
        }
        Push(kRivalPanelPackage, MAP_STATE_RIVAL_PANEL);
    }
    screen->HideButtonGroup();
}

void FEWorldMapStateManager::HandleScreenTick()
{
    WorldMap* screen = WorldMap::sInstance;
    if (screen == nullptr) return;
    screen->UpdateScreen();
    if (mCurState == MAP_STATE_BROWSE)
        screen->UpdateMapView();
    else if (mCurState == MAP_STATE_QUICK_LIST)
        screen->UpdateQuickListView();
    else if (mCurState == MAP_STATE_RIVAL_PANEL)
        screen->UpdateEventView();
}

void FEWorldMapStateManager::HandlePadAccept()
{
    if (mCurState == MAP_STATE_BROWSE)
        MapScreen()->ToggleWindowKey(true);
    else if (mCurState == MAP_STATE_RIVAL_PANEL)
        ChangeState(MAP_STATE_GO_TO_EVENT);
}

void FEWorldMapStateManager::HandleButtonPressed(unsigned int) { HandlePadAccept(); }

void FEWorldMapStateManager::HandlePadBack()
{
    switch (mCurState) {
    case MAP_STATE_BROWSE:
        // Dropped while a screen change is under way or the map still streams.
        if (mScreenTransition || MapScreen()->IsStreamingTextures()) return;
        // The state stays MAP_STATE_BROWSE while the map leaves, so without this flag a second
        // press would start another exit.
        mScreenTransition = true;
        Exit(kExitLeft, true);
        break;
    case MAP_STATE_QUICK_LIST: {
        WorldMap* screen = MapScreen();
        // Only requests the pop; the state becomes MAP_STATE_BROWSE when the list is destroyed,
        // while the map below is refreshed right away.
        PopBack(MAP_STATE_BROWSE);
        screen->UnfocusQuickList();
        screen->RefreshButtonCalloutTextures();
        screen->mInitialConfig = LastInputConfig();
        break;
    }
    case MAP_STATE_RIVAL_PANEL:
        // Reported before the exit, with mEnterKey2 first. The exit then pops both panel and map,
        // taking the count from 2 to 0.
        if (GCareer::Get() != nullptr) GCareer::Get()->RivalChallengeRejected(mEnterKey2, mEnterKey1);
        Exit(kExitLeft, true);
        break;
    default:
        break;
    }
}

void FEWorldMapStateManager::HandlePadStart()
{
    if (mCurState != MAP_STATE_BROWSE) return;
    // Exists must be tested before Get. A race status without parameters does not count as racing.
    const bool racing = GRaceStatus::Exists() && GRaceStatus::Get().GetRaceParameters() != nullptr;
    WorldMap* screen = MapScreen();
    if (racing || screen->IsInPursuit()) return;
    screen->ToggleWindowKey(true);
    Push(kQuickListPackage, MAP_STATE_QUICK_LIST);
    screen->mInitialConfig = LastInputConfig();
}

void FEWorldMapStateManager::HandlePadButton4()
{
    if (mCurState == MAP_STATE_BROWSE || mCurState == MAP_STATE_QUICK_LIST) MapScreen()->ToggleWindowKey(false);
}

void FEWorldMapStateManager::ZoomOut()
{
    if (mCurState != MAP_STATE_BROWSE) return;
    MapScreen()->ToggleWindowKey(true);
    MapScreen()->ZoomMapViewOut();
}

void FEWorldMapStateManager::ZoomIn()
{
    if (mCurState != MAP_STATE_BROWSE) return;
    MapScreen()->ToggleWindowKey(true);
    MapScreen()->ZoomMapViewIn();
}

void FEWorldMapStateManager::HandleLTrigger() { ZoomOut(); }
void FEWorldMapStateManager::HandleMouseWheelDown() { ZoomOut(); }
void FEWorldMapStateManager::HandleRTrigger() { ZoomIn(); }
void FEWorldMapStateManager::HandleMouseWheelUp() { ZoomIn(); }

// Runs inside ChangeState, when accept on the panel asks to go to the event. For a locked track it
// calls ChangeState again; that inner call returns at the first test, so the nesting ends there.
void FEWorldMapStateManager::HandleStateChange()
{
    if (mCurState != MAP_STATE_GO_TO_EVENT) return;
    const unsigned long key = MapScreen()->GetTrackKey();
    // Starts as locked, so a missing map database or an unknown track keeps the player on the
    // panel.
    bool locked = true;
    DALWorldMap* map = DALWorldMap::Get();
    DALWorldMapHandle handle;
    if (map != nullptr && map->GetTrack(handle, key)) map->GetBool(handle, kMapIdTrackLocked, locked, 0);
    if (!locked) {
        // Stored before Exit, so the chosen track is in place when the parent learns of the exit
        // point.
        mEnterKey1 = key;
        Exit(kExitGoToEvent, true);
        return;
    }
    // A locked track cannot be gone to: back to the panel, where the player
    // may reject the challenge or try again, so the map can still be closed.
    ChangeState(MAP_STATE_RIVAL_PANEL);
}

eMenuSoundTriggers FEWorldMapStateManager::HandleNotifySound(unsigned int msg, eMenuSoundTriggers sound)
{
    if (msg == kMapSoundButton0 || msg == kMapSoundButton1) return UISND_NONE;
    if (msg == kMapSoundAccept && (WorldMap::sInstance == nullptr || !WorldMap::sInstance->IsEventSelected())) return UISND_NONE;
    // HandlePadButton4 does nothing on the panel, so its sound is dropped there too.
    if (msg == kMapSoundButton4 && mCurState == MAP_STATE_RIVAL_PANEL) return UISND_NONE;
    return sound;
}
