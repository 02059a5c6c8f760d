// The cinematic's lifetime: loading, the movies around the scene, playing,
// skipping, the countdown hand-over and the clean-up.
#include "activities/NISActivity.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "activities/AnimMomentScene.h"
#include "anim/AnimCandidateData.h"
#include "anim/AnimLocator.h"
#include "anim/AnimPlayer.h"
#include "anim/WorldAnims.h"
#include "attrib/AttribHash.h"
#include "camera/CameraAI.h"
#include "camera/KIVHelpers.h"
#include "cars/CarServices.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/MoskInterface.h"
#include "database/PlayerSettings.h"
#include "events/EventSequencer.h"
#include "events/EventSequencerEngine.h"
#include "events/EventSequencerSystem.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlow.h"
#include "main/LoadingMonitor.h"
#include "main/Startup.h"
#include "main/TimeManager.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "platform/input/ActionData.h"
#include "platform/input/IFeedback.h"
#include "platform/input/ISteeringWheel.h"
#include "render/EmitterSystem.h"
#include "render/CinematicTuning.h"
#include "render/ScreenEffects.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/INISCarControl.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/AudioNis.h"
#include "sound/NIS_RevManager.h"
#include "sound/SndCamera.h"
#include "sound/SoundPause.h"
#include "world/SceneryGroup.h"
#include "world/TrackPositionMarkers.h"
#include "world/TrackStreamer.h"

using RaceFlow::Post;

// Takes one cinematic from its name to its clean-up as a state machine around mState. Load picks
// the route: moments and the finish camera go straight to PLAYING with a camera-only scene, others
// to CREATING, and what cannot play to COMPLETE. ServiceLoads moves CREATING through LOADING to
// READY_TO_PLAY, and OnTask then starts the movie or the scene and advances it. The end of play, a
// skip or the countdown hand-over sets COMPLETE. Release undoes the global settings made for the
// scene, and the destructor unloads it and reports completion.
float MaxTicksPerTimestep = 4.0f;

namespace {

constexpr int kNISSchedule = 12;
constexpr float kMomentMarkerRange = 75.0f;
constexpr float kFinishCamAudioDelay = 0.5f;
constexpr float kPlayingMaxTicks = 15.0f;
constexpr int kDriverSceneType = 2;
constexpr int kPauseReasonNIS = 3;

const EventSys::Hash32 kGameplay("Gameplay");

float RealSeconds() { return TimeManager::RealTimer.GetSeconds(); }

IPlayer* FirstPlayer() { return IPlayer::First(PLAYER_LOCAL); }

bool StreamerIdle() { return !TheTrackStreamer.IsLoadingInProgress(); }

void CopyName(char* out, int size, const char* name)
{
    // Always terminates the text and cuts what does not fit; a null name becomes an empty string.
    std::snprintf(out, static_cast<size_t>(size), "%s", name != nullptr ? name : "");
}

void SetMovie(char (&field)[64], const char* name)
{
    // Cleared first, so an empty or refused name leaves no movie. An empty field is what the rest
    // of the code reads as "no movie".
    field[0] = '\0';
    if (name == nullptr || name[0] == '\0') return;
    if (!RaceFlow::IsSafeMovieName(name)) {
        OSReport("NISActivity: movie name \"%.63s\" refused\n", name);
        return;
    }
    CopyName(field, sizeof(field), name);
}

}  // namespace

// ---- Construction and destruction -------------------------------------------------------------

Sim::IActivity* NISActivity::Construct(Sim::Param param)
{
    // Only one cinematic may exist at a time; a second request gets null.
    if (INIS::mInstance != nullptr) return nullptr;
    NISActivity* activity = new (kMemCategory_Gameplay, "NISActivity", 0) NISActivity(param);
    return activity;
}

NISActivity::NISActivity(Sim::Param)
    : Sim::Activity(3), INIS(this), IVehicleCache(this), mActionQ(false), mSceneAttrib(0u, 0u)
{
    mMsgMovieComplete = Dudaza::Handler::Create(this, &NISActivity::OnMovieComplete, kGameplay, 0);
    mFinishCamStartTime = TimeManager::RealTimer;
    // OnTask recognises its work by this handle and passes other tasks to the base class.
    mUpdate = AddTask(kNISSchedule, 1.0f, 0.0f, Sim::TASK_FRAME_FIXED);
}

