// One police chase: the pursued car, the cops chasing it and their tally by
// model, the formation they fly, spawn pacing and support requests. The police
// manager makes, feeds and ends it; every live chase is listed class-wide.
#pragma once

#include <vector>

#include "ai/AIFormationType.h"
#include "core/containers/UTLVector.h"
#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"
#include "sim/SimActivity.h"

class AIRoadBlock;
class AITarget;
class IPursuitAI;
class ISimable;
class IVehicle;
class IVehicleAI;
class PursuitFormation;
namespace Attrib { namespace Gen { class pursuitlevels; } }

enum eBrellState { BRELL_AVAILABLE = 0, BRELL_SPAWNED = 1, BRELL_DISABLED = 2 };

enum ePursuitStatus {
    PS_INITIAL_CHASE = 0,
    PS_BACKUP_REQUESTED = 1,
    PS_COOL_DOWN = 2,
    PS_BUSTED = 3,
    PS_EVADED = 4,
};

enum HeavySupportStrategy { E_BRAKE = 1, COORDINATED_E_BRAKE = 2, RAM = 3, HEAVY_ROADBLOCK = 4 };
enum LeaderSupportStrategy { BRELL_FOLLOW = 5, BRELL_BRAKE = 6, BRELL_PLUS_V_BLOCK = 7 };

struct HeavySupport {
    HeavySupportStrategy HeavyStrategy;
    float Chance;
    float Duration;
    float ChanceBigSUV;
};

struct LeaderSupport {
    LeaderSupportStrategy LeaderStrategy;
    float Chance;
    float Duration;
    float PriorityChance;
    float PriorityTime;
};

// The heavy or leader support the police manager asks for; the pursuit only
// ages and resets it.
struct GroundSupportRequest {
    enum Status { NOT_ACTIVE = 0, PENDING = 1, ACTIVE = 2 };
    HeavySupport* mHeavySupport = nullptr;
    LeaderSupport* mLeaderSupport = nullptr;
    UTL::FixedVector<IVehicle*, 16, 16> mIVehicleList;
    float mSupportTimer = 0.0f;
    Status mSupportRequestStatus = NOT_ACTIVE;

    void Update(float dt);
    void Reset();
};

class AIPursuit : public UTL::Collections::Listable<AIPursuit, 8>, public Sim::Activity {
public:
    static constexpr int kMaxCops = 16;
    typedef UTL::FixedVector<IVehicle*, kMaxCops, 16> VehicleList;

    struct CopContingent {
        UCrc32 mType;
        unsigned int mCount;
    };

    // One slot handed to a cop in a formation step.
    struct FormationTarget {
        UMath::Vector3 Offset;
        UMath::Vector3 InPositionOffset;
        UCrc32 Goal;
    };
    typedef UTL::FixedVector<UMath::Vector3, kMaxCops, 16> OffsetList;
    typedef UTL::FixedVector<FormationTarget, kMaxCops, 16> TargetList;

    static Sim::IActivity* Construct(Sim::Param param);
    explicit AIPursuit(Sim::Param param);
    ~AIPursuit() override;

    // Sim::Activity
    bool OnTask(HSIMTASK task, float dt) override;
    void OnAttached(IAttachable* other) override;
    void OnDetached(IAttachable* other) override;

    bool AddVehicle(IVehicle* vehicle);
    bool RemoveVehicle(IVehicle* vehicle);
    void ThreatChange(int level, bool increased);
    void SetForcedFormation(FormationType type);
    void SetForcedFormationWithTime(FormationType type, float seconds);
    void EndCurrentFormation();
    FormationType GetFormationType() const { return mActiveFormation; }
    bool IsFollowFormation() const;
    bool IsFinisherActive() const { return mBreakerTimer >= 0.0f; }
    void AddRoadBlock(AIRoadBlock* roadBlock);
    AIRoadBlock* GetRoadBlock() const { return mRoadBlock; }
    void SpikesHit(IVehicleAI* vehicle);
    void AddVehicleToContingent(IVehicle* vehicle);
    bool ContingentHasActiveCops() const;
    bool IsSupportVehicle(IVehicle* vehicle) const;
    bool IsPlayerPursuit() const;
    bool ShouldEnd() const;
    AITarget* GetTarget() const { return mTarget; }
    // The pursued car, null while there is none.
    ISimable* GetTargetSimable() const;
    bool IsTarget(AITarget* target) const;
    IVehicle* GetNearestCopInRoadblock(float* distance) const;
    const Attrib::Gen::pursuitlevels* GetPursuitLevelAttrib() const;
    void LockInPursuitAttribs();
    void ResetDeploymentCount() { mNumCopCarsDeployed = 0; }
    const char* CopRequest() const { return "mcopstallion2010"; }
    bool RequestRoadBlock() { return false; }
    bool RequestGroundSupport() { return false; }
    const VehicleList& GetVehicleList() const { return mIVehicleList; }

