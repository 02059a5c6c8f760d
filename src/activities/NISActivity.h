// The in-game cinematic: plays one scene at a time (race intros and endings,
// the finish camera, world moments, the countdown) with its cars, optional
// movies before and after, skipping and the hand-over to the countdown.
// While it lives it is the process-wide INIS.
#pragma once

#include <map>

#include "anim/AnimChooser.h"
#include "attrib/gen/AttribGen.h"
#include "core/Timer.h"
#include "core/hash/UCrc32.h"
#include "core/math/bVector.h"
#include "events/Dudaza.h"
#include "events/EventSequencerContext.h"
#include "events/messages/Messages.h"
#include "platform/input/ActionQueue.h"
#include "sim/SimActivity.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IVehicleCache.h"

class CAnimMomentScene;
class CAnimScene;
class IPlayer;

namespace EventSequencer { class IEngine; }

// One cinematic car: the vehicle bound to an animation channel.
struct NISCar {
    NISCar(IVehicle* vehicle, bool createdForNIS) : mIVehiclePtr(vehicle), mCreatedJustForNIS(createdForNIS) {}
    ~NISCar() { mIVehiclePtr = nullptr; }
    IVehicle* mIVehiclePtr;
    UCrc32 mChannelName;  // left 0: the table key carries the channel
    bool mCreatedJustForNIS;
};

enum NISACTIVITY_STATE {
    NISACTIVITY_NONE = 0,
    NISACTIVITY_CREATING = 1,
    NISACTIVITY_LOADING = 2,
    NISACTIVITY_READY_TO_PLAY = 3,
    NISACTIVITY_PRE_MOVIE = 4,
    NISACTIVITY_PLAYING = 5,
    NISACTIVITY_POST_MOVIE = 6,
    NISACTIVITY_COMPLETE = 7,
};

class NISActivity : public Sim::Activity, public INIS, public EventSequencer::IContext, public IVehicleCache {
public:
    static constexpr int NIS_MAX_RACERS = 10;
    static constexpr int kMaxSceneRaceCars = 8;
    static constexpr int kMaxCopCars = 4;

    static Sim::IActivity* Construct(Sim::Param param);
    explicit NISActivity(Sim::Param param);
    ~NISActivity() override;

    // Sim::Activity
    bool OnTask(HSIMTASK task, float dt) override;
    void OnDetached(IAttachable* other) override;

    // INIS
    void AddRaceCars(CAnimChooser::eType type, const char* name) override;
    void AddCar(UCrc32 channel, IVehicle* vehicle, bool createdForNIS) override;
    IVehicle* GetCar(UCrc32 channel) const override;
    IVehicle* GetCarByIndex(int index) const override;
    int GetNumNISCars() const override { return static_cast<int>(mVehicleTable.size()); }
    void StartLocation(const UMath::Vector3& position, float direction) override;
    void StartLocationInRenderCoords(const bVector3& position, int angle) override;
    const UMath::Vector3& GetStartLocation() const override { return mStartLocation; }
    const UMath::Vector3& GetStartCameraLocation() const override { return mStartCameraLocation; }
    void SetPreMovie(const char* name) override;
    void SetPostMovie(const char* name) override;
    CAnimChooser::eType GetType() const override { return mNISType; }
    void Load(CAnimChooser::eType type, const char* name, int cameraTrack, bool startPlayingNow) override;
    bool SkipOverNIS() override;
    bool HasSkipped() const override { return mNISHasSkipped; }
    void Pause() override { mPause = true; }
    void UnPause() override { mPause = false; }
    bool IsLoaded() const override { return mState >= NISACTIVITY_READY_TO_PLAY; }
    bool IsActive() const override { return mState != NISACTIVITY_NONE; }
    bool IsPlaying() const override { return mState == NISACTIVITY_PLAYING; }
    bool GetDrawHud() const override { return mDrawHud; }
    void SetDrawHud(bool draw) override { mDrawHud = draw; }
    bool InMovie() const override { return mState == NISACTIVITY_PRE_MOVIE || mState == NISACTIVITY_POST_MOVIE; }
    void ServiceLoads() override;
    KIVScene* GetScene() override;
    KIVScene* GetAnimScene() override;
    unsigned int GetSceneKey() const override { return mSceneKey; }
    void SetSceneAttrib(unsigned int key) override;
    void Release() override;
    void Wait1FrameForAudioRestart() override { mbWait1FrameForSound = false; }
    void StartEvents() override;
    void FireEventTag(unsigned int tag) override;
    void ResetEvents(float time) override;
    void StartPlayingNow() override
    {
        if (IsLoaded()) mStartPlayingNow = true;
    }
    bool IsWorldMomement() const override { return mNISType == CAnimChooser::Moment; }
    void StartRaceCountdown(bool showClock) override;
    bool UseNISAudio() const override { return mUseNISAudio; }
    void SavePlayerSpeed() override;

