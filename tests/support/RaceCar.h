// The test car of the AI and gameplay tests: "test_racer", a car of class
// "CAR" with the demo disc's tuning (its chassis, tyres, brakes, engine,
// gearbox, nitrous, powerslide, damage and body records), the vehicle body
// "RigidBody", the box collision
// shape, and the aivehicle and pidvalues records of the AI tuning, made
// through the "PVehicle" factory. The demo disc's vault is the database; the
// car and the AI tuning are a vault of their own beside it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AITuning.h"
#include "CarBoxBounds.h"
#include "SimHost.h"
#include "SurfaceDatabase.h"
#include "attrib/VaultTestSupport.h"
#include "camera/CameraAI.h"
#include "core/com/UCOMFactory.h"
#include "events/EventSys.h"
#include "gameplay/GRaceStatus.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/ChunkLoaders.h"
#include "main/Startup.h"
#include "physics/PVehicle.h"
#include "physics/PhysicsInfo.h"
#include "render/EmitterSystem.h"

class RaceCar {
public:
    static constexpr const char* kName = "test_racer";
    static constexpr const char* kDemoCar = "demo_coupe";

    RaceCar()
    {
        // The demo disc's vault is the database: the tests' own surface
        // database, if an earlier test left one, steps aside for it.
        SurfaceDatabase::Release();
        mDemo = DemoPack();
        mDb = LoadAttributeVaultFromPack("DEMO.BIN", "db", mDemo.data(), static_cast<unsigned int>(mDemo.size()));
        EXPECT_NE(mDb, nullptr);
        mExtra = CarPack();
        mExtraVault =
            LoadAttributeVaultFromPack("RACER.BIN", "racer", mExtra.data(), static_cast<unsigned int>(mExtra.size()));
        EXPECT_NE(mExtraVault, nullptr);
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        // An earlier test's race may have left the cameras' list standing.
        mOwnsAvoidables = CameraAI::TheAvoidables == nullptr;
        if (mOwnsAvoidables) CameraAI::Init();
        const std::vector<unsigned char> bytes = CarBoxBounds();
        mBounds.assign((bytes.size() + 15) / 16, Line{});
        std::memcpy(mBounds.data(), bytes.data(), bytes.size());
        EXPECT_TRUE(CallChunkLoader(Chunk()));
    }
    ~RaceCar()
    {
        DeleteCars();
        // A race status a test keeps past its cars lets go of the demo
        // disc's music settings before the vault goes.
        if (GRaceStatus::Exists()) GRaceStatus::fObj->mSettingskAttrib = Attrib::Gen::interactive_music_settings();
        CallChunkUnloader(Chunk());
        if (mOwnsAvoidables) CameraAI::Shutdown();
        SimHost::SetExists(false);
        // The rating tables hold the cars' tuning; each user starts afresh.
        Physics::Info::TheStockCars.clear();
        Physics::Info::Physics_Info_initialized = false;
        // The particle system keeps the records of the demo disc's effects it
        // made (a laid pick-up's gather poof); they go before the vault.
        gEmitterSystem.Shutdown();
        if (mExtraVault != nullptr) VaultTest::UnloadVault("racer", mExtraVault, false);
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    RaceCar(const RaceCar&) = delete;
    RaceCar& operator=(const RaceCar&) = delete;

    // Deletes every car; a test on a world does so before the world closes.
    static void DeleteCars()
    {
        while (PVehicle* car = PVehicle::mInstances.GetHead()) {
            if (car == PVehicle::mInstances.EndOfList()) break;
            delete car;
        }
    }

    bool Loaded() const { return mDb != nullptr && mExtraVault != nullptr; }

    // A car at `at` facing `heading`; null when the factory refuses it.
    PVehicle* Make(const UMath::Vector3& at, const UMath::Vector3& heading, DriverClass driver = DRIVER_RACER)
    {
        const VehicleParams params(nullptr, driver, Attrib::StringToKey(kName), heading, at, 0);
        return static_cast<PVehicle*>(UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(
            UCrc32("PVehicle"), Sim::Param::Of(params)));
    }

    // The demo disc's attribute source as a vault pack; its database also
    // holds the AI tuning's classes, so the car's vault exports collections only.
    static std::vector<uint8_t> DemoPack()
    {
        std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/attrib/ATTRIBUTES.json");
        std::stringstream stream;
        stream << file.rdbuf();
        EXPECT_NE(stream.str().find("\"classes\""), std::string::npos);
        const std::string text = AITuning::WithClasses(stream.str());
        std::vector<uint8_t> pack;
        std::string error;
        EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(text, pack, error)) << error;
        return pack;
    }

    // The test car and the AI tuning; the demo disc has the car-reset "default".
    static std::vector<uint8_t> CarPack() { return AITuning::CarPack("racer", kName); }

private:
    struct alignas(16) Line {
        unsigned char b[16];
    };
    bChunk* Chunk() { return reinterpret_cast<bChunk*>(mBounds.data()); }

    std::vector<uint8_t> mDemo, mExtra;
    Attrib::Vault* mDb = nullptr;
    Attrib::Vault* mExtraVault = nullptr;
    bool mOwnsAvoidables = false;
    std::vector<Line> mBounds;
};
