// The vehicle: the physics object of every car, truck, trailer, police and
// traffic car. Its behaviours do the physics; the vehicle keeps the state
// that gameplay, AI, cameras, HUD and audio read through IVehicle, chooses
// its behaviours, and makes room in the vehicle budget before it is made.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "cars/CarPartDatabase.h"
#include "core/containers/UTLVector.h"
#include "core/containers/XMap.h"
#include "core/list/bList.hpp"
#include "events/Dudaza.h"
#include "events/EventSequencerContext.h"
#include "gameplay/GArcadeStatus.h"
#include "physics/PhysicsInfo.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsTypes.h"
#include "sim/interfaces/IExplodeable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleCache.h"

// Holds the state of one vehicle and hands most of it out through small IVehicle getters, while
// the physics is left to behaviours kept by the PhysicsObject base. A VehicleParams record
// describes the vehicle to make, and a Resource says what its car model costs when MakeRoom weighs
// vehicles. The interface pointers cache what the loaded behaviours offer and are null while a
// mechanic offers nothing. Override calls record a choice, and CommitBehaviorOverrides loads it.
// Driver class, driver style and animation also steer that choice, so writing one of those fields
// alone leaves the old behaviours loaded.
class IArticulatedVehicle;
class IAudible;
class ICollisionBody;
class IEngine;
class IInput;
class IRenderable;
class ISuspension;
class ITransmission;
class VehicleCustomizations;
struct MNotifyVehicleTargeted;
struct MNotifyVehicleTargetLost;
namespace CollisionGeometry { struct Bounds; }
namespace EventSequencer { class IEngine; }

// The construction record of a vehicle.
struct VehicleParams {
    static const char* TypeName() { return "VehicleParams"; }

    // Independent bits, joined with | into Flags: kSpooled | kLowRez is 0x21. Resource::Flag
    // numbers its bits differently (kSpooled is 0x2 and kLowRez 0x8 there), so translate bit by
    // bit and do not pass a value of one enum as the other.
    enum Flag : unsigned int {
        kSpooled = 0x01,
        kPlaceOnGround = 0x02,
        kStripNOS = 0x04,
        kStockPerformance = 0x08,
        kInstallNOS = 0x10,
        kLowRez = 0x20,
        kCritical = 0x40,  // a failure halts instead of giving null
    };

    // Copies the attributes but binds both vectors by reference, so the caller's heading and
    // position must outlive the record. A temporary passed here is gone at the end of the full
    // expression that built the record.
    VehicleParams(IVehicleCache* cache, DriverClass driver, const Attrib::Gen::pvehicle& attributes,
                  const UMath::Vector3& vec, const UMath::Vector3& pos, unsigned int flags = 0,
                  const VehicleCustomizations* custom = nullptr, const Physics::Info::Performance* match = nullptr)
        : carClass(driver), pvehicle(attributes), initialVec(vec), initialPos(pos), customization(custom),
          VehicleCache(cache), matched(match), Flags(flags)
    {
    }
    // Makes the attributes from their key and delegates. The temporary pvehicle may die afterwards
    // because the member is an object of its own, while vec and pos still refer to the caller's
    // vectors.
    VehicleParams(IVehicleCache* cache, DriverClass driver, unsigned int vehicleKey, const UMath::Vector3& vec,
                  const UMath::Vector3& pos, unsigned int flags = 0, const VehicleCustomizations* custom = nullptr,
                  const Physics::Info::Performance* match = nullptr)
        : VehicleParams(cache, driver, Attrib::Gen::pvehicle(vehicleKey, 0), vec, pos, flags, custom, match)
    {
    }

    DriverClass carClass;
    Attrib::Gen::pvehicle pvehicle;
    // Reference members keep the record from being assigned to. It can be copied, but the copy
    // refers to the same two vectors and has the same lifetime limit.
    const UMath::Vector3& initialVec;  // heading
    const UMath::Vector3& initialPos;
    const VehicleCustomizations* customization;
    IVehicleCache* VehicleCache;  // the owner asking for the vehicle, may be null
    // Null unless the caller gives a performance to match, so test it before reading, as with
    // customization.
    const Physics::Info::Performance* matched;
    unsigned int Flags;
};

