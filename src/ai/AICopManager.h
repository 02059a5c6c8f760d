// The police of a race or of free roam: the pool of police cars, the spawn
// requests that put them on the road and the unspawning that takes them off,
// the pursuits it makes, feeds, switches and ends, the roadblocks and heavy
// support it deploys, the breaker blasts that wipe out cops, and the answers
// the rest of the game gets through ICopMgr.
#pragma once

#include <vector>

#include "ai/AIFormationType.h"
#include "ai/AISpawnManager.h"
#include "core/Debugable.h"
#include "core/containers/UTLVector.h"
#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"
#include "events/Dudaza.h"
#include "sim/SimActivity.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IVehicleCache.h"

class ActionQueue;
namespace Attrib { class Instance; }
class AIPursuit;
class AIRoadBlock;
class GCharacter;
class ISimable;
class IVehicle;
class eModel;
class eView;
struct GroundSupportRequest;
struct MBreakerStopCops;
struct MCopAction;
struct MForcePursuitStart;
struct MNotifyAttackSuccess;
struct MNotifyPassingMove;
struct MNotifyPlayerAttacked;
struct MNotifyRemoveBotherCop;
struct MNotifyRoamStarted;
struct MSetCopAutoSpawnMode;
struct MSetCopsEnabled;

// One police car asked for; served in arrival order by the manager's step.
struct SpawnCopRequest {
    static constexpr int kNameSize = 32;

    UMath::Vector3 InitialPos;
    UMath::Vector3 InitialVec;
    char VehicleName[kNameSize];
    bool InPursuit;
    bool InRoadBlock;
    bool BotherOnly1stRacer;
    int SpawnData;
    ISimable* Target;
    int RankTarget;
    unsigned int ViewportFlags;
    FormationType TypeOfFormation;
    float DelayAfterLastSpawn;
};

// A pursuit breaker's blast: cops inside the radius are wrecked until the end time.
struct BreakerZone {
    BreakerZone(const UMath::Vector3& p, float r, float end) : position(p), endtime(end), radius(r) {}
    UMath::Vector3 position;
    float endtime;
    float radius;
};

// The police car models of the three tiers.
extern const char* const CopNameByTier[3];
// Threat bounds a new pursuit reads when it is made.
extern float fThreatLow;
extern float fThreatHigh;
// Whether the developer tools asked for the police to chase at once (they set it).
extern bool ForcePursuitStart;
// The colour phase of the off-screen police arrows.
extern unsigned char CopIconCycler;
// The arrows' colour, bytes red, green, blue, alpha.
extern unsigned char gIndicatorColor[4];
// Seconds the hot arrows stay lit, then as long dark.
extern float Tweak_TimerAlpha;

class AICopManager : public Sim::Activity, public AISpawnManager, public ICopMgr, public IVehicleCache, public Debugable {
public:
    typedef std::vector<SpawnCopRequest> SpawnRequestList;
    typedef std::vector<BreakerZone> BreakerZoneList;
    typedef std::vector<IVehicle*> VehicleList;
    typedef std::vector<AIPursuit*> PursuitList;
    typedef std::vector<AIRoadBlock*> RoadBlockList;
    typedef UTL::FixedVector<IVehicle*, 16, 16> SupportVehicleList;

    static constexpr float kLockoutTime = 15.0f;
    static constexpr float kPursuitTimerRange = 100.0f;
    static constexpr int kCopProfileTier1 = 18;

    static float mCopMinSpawnDist;
    static float mCopMaxSpawnDist;

    static Sim::IActivity* Construct(Sim::Param param);
    explicit AICopManager(Sim::Param param);
    ~AICopManager() override;

    // Sim::Activity
    bool OnTask(HSIMTASK task, float dt) override;
    void OnAttached(IAttachable* other) override;
    void OnDetached(IAttachable* other) override;

    // IVehicleCache
    const char* GetCacheName() const override { return "AICopManager"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* requester) const override;
    void OnRemovedVehicleCache(IVehicle* vehicle) override;