NISActivity::~NISActivity()
{
    Dudaza::Handler::Destroy(mMsgMovieComplete);
    if (mUpdate != nullptr) RemoveTask(mUpdate);
    // Unload reads mLeaveAnimationPlaying, so it has to run before the flag is cleared further
    // down.
    Unload();
    if (mUseNISAudio) zyl::Audio::AudioNis::NISFinished();
    if (std::strcmp(mNISNAME, "INTROCAREER08NG") == 0 || std::strcmp(mNISNAME, "INTROCAREER08CG") == 0)
        Post<EHudFadeOff>(1);
    ReleaseCars();
    if (mMomentScene != nullptr) {
        // The moment scene is owned here and deleted, unlike mAnimScene, which belongs to the
        // animation player.
        delete mMomentScene;
        mMomentScene = nullptr;
    }
    ForceAllSceneryDetailLevels = -1;
    Post<ESndGameState>(4, false);
    // After a countdown hand-over the scene plays on as a global one, so no completion message is
    // sent. Otherwise listeners get it with the type of the cinematic.
    if (mLeaveAnimationPlaying) {
        mLeaveAnimationPlaying = false;
    } else {
        MNISComplete(nullptr, mNISType).Enqueue(kGameplay, 0);
    }
}

// ---- Queries ----------------------------------------------------------------------------------

KIVScene* NISActivity::GetScene()
{
    // A camera-only scene takes precedence; Load returns right after making one, so no animated
    // scene is created beside it.
    if (mMomentScene != nullptr) return mMomentScene;
    return GetAnimScene();
}

KIVScene* NISActivity::GetAnimScene()
{
    // Handle 0 means that no animation has been created yet.
    if (!IsLoaded() || mAnimHandle == 0) return nullptr;
    return TheAnimPlayer.FindAnimScene(mAnimHandle);
}

void NISActivity::SetSceneAttrib(unsigned int key)
{
    mSceneKey = key;
    mSceneAttrib = Attrib::Gen::nis(key, 0);
}

// A cinematic without its own audio counts as queued, so loading does not wait for a stream that
// will not come.
bool NISActivity::IsAudioStreamQueued() const { return !mUseNISAudio || zyl::Audio::AudioNis::IsNISStreamQueued(); }

void NISActivity::SetPreMovie(const char* name) { SetMovie(mPreMovie, name); }
void NISActivity::SetPostMovie(const char* name) { SetMovie(mPostMovie, name); }

void NISActivity::SavePlayerSpeed()
{
    IPlayer* first = FirstPlayer();
    IVehicle* vehicle = first != nullptr ? UCOM::QueryInterface<IVehicle>(first->GetSimable()) : nullptr;
    // Without a player or a vehicle the stored speed is 0, not the value from an earlier call.
    preBreakerSpeed = vehicle != nullptr ? vehicle->GetSpeed() : 0.0f;
}

bool NISActivity::GetDynamicData(const EventSequencer::System* system, EventSys::DynamicData* data)
{
    if (system == nullptr) return false;
    const EventSys::Hash32 id = system->ID();
    // Channels are looked up by the system's id. A channel found here gives the final answer, even
    // when its vehicle is null; only an unknown id goes on to the GLOBAL check, which supplies
    // this activity's own handle.
    auto it = mVehicleTable.find(id.Value);
    if (it != mVehicleTable.end()) {
        IVehicle* vehicle = it->second->mIVehiclePtr;
        return vehicle != nullptr && vehicle->GetDynamicData(system, data);
    }
    if (id == EventSys::Hash32("GLOBAL")) {
        data->fhActivity = static_cast<Sim::IActivity*>(this)->GetInstanceHandle();
        return true;
    }
    return false;
}

// ---- Event sequence ---------------------------------------------------------------------------

void NISActivity::StartEvents()
{
    // Play creates the sequencer just before calling this; without one the scene runs with no
    // events.
    if (mSequencer == nullptr) return;
    mSequencer->Reset(Sim::GetTime());
    mSequencer->ProcessStimulus(EventSys::Hash32("START"), Sim::GetTime(), nullptr, EventSequencer::QUEUE_ALLOW);
}

// Puts the events and the cars back to the beginning: the sequence is reset and started again, and
// each car is set to animating and has its state restored. The time passed in is not used.
void NISActivity::ResetEvents(float)
{
    if (mSequencer != nullptr) {
        mSequencer->SetVerbose(false);
        mSequencer->Reset(Sim::GetTime());
        mSequencer->ProcessStimulus(EventSys::Hash32("START"), Sim::GetTime(), nullptr, EventSequencer::QUEUE_ALLOW);
    }
    for (auto& [channel, car] : mVehicleTable) {
        IVehicle* vehicle = car->mIVehiclePtr;
        if (vehicle == nullptr) continue;
        vehicle->SetAnimating(true);
        if (INISCarControl* control = UCOM::QueryInterface<INISCarControl>(vehicle)) control->RestoreState();
    }
    ResetCarDamage();
}

