// The drawing behaviours of cars: each opens the car's render connection and,
// whenever the render side asks, fills the car's render service packet from
// the car's simulation state (wheels, lights, hidden parts, damage, nitrous,
// gear, body motion, ground under the wheels). The variants differ in the
// render usage they announce and in the engine fields they add.
#pragma once

#include <map>

#include "core/containers/QxSTLAllocator.h"
#include "core/tune/AverageWindow.h"
#include "physics/DrawVehicle.h"
#include "render/RenderConnPackets.h"

class IEngine;
class IEngineDamage;
class INISCarControl;
class IRBVehicle;
class ISpikeable;
class ISuspension;
class ITransmission;
class IVehicle;

// Seconds over which the rear-wheel spin shown in a powerslide is averaged.
extern float Tweak_BrakePowerslideAngWheelSpeed;

class DrawCar : public DrawVehicle {
public:
    DrawCar(const BehaviorParams& bp, CarRenderUsage usage);
    ~DrawCar() override;

    // IModel and IRenderable
    bool InView() const override { return mInView; }
    float DistanceToView() const override { return mDistanceToView; }
    bool IsRenderable() const override;
    bool IsHidden() const override;
    void HideModel() override;
    void ReleaseModel() override;
    void ReleaseChildModels() override;
    void HidePart(const UCrc32& name) override;
    void ShowPart(const UCrc32& name) override;
    bool IsPartVisible(const UCrc32& name) const override;

    // Behavior
    void Reset() override {}
    void OnTaskSimulate(float) override {}
    void OnBehaviorChange(const UCrc32& mechanic) override;

    // The render connection's service call.
    bool OnService(HSIMSERVICE service, Sim::Packet* packet) override;
    // Fills the packet from the car.
    virtual void OnService(RenderConn::Pkt_Car_Service& pkt);

    HSIMSERVICE GetRenderService() const { return mRenderService; }

protected:
    IVehicle* mVehicle;
    IEngine* mEngine;

private:
    void OpenRenderService(CarRenderUsage usage);
    void ServiceWheel(RenderConn::Pkt_Car_Service& pkt, unsigned int wheel, bool staging, float worldTime);

    HSIMSERVICE mRenderService;
    AverageWindow mAverageWheelTurningForStaging;
    ISuspension* mSuspension;
    IRBVehicle* mRBVehicle;
    INISCarControl* mNIS;
    ISpikeable* mSpikeDamage;
    std::map<UCrc32, int, std::less<UCrc32>,
             xcore::qxstl_std_allocator<std::pair<const UCrc32, int>, _kCategoryIndex_Physics, 0>>
        mParts;  // hidden car parts and how often each was hidden
    bool mInView;
    float mDistanceToView;
    bool mHidden;
    bool mBrakePowerslide;
    AverageWindow mPowerslideAngWheelSpeed;
};

class DrawTraffic : public DrawCar {
public:
    explicit DrawTraffic(const BehaviorParams& bp) : DrawCar(bp, CarRenderUsage_AITraffic) {}
    static Behavior* Construct(const BehaviorParams& bp);
};

// Adds gear, shift, nitrous and engine power and speed.
class DrawPerformanceCar : public DrawCar {
public:
    DrawPerformanceCar(const BehaviorParams& bp, CarRenderUsage usage);
    void OnBehaviorChange(const UCrc32& mechanic) override;
    using DrawCar::OnService;
    void OnService(RenderConn::Pkt_Car_Service& pkt) override;

protected:
    ITransmission* mTransmission;
    IEngine* mPerformanceEngine;  // its own copy of the engine

private:
    void RefreshPerformance();
};

class DrawNISCar : public DrawPerformanceCar {
public:
    explicit DrawNISCar(const BehaviorParams& bp) : DrawPerformanceCar(bp, carRenderUsage_NISCar) {}
    static Behavior* Construct(const BehaviorParams& bp);
};

class DrawCopCar : public DrawPerformanceCar {
public:
    explicit DrawCopCar(const BehaviorParams& bp) : DrawPerformanceCar(bp, CarRenderUsage_AICop) {}
    static Behavior* Construct(const BehaviorParams& bp);
};

// Adds the blown engine.
class DrawRaceCar : public DrawPerformanceCar {
public:
    DrawRaceCar(const BehaviorParams& bp, CarRenderUsage usage);
    // None when the owner is no vehicle.
    static Behavior* Construct(const BehaviorParams& bp);
    void OnBehaviorChange(const UCrc32& mechanic) override;
    using DrawPerformanceCar::OnService;
    void OnService(RenderConn::Pkt_Car_Service& pkt) override;

private:
    IEngineDamage* mEngineDamage;
};
