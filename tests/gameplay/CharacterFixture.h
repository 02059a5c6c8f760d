// Stand-in cars for the character and AI racer tests: a car that attaches to
// its character and reports what it was told, and a vehicle factory that
// makes such cars while a test arms it (the game's own vehicles otherwise).
#pragma once

#include <memory>
#include <vector>

#include "core/com/UCOMFactory.h"
#include "core/memory/MemoryOperators.h"
#include "physics/PVehicle.h"
#include "sim/InterfaceStubs.h"
#include "sim/SimAttachments.h"
#include "sim/SimTypes.h"

namespace CharacterTest {

// A simable that answers with its car type's record.
struct AttributedSimable : Stubs::StubSimable {
    using StubSimable::StubSimable;
    const Attrib::Instance& GetAttributes() const override { return mAttributes; }
    Attrib::Instance mAttributes{static_cast<Attrib::Collection*>(nullptr), 0};
};

struct FakeCar : UCOM::Object, AttributedSimable, Stubs::StubVehicle, Stubs::StubRigidBody, Stubs::StubVehicleAI,
                 IAttachable {
    FakeCar()
        : UCOM::Object(5), AttributedSimable(this), StubVehicle(this), StubRigidBody(this), StubVehicleAI(this),
          IAttachable(this), mAttachments(this)
    {
    }
    ~FakeCar()
    {
        mAttachments.DetachAll();
        UnList();
    }

    // Attachments.
    bool Attach(UCOM::IUnknown* object) override { return mAttachments.Attach(object); }
    bool Detach(UCOM::IUnknown* object) override { return mAttachments.Detach(object); }
    bool IsAttached(const UCOM::IUnknown* object) const override { return mAttachments.IsAttached(object); }
    void OnAttached(IAttachable*) override {}
    void OnDetached(IAttachable*) override {}
    const Sim::Attachments* GetAttachments() const override { return &mAttachments; }

    // The vehicle.
    ISimable* GetSimable() override { return this; }
    const UMath::Vector3& GetPosition() const override { return mPosition; }
    void GetForwardVector(UMath::Vector3& out) const override { out = mForward; }
    void Kill() override { ++mKills; }
    void Activate() override { mActive = true; }
    void Deactivate() override { mActive = false; }
    bool IsActive() const override { return mActive; }
    bool IsLoading() const override { return mLoading; }
    float GetOffscreenTime() const override { return mOffscreen; }
    void SetDriverClass(DriverClass driver) override { mDriver = driver; }
    DriverClass GetDriverClass() const override { return mDriver; }
    void SetSpeed(float speed) override { mSpeed = speed; }
    bool SetVehicleOnGround(const UMath::Vector3& position, const UMath::Vector3& direction) override
    {
        mPosition = position;
        mPlacedDirection = direction;
        ++mPlacements;
        return true;
    }

    Sim::Attachments mAttachments;
    UMath::Vector3 mPosition = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mForward = {0.0f, 0.0f, 1.0f};
    UMath::Vector3 mPlacedDirection = {0.0f, 0.0f, 0.0f};
    bool mActive = false;
    bool mLoading = false;
    float mOffscreen = 0.0f;
    float mSpeed = 0.0f;
    DriverClass mDriver = DRIVER_NONE;
    int mKills = 0;
    int mPlacements = 0;
};

// What the vehicle factory was asked, and the cars it made while armed.
struct FactoryLog {
    bool armed = false;
    bool fail = false;     // armed, but no car comes out
    bool loading = false;  // the cars made are still loading
    std::vector<unsigned int> keys;
    std::vector<DriverClass> drivers;
    std::vector<unsigned int> flags;
    std::vector<std::unique_ptr<FakeCar>> cars;
};

inline FactoryLog& Factory()
{
    static FactoryLog log;
    return log;
}

inline ISimable* MakeCar(Sim::Param param)
{
    FactoryLog& log = Factory();
    if (!log.armed) return PVehicle::Construct(param);
    const VehicleParams* params = param.As<VehicleParams>();
    log.keys.push_back(params->pvehicle.GetCollection());
    log.drivers.push_back(params->carClass);
    log.flags.push_back(params->Flags);
    if (log.fail) return nullptr;
    log.cars.push_back(std::make_unique<FakeCar>());
    log.cars.back()->mLoading = log.loading;
    return log.cars.back().get();
}

// Arms the factory for the fixture's life. The stand-in registers on first
// use, after every static prototype, so that it is the one the factory finds.
struct ArmedFactory {
    ArmedFactory()
    {
        static UCOM::Factory<Sim::Param, ISimable, UCrc32>::Prototype stand_in(UCrc32("PVehicle"), MakeCar);
        Factory() = FactoryLog{};
        Factory().armed = true;
    }
    ~ArmedFactory() { Factory() = FactoryLog{}; }
};

}  // namespace CharacterTest