    // ICopMgr
    bool VehicleSpawningEnabled(bool force) override;
    void EvadeAllPursuits() override;
    void ResetCopsForRestart(bool kill) override;
    bool IsCopRequestPending() override;
    bool IsCopSpawnPending() const override { return !mSpawnRequests.empty(); }
    bool SpawnCop(UMath::Vector3& position, UMath::Vector3& direction, const char* name, bool inPursuit,
                  bool inRoadBlock, bool botherOnly1stRacer, int viewportFlags) override;
    bool SpawnCop() override;
    bool SpawnCop(UMath::Vector3& position, UMath::Vector3& direction, GCharacter* character,
                  ISimable* target) override;
    bool SpawnEliminationRaceCop(UMath::Vector3& position, UMath::Vector3& direction, int ranking,
                                 const char* name) override;
    bool SpawnBotherCop() override;
    bool SpawnPatrolCar() override;
    void AllCopsFlee() override {}
    bool PlayerPursuitHasCop() const override;
    void ForceCopsFormation(int type, float seconds) override;
    bool CanPursueRacers() override;
    bool IsPlayerPursuitActive() override;
    int GetNumCopsInPlayerPursuit(ISimable* target) override;
    void LockoutCops(bool lockout) override;
    void NoNewPursuitsOrCops() override { mNoNewPursuitsOrCops = true; }
    void AllowNewPursuitsOrCops() override { mNoNewPursuitsOrCops = false; }
    void PursueWithThreatParams(float lowThreat, float highThreat, ISimable* target) override;
    float GetLockoutTimeRemaining() const override { return mLockoutTimer; }
    bool AddTargetPursuer(IVehicle* vehicle, ISimable* target) override;
    bool RemoveTargetPursuer(IVehicle* vehicle) override;
    bool RefreshPursuitTarget() override { return false; }
    IVehicle* GetClosestCop(const UMath::Vector3& position, const float maximumDistance) override;
    int GetActiveCops() override;
    void SetMaxCops(int count) override;
    void EndPursuit() override { mMaxActiveCopCars = 0; }
    void ResetDeploymentCount() override;
    void SwitchPursuit(ISimable* from, ISimable* to, bool remember, int maximumCount, bool retargetOld) override;
    bool DidOneCopSpawned() override { return mOneCopSpawned; }
    void ResetOneCopSpawned() override { mOneCopSpawned = false; }
    void RenderCopIcons(eView* view) override;
    void ClearCopsInViewport(unsigned int viewportFlags) override;
    void ClearExtraCops(ISimable* target) override;

    // Pursuits.
    AIPursuit* GetPursuitActivity(ISimable* target);
    // The pursuit chasing the car, null when none does.
    AIPursuit* FindPursuit(const ISimable* target) const;
    bool SpawnPursuitCar(AIPursuit*) { return false; }
    void CommitPursuitDetails(AIPursuit* pursuit);
    void UpdatePursuits(float dt);
    void ApplyBreakerZones();
    void AddBreakerZone(const MBreakerStopCops& message);
    void OnDebugDraw() {}

    // Spawning and unspawning.
    IVehicle* GetAvailableCopVehicleByName(const char* name, bool roadblock);
    IVehicle* GetAvailableCopVehicleByClass(UCrc32 vehicleClass, bool checkPursuitName, bool roadblock);
    IVehicle* GetActiveCopVehicleFromOutOfView(UCrc32 vehicleClass);
    bool SpawnCopCarNow(AIPursuit* pursuit);
    void SpawnVehicleBehindTarget(AIPursuit* pursuit, IVehicle* vehicle);
    bool TrySpawnCop(const SpawnCopRequest& request);
    void UpdateSpawnRequests(float dt);
    void UpdateUnspawn();
    void UpdateBotherCop(float dt);
    void UpdateCopPriorities(int wanted);
    void RemoveActiveCopVehicle(IVehicle* vehicle);
    int CountPendingSupportCops() const;
    bool IsPendingSupportVehicle(const IVehicle* vehicle) const;
    const char* GetDefaultCopVehicleName();
    int GetDefaultCopVehicleAIProfile();
    // Queues a request; false (and nothing queued) for a name that is
    // missing or does not fit VehicleName.
    bool QueueSpawnRequest(const UMath::Vector3& position, const UMath::Vector3& direction, const char* name,
                           ISimable* target, int rankTarget, unsigned int viewportFlags, FormationType formation,
                           float delay, bool inPursuit = false, bool inRoadBlock = false, bool bother = false);
    // Tells the sound side that a police car was parked or taken out of play.
    void SendUnspawnCop(IVehicle* vehicle, int reason);
    // The pool vehicle's count of active cars or helicopters drops by one.
    void CountOut(const IVehicle* vehicle);

    // Roadblocks and heavy support.
    bool CreateRoadBlock(AIPursuit* pursuit, int count, IVehicle* helicopter, SupportVehicleList* supportVehicles);
    bool GetHeavySupportVehicles(GroundSupportRequest* request);
    void UpdateSupportCops(AIPursuit* pursuit);
    void UpdateRoadBlocks();

