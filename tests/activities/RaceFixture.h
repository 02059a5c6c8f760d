// Shared fixture of the race activity tests: a simulation in a chosen user
// mode, the data-access table, a car factory that records what it was asked
// to make, and clean-up of players, cars and HUDs.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "events/EventSys.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"
#include "gameplay/RaceDatabase.h"
#include "main/Startup.h"
#include "physics/PVehicle.h"
#include "sim/InterfaceStubs.h"
#include "sim/Sim.h"
#include "sim/SimActivity.h"
#include "sim/SimAttachments.h"
#include "sim/interfaces/IEntity.h"
#include "sim/interfaces/IPlayer.h"
#include "support/SimHost.h"

namespace RaceTest {

// A car made by the test factory: a vehicle whose speed the test sets, with
// an attachment list so that players can drive it.
class Car : public UCOM::Object, public Stubs::StubSimable, public Stubs::StubVehicle, public IAttachable {
public:
    Car(const VehicleParams& params)
        : UCOM::Object(3), Stubs::StubSimable(this), Stubs::StubVehicle(this), IAttachable(this),
          position(params.initialPos), driver(params.carClass), flags(params.Flags), mList(new Sim::Attachments(this))
    {
    }
    ~Car() override
    {
        Sim::Attachments* list = mList;
        mList = nullptr;
        delete list;
    }
    bool Attach(UCOM::IUnknown* object) override { return mList != nullptr && mList->Attach(object); }
    bool Detach(UCOM::IUnknown* object) override { return mList != nullptr && mList->Detach(object); }
    bool IsAttached(const UCOM::IUnknown* object) const override { return mList != nullptr && mList->IsAttached(object); }
    void OnAttached(IAttachable*) override {}
    void OnDetached(IAttachable*) override {}
    const Sim::Attachments* GetAttachments() const override { return mList; }
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    float GetSpeedometer() const override { return speed; }
    float GetAbsoluteSpeed() const override { return speed; }

    UMath::Vector3 position;
    DriverClass driver;
    unsigned int flags;
    float speed = 0.0f;

private:
    Sim::Attachments* mList;
};

inline std::vector<Car*>& Cars()
{
    static std::vector<Car*> cars;
    return cars;
}

// From the first call on, "PVehicle" makes a test car.
inline void ServeCars()
{
    static UCOM::Factory<Sim::Param, ISimable, UCrc32>::Prototype prototype(
        UCrc32("PVehicle"), [](Sim::Param param) -> ISimable* {
            Car* car = new Car(*param.As<VehicleParams>());
            Cars().push_back(car);
            return car;
        });
}

class RaceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!EventSys::Exists()) InitEventSystem();
        EventSys::ClearQueues(-1);
        SimHost::SetExists(false);
        ServeCars();
        DALManager::Get().Reset();
        GRaceDatabase::Shutdown();
        GRaceDatabase::Init();
        ClearLanguageStrings();
        SkipFE = 0;
        SkipFESplitScreen = false;
    }
    void TearDown() override
    {
        for (IPlayer* player : std::vector<IPlayer*>(IPlayer::GetList(PLAYER_ALL).begin(),
                                                     IPlayer::GetList(PLAYER_ALL).end()))
            UCOM::QueryInterface<Sim::IEntity>(player)->Kill();
        EventSys::ClearQueues(-1);
        SimHost::SetExists(false);
        for (Car* car : Cars()) delete car;
        Cars().clear();
        ClearLanguageStrings();
        DALManager::Get().Reset();
    }
    void StartSim(Sim::eUserMode mode) { Sim::Init(UCrc32::kNull, mode); }
    void SetLocalRacers(int n) { DALManager::Get().SetInt(DALManager::kNumLocalRacers, n); }
};

}  // namespace RaceTest