void NISActivity::FireEventTag(unsigned int tag)
{
    if (mSequencer != nullptr) mSequencer->FireEventTag(EventSys::Hash32(tag), nullptr);
}

// ---- Loading ----------------------------------------------------------------------------------

void NISActivity::Load(CAnimChooser::eType type, const char* name, int cameraTrack, bool startPlayingNow)
{
    // Load may be given a scene after an earlier one, so the one-frame wait starts over.
    mbWait1FrameForSound = false;
    CopyName(mNISNAME, sizeof(mNISNAME), name);
    // These types stop new pursuits and cops until Release allows them again. Traffic is flushed
    // for the intro and ending but left alone for the countdown.
    if (type == CAnimChooser::Countdown || type == CAnimChooser::Intro || type == CAnimChooser::Ending) {
        if (ICopMgr::mInstance != nullptr) ICopMgr::mInstance->NoNewPursuitsOrCops();
        if (cFEng::mInstance != nullptr) cFEng::mInstance->ServiceFengOnly();
        if (type != CAnimChooser::Countdown && ITrafficMgr::mInstance != nullptr)
            ITrafficMgr::mInstance->FlushAllTraffic(true);
    }
    loadStartTime = RealSeconds();
    mNISType = type;
    // The hash comes from the name as given, before the car-class choice and lower-casing below,
    // which affect only the attribute key.
    mSceneHash = bStringHash(mNISNAME);
    mbWaitingToStartAudioStream = false;
    SetDrawHud(false);

    TheAnimPlayer.ResetGlobalAnims();
    char chosen[sizeof(mNISNAME)];
    // Works on a copy, because mNISNAME must keep the given name for the string comparisons made
    // later in Play, Release and the destructor.
    CopyName(chosen, sizeof(chosen), mNISNAME);
    CAnimChooser::DetermineCarClassScene(chosen, cameraTrack);
    for (char* c = chosen; *c != '\0'; ++c)
        if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
    SetSceneAttrib(Attrib::StringToKey(chosen));
    mUseNISAudio = true;

    // Animations switched off, split screen or disabled moments end the cinematic before anything
    // loads. COMPLETE makes the next OnTask release it.
    if (AnimCfg_DisableAnimations || Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN ||
        (type == CAnimChooser::Moment && !Tweak_EnableNISMomements)) {
        mState = NISACTIVITY_COMPLETE;
        return;
    }

    TrackPositionMarker* marker = nullptr;
    float distance = 0.0f;
    // Only a moment looks for a marker, so for other types it stays null and the marker block
    // below is passed over.
    if (type == CAnimChooser::Moment && TheAnimCandidateData) {
        int index = 0;
        // The direction is scaled to a 16-bit angle, where 0.25 becomes 16384.
        marker = TheAnimCandidateData->GetClosestMarker(mSceneHash, mNISPosition, &index, &distance,
                                                        static_cast<unsigned short>(mNISDirection * 65536.0f));
    }
    NISSetLastStartLocation(mStartLocation);

    if (marker != nullptr) {
        StartLocationInRenderCoords(marker->Position, marker->Angle);
        bMatrix4 rotation;
        bMatrix4 transform;
        CAnimLocator::GetInitialAnimMatricies(&rotation, &transform, true);
        if (type == CAnimChooser::Moment) {
            // A moment plays only when its nearest marker is closer than 75: 74.9 plays, 75
            // completes at once.
            if (distance < kMomentMarkerRange) {
                Post<EBecomeAiCar>(1L);
                mState = NISACTIVITY_PLAYING;
                // Moments and the finish camera announce that they are playing here, since they do
                // not go through Play.
                MNISPlaying().Enqueue(kGameplay, 0);
                mMomentScene = new (kMemCategory_Anim, "CAnimMomentScene", 0)
                    CAnimMomentScene(mSceneHash, cameraTrack, rotation, transform);
            } else {
                mState = NISACTIVITY_COMPLETE;
            }
            return;
        }
    } else if (type == CAnimChooser::Moment) {
        // A moment without a marker has nowhere to be placed, so it ends here.
        mState = NISACTIVITY_COMPLETE;
        return;
    }

    if (type == CAnimChooser::FinishCam) {
        bMatrix4 rotation;
        bMatrix4 transform;
        CAnimLocator::GetInitialAnimMatricies(&rotation, &transform, true);
        Post<EBecomeAiCar>(0L);
        mState = NISACTIVITY_PLAYING;
        MNISPlaying().Enqueue(kGameplay, 0);
        mMomentScene = new (kMemCategory_Anim, "CAnimMomentScene", 0)
            CAnimMomentScene(mSceneHash, cameraTrack, rotation, transform);
        MMiscSound(2).Send(EventSys::Hash32("Snd"));
        if (mUseNISAudio) {
            zyl::Audio::AudioNis::QueueNISStream(mSceneHash, cameraTrack);
            // The stream is only queued now; UpdatePlaying starts it half a second after
            // loadStartTime.
            mbWaitingToStartAudioStream = true;
        }
        mFinishCamStartTime = TimeManager::RealTimer;
        return;
    }

    mStartPlayingNow = startPlayingNow;
    TheTrackStreamer.EnableZoneSwitching();
    // Set while the scene loads; Play puts it back to 0.
    bStreamingPositionFromKIV = 1;
    // Remembers that the movie comes first. OnMovieComplete clears it, so the return to
    // READY_TO_PLAY leads to Play and not to the same movie again.
    mStartWithMovie = mPreMovie[0] != '\0';
    if (mNISNAME[0] != '\0') {
        PrepareVehicles();
        if (type == CAnimChooser::Ending && mPreMovie[0] == '\0') {
            // The first UpdatePlaying clears this flag and takes the loading screen off. If that
            // never happens, Release finds it still set and pops the package.
            mUsingFEngOverlay = true;
            Post<ESndGameState>(11, true);
        }
    }
    mSequencerID = UCrc32(stringhash32(mNISNAME));
    mCameraTrackNumber = cameraTrack;
    mState = NISACTIVITY_CREATING;
}

