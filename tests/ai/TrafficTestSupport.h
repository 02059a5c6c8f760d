// Test helpers of the traffic tests: cars that stand where the test puts
// them (listed with the world's vehicles, attachable to the traffic
// manager, with a driver that records placing and unspawning), and the
// attribute vault of the traffic tests, beside the demo disc's database,
// with the box collision shape loaded.
//
// The vault: car models "boxcar", "boxcar2" and "car0".."car11" with the box
// shape, "ghostcar" with a shape that is not loaded; traffic patterns
// "plain" (boxcar; density 100 %, no ramp; every pattern waits 2 s
// between spawns at a place), "twelve" (ghostcar ten times,
// then car10 and car11), "none" (no cars), "picky" (boxcar2, then boxcar at
// most twice), "skipghost" (boxcar, then ghostcar), "ramped" (density
// 100 %, 10 s ramp from 0.2), "half" (density 50 %), and the marker patterns
// "near" (spawn range 50 m, far range 200 m).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "attrib/AttribHash.h"
#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "gameplay/GRaceStatus.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/ChunkLoaders.h"
#include "physics/VehicleClass.h"
#include "sim/IAttachable.h"
#include "sim/InterfaceStubs.h"
#include "support/CarBoxBounds.h"
#include "support/RaceCar.h"
#include "support/SurfaceDatabase.h"
#include "world/WRoadNav.h"

namespace Traffic {

// A driver that records what the traffic manager asks of it.
struct Driver : Stubs::StubVehicleAI {
    using StubVehicleAI::StubVehicleAI;
    bool ResetVehicleToRoadNav(WRoadNav*) override
    {
        ++resets;
        return resetOk;
    }
    void SetSpawned() override { ++spawned; }
    void UnSpawn() override { ++unspawned; }
    bool IsCrashed() const override { return crashed; }
    int resets = 0, spawned = 0, unspawned = 0;
    bool resetOk = true, crashed = false;
};

struct Attachable : IAttachable {
    using IAttachable::IAttachable;
    bool Attach(UCOM::IUnknown*) override { return false; }
    bool Detach(UCOM::IUnknown*) override { return false; }
    bool IsAttached(const UCOM::IUnknown*) const override { return false; }
    void OnAttached(IAttachable*) override {}
    void OnDetached(IAttachable*) override {}
    const Sim::Attachments* GetAttachments() const override { return nullptr; }
};

// A car of a model; listed with the world's vehicles unless asked not to be.
struct Car : UCOM::Object, Stubs::StubVehicle, Attachable {
    Car(const char* model, const UMath::Vector3& at, bool isActive, const UCrc32& cls = VehicleClass::CAR,
        bool listed = true)
        : UCOM::Object(4), StubVehicle(this), Attachable(this), driver(this),
          key(Attrib::StringHash32(model)), position(at), vehicleClass(cls), active(isActive)
    {
        if (listed) AddToList(VEHICLE_ALL);
    }
    const UMath::Vector3& GetPosition() const override { return position; }
    bool IsActive() const override { return active; }
    bool IsLoading() const override { return loading; }
    unsigned int GetVehicleKey() const override { return key; }
    const UCrc32& GetVehicleClass() const override { return vehicleClass; }
    IVehicleAI* GetAIVehiclePtr() const override { return const_cast<Driver*>(&driver); }
    void Activate() override { active = true; }
    IAttachable* AsAttachable() { return this; }

