// The render side of one simulated vehicle: loads the car through the car
// loader, owns its description and render info, and offers the per-frame
// entry points the display frame and the game call for every live car.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "cars/CarPartIDs.h"
#include "cars/CarTypeInfo.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "core/utl/UListable.h"
#include "render/RenderConnPackets.h"
#include "sim/SimConnection.h"
#include "world/WorldConn.h"

class AcidEffect;
class CarRenderInfo;
class RideInfo;
class WCollider;
class eView;
class VehicleCustomizations;

class VehicleRenderConn : public Sim::Connection, public UTL::Collections::Listable<VehicleRenderConn, 16> {
public:
    // A particle effect placed on the car (exhaust, speed lines, engine,
    // draft lines): made from its emitter group's key when the key changes.
    class Effect : public bTNode<Effect> {
    public:
        explicit Effect(const bMatrix4* local);
        ~Effect();
        Effect(const Effect&) = delete;
        Effect& operator=(const Effect&) = delete;
        void Update(const bMatrix4* worldmatrix, unsigned long emitterkey, float dT, float emitter_intensity,
                    const bVector3* inherit_velocity, float fEnginePower, float fEngineRPM, GearID fGear,
                    bool bNOSActive, bool isAccelerating, int playerId);
        // Every emitter off; the effect stays for the next start.
        void Stop();
        static void HandleAcidEffectDelete(void* owner, AcidEffect* effect);

        bMatrix4 mLocalMatrix;
        AcidEffect* mAcidEffect = nullptr;
        unsigned int mKey = 0;
        int mPlayerID = -1;
    };

    enum EventID { E_MISS_SHIFT = 0, E_PERFECT_SHIFT = 1, E_PERFECT_LAUNCH = 2, E_UPSHIFT = 3, E_DOWNSHIFT = 4 };
    enum eState { S_None = 0, S_Loading = 1, S_Loaded = 2, S_Updated = 3 };
    static constexpr int kMaxConns = 16;
    typedef UTL::Collections::Listable<VehicleRenderConn, kMaxConns> Registry;
    static constexpr int kNumSkinSlots = 8;

    VehicleRenderConn(const Sim::ConnectionData& data, CarType type);
    ~VehicleRenderConn() override;
    VehicleRenderConn(const VehicleRenderConn&) = delete;
    VehicleRenderConn& operator=(const VehicleRenderConn&) = delete;

    void OnClose() override { delete this; }
    int OnStatusCheck() override { return CanUpdate() ? 1 : 0; }
    virtual void OnRender(eView* view, int reflection, int shadowmap) = 0;
    virtual void OnFetch(float dt) = 0;
    virtual void OnLoaded(CarRenderInfo* info);
    virtual void GetRenderMatrix(bMatrix4* out) const;
    virtual void OnEvent(EventID) {}
    virtual bool IsFaded(eView* view) = 0;
    // The alpha the car fades with in the view (0 to 255); its screen
    // position and the pixel box around it go to the pointers given.
    virtual int GetFade(eView* view, bVector2* screen, bVector2* box) = 0;
    // The car's exhaust flames and tyre boost trails; nothing by default.
    virtual void DrawBackFireAndBoost(eView*) {}

    // Starts loading the car's render data; false when it exists already or
    // the type is none.
    bool Load(unsigned int worldId, CarRenderUsage usage, bool commit, const VehicleCustomizations* customizations,
              bool low_rez);
    void SetupLoading(bool commit);
    void Unload();
    void Update(float dt);
    bool CanUpdate() const { return mState >= S_Loaded; }
    bool CanRender() const { return !mHide && mState == S_Updated; }
    void HandleEvent(EventID id)
    {
        if (CanUpdate()) OnEvent(id);
    }
    // The name hash of the part's model at the minimum level (0 without one).
    unsigned int FindPart(CAR_PART_ID part);
    unsigned int HidePart(CAR_PART_ID part);
    void ShowPart(CAR_PART_ID part);

    CarRenderUsage GetUsage() const;
    unsigned int GetWorldID() const { return mWorldRef.mWorldID; }
    // Whether the view's game camera follows this car; any player view.
    bool IsViewAnchor(eView* view) const;
    bool IsViewAnchor() const;
    void setCulledByViewPort(eView* view, bool culled);
    bool isCulledByViewports() const;

    // For every live connection, in the order they were made.
    static void FetchData(float dt);
    static void UpdateLoading();
    static void RenderAll(eView* view, int reflection, int shadowmap);
    static void RenderNoFade(eView* view, int reflection);
    static void RenderFlares(eView* view, int reflection, int renderFlareFlags);
    static void RenderBackFire(eView* view);
    static void UpdateDynamicLights();

    static VehicleRenderConn* Find(unsigned int worldID);
    // The connection made `index`-th among the live ones (0 to kMaxConns - 1), or null.
    static VehicleRenderConn* GetConn(int index);
    static void SetAlphaFade(unsigned int worldID, float alpha);
    static void TriggerCarFX(unsigned int worldID, unsigned char index);
    static int GetCarFXIndex(unsigned int worldID);
    // The car's model-space box and render matrix; nothing is written when
    // the car has no connection or no render info.
    static void GetCarBBox(unsigned int worldID, bVector3& min, bVector3& max, bMatrix4& renderMatrix);

    // The lowest free skin slot, taken; 0 when all eight are taken (the car
    // then goes without a composite skin).
    static int TakeSkinSlot();
    static void ReturnSkinSlot(int slot);
    // Bit s-1 set: skin slot s is free.
    static unsigned int mOpenSkinSlots;
    // Set by whoever changes the lighting; the next no-fade pass resets every
    // loaded car's light cache once.
    static bool mResetLightCacheRequest;

    Attrib::Gen::ecar mAttributes;  // the car type's render attributes
    eState mState = S_None;
    CarType mCarType;
    WorldConn::Reference mWorldRef;
    RideInfo* mRideInfo = nullptr;
    CarRenderInfo* mRenderInfo = nullptr;
    bVector4 mModelOffset{0.0f, 0.0f, 0.0f, 0.0f};
    bool mHide = false;
    WCollider* mWCollider = nullptr;
    int mSkinSlot = 0;
    bool mIsCulledByViewPorts[4] = {true, true, true, true};

protected:
    // Binds the world reference once the world serves bodies.
    void LockWorld();
};

// The car lights' tuning, headlight then taillight, that the per-frame
// placement applies; the far start is shared.
extern float CarLightOffsets[2], CarLightSize[2], CarLightAngles[2], CarLightFalloff[2];
extern unsigned int CarLightColours;
extern float CarLightFarStart;