// Moves loading on by one step per call. OnTask does nothing in CREATING and LOADING, so the
// cinematic stays there until this is called.
void NISActivity::ServiceLoads()
{
    if (mState == NISACTIVITY_CREATING) {
        if (!StreamerIdle()) return;
        // A hash of 0 stands for no scene, which completes without loading.
        if (mSceneHash == 0) {
            mState = NISACTIVITY_COMPLETE;
            return;
        }
        if (!mbWait1FrameForSound) {
            mbWait1FrameForSound = true;  // one frame of delay
            return;
        }
        // A scene loaded already (a global scene still playing) is no failure.
        if (!TheAnimPlayer.Load(mSceneHash, mCameraTrackNumber, false) && !TheAnimPlayer.IsLoaded(mSceneHash)) {
            // Play will not be reached after a failure, so the loading screen has to be taken off
            // here.
            Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_NIS));
            mState = NISACTIVITY_COMPLETE;
            return;
        }
        if (mUseNISAudio) {
            zyl::Audio::AudioNis::QueueNISStream(mSceneHash, mCameraTrackNumber);
            // The cars join the rev manager while loading; Play then starts the revving.
            if (g_pNISRevMgr != nullptr)
                for (auto& [channel, car] : mVehicleTable) g_pNISRevMgr->AddVehicle(car->mIVehiclePtr);
        }
        // The files need not have arrived yet; UpdateLoading checks for them on later calls.
        mState = NISACTIVITY_LOADING;
    } else if (mState == NISACTIVITY_LOADING || mState == NISACTIVITY_READY_TO_PLAY) {
        UpdateLoading();
    }
}

