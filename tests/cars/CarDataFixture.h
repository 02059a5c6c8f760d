// Car data made by the writers and loaded through the chunk loaders; every
// chunk is unloaded again when the fixture goes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cars/CarChunkLoaders.h"
#include "cars/CarPartDatabase.h"
#include "cars/PresetCar.h"
#include "core/chunk/bChunkLoader.h"
#include "lib/CarDataWriter.h"
#include "lib/ChunkWriter.h"
#include "support/ThrowingAsserts.h"

// One loaded stream of car chunks.
class LoadedCarChunks {
public:
    explicit LoadedCarChunks(const std::vector<unsigned char>& stream)
        : mBytes(new unsigned char[stream.size() + 16]), mSize(stream.size())
    {
        // The stream is written for a 16-byte aligned start.
        mData = mBytes.get() + (16 - reinterpret_cast<uintptr_t>(mBytes.get()) % 16) % 16;
        std::copy(stream.begin(), stream.end(), mData);
    }
    ~LoadedCarChunks()
    {
        if (!mLoaded) return;
        ForEachChunk([](bChunk* c) {
            if (bChunkLoader* own = bChunkLoader::FindLoader(c->GetID())) own->UnloaderFunction(c);
            UnloaderCarInfo(c);
            UnloaderFEPresetCars(c);
            UnloaderFEPresetSkins(c);
        });
    }
    // Offers each top-level chunk to the car loaders; the number taken.
    int Load()
    {
        mLoaded = true;
        int taken = 0;
        ForEachChunk([&](bChunk* c) { taken += LoaderCarInfo(c) + LoaderFEPresetCars(c) + LoaderFEPresetSkins(c); });
        return taken;
    }
    bChunk* First() { return reinterpret_cast<bChunk*>(mData); }
    template <typename Visit>
    void ForEachChunk(Visit visit)
    {
        for (unsigned char* p = mData; p < mData + mSize;) {
            bChunk* c = reinterpret_cast<bChunk*>(p);
            if (c->GetID() != 0) visit(c);
            p += 8 + c->GetSize();
        }
    }

private:
    std::unique_ptr<unsigned char[]> mBytes;
    unsigned char* mData;
    size_t mSize;
    bool mLoaded = false;
};

namespace CarFixture {
using CarDataWriter::Attribute;
using CarDataWriter::PartIdUpgradeGroup;

constexpr unsigned int kBrandKey = 0xEBB03E66u;

// A table of 86 types: "X" (racing, paintable) is type 0, "WHEELS" type 1,
// "TRAFFIC1" type 2 (traffic), "COPCAR" type 3 (cop).
inline std::vector<CarTypeInfo> Types()
{
    std::vector<CarTypeInfo> types;
    types.push_back(CarDataWriter::MakeCarType("X", "xmodel", CarType(0), CAR_USAGE_TYPE_RACING));
    types.back().Paintable = 1;
    types.push_back(CarDataWriter::MakeCarType("WHEELS", "WHEELS", CarType(1), CAR_USAGE_TYPE_WHEELS));
    types.push_back(CarDataWriter::MakeCarType("TRAFFIC1", "traffic1", CarType(2), CAR_USAGE_TYPE_TRAFFIC));
    types.push_back(CarDataWriter::MakeCarType("COPCAR", "copcar", CarType(3), CAR_USAGE_TYPE_COP));
    while (types.size() < NUM_CARTYPES)
        types.push_back(CarDataWriter::MakeCarType("", "", CarType(types.size()), CAR_USAGE_TYPE_RACING));
    return types;
}

// The attributes of a named part of a slot at an upgrade level.
inline std::vector<Attribute> Named(const char* name, int slot, int level = 0, std::vector<Attribute> more = {})
{
    std::vector<Attribute> a = {Attribute::Text("NAME_OFFSET", name), Attribute::Hash("PART_NAME_BASE_HASH", name),
                                Attribute::UInt("PARTID_UPGRADE_GROUP", PartIdUpgradeGroup(GetCarPartFromSlot(slot), level, 0))};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// Type table, slot types (own type, then WHEELS) and the empty animation chunks.
inline void AddTables(ChunkWriter& w)
{
    CarDataWriter::AddCarTypeTable(w, Types());
    CarDataWriter::AddSlotTypes(w, CarDataWriter::DefaultSlotTypes(bStringHash("WHEELS")), {});
    CarDataWriter::AddEmptySlotAnimations(w);
}
}  // namespace CarFixture