    // The formation entry a draw in [0, sum of weights) picks: the first whose
    // weight brings what is left of the draw to 0 or below; -1 when none does.
    static int PickFormation(const Attrib::Gen::pursuitlevels& level, float draw);

    // Formation step (the formations' own file).
    void InitFormation(int numCops);
    void UpdateFormation(float dt);
    void EvenOutOffsets(const OffsetList& copOffsets, TargetList& targets) const;
    void AssignClosestOffsets(const OffsetList& copOffsets, const VehicleList& cops, const TargetList& targets,
                              bool inFormation);
    void AssignCopOffset(unsigned int index, const VehicleList& cops, const UMath::Vector3& offset,
                         const UMath::Vector3& inPositionOffset, const UCrc32& goal, bool inFormation);
    void UpdateOutOfFormationOffsets();
    PursuitFormation* GetFormation() const { return mFormation; }

    HSIMTASK mSimulateTask = nullptr;
    VehicleList mIVehicleList;
    AITarget* mTarget = nullptr;
    IVehicle* mNearestCopInRoadblock = nullptr;
    float mDistanceToNearestCopInRoadblock = 0.0f;
    PursuitFormation* mFormation = nullptr;
    AIRoadBlock* mRoadBlock = nullptr;
    std::vector<CopContingent> mCopContingent;
    bool mAllowStatsToAccumulate = true;
    float mInFormationTimer = 0.0f;
    float mBreakerTimer = -1.0f;
    float mTotalPursuitTime = 0.0f;
    float mPrevTotalPursuitTime = 0.0f;
    FormationType mActiveFormation = FORMATION_FOLLOWFAR;
    float mActiveFormationTime = 0.0f;
    float mRoadBlockTimer = 0.0f;
    float mSpawnCopTimer = 0.0f;
    bool mAreDetailsCommitted = false;
    float mPercentOfContingentEngaged = 0.0f;
    int mNumCopsFullyEngaged = 0;
    UMath::Vector3 mLastKnownLocation = {0.0f, 0.0f, 0.0f};
    int mTotalCopsInvolved = 0;
    int mCopsDestroyed = 0;
    int mRhinosDestroyed = 0;
    int mNumCopsToTriggerBackupTime = 0;
    int mNumRoadblocksDodged = 0;
    int mNumRoadblocksDeployed = 0;
    int mNumCopsNeeded = 0;
    eBrellState mBrellState = BRELL_AVAILABLE;
    int mNumTrafficCarsHit = 0;
    int mNumSpikeStripsDodged = 0;
    bool mFastSpawnNext = false;
    int mNumSpikeStripsDeployed = 0;
    int mNumCopCarsDeployed = 0;
    int mNumSupportVehiclesDeployed = 0;
    int mNumSupportVehiclesActive = 0;
    bool mNextRoadblockRequest = false;
    GroundSupportRequest mGroundSupportRequest;
    float mSupportCheckTimer = 10.0f;
    bool mSupportPriorityCheckDone = false;
    ePursuitStatus mPursuitStatus = PS_INITIAL_CHASE;
    float mBackupCountdownTimer = 0.0f;
    float mMinDistanceToTarget = 100000.0f;
    int mNumRBCopsAdded = 0;
    bool mChopperCamPlayed = false;
    bool mIsBotherPursuit = false;
    FormationType mForcedFormation = FORMATION_INVALID;
    float mForcedFormationDuration = 0.0f;
    bool mPursuitLocked = false;

private:
    void OnCopJoined(IVehicle* vehicle, IPursuitAI* cop);
    void OnCarLeft(IVehicle* vehicle);
    void ChooseFormation();
};

// The level record of the pursued car that leads: a player's car in a
// pursuit first, else the first pursuable car seen; null when there is none.
const Attrib::Gen::pursuitlevels* GetGlobalPursuitLevelAttrib();
// Whether the leading level sends police cars of this model.
bool IsValidPursuitCarName(const char* name);
// A police car model of the leading level, drawn by the models' counts
// (helicopters left out); null when there is none to draw.
const char* GetRandomValidCopCar();
// The model a draw in [0, sum of the counts) picks among the level's cars
// other than the helicopter: the first whose count brings what is left of
// the draw below 0; null when none does.
const char* PickCopCar(const Attrib::Gen::pursuitlevels& level, unsigned long long draw);