void NISActivity::UpdateLoading()
{
    // Done on the first pass only: the camera's start falls back to the cinematic's own start
    // location when there is none to fetch.
    if (mLoadAttemptCount == 0 && !GetNISStartLocation(mStartCameraLocation)) mStartCameraLocation = mStartLocation;
    ++mLoadAttemptCount;
    const bool sceneLoaded = TheAnimPlayer.IsLoaded(mSceneHash);
    // Every file of the scene has loaded and none held it (an empty or
    // damaged file): the scene is skipped, as one that cannot be loaded is.
    if (!sceneLoaded && !gAnimLoader_InProgress && mAnimScene == nullptr) {
        OSReport("WARNING: %s holds no scene %s; the scene is skipped\n", AnimLoader_SceneFileName(), mNISNAME);
        Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_NIS));
        mState = NISACTIVITY_COMPLETE;
        return;
    }
    // The null test lets the scene be created once only. A pause or busy streaming puts the
    // creation off to a later call.
    if (sceneLoaded && StreamerIdle() && !mPause && mAnimScene == nullptr) {
        mAnimHandle = TheAnimPlayer.CreateAndPlayAnim(mSceneHash, mCameraTrackNumber);
        bAssertMsg(mAnimHandle != 0, "mAnimHandle");
        mAnimScene = TheAnimPlayer.FindAnimScene(mAnimHandle);
        // Created early but held still, so it does not run ahead while cars, audio or track data
        // are still missing. Play sets it going.
        if (mAnimScene != nullptr) mAnimScene->Pause();
    }
    // Everything must be there in the same pass: scene, cars, animation, audio stream and an idle
    // streamer. Until then the state stays as it is and the next call checks again.
    if (sceneLoaded && IsCarListLoaded() && mAnimScene != nullptr && IsAudioStreamQueued() && StreamerIdle())
        mState = NISACTIVITY_READY_TO_PLAY;
}

// ---- Task -------------------------------------------------------------------------------------

bool NISActivity::OnTask(HSIMTASK task, float dt)
{
    if (task != mUpdate) return Sim::Activity::OnTask(task, dt);
    // Input is read before the state is examined, so a skip that sets COMPLETE is released in this
    // same tick.
    JoyHandle(FirstPlayer());
    switch (mState) {
    case NISACTIVITY_READY_TO_PLAY:
        // A ready scene waits here while it is paused or has not been told to start.
        if (mStartPlayingNow && !mPause) {
            // The scene proper starts only after the movie: PRE_MOVIE does nothing until
            // OnMovieComplete sends the state back to LOADING.
            if (mPreMovie[0] != '\0' && mStartWithMovie) {
                mUsingFEngOverlay = true;
                Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_NIS));
                Post<EPlayRaceMovie>(static_cast<const char*>(mPreMovie));
                mState = NISACTIVITY_PRE_MOVIE;
            } else {
                Play();
            }
        }
        break;
    case NISACTIVITY_PLAYING: {
        UpdatePlaying(dt);
        CAnimScene* scene = mAnimScene;
        // The state is tested again because UpdatePlaying may just have ended the scene. With a
        // total of 10 seconds and a delay of 1.5, the fade begins once more than 8.5 have elapsed,
        // and mScreenFadeCalled keeps it from being started twice.
        if (!mScreenFadeCalled && mState == NISACTIVITY_PLAYING && scene != nullptr && mSceneAttrib.FadeToBlack() &&
            scene->GetTimeTotalLength() - mNISElapsedTime < mSceneAttrib.FadeToBlackDelay()) {
            if (FullScreenFade* fade = FullScreenFade::Get(0))
                fade->FadeScreenTo(UMath::Vector3{0.0f, 0.0f, 0.0f}, mSceneAttrib.FadeToBlackDuration(),
                                   mSceneAttrib.FadeToBlackHoldDuration());
            mScreenFadeCalled = true;
        }
        break;
    }
    case NISACTIVITY_COMPLETE:
        Tweak_FullSpeedMode = false;
        // Covers endings that only set the state, such as a skip or a failed load. If Release has
        // run already, this call returns at once.
        Release();
        break;
    case NISACTIVITY_CREATING:
    case NISACTIVITY_LOADING:
    case NISACTIVITY_PRE_MOVIE:
    case NISACTIVITY_POST_MOVIE: break;
    case NISACTIVITY_NONE: bAssertMsg(false, "0"); break;
    }
    return true;
}

void NISActivity::JoyHandle(IPlayer* player)
{
    PlayerSettings* settings = player != nullptr ? player->GetSettings() : nullptr;
    if (settings == nullptr) {
        // Without settings there is no controller to read, so the queue is taken off its port.
        mActionQ.SetPort(-1);
        mActionQ.SetConfig(0, "FEngHud");
    } else {
        ISteeringWheel* wheel = player->GetSteeringDevice();
        mActionQ.SetPort(player->GetControllerPort());
        // A connected wheel selects a different control configuration. This is refreshed on every
        // tick, so changing the device or port takes effect during the cinematic.
        mActionQ.SetConfig(settings->GetControllerAttribs(static_cast<eControllerAttribs>(0),
                                                          wheel != nullptr && wheel->IsConnected()),
                           "FEngHud");
    }
    while (ActionData* action = mActionQ.GetAction()) {
        // The action is read before it is popped from the queue. The loop empties the queue, so
        // other presses do not pile up.
        const bool skip = action->id == HUDACTION_SKIPNIS;
        mActionQ.PopAction();
        if (skip) SkipOverNIS();
    }
}

