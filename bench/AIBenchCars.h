// Benchmark helper: the AI benches' car "bench_ai" (the demo disc's tuning
// with the AI tuning records) and the world round it: the demo database and
// the car's vault, the car box bounds, the event system, the cameras' list
// of avoidables. Cars are made through the "PVehicle" factory.
#pragma once

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AIMath.h"
#include "camera/CameraAI.h"
#include "events/EventSys.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/ChunkLoaders.h"
#include "main/Startup.h"
#include "physics/PVehicle.h"
#include "tests/support/AITuning.h"
#include "tests/support/CarBoxBounds.h"
#include "tests/support/SimHost.h"
#include "tests/support/SurfaceDatabase.h"

class AIBenchCars {
public:
    AIBenchCars()
    {
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        CameraAI::Init();
        InitASinLut();
        // The demo database is the database: a map's surface database steps aside.
        SurfaceDatabase::Release();
        mPack = DemoPack();
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        mCarPack = AITuning::CarPack("aibench", "bench_ai");
        mCarVault = LoadAttributeVaultFromPack("AIBENCH.BIN", "aibench", mCarPack.data(),
                                               static_cast<unsigned int>(mCarPack.size()));
        const std::vector<unsigned char> bytes = CarBoxBounds();
        mBounds.assign((bytes.size() + 15) / 16, Line{});
        std::memcpy(mBounds.data(), bytes.data(), bytes.size());
        CallChunkLoader(reinterpret_cast<bChunk*>(mBounds.data()));
    }
    ~AIBenchCars()
    {
        for (PVehicle* car : mCars) delete car;
        CallChunkUnloader(reinterpret_cast<bChunk*>(mBounds.data()));
        CameraAI::Shutdown();
        SimHost::SetExists(false);
    }
    AIBenchCars(const AIBenchCars&) = delete;
    AIBenchCars& operator=(const AIBenchCars&) = delete;

    bool Loaded() const { return mDb != nullptr && mCarVault != nullptr; }

    // An active car, deleted with this; null when the factory refuses it.
    PVehicle* Make(const UMath::Vector3& at, const UMath::Vector3& heading, DriverClass driver)
    {
        const VehicleParams params(nullptr, driver, Attrib::StringToKey("bench_ai"), heading, at, 0);
        PVehicle* car = static_cast<PVehicle*>(UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(
            UCrc32("PVehicle"), Sim::Param::Of(params)));
        if (car == nullptr) return nullptr;
        car->Activate();
        mCars.push_back(car);
        return car;
    }

private:
    static std::vector<uint8_t> DemoPack()
    {
        std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/attrib/ATTRIBUTES.json");
        std::stringstream stream;
        stream << file.rdbuf();
        // The demo database holds the AI tuning's classes too.
        const std::string text = AITuning::WithClasses(stream.str());
        std::vector<uint8_t> pack;
        std::string error;
        VaultWriter::BuildVaultPackFromJson(text, pack, error);
        return pack;
    }

    struct alignas(16) Line {
        unsigned char b[16];
    };
    std::vector<uint8_t> mPack, mCarPack;
    Attrib::Vault* mDb = nullptr;
    Attrib::Vault* mCarVault = nullptr;
    std::vector<Line> mBounds;
    std::vector<PVehicle*> mCars;
};
