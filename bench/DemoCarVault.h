// Benchmark helper: the world a benchmark's cars live in while it lives: the
// event, simulation host and camera services, the demo disc's tuning, a
// box-shaped car class of the demo coupe's records on the behaviours named,
// and the car box's collision bounds.
#pragma once

#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "camera/CameraAI.h"
#include "events/EventSys.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/ChunkLoaders.h"
#include "main/Startup.h"
#include "tests/support/CarBoxBounds.h"
#include "tests/support/PhysicsCars.h"
#include "tests/support/SimHost.h"

namespace DemoCarVault {

inline std::vector<uint8_t> DemoPack()
{
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/attrib/ATTRIBUTES.json");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<uint8_t> pack;
    std::string error;
    VaultWriter::BuildVaultPackFromJson(text.str(), pack, error);
    return pack;
}

// A vault of one car class of its own, so that its tuning names the behaviours.
inline std::vector<uint8_t> BoxCar(const char* vault, const char* name, const char* suspension, const char* engine)
{
    VaultWriter::VaultBuilder v(vault);
    v.AddClass("pvehicle");
    VaultWriter::CollectionBuilder* car = PhysicsCars::AddBoxCar(v, name, suspension);
    car->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", engine);
    for (const char* cls : {"chassis", "tires", "brakes", "engine", "transmission", "nos", "induction"})
        car->SetRefSpec(cls, cls, "demo_coupe");
    return VaultWriter::BuildVaultPack({&v});
}

class LoadedBounds {
public:
    LoadedBounds()
    {
        const std::vector<unsigned char> bytes = CarBoxBounds();
        mLines.assign((bytes.size() + 15) / 16, Line{});
        std::memcpy(mLines.data(), bytes.data(), bytes.size());
        CallChunkLoader(reinterpret_cast<bChunk*>(mLines.data()));
    }
    ~LoadedBounds() { CallChunkUnloader(reinterpret_cast<bChunk*>(mLines.data())); }
    LoadedBounds(const LoadedBounds&) = delete;
    LoadedBounds& operator=(const LoadedBounds&) = delete;

private:
    struct alignas(16) Line {
        unsigned char b[16];
    };
    std::vector<Line> mLines;
};

class BenchWorld {
public:
    BenchWorld(const char* vault, const char* car, const char* suspension, const char* engine)
    {
        if (!EventSys::Exists()) InitEventSystem();
        EventSys::ClearQueues(-1);
        SimHost::SetExists(true);
        CameraAI::Init();
        mPack = DemoPack();
        LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        mCarPack = BoxCar(vault, car, suspension, engine);
        std::string file = std::string(vault) + ".BIN";
        for (char& ch : file) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        LoadAttributeVaultFromPack(file.c_str(), vault, mCarPack.data(), static_cast<unsigned int>(mCarPack.size()));
        mBounds = std::make_unique<LoadedBounds>();
    }
    // The cars go first.
    ~BenchWorld()
    {
        mBounds.reset();
        CameraAI::Shutdown();
        EventSys::ClearQueues(-1);
        SimHost::SetExists(false);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

private:
    std::vector<uint8_t> mPack, mCarPack;
    std::unique_ptr<LoadedBounds> mBounds;
};

}  // namespace DemoCarVault
