// Benchmark helper: the demo disc's tuning as a vault pack, a box-shaped car
// of the demo coupe's records on the behaviours named, and the car box's
// collision bounds held loaded while the helper lives.
#pragma once

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/VaultWriter.h"
#include "main/ChunkLoaders.h"
#include "tests/support/CarBoxBounds.h"
#include "tests/support/PhysicsCars.h"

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

}  // namespace DemoCarVault