    // EventSequencer::IContext
    UCOM::IUnknown* GetContextOwner() override { return static_cast<INIS*>(this); }
    bool GetDynamicData(const EventSequencer::System* system, EventSys::DynamicData* data) override;
    const char* GetContextDebugName(char*, unsigned long) override { return nullptr; }

    // IVehicleCache
    const char* GetCacheName() const override { return "NISActivity"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* requester) const override;
    void OnRemovedVehicleCache(IVehicle*) override {}

    bool IsAudioStreamQueued() const;
    void RemoveCar(IVehicle* vehicle);
    NISACTIVITY_STATE GetState() const { return mState; }
    const char* GetPreMovie() const { return mPreMovie; }
    const char* GetPostMovie() const { return mPostMovie; }
    float GetElapsedTime() const { return mNISElapsedTime; }
    // The scene's race-car keys read by the last Load, and how many.
    const unsigned int* GetSceneRaceCars(int* count) const
    {
        *count = mNumSceneRaceCars;
        return nisRaceCarList;
    }

    // Scene names that must not be skipped.
    static bool IsNonSkippableNIS(const char* name);

private:
    void OnMovieComplete(const MNotifyMovieFinished& message) const;
    void JoyHandle(IPlayer* player);
    void Play();
    // Names the playing scene to a connected developer link.
    void ReportPlayingScene() const;
    void UpdatePlaying(float dt);
    void UpdateLoading();
    void Unload();
    void PrepareVehicles();
    bool IsCarListLoaded() const;
    void ReleaseCars();
    int KillRacers(int count);
    bool GetNISStartLocation(UMath::Vector3& out) const;
    void ResetCarDamage();
    void Complete();

    char mNISNAME[32] = {};
    HSIMTASK mUpdate = nullptr;
    float mNISElapsedTime = 0.0f;
    ActionQueue mActionQ;
    NISACTIVITY_STATE mState = NISACTIVITY_NONE;
    Dudaza::HHANDLER mMsgMovieComplete = nullptr;
    CAnimChooser::eType mNISType = CAnimChooser::Intro;
    bVector3 mNISPosition{0.0f, 0.0f, 0.0f};
    float mNISDirection = 0.0f;
    char mPreMovie[64] = {};
    char mPostMovie[64] = {};
    unsigned int mSceneHash = 0;
    UCrc32 mSequencerID;
    unsigned int mSceneKey = 0;
    Attrib::Gen::nis mSceneAttrib;
    CAnimScene* mAnimScene = nullptr;
    int mAnimHandle = 0;
    int mCameraTrackNumber = 0;
    float mDefault_MaxTicksPerTimestep = 4.0f;
    std::map<unsigned int, NISCar*> mVehicleTable;  // by channel key, ascending
    unsigned int nisRaceCarList[kMaxSceneRaceCars] = {};
    int mNumSceneRaceCars = 0;
    UMath::Vector3 mStartLocation{0.0f, 0.0f, 0.0f};
    UMath::Vector3 mStartCameraLocation{0.0f, 0.0f, 0.0f};
    EventSequencer::IEngine* mSequencer = nullptr;
    bool mStartPlayingNow = true;
    bool mStartWithMovie = false;
    int mLoadAttemptCount = 0;
    CAnimMomentScene* mMomentScene = nullptr;
    bool mUsingFEngOverlay = false;
    bool mNISHasSkipped = false;
    bool mPause = false;
    bool mScreenFadeCalled = false;
    float loadStartTime = 0.0f;
    bool mDrawHud = false;
    bool mbWaitingToStartAudioStream = false;
    bool mbWait1FrameForSound = false;
    Timer mFinishCamStartTime;
    bool mLeaveAnimationPlaying = false;
    bool mUseNISAudio = true;
    float preBreakerSpeed = 0.0f;
    bool mReleased = false;
};

// The simulation's cap on physics ticks in one frame; a cinematic raises it.
extern float MaxTicksPerTimestep;
// Start location of the last cinematic loaded.
const UMath::Vector3& NIS_GetLastStartLocation();
void NISSetLastStartLocation(const UMath::Vector3& location);
// Removes the smashable props within the radius of the centre.
void NIS_NukeSmackablesWithinRange(const UMath::Vector3& centre, float radius);
// The cinematic's order of every vehicle: the first local player's car, then
// the other cars, ghost cars last. Fills at most capacity; returns how many.
int GetNISSortedCarList(IVehicle** out, int capacity);
