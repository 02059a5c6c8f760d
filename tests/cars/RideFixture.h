// A car "X" (type 0) with kit bodies and bumpers, their kit damage parts,
// paints, a paint group with swatches and vinyls, loaded for car
// description tests; light materials for its paints are made known.
#pragma once

#include "CarDataFixture.h"
#include <cstring>

#include "cars/RideInfo.h"
#include "frontend/feng/FEHash.h"

namespace CarFixture {

constexpr unsigned int kKitKey = 0x796C0CB0u;

inline Attribute Kit(int k) { return Attribute::Key(kKitKey, static_cast<unsigned int>(k)); }
inline Attribute Morphs(int n) { return Attribute::Int("MORPHTARGET_NUM", n); }

// Light materials named by the paint group, each a plain colour.
struct PaintMaterials {
    eLightMaterial base{}, variant{}, a{}, b{};
    PaintMaterials()
    {
        Set(base, "MAT_BASE", 0.1f);
        Set(variant, "MAT_VARIANT", 0.2f);
        Set(a, "MAT_A", 0.6f);
        Set(b, "MAT_B", 1.0f);
    }
    ~PaintMaterials()
    {
        for (eLightMaterial* m : {&base, &variant, &a, &b}) m->Remove();
    }
    // Listed as a loaded material pack would list them.
    static void Set(eLightMaterial& m, const char* name, float red)
    {
        m.NameHash = bStringHash(name);
        m.feData.EnvmapMinScale = m.feData.EnvmapMaxScale = 1.0f;
        m.feData.EnvmapMinR = m.feData.EnvmapMaxR = red;
        LightMaterialList.AddTail(&m);
    }
};

class RideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using A = Attribute;
        CarDataWriter::PartPack pack;
        Add(pack, "BODY_KIT00", CARSLOTID_BODY, 0, {Kit(0)});
        Add(pack, "BODY_KIT02", CARSLOTID_BODY, 1, {Kit(2)});
        Add(pack, "FRONT_BUMPER_KIT03", CARSLOTID_FRONT_BUMPER, 1, {Kit(3), Morphs(2)});
        Add(pack, "FRONT_BUMPER_PLAIN", CARSLOTID_FRONT_BUMPER, 0);
        Add(pack, "REAR_BUMPER_PLAIN", CARSLOTID_REAR_BUMPER, 0);
        Add(pack, "SKIRT_PLAIN", CARSLOTID_SKIRT, 0);
        Add(pack, "HOOD", CARSLOTID_HOOD, 0);
        Add(pack, "X_KIT03_DAMAGE0_FRONT", CARSLOTID_DAMAGE0_FRONT, 0, {Kit(3), Morphs(2)});
        for (const char* area : {"FRONT", "FRONTLEFT", "FRONTRIGHT", "REAR", "REARLEFT", "REARRIGHT"}) {
            const std::string name = std::string("X_KITW02_DAMAGE0_") + area;
            Add(pack, name.c_str(), GetCarSlotIDFromName((std::string("DAMAGE0_") + area).c_str()), 0, {Kit(2)});
        }
        Add(pack, "PAINT_SILVER", CARSLOTID_BASE_PAINT, 0);
        Add(pack, "PAINT_CALIPER", CARSLOTID_BASE_PAINT, 0, {A::Key(kBrandKey, bStringHash("CALIPER"))});
        Add(pack, "GROUP_GLOSS", CARSLOTID_BODY_PAINT_GROUP, 0,
            {A::Hash("MAT0", "MAT_BASE"), A::Hash("MAT1", "MAT_VARIANT"), A::Hash("TONE_A", "MAT_A"),
             A::Hash("TONE_B", "MAT_B")});
        Add(pack, "SWATCH_RED", CARSLOTID_BODY_PAINT_SWATCH, 0,
            {A::Hash("MATNAMEA", "TONE_A"), A::Hash("MATNAMEB", "TONE_B"), A::Float("BLEND", 0.5f)});
        Add(pack, "SWATCH_MISSING", CARSLOTID_BODY_PAINT_SWATCH, 0,
            {A::Hash("MATNAMEA", "TONE_A"), A::Hash("MATNAMEB", "TONE_NONE")});
        Add(pack, "VINYL_FLAME", CARSLOTID_VECTORVINYL, 0, {A::Int("MIRROR", 1)});
        Add(pack, "VINYL_STAR", CARSLOTID_VECTORVINYL, 0);
        Add(pack, "VINYL_L1_COLOR01", CARSLOTID_VINYL_COLOUR, 0);
        AddParts(pack);
        ChunkWriter w;
        AddTables(w);
        pack.Write(w);
        chunks = std::make_unique<LoadedCarChunks>(w.GetBuffer());
        chunks->Load();
    }
    void TearDown() override { chunks.reset(); }
    // More parts of car "X" a derived fixture puts in the same pack.
    virtual void AddParts(CarDataWriter::PartPack&) {}

    static void Add(CarDataWriter::PartPack& pack, const char* name, int slot, int level, std::vector<Attribute> more = {})
    {
        pack.AddPart("X", Named(name, slot, level, std::move(more)));
    }
    // The part of a slot with a name.
    static DBCarPart* Find(int slot, const char* name)
    {
        return CarPartDB.GetCarPart("test", CarType(0), slot, bStringHash(name), nullptr, -1);
    }
    static const char* NameIn(const RideInfo& ride, int slot)
    {
        const DBCarPart* p = ride.mPartsTable[slot];
        return p ? p->GetName() : "(none)";
    }

    PaintMaterials materials;
    std::unique_ptr<LoadedCarChunks> chunks;
};

}  // namespace CarFixture