    Driver driver;
    unsigned int key;
    UMath::Vector3 position;
    UCrc32 vehicleClass;
    bool active;
    bool loading = false;
};

// The race status, in a play mode, while it lives.
struct RaceStatus {
    explicit RaceStatus(PlayMode mode)
    {
        GRaceStatus::Init();
        GRaceStatus::fObj->mPlayMode = mode;
    }
    ~RaceStatus() { GRaceStatus::Shutdown(); }
    RaceStatus(const RaceStatus&) = delete;
    RaceStatus& operator=(const RaceStatus&) = delete;
};

// One entry of a traffic pattern: the model, its limit of cars in use and its chance.
inline VaultWriter::Element Entry(const char* model, unsigned int maxCount = 0, unsigned int chance = 0)
{
    const unsigned int words[6] = {Attrib::StringHash32("pvehicle"), Attrib::StringHash32(model), 0, 0, maxCount,
                                   chance};
    VaultWriter::Element e;
    e.bytes.resize(sizeof(words));
    std::memcpy(e.bytes.data(), words, sizeof(words));
    return e;
}

// The traffic vault, beside the demo disc's database.
inline std::vector<uint8_t> Pack()
{
    VaultWriter::VaultBuilder db("traffic");
    db.AddClass("pvehicle");
    db.AddClass("trafficpattern");
    std::vector<std::string> boxed = {"boxcar", "boxcar2"};
    for (int i = 0; i < 12; ++i) boxed.push_back("car" + std::to_string(i));
    for (const std::string& name : boxed)
        db.AddCollection("pvehicle", name)->SetUInt("CollisionKey", Attrib::StringHash32("carbox"));
    db.AddCollection("pvehicle", "ghostcar")->SetUInt("CollisionKey", Attrib::StringHash32("nothere"));

    auto pattern = [&db](const char* name, std::vector<VaultWriter::Element> entries) {
        VaultWriter::CollectionBuilder* p = db.AddCollection("trafficpattern", name);
        for (unsigned int i = 0; i < entries.size(); ++i) EXPECT_TRUE(p->Set("Vehicles", i, entries[i])) << name;
        p->SetInt("RaceDensity", 100);
        p->SetFloat("SpawnRange", 160.0f);
        p->SetFloat("SpawnWaitTime", 2.0f);
        return p;
    };
    pattern("plain", {Entry("boxcar")});
    std::vector<VaultWriter::Element> twelve(10, Entry("ghostcar"));
    twelve.push_back(Entry("car10"));
    twelve.push_back(Entry("car11"));
    pattern("twelve", twelve);
    pattern("none", {});
    pattern("picky", {Entry("boxcar2"), Entry("boxcar", 2)});
    pattern("skipghost", {Entry("boxcar"), Entry("ghostcar")});
    VaultWriter::CollectionBuilder* ramped = pattern("ramped", {Entry("boxcar")});
    ramped->SetFloat("DensityRampTime", 10.0f);
    std::vector<uint8_t> curve(64, 0);
    const float ys[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    for (int row = 0; row < 4; ++row) std::memcpy(&curve[16 * row + 4], &ys[row], 4);
    VaultWriter::Element rampCurve;
    rampCurve.bytes = curve;
    EXPECT_TRUE(ramped->Set("DensityRampCurve", 0, rampCurve));
    pattern("half", {Entry("boxcar")})->SetInt("RaceDensity", 50);
    VaultWriter::CollectionBuilder* near = pattern("near", {Entry("boxcar")});
    near->SetFloat("SpawnRange", 50.0f);
    near->SetFloat("FarMarkerRange", 200.0f);
    return VaultWriter::BuildVaultPack({&db});
}

// The vault and the box shape, loaded while it lives.
class World {
public:
    World()
    {
        // The tests' own surface database, if an earlier test left one, steps aside.
        SurfaceDatabase::Release();
        mDemo = RaceCar::DemoPack();
        mDb = LoadAttributeVaultFromPack("DEMO.BIN", "db", mDemo.data(), static_cast<unsigned int>(mDemo.size()));
        EXPECT_NE(mDb, nullptr);
        mPack = Pack();
        mTraffic =
            LoadAttributeVaultFromPack("TRAFFIC.BIN", "traffic", mPack.data(), static_cast<unsigned int>(mPack.size()));
        EXPECT_NE(mTraffic, nullptr);
        const std::vector<unsigned char> bytes = CarBoxBounds();
        mBounds.assign((bytes.size() + 15) / 16, Line{});
        std::memcpy(mBounds.data(), bytes.data(), bytes.size());
        EXPECT_TRUE(CallChunkLoader(Chunk()));
    }
    ~World()
    {
        CallChunkUnloader(Chunk());
        if (mTraffic != nullptr) VaultTest::UnloadVault("traffic", mTraffic, false);
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static unsigned int Key(const char* name) { return Attrib::StringHash32(name); }

private:
    struct alignas(16) Line {
        unsigned char b[16];
    };
    bChunk* Chunk() { return reinterpret_cast<bChunk*>(mBounds.data()); }
    std::vector<uint8_t> mDemo, mPack;
    Attrib::Vault* mDb = nullptr;
    Attrib::Vault* mTraffic = nullptr;
    std::vector<Line> mBounds;
};

}  // namespace Traffic