// ---- Playing ----------------------------------------------------------------------------------

// The developer tools hear of each scene played, by name.
void NISActivity::ReportPlayingScene() const
{
    if (!Mosk::MoskInterface::IsConnected()) return;
    Mosk::TelemetryPlugin* telemetry = Mosk::MoskInterface::GetTelemetryPlugin();
    if (telemetry == nullptr) return;
    const Mosk::Coordinate3d none(0.0f, 0.0f, 0.0f);
    telemetry->LogAsset("NIS", mNISNAME, nullptr, 1);
    telemetry->LogEvent("NIS", "NIS", 0.0f, 0, 0.0f, mNISNAME, nullptr, nullptr, nullptr, none, none);
}

// Starts a loaded scene: clears the loading screen, changes the global settings, creates the event
// sequence, then starts audio and animation and runs the first update. Release reverses the
// settings, so a new one made here needs its counterpart there.
void NISActivity::Play()
{
    Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_RESET_ALL));
    FESubtitler::SetMovieName(mNISNAME);
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackagePush("FESubtitler.fng", 0);
    EmitterSystem_OnStartNIS();
    if (NisNamesToDisablePreculler != nullptr && std::strcmp(mNISNAME, NisNamesToDisablePreculler) == 0)
        ++DisablePrecullerCounter;
    // The current limit is saved before it is raised to 15; Release puts the saved value back.
    mDefault_MaxTicksPerTimestep = MaxTicksPerTimestep;
    MaxTicksPerTimestep = kPlayingMaxTicks;
    bStreamingPositionFromKIV = 0;
    // The clock starts from zero before the events, audio and first update use it.
    mNISElapsedTime = 0.0f;

    // An earlier sequence is released first, as its pointer is about to be overwritten.
    if (mSequencer != nullptr) {
        mSequencer->Release();
        mSequencer = nullptr;
    }
    // ENDINGCAREER22 is the exception among the endings and leaves topology and scenery groups as
    // they are.
    if ((mNISType == CAnimChooser::Intro || mNISType == CAnimChooser::Ending || mNISType == CAnimChooser::FinishCam) &&
        std::strcmp(mNISNAME, "ENDINGCAREER22") != 0)
        CloseTopologyAndSceneryGroups();
    mSequencer = EventSequencer::Create(this, EventSys::Hash32(mSequencerID.GetValue()), Sim::GetTime(), 1.0f);

    // Set before the first update at the end of this method, because UpdatePlaying finishes a
    // scene only in this state.
    mState = NISACTIVITY_PLAYING;
    MNISPlaying().Enqueue(kGameplay, 0);
    StartEvents();

    if (mUseNISAudio) {
        if (mNISType == CAnimChooser::Intro || mNISType == CAnimChooser::FinishCam)
            zyl::Audio::SoundPause::Instance().SetSoundControlState(eSndState_On, SNDSTATE_NIS_INTRO, "NIS Play Intro");
        zyl::Audio::AudioNis::PlayNIS();
        if (g_pNISRevMgr != nullptr) g_pNISRevMgr->StartNISReving();
    }
    if (mAnimScene != nullptr) {
        mAnimScene->Play();
        ReportPlayingScene();
        // Scenes of this type hide the race driver; Release makes the driver visible again.
        if (mAnimScene->GetSceneType() == kDriverSceneType) {
            SetNISRaceDriverVisible(0);
            Post<ESndGameState>(4, true);
        }
    }
    if (IPlayer* first = FirstPlayer())
        if (IFeedback* ffb = first->GetFFB()) ffb->PauseEffects();
    CameraAI::Update(0.0f);
    // Runs one frame of a sixtieth of a second at once, so the cars and scene are already placed
    // before the next task tick.
    UpdatePlaying(1.0f / 60.0f);
}