// One object holds several base parts at different addresses, so convert a pointer with the
// language's casts and never by reinterpreting it. The bTNode part carries the links for
// mInstances.
class PVehicle : public PhysicsObject,
                 public bTNode<PVehicle>,
                 public IVehicle,
                 public EventSequencer::IContext,
                 public IExplodeable {
public:
    // What one vehicle's car model costs the vehicle budget.
    struct Resource {
        enum Flag : unsigned int { kValid = 0x1, kSpooled = 0x2, kSkinned = 0x4, kLowRez = 0x8 };
        // An empty entry: no car type, no cost and kValid clear, so IsValid() tells it apart from
        // one made from attributes.
        Resource() : Type(CARTYPE_NONE), Cost(0), Flags(0) {}
        Resource(const Attrib::Gen::pvehicle& attributes, bool spooled, bool player, bool lowRez);
        bool IsValid() const { return (Flags & kValid) != 0; }

        CarType Type;
        unsigned int Cost;
        unsigned int Flags;
    };
    typedef xcore::xlist<Resource, _kCategoryIndex_Physics, MEM_PERM> ResourceList;

    // One vehicle as the budget weighs it.
    struct ManageNode {
        PVehicle* vehicle;
        Resource resource;
        eVehicleCacheResult result;
        unsigned int instancecount;  // removable vehicles of the same car type

        // This and sort_remove_instances must stay strict orderings: two equal nodes have to
        // compare false both ways round, or a sort that uses them has no defined result.
        static bool sort_by_keep(const ManageNode& a, const ManageNode& b);
        // Any result other than VCR_WANT counts as not kept, so a value added to
        // eVehicleCacheResult lands on that side unless it is named here.
        static bool is_kept(const ManageNode& node) { return node.result == VCR_WANT; }
        static bool sort_remove_instances(const ManageNode& a, const ManageNode& b);
    };
    typedef UTL::FixedVector<ManageNode, 16, 16> ManagementList;

    // The pre-race launch boost.
    struct LaunchState {
        float Time = 0.0f;
        float Amount = 0.0f;
        void Tick(float dt);
        void Clear() { Time = Amount = 0.0f; }
    };

    // Every vehicle in creation order.
    static bTList<PVehicle> mInstances;

    // The factory "PVehicle": the new vehicle's ISimable, or null.
    static ISimable* Construct(Sim::Param params);

    // ---- the vehicle budget
    static void CleanResources();
    static unsigned int CountResources();
    // Removes unwanted vehicles until the requested resources fit; false,
    // removing nothing, when that cannot be done.
    static bool MakeRoom(IVehicleCache* requester, const ResourceList& resources, bool roadblock);
    // Takes the car type alone, so the answer holds for the model and not for a particular
    // vehicle.
    static bool CanInstancesShareResourceCost(CarType type);

    PVehicle(DriverClass driverClass, const Attrib::Gen::pvehicle& attributes, const UMath::Vector3& initialVec,
             const UMath::Vector3& initialPos, const CollisionGeometry::Bounds* bounds,
             const VehicleCustomizations* customization, const Resource& resource,
             const Physics::Info::Performance* matched, const char* cacheName);
    ~PVehicle() override;

    // ---- PhysicsObject
    void Kill() override;
    void Reset() override;
    bool OnTask(HSIMTASK task, float dt) override;
    void OnTaskSimulate(float dt) override;
    // Receives the mechanic whose behaviour changed, looks up the cached interfaces that belong to
    // it, then carries the animating flag, speed or NOS over to the newcomer.
    void OnBehaviorChange(const UCrc32& mechanic) override;
    IModel* GetModel() override;
    const IModel* GetModel() const override;
    EventSequencer::IEngine* GetEventSequencer() override { return mSequencer; }
    void DebugObject() override { PhysicsObject::DebugObject(); }

    // ---- behaviour selection
    void LoadBehaviors(const UMath::Vector3& position, const UMath::Matrix4& matrix);
    // Names the behaviour for a mechanic without loading it. The first rule that applies wins, and
    // kNull means that the mechanic gets none.
    UCrc32 LookupBehaviorSignature(const Attrib::StringKey& mechanic) const;
    // Runs LoadBehaviors at the body's present position and orientation, so a changed choice takes
    // effect where the vehicle stands.
    void ReloadBehaviors();

    // ---- IVehicle
    const ISimable* GetSimable() const override { return this; }
    ISimable* GetSimable() override { return this; }
    // The qualified call is needed: a bare GetPosition() would name this override and call itself
    // without end.
    const UMath::Vector3& GetPosition() const override { return PhysicsObject::GetPosition(); }
    // Records the choice and marks it pending; nothing is swapped until CommitBehaviorOverrides,
    // so several overrides can share one reload.
    void SetBehaviorOverride(UCrc32 mechanic, UCrc32 behavior) override;
    void RemoveBehaviorOverride(UCrc32 mechanic) override;
    void CommitBehaviorOverrides() override;
    void ReleaseBehaviorAudio() override;
    void DoBehaviorSimulate(UCrc32 mechanic, float dt) override;
    void SetBeingDraftedBy(IVehicle* drafter) override { mVehicleDraftingUs = drafter; }
    IVehicle* GetBeingDraftedBy() const override { return mVehicleDraftingUs; }
    float GetTimeSinceDrafted() const override { return mTimeSinceDrafted; }
    float GetTimeWeHaveBeenDrafted() const override { return mTimeWeHaveBeenDrafted; }
    bool GetPerfectLaunched() const override { return mPerfectLaunched; }
    bool GetStalled() const override { return mStalled; }
    void SetStaging(int staging) override;
    int IsStaging() const override { return mStaging; }
    void Launch() override;
    float GetBoostLaunch(bool smoothed) const override;
    void SetViewportFlags(int flags) override { mViewPortFlags = flags; }
    int GetViewportFlags() const override { return mViewPortFlags; }
    void SetDriverStyle(DriverStyle style) override;
    DriverStyle GetDriverStyle() const override { return mDriverStyle; }
    void SetPhysicsMode(PhysicsMode mode) override;
    PhysicsMode GetPhysicsMode() const override { return mPhysicsMode; }
    void SetDraftZoneModifier(float modifier) override { mDraftZoneModifier = modifier; }
    float GetDraftZoneModifier() const override { return mDraftZoneModifier; }
    int GetModelType() const override { return mResources.Type; }
    void SetCrashed(bool crashed) override { mCrashed = crashed; }
    bool GetCrashed() const override { return mCrashed; }
    bool IsSpooled() const override { return (mResources.Flags & Resource::kSpooled) != 0; }
    bool IsLowRez() const override { return (mResources.Flags & Resource::kLowRez) != 0; }
    const UCrc32& GetVehicleClass() const override { return mClass; }
    const Attrib::Gen::pvehicle& GetVehicleAttributes() const override { return mAttributes; }
    const char* GetVehicleName() const override;
    unsigned int GetVehicleKey() const override { return mAttributes.GetCollection(); }
    unsigned int GetStockVehicleKey() const override;
    void SetDriverClass(DriverClass driverClass) override;
    DriverClass GetDriverClass() const override { return mDriverClass; }
    bool IsLoading() const override;
    float GetOffscreenTime() const override { return mOffScreenTime; }
    float GetOnScreenTime() const override { return mOnScreenTime; }
    void SetPursuitTimer(float time) override { mPursuitTimer = time; }
    void IncPursuitTimer(float dt) override { mPursuitTimer += dt; }
    float GetPursuitTimer() override { return mPursuitTimer; }
    float GetActiveTimer() override { return mActiveTimer; }
    bool SetVehicleOnGround(const UMath::Vector3& position, const UMath::Vector3& heading) override;
    bool IsVehicleOnGround() override;
    void ForceStopOn(char mask) override;
    void ForceStopOff(char mask) override;
    // The mask is kept as an unsigned byte. Where char is signed, a mask with bit 0x80 comes back
    // negative, so test bits with & and do not compare by size.
    char GetForceStop() override { return static_cast<char>(mForceStop); }
    bool IsDestroyed() const override { return false; }
    void Activate() override;
    // Goes through SetPhysicsMode instead of writing the field, so that the work of a mode switch,
    // such as pausing behaviours, is not skipped.
    void Deactivate() override { SetPhysicsMode(PHYSICS_MODE_INACTIVE); }
    // Every mode but the inactive one counts as active. Code that needs full simulation must
    // compare GetPhysicsMode() instead.
    bool IsActive() const override { return mPhysicsMode != PHYSICS_MODE_INACTIVE; }
    float GetSpeedometer() const override { return mSpeedometer; }
    float GetSpeed() const override { return mSpeed; }
    void SetSpeed(float speed) override;
    float GetAbsoluteSpeed() const override { return mAbsSpeed; }
    // True when at least one of the given bits is lit: with state 0x1, asking for 0x3 gives true.
    // To ask for all of them, mask GetGlareState() and compare.
    bool IsGlareOn(VehicleFX::ID lights) override { return (mGlareState & lights) != 0; }
    void GlareOn(VehicleFX::ID lights) override { mGlareState |= lights; }
    // Clears the given bits and leaves the rest: state 0x7 with lights 0x2 becomes 0x5. The cast
    // makes the complement an unsigned mask like the state.
    void GlareOff(VehicleFX::ID lights) override { mGlareState &= ~static_cast<unsigned int>(lights); }
    bool IsCollidingWithSoftBarrier() override { return false; }
    IVehicleAI* GetAIVehiclePtr() const override { return mAI; }
    float GetSlipAngle() const override { return mSlipAngle; }
    const UMath::Vector3& GetLocalVelocity() const override { return mLocalVel; }
    void ComputeHeading(UMath::Vector3* heading) override;
    bool IsAnimating() const override { return mAnimating; }
    void SetAnimating(bool animating) override;
    bool IsOffWorld() const override { return mOffWorld; }
    const VehicleCustomizations* GetCustomizations() const override { return mCustomization; }
    // No tunings are stored here: this gives null and the setter drops its argument, so code
    // working through IVehicle must check the result.
    const Physics::Tunings* GetTunings() const override { return nullptr; }
    void SetTunings(const Physics::Tunings&) override {}
    bool GetPerformance(Physics::Info::Performance& performance) const override;
    const char* GetCacheName() const override { return mCacheName; }
    bool GetDynamicData(const EventSequencer::System* system, EventSys::DynamicData* data) override;
    GArcadeStatus& GetArcadeStatus() override { return mArcadeStatus; }
    // Reduces the count to yes or no; GetTargetedCount() gives the number itself.
    bool GetIsTargeted() override { return mVehicleTargeted != 0; }
    // The staging test hides a zone flag left set from earlier: once mStaging is 0 the answer is
    // false whatever mIsInStagingGoodZone holds.
    bool GetIsInCorrectStagingZone() override { return IsStaging() && mIsInStagingGoodZone; }
    unsigned int GetNumRacingClassesWeCanDraft() override { return mNumRacingClassesWeCanDraft; }
    bool IsRacingClassesWeCanDraft(unsigned int index) override;
    void SetCullDistance(float distance) override { mDistance = distance; }
    float GetCullDistance() const override { return mDistance; }
    void SetCullPixelSize(int size) override { mPixels = size; }
    int GetCullPixelSize() const override { return mPixels; }

    // ---- EventSequencer::IContext
    UCOM::IUnknown* GetContextOwner() override { return static_cast<IVehicle*>(this); }
    // Leaves the buffer unwritten and returns null, so a caller must check before printing the
    // name.
    const char* GetContextDebugName(char*, unsigned long) override { return nullptr; }

    // ---- IExplodeable
    bool OnExplosion(const UMath::Vector3& normal, const UMath::Vector3& point, float dt,
                     IExplosion* explosion) override;

    int GetTargetedCount() const { return mVehicleTargeted; }
    unsigned int GetGlareState() const { return mGlareState; }
    const LaunchState& GetLaunchState() const { return mBoostLaunch; }
    const Resource& GetResource() const { return mResources; }
    HSIMTASK GetLightTask() const { return mTaskFX; }
    // Looks at the recorded overrides, committed or not, so true does not prove that the
    // override's behaviour is the one loaded.
    bool HasBehaviorOverride(UCrc32 mechanic) const { return mBehaviorOverrides.count(mechanic.GetValue()) != 0; }

private:
    void UpdateListing();
    void UpdateLocalVelocities();
    void CheckOffWorld();
    void OnTaskFX(float dt);
    void OnBeginMode(PhysicsMode mode);
    void OnEndMode(PhysicsMode mode);
    void DoStaging(float dt);
    void UpdateBoostLaunch();
    // The forward speed of the body (its forward axis dotted with its velocity).
    float ForwardSpeed() const;
    // The targeting handlers are const, which is why the count they change is declared mutable.
    void OnVehicleTargeted(const MNotifyVehicleTargeted& message) const;
    void OnVehicleTargetLost(const MNotifyVehicleTargetLost& message) const;
    // Every mechanic the mode switch pauses and resumes, in that order.
    void PauseModeBehaviors(bool pause);

    Attrib::Gen::pvehicle mAttributes;
    VehicleCustomizations* mCustomization;
    // From here to mAudible the pointers lead into loaded behaviours, which the vehicle does not
    // own through them. OnBehaviorChange replaces them, so do not delete them, do not hold a copy
    // across a reload, and check for null before use.
    IInput* mInput = nullptr;
    ICollisionBody* mCollisionBody = nullptr;
    ISuspension* mSuspension = nullptr;
    IEngine* mEngine = nullptr;
    ITransmission* mTranny = nullptr;
    IVehicleAI* mAI = nullptr;
    IArticulatedVehicle* mArticulation = nullptr;
    IRenderable* mRenderable = nullptr;
    IAudible* mAudible = nullptr;
    EventSequencer::IEngine* mSequencer = nullptr;
    bool mCrashed = false;
    HSIMTASK mTaskFX = nullptr;
    float mTimeSinceDrafted = 0.0f;
    float mTimeWeHaveBeenDrafted = 0.0f;
    // Compared with VehicleClass::CAR and CHOPPER when behaviours are chosen, so it must be set
    // before LoadBehaviors runs.
    UCrc32 mClass;
    float mSpeed = 0.0f;
    float mAbsSpeed = 0.0f;
    float mPursuitTimer = 0.0f;
    float mActiveTimer = 0.0f;
    // -1 has every bit set, so until SetViewportFlags is called a test for any flag succeeds.
    int mViewPortFlags = -1;
    int mPixels = 6;
    float mDistance = 50.0f;
    float mSpeedometer = 0.0f;
    float mTimeInAir = 0.0f;
    float mSlipAngle = 0.0f;
    float mDraftZoneModifier = 1.0f;
    unsigned int mWheelsOnGround = 0;
    IVehicle* mVehicleDraftingUs = nullptr;
    UMath::Vector3 mLocalVel{0.0f, 0.0f, 0.0f};
    // Has no default value here, so the constructor must set it before the behaviours and the
    // collision mask are chosen from it.
    DriverClass mDriverClass;
    DriverStyle mDriverStyle = STYLE_RACING;
    unsigned int mGlareState = 0;
    // Carries NOS from one engine to the next: LoadBehaviors fills it from the outgoing engine and
    // OnBehaviorChange charges the new one to match.
    float mStartingNOS = 0.0f;
    float mBrakeTime = 0.0f;
    unsigned char mForceStop = 0;
    bool mStalled = false;
    bool mPerfectLaunched = false;
    PhysicsMode mPhysicsMode = PHYSICS_MODE_SIMULATED;
    bool mAnimating = false;
    int mStaging = 0;
    mutable int mVehicleTargeted = 0;  // changed by the targeting message handlers
    Dudaza::HHANDLER mVehicleTargetedHandler = nullptr;
    Dudaza::HHANDLER mVehicleTargetLostHandler = nullptr;
    LaunchState mBoostLaunch;
    float mSmoothedBoostFactor = 0.0f;
    // Maps a mechanic's hash to the signature wanted for it. There is one entry per mechanic, a
    // second override replaces the first, and SetAnimating empties the map when the state changes.
    xcore::xmap<unsigned int, UCrc32, _kCategoryIndex_Physics, MEM_PERM> mBehaviorOverrides;
    // True while the map holds changes that have not been committed; it lets
    // CommitBehaviorOverrides return at once when there is nothing to do.
    bool mOverrideDirty = false;
    // May be null; LoadBehaviors then builds the body with half dimensions of 0, 0, 0.
    const CollisionGeometry::Bounds* mBounds;
    bool mIsModeling = true;
    float mOffScreenTime = 0.0f;
    float mOnScreenTime = 0.0f;
    bool mOffWorld = false;
    bool mHasDyno = false;
    // Type answers GetModelType(), and Flags answers IsSpooled() and IsLowRez().
    Resource mResources;
    Physics::Info::Performance mPerformance;
    bool mPerformanceValid = false;
    // A bare pointer with no copy of the text, so the string must live as long as GetCacheName()
    // can be called.
    const char* mCacheName;
    GArcadeStatus mArcadeStatus;
    bool mHaveBeenInZoneOnce = false;
    bool mIsInStagingGoodZone = false;
    unsigned int mNumRacingClassesWeCanDraft = 0;
    // Eight slots, all false at the start; an index into them must stay within 0 to 7.
    bool mRacingClassesWeCanDraft[8] = {};
};