    // Message handlers.
    void MessageSetCopAutoSpawnMode(const MSetCopAutoSpawnMode&) const {}
    void MessageSetCopsEnabled(const MSetCopsEnabled& message) const;
    void MessageBreakerStopCops(const MBreakerStopCops& message) const;
    void MessageForcePursuitStart(const MForcePursuitStart& message) const;
    void MessageNotifyRoamStarted(const MNotifyRoamStarted&) const {}
    void MessageNotifyRemoveBotherCop(const MNotifyRemoveBotherCop& message) const;
    void MessageNotifyPassingMove(const MNotifyPassingMove& message) const;
    void MessageCopAction(const MCopAction& message) const;
    void MessageNotifyPlayerAttacked(const MNotifyPlayerAttacked& message) const;
    void MessageNotifyAttackSuccess(const MNotifyAttackSuccess& message) const;
    void PassingMove(ISimable* passing, ISimable* passed);

    const VehicleList& GetVehicles() const { return mIVehicleList; }
    const PursuitList& GetPursuits() const { return mIPursuitList; }
    const SpawnRequestList& GetSpawnRequests() const { return mSpawnRequests; }

    SpawnRequestList mSpawnRequests;
    BreakerZoneList mBreakerZones;
    HSIMTASK mSimulateTask = nullptr;
    int mMaxCopCars = 8;
    int mPlatformBudgetCopCars = 6;
    int mMaxPatrolCopCars = 2;
    int mNumActiveCopCars = 0;
    int mMaxActiveCopCars = 8;
    int mMaxCopHelicopters = 1;
    int mNumActiveCopHelicopters = 0;
    int mMaxActiveCopHelicopters = 0;
    int mPursuitsInARow = 0;
    int mTotalCopsDestroyed = 0;
    float mLockoutTimer = kLockoutTime;
    float mHeavySupportDelayTimer = 0.0f;
    bool mNoNewPursuitsOrCops = false;
    int mNumCopsForLatchedRoadblockReq = 0;
    AIPursuit* mIPursuitWithLatchedRoadblockReq = nullptr;
    IVehicle* mPursuitRequestVehicle = nullptr;
    VehicleList mIVehicleList;
    PursuitList mIPursuitList;
    RoadBlockList mRoadBlockList;
    ActionQueue* mActionQ = nullptr;
    const Attrib::Instance* mAttributes = nullptr;
    Dudaza::HHANDLER mMessSpawnCop = nullptr;
    Dudaza::HHANDLER mMessSetCopAutoSpawnMode = nullptr;
    Dudaza::HHANDLER mMessSetCopsEnabled = nullptr;
    Dudaza::HHANDLER mMessBreakerStopCops = nullptr;
    Dudaza::HHANDLER mMessForcePursuitStart = nullptr;
    Dudaza::HHANDLER mMessNotifyRoamStarted = nullptr;
    Dudaza::HHANDLER mMessNotifyRemoveBotherCop = nullptr;
    Dudaza::HHANDLER mMessNotifyPassingMove = nullptr;
    Dudaza::HHANDLER mMessCopAction = nullptr;
    Dudaza::HHANDLER mMessPlayerAttacked = nullptr;
    Dudaza::HHANDLER mMessAttackSuccess = nullptr;
    int mPursuitSyncCount = 0;
    bool mSkipPostPursuitScreen = false;
    ISimable* mBotherCopToRemove = nullptr;
    eModel* mCopActiveIcon = nullptr;
    eModel* mCopArrow = nullptr;
    eModel* mRedArrow = nullptr;
    bool mOneCopSpawned = false;
    float mLastCopSpawnedTimer = 0.0f;
    float mCopFlashTimer = 0.0f;

private:
    // The handlers are const (as the bus asks); their effects are the manager's own.
    AICopManager* Self() const { return const_cast<AICopManager*>(this); }
    bool IsAttachedVehicle(const IVehicle* vehicle) const;
    void ServeRoadBlockRequest(AIPursuit* pursuit, IVehicle* helicopter, bool& latchServed);
};

// The current police manager, null when none runs.
extern AICopManager* TheOneCopManager;

// Draws the off-screen police arrows of the view when a police manager runs.
void RenderCopIcons(eView* view);

// Whether a simulated car's body lies within 2 m plus both radii of the spot.
bool DoesSpotOverlapCar(const UMath::Vector3& position, float radius);

// The city suffix of the police preset cars for a track number.
const char* CopPresetSuffix(int trackNumber);