void NISActivity::UpdatePlaying(float dt)
{
    ResetCarDamage();
    // While paused the update still runs, but with no time passing.
    if (mPause) dt = 0.0f;
    const int audioMs = mUseNISAudio ? zyl::Audio::AudioNis::GetNisPlaybackTime() : -1;
    // The audio's position is the clock when there is one, so picture timing follows the sound:
    // 2500 ms gives 2.5 seconds. A negative position means no playback, and the frame time is
    // added instead.
    mNISElapsedTime = audioMs >= 0 ? static_cast<float>(audioMs) / 1000.0f : mNISElapsedTime + dt;
    if (mUsingFEngOverlay) {
        mUsingFEngOverlay = false;
        Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_MOVIE_FINISHED));
    }
    // The delay is measured in real seconds from the start of Load. The waiting flag is cleared
    // after the start, so the stream and the music message are sent once.
    if (mbWaitingToStartAudioStream && mNISType == CAnimChooser::FinishCam && mUseNISAudio &&
        RealSeconds() - loadStartTime >= kFinishCamAudioDelay) {
        zyl::Audio::AudioNis::PlayNIS();
        mbWaitingToStartAudioStream = false;
        MNotifyMusicFlow(0x7fff, 0).Send(EventSys::Hash32("PostRaceFlow"));
    }

    if (mMomentScene != nullptr) {
        // A camera-only scene has no cars or post movie, so it just counts up to its length and
        // ends. The return keeps it away from the automatic skip at the bottom.
        if (mMomentScene->GetTimeElapsed() < mMomentScene->GetTimeTotalLength()) {
            mMomentScene->Advance(dt);
        } else {
            mState = NISACTIVITY_COMPLETE;
            Release();
        }
        return;
    }
    CAnimScene* scene = mAnimScene;
    if (scene != nullptr && scene->GetTimeElapsed() < scene->GetTimeTotalLength()) {
        if (!mPause) {
            scene->UpdateTime(dt);
            scene->AnimatedCars_Update(dt);
        } else {
            // The cars are still updated during a pause, with zero time, while the scene's own
            // clock stands still.
            scene->AnimatedCars_Update(0.0f);
        }
    } else if (mState == NISACTIVITY_PLAYING) {
        // A post movie delays the release: the state waits in POST_MOVIE until OnMovieComplete
        // ends the cinematic. A missing scene also comes this way and ends immediately.
        if (mPostMovie[0] != '\0') {
            Post<EPlayRaceMovie>(static_cast<const char*>(mPostMovie));
            mState = NISACTIVITY_POST_MOVIE;
        } else {
            if (mNISType == CAnimChooser::Intro) MFreezeCamera(true).Enqueue(EventSys::Hash32("CameraMessagePort"), 0);
            mState = NISACTIVITY_COMPLETE;
            Release();
        }
    }
    const bool timeTrial = GRaceStatus::fObj != nullptr && GRaceStatus::fObj->mRaceContext == GRace::kRaceContext_TimeTrial;
    // May be reached after the scene has ended above; SkipOverNIS then refuses, as the state is no
    // longer PLAYING.
    if (SkipNISs || timeTrial) SkipOverNIS();
}

void NISActivity::OnMovieComplete(const MNotifyMovieFinished&) const
{
    // The handler is const, but finishing a movie has to change the state.
    NISActivity* self = const_cast<NISActivity*>(this);
    if (mState == NISACTIVITY_PRE_MOVIE) {
        self->mStartWithMovie = false;
        // Back to LOADING and not directly to playing, so UpdateLoading confirms that everything
        // is still ready.
        self->mState = NISACTIVITY_LOADING;
    } else if (mState == NISACTIVITY_POST_MOVIE) {
        // The loading screen goes up before the release, covering the time after the movie.
        Post<ELoadingScreenOn>(static_cast<int>(LoadingMonitor::eLOADING_MOVIE_FINISHED), 0);
        self->mState = NISACTIVITY_COMPLETE;
        self->Release();
    } else {
        bAssertMsg(false, "0");
    }
}

bool NISActivity::IsNonSkippableNIS(const char* name)
{
    return std::strcmp(name, "FINISHCAMWIN") == 0 || std::strcmp(name, "FINISHCAMLOSE") == 0 ||
           std::strcmp(name, "FINISHCAMLOSE02") == 0;
}

// Refuses countdowns, endings, the three finish-camera names and anything not playing at the
// moment. A successful skip only sets COMPLETE and jumps to the end; the release is left to
// OnTask.
bool NISActivity::SkipOverNIS()
{
    if (mNISType == CAnimChooser::Countdown || IsNonSkippableNIS(mNISNAME)) return false;
    if (mState != NISACTIVITY_PLAYING || mNISType == CAnimChooser::Ending) return false;
    if (mSequencer != nullptr) mSequencer->Complete(Sim::GetTime(), true, nullptr);
    mState = NISACTIVITY_COMPLETE;
    if (mUseNISAudio) zyl::Audio::AudioNis::QueueNISButtonThrough(mSceneHash, 0);
    KIVCompleteEventTags();
    if (mAnimScene != nullptr) {
        // Recorded before the jump, so the flag is already set while the scene runs to its end.
        mNISHasSkipped = true;
        mAnimScene->JumpToEnd();
    }
    return true;
}

void NISActivity::StartRaceCountdown(bool)
{
    Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_NIS));
    MNISFlagGirlStart().Enqueue(kGameplay, 0);
    // Tells Unload to leave the scene alone and the destructor not to send the completion message,
    // since the animation goes on into the race.
    mLeaveAnimationPlaying = true;
    mState = NISACTIVITY_COMPLETE;
    if (mAnimScene != nullptr) {
        // The animation player takes over the scene before it is unbound from the game.
        TheAnimPlayer.SetGlobalAnim(mAnimScene);
        mAnimScene->UnBindToGame();
    }
}

// ---- Ending -----------------------------------------------------------------------------------

void NISActivity::Release()
{
    // The end of a scene and the task that follows both release; only the first does the work.
    if (mReleased) return;
    // Set before the work begins, so a further call at any later point does nothing.
    mReleased = true;
    gTWEAKER_NISLightEnabled = false;
    mbWait1FrameForSound = false;
    KIV::HideOverlay();
    if (ICopMgr::mInstance != nullptr) ICopMgr::mInstance->AllowNewPursuitsOrCops();
    // Moments and the finish camera posted EBecomeAiCar in Load; this is the opposite event, sent
    // for the intro as well.
    if (mNISType == CAnimChooser::Moment || mNISType == CAnimChooser::MomentDynamic ||
        mNISType == CAnimChooser::FinishCam || mNISType == CAnimChooser::Intro)
        Post<EBecomePlayerCar>();
    FacePixelation::mPixelationOn = false;
    SetNISRaceDriverVisible(1);
    Tweak_DisableRoadNoise = 0;
    if (mUsingFEngOverlay) {
        mUsingFEngOverlay = false;
        if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackagePop(1);
    }
    // From here on other code sees the tick limit that applied before the cinematic.
    MaxTicksPerTimestep = mDefault_MaxTicksPerTimestep;
    RedoTopologyAndSceneryGroups();
    Sim::Activity::Release();
    // The same name test as in Play keeps the counter balanced. The check for more than 0 matters
    // when a cinematic is released without having reached Play.
    if (NisNamesToDisablePreculler != nullptr && std::strcmp(mNISNAME, NisNamesToDisablePreculler) == 0 &&
        DisablePrecullerCounter > 0)
        --DisablePrecullerCounter;
    EmitterSystem_OnEndNis();
    if (g_pNISRevMgr != nullptr) g_pNISRevMgr->Start321Reving();
    if (mNISType != CAnimChooser::Moment && mNISType != CAnimChooser::FinishCam && mUseNISAudio)
        zyl::Audio::SoundPause::Instance().Resume(static_cast<eSNDPAUSE_REASON>(kPauseReasonNIS), "NISActivity");
    if (mNISType == CAnimChooser::Ending) {
        const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
        // After an ending the loading screen goes up, except when the scene just played is the
        // race's own win scene. With no race parameters it goes up as well.
        if (parms == nullptr || bStringHash(parms->GetRaceOverNISWin()) != mSceneHash)
            Post<ELoadingScreenOn>(static_cast<int>(LoadingMonitor::eLOADING_NIS), 0);
    }
}

void NISActivity::Unload()
{
    if (mSequencer != nullptr) {
        mSequencer->Release();
        mSequencer = nullptr;
    }
    // A scene handed over to the countdown is neither stopped nor unloaded, as the animation
    // player still runs it.
    if (!mLeaveAnimationPlaying) {
        if (mAnimHandle != 0) TheAnimPlayer.Stop(mAnimHandle, true);
        TheAnimPlayer.Unload(mSceneHash);
    }
    mAnimHandle = 0;
    // The scene is only borrowed from the animation player, so the pointer is forgotten and not
    // deleted.
    mAnimScene = nullptr;
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackagePop(1);
}

namespace {
// Registers the factory under the hash of the name, so the cinematic can be created by name.
Sim::IActivity::Prototype sNISActivity(UCrc32("NISActivity"), NISActivity::Construct);
}  // namespace
