// The demo car from a disc made by the disc maker's own code: the start-up
// headers, then the preset car through the car loader, drawn with its parts
// at every level it uses and its skin composited; and the second car's own
// shape, as the car writers make its solids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "attrib/VaultTestSupport.h"
#include "core/hash/bStringHash.h"
#include "cars/CarLoader.h"
#include "cars/CarRenderInfo.h"
#include "cars/RideInfo.h"
#include "cars/UsedCarTextureInfo.h"
#include "database/carstable/FECarImageRecords.h"
#include "frontend/feng/FEHash.h"
#include "host/gx/GXTexFormat.h"
#include "main/BlockingTask.h"
#include "main/ResourceFile.h"
#include "main/Startup.h"
#include "platform/gamefile/bFile.h"
#include "render/StampManager.h"
#include "render/StreamPackLoader.h"
#include "render/TexturePack.h"
#include "render/TexturePackLoader.h"
#include "render/eSolid.h"
#include "render/eSolidPlat.h"
#include "support/DiscFileLayer.h"
#include "tools/lib/BundleWriter.h"
#include "tools/lib/DemoCarFilesWriter.h"
#include "tools/lib/VaultWriter.h"

namespace fs = std::filesystem;

namespace {

template <typename Done>
void Pump(Done done)
{
    for (int i = 0; i < 200000 && !done(); ++i) {
        ServiceResourceLoading();
        UpdateCoreLoopFromBlockingTask();
    }
}

class DemoCarDiscTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/zyl-democar-XXXXXX";
        sDir = mkdtemp(tmpl);
        sBuilt = BuildStartupBundles(ZYL_DEMO_DATA_DIR, sDir.string().c_str()) &&
                 VaultWriter::BuildAttributeVaults(ZYL_DEMO_DATA_DIR, sDir.string()) &&
                 DemoCarFiles::Build(ZYL_DEMO_DATA_DIR, sDir.string());
        MountDiscFileLayer(sDir.c_str());
        bInitFileSystem();
    }
    static void TearDownTestSuite()
    {
        bFileFlushCachedFiles();  // the packs' open files go with the disc
        UnmountDiscFileLayer();
        fs::remove_all(sDir);
    }

    static inline fs::path sDir;
    static inline bool sBuilt = false;
};

TEST_F(DemoCarDiscTest, ThePresetCarLoadsWithItsPartsAndCompositedSkin)
{
    ASSERT_TRUE(sBuilt) << "the disc was not built";
    for (const char* file : {"GLOBAL/CarHeadersMemoryFile.bin", "CARS/TEXTURES.BIN", "CARS/WHEELS/TEXTURES.BIN",
                             "CARS/WHEELS/GEOMETRY.BIN", "CARS/PRECOMPVINYLS/PRECOMPVINYLS.BIN",
                             "CARS/PRECOMPVINYLS/PRECOMPAMASK.BIN", "CARS/PRECOMPVINYLS/PRECOMPCTKLOGO.BIN",
                             "CARS/PLATES/GEOMETRY.BIN", "CARS/PLATES/TEXTURES.BIN", "CARS/mkestrel8/GEOMETRY.BIN",
                             "CARS/mkestrel8/TEXTURES.BIN", "CARS/copmidsize/GEOMETRY.BIN",
                             "CARS/copmidsize/TEXTURES.BIN"})
        EXPECT_TRUE(fs::exists(sDir / file)) << file;

    ResourceFile* global =
        LoadResourceFile("GLOBAL\\GLOBALB.BUN", RESOURCE_FILE_GLOBAL, 0, _kCategoryIndex_Asset, 128, 0, nullptr, nullptr);
    Pump([&] { return global->LoadingFinishedFlag != 0; });
    const CarType kestrel = CarPartDB.GetCarType(bStringHash("MKESTREL8"));
    ASSERT_NE(kestrel, CARTYPE_NONE);
    EXPECT_STREQ(CarTypeInfoArray[kestrel].GeometryFilename, "CARS\\mkestrel8\\GEOMETRY.BIN");

    // The start-up headers: the wheel pack's header comes from the header image.
    TheCarLoader.LoadStreamingHeaders();
    EXPECT_NE(StreamingSolidPackLoader.GetLoadedStreamingPack("CARS\\WHEELS\\GEOMETRY.BIN"), nullptr);
    for (const char* pack : {"CARS\\TEXTURES.BIN", "CARS\\WHEELS\\TEXTURES.BIN", "CARS\\PRECOMPVINYLS\\PRECOMPCTKLOGO.BIN"})
        EXPECT_NE(StreamingTexturePackLoader.GetLoadedStreamingPack(pack), nullptr) << pack;

    RideInfo ride;
    ride.FillWithPreset(FEHashUpper("KESTREL_CUSTOM"));
    ASSERT_EQ(ride.Type, kestrel);
    ride.SetCompositeNameHash(1, false);
    TheStampManager.mNbStamp = 0;

    TheCarLoader.SetLoadingMode(CarLoader::MODE_IN_GAME, 0);
    const int id = TheCarLoader.Load(&ride);
    bool done = false;
    TheCarLoader.BeginLoading([](void* flag) { *static_cast<bool*>(flag) = true; }, &done);
    Pump([&] { return done; });
    ASSERT_TRUE(done) << "loading never finished";
    EXPECT_TRUE(TheCarLoader.IsLoaded(id));

    // Every texture the texture-needs query lists for the car is on the disc.
    UsedCarTextureInfo needs;
    GetUsedCarTextureInfo(&needs, &ride, 0, 1);
    for (int i = 0; i < needs.NumTexturesToLoadPerm; ++i)
        EXPECT_NE(StreamingTexturePackLoader.GetStreamingEntry(needs.TexturesToLoadPerm[i]), nullptr)
            << "permanent texture " << i << " 0x" << std::hex << needs.TexturesToLoadPerm[i];

    // Models for every part the preset fits, at every level of detail it names.
    CarRenderInfo info(&ride);
    // The patch under the car is soft: dark in the middle, clear at the rim.
    ASSERT_NE(info.ShadowTexture, nullptr);
    ASSERT_NE(info.ShadowTexture->ImageData, nullptr);
    {
        const TextureInfo* shadow = info.ShadowTexture;
        const u32 w = u32(shadow->Width), h = u32(shadow->Height);
        auto alpha = [&](u32 x, u32 y) {
            return GXHostReadTexel(shadow->ImageData, w, shadow->PlatInfo->GraphicsFormat(), x, y) >> 24;
        };
        EXPECT_GT(alpha(w / 2, h / 2), 100u);
        EXPECT_GT(alpha(w / 2 + w / 5, h / 2), 100u) << "dark well out from the middle";
        EXPECT_EQ(alpha(0, 0), 0u);
        EXPECT_LE(alpha(w - 1, h / 2), 4u) << "clear at the rim";
    }
    int shown = 0;
    for (int slot = 0; slot < CarRenderInfo::kNumSlots; ++slot) {
        const DBCarPart* part = ride.GetPart(slot);
        if (part == nullptr) continue;
        for (int lod = ride.mMinLodLevel; lod <= ride.mMaxLodLevel; ++lod) {
            if (part->GetModelNameHash(0, lod, 0) == 0) continue;
            const eModel* model = info.GetModel(slot, lod);
            ASSERT_NE(model, nullptr) << "slot " << slot << " level " << lod;
            ASSERT_NE(model->Solid, nullptr) << "slot " << slot << " level " << lod;
            // Every strip is drawn with a row of the solid's texture table.
            const eSolidPlatInfo* plat = model->Solid->PlatInfo;
            for (int i = 0; plat != nullptr && i < plat->NumStrips; ++i) {
                const int t = plat->StripEntryTable[i].TextureNumber;
                EXPECT_TRUE(t >= 0 && t < model->Solid->NumTextureTableEntries) << "slot " << slot << " strip " << i;
            }
            ++shown;
        }
    }
    EXPECT_GT(shown, 20);
    EXPECT_NE(info.PlatePositionMarkers[1], nullptr);
    EXPECT_NE(info.SpoilerPositionMarker, nullptr);
    EXPECT_NE(info.DriverPositionMarker, nullptr);
    // Flares from the light markers: heads and brakes directional, the
    // reverse light only from the first model (from the top slot down) with it.
    int flares[4] = {};
    for (eLightFlare* f = info.LightFlareList.GetHead(); f != info.LightFlareList.EndOfList(); f = f->GetNext()) {
        ASSERT_LT(f->Type, 4);
        ++flares[f->Type];
        EXPECT_EQ(f->Flags, 4);
        if (f->Type == 3) {
            EXPECT_FLOAT_EQ(f->PositionZ, 0.2f);  // the brake light's, not the body's
        }
    }
    EXPECT_EQ(flares[0], 2);
    EXPECT_EQ(flares[1], 3);
    EXPECT_EQ(flares[3], 1);
    // The effect rows that collect markers found theirs in the models.
    EXPECT_FALSE(info.EmitterPositionList[10].IsEmpty());  // exhaust
    EXPECT_FALSE(info.EmitterPositionList[12].IsEmpty());  // rear plate
    EXPECT_TRUE(info.EmitterPositionList[11].IsEmpty());   // no speed-line marker on this car

    // The skin was composited: its stamps are queued.
    EXPECT_GT(TheStampManager.mNbStamp, 0);

    // The skin is laid out: the body's area is its colour with a dark seam
    // round each face; the hood's own skin, laid over the whole of it by the
    // compositor, holds the hood's area and is clear (green 0) elsewhere.
    {
        unsigned int names[2] = {bStringHash("MKESTREL8_SKIN1"), bStringHash("KESTREL_HOOD")};
        bool loaded = false;
        eLoadStreamingTexture(names, 2, [](void* flag) { *static_cast<bool*>(flag) = true; }, &loaded,
                              static_cast<eMemCategoryIndex>(14), 0);
        Pump([&] { return loaded; });
        const TextureInfo* skin = GetTextureInfo(names[0], 0, 0);
        const TextureInfo* hood = GetTextureInfo(names[1], 0, 0);
        ASSERT_TRUE(skin != nullptr && hood != nullptr && skin->ImageData != nullptr && hood->ImageData != nullptr);
        ASSERT_GT(skin->Width, 8);
        const auto green = [](const TextureInfo* t, float u, float v) {
            const u32 w = u32(t->Width), h = u32(t->Height);
            const u32 x = std::min(w - 1, u32(u * float(w))), y = std::min(h - 1, u32(v * float(h)));
            return (GXHostReadTexel(t->ImageData, w, t->PlatInfo->GraphicsFormat(), x, y) >> 8) & 0xFFu;
        };
        // The body's area is [0, 0.36] of v; its top face lies in the middle of it.
        EXPECT_GT(green(skin, 0.5f, 0.18f), 200u) << "the body's paint";
        EXPECT_LT(green(skin, 0.0f, 0.18f), 160u) << "the seam at the body's back edge";
        // The hood's area is u 0.5 to 0.75, v 0.5 to 0.62.
        EXPECT_GT(green(hood, 0.625f, 0.56f), 200u) << "the hood's own skin on the hood";
        for (const auto& [u, v] : {std::pair{0.5f, 0.18f}, {0.25f, 0.6f}, {0.9f, 0.9f}})
            EXPECT_EQ(green(hood, u, v), 0u) << "the hood's skin off the hood at " << u << ", " << v;
        eUnloadStreamingTexture(names, 2);
    }

    // The garage's composite and the race's eight each hold the whole body
    // paint as the car stable keeps it (512 x 512 texels of DXT1 blocks), so
    // a car painted in the garage races in that paint; the racers' logo
    // canvas holds a painted logo whole (256 x 256 intensity-alpha), so a
    // player's own logo reaches the logo his posters show.
    auto paintArrivesWhole = [&](const char* name, auto& record, int size, int width, unsigned char compression) {
        SCOPED_TRACE(name);
        unsigned int hash = bStringHash(name);
        bool loaded = false;
        eLoadStreamingTexture(&hash, 1, [](void* flag) { *static_cast<bool*>(flag) = true; }, &loaded,
                              static_cast<eMemCategoryIndex>(14), 0);
        Pump([&] { return loaded; });
        TextureInfo* target = GetTextureInfo(hash, 0, 0);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->Width, width);
        EXPECT_EQ(target->Height, width);
        EXPECT_EQ(target->ImageCompressionType, compression);
        record.ValidateBuffers();
        for (int i = 0; i < size; i += 8) record.ImageData[i] = static_cast<unsigned char>(i / 8);
        record.LoadPaint(target);
        ASSERT_NE(target->ImageData, nullptr);
        EXPECT_EQ(std::memcmp(target->ImageData, record.ImageData, size_t(size)), 0)
            << "the paint did not reach the texture whole";
        eUnloadStreamingTexture(&hash, 1);
    };
    for (const char* name : {"DUMMY_SKIN_FE", "DUMMY_SKIN1", "DUMMY_SKIN2", "DUMMY_SKIN3", "DUMMY_SKIN4", "DUMMY_SKIN5",
                             "DUMMY_SKIN6", "DUMMY_SKIN7", "DUMMY_SKIN8"}) {
        FECarPaintRecord paint;
        paintArrivesWhole(name, paint, CAR_PAINT_IMAGE_DATA_SIZE, 512, TEXCOMP_DXTC1);
    }
    FELogoPaintRecord logo;
    paintArrivesWhole("DUMMY_LOGO_CANVAS", logo, LOGO_PAINT_IMAGE_DATA_SIZE, 256, TEXCOMP_IA8);

    // Every precomposited vinyl the garage offers has its skin on the disc,
    // held with the shared textures or streamed with the precomposites.
    int vinyls = 0;
    for (DBCarPart* part = CarPartDB.GetFirstCarPart("test", kestrel, CARSLOTID_VINYL_GENERIC, 0, -1); part != nullptr;
         part = CarPartDB.GetNextCarPart("test", part, kestrel, CARSLOTID_VINYL_GENERIC, 0, -1), ++vinyls) {
        ride.SetPart(CARSLOTID_VINYL_GENERIC, part, true);
        const unsigned int skin = ride.GetGenericPrecompositeSkinNameHash();
        EXPECT_TRUE(GetTextureInfo(skin, 0, 0) != nullptr || StreamingTexturePackLoader.GetStreamingEntry(skin) != nullptr)
            << part->GetName();
    }
    EXPECT_GE(vinyls, 2);

    TheCarLoader.Unload(id);
    TheCarLoader.UnloadUnallocatedRideInfos(0);
    UnloadResourceFile(global);
    // The start-up headers go with this disc: later tests load packs of their own.
    eUnloadStreamingSolidPack("CARS\\WHEELS\\GEOMETRY.BIN");
    for (const char* pack : {"CARS\\TEXTURES.BIN", "CARS\\WHEELS\\TEXTURES.BIN", "CARS\\PRECOMPVINYLS\\PRECOMPCTKLOGO.BIN"})
        eUnloadStreamingTexturePack(pack);
}

}  // namespace

namespace {

// The base solid of a car's part at level B, as the car writers make it.
const SolidSource* BaseSolid(const std::vector<SolidSource>& solids, const std::string& name)
{
    for (const SolidSource& s : solids)
        if (s.Name == name) return &s;
    return nullptr;
}

// The second car is of another shape: the slots its parts file gives boxes
// for have its own (a longer, lower body, a lower roof set back), the slots
// it leaves out the shared ones.
TEST(DemoCarShapes, TheHornetsOwnSlotsHaveItsShapeAndTheRestTheSharedOnes)
{
    std::vector<SolidSource> kestrel, hornet, shared;
    ASSERT_TRUE(DemoCarFiles::CarSolids(ZYL_DEMO_DATA_DIR, "mkestrel8", kestrel, shared));
    ASSERT_TRUE(DemoCarFiles::CarSolids(ZYL_DEMO_DATA_DIR, "mhornet5", hornet, shared));
    const SolidSource* kBody = BaseSolid(kestrel, "mkestrel8_KESTREL_BODY_KIT00_B");
    const SolidSource* hBody = BaseSolid(hornet, "mhornet5_HORNET_BODY_KIT00_B");
    const SolidSource* kRoof = BaseSolid(kestrel, "mkestrel8_KESTREL_ROOF_B");
    const SolidSource* hRoof = BaseSolid(hornet, "mhornet5_HORNET_ROOF_B");
    const SolidSource* kSkirt = BaseSolid(kestrel, "mkestrel8_KESTREL_SKIRT_B");
    const SolidSource* hSkirt = BaseSolid(hornet, "mhornet5_HORNET_SKIRT_B");
    ASSERT_TRUE(kBody && hBody && kRoof && hRoof && kSkirt && hSkirt);
    EXPECT_GT(hBody->AABBMax[0] - hBody->AABBMin[0], kBody->AABBMax[0] - kBody->AABBMin[0]) << "a longer body";
    EXPECT_LT(hBody->AABBMax[2], kBody->AABBMax[2]) << "a lower body";
    EXPECT_LT(hRoof->AABBMax[2], kRoof->AABBMax[2]) << "a lower roof";
    EXPECT_LT(hRoof->AABBMax[0], kRoof->AABBMax[0]) << "the roof set back";
    for (int a = 0; a < 3; ++a) {
        EXPECT_FLOAT_EQ(hSkirt->AABBMin[a], kSkirt->AABBMin[a]) << "the shared skirt, axis " << a;
        EXPECT_FLOAT_EQ(hSkirt->AABBMax[a], kSkirt->AABBMax[a]) << "the shared skirt, axis " << a;
    }
}

// A spoiler rests on its car's rear deck: one of upgrade level 1 or more is
// drawn at the base's "SPOILER" marker, a level-0 one where its own shape
// puts it. Each stands above the deck (none is lost inside the body, where
// a player who fits it would see no spoiler at all), its underside on the
// deck, over the car's rear.
TEST(DemoCarShapes, EverySpoilerShowsAndRestsOnItsCarsRearDeck)
{
    struct Car {
        const char* type;
        const char* prefix;  // the part database's model names: type, then the car's own
    };
    int shown = 0;
    for (const Car& car : {Car{"mkestrel8", "KESTREL"}, Car{"mhornet5", "HORNET"}, Car{"copmidsize", "COPMID"}}) {
        SCOPED_TRACE(car.type);
        std::vector<SolidSource> solids, shared;
        ASSERT_TRUE(DemoCarFiles::CarSolids(ZYL_DEMO_DATA_DIR, car.type, solids, shared));
        const std::string type = car.type, prefix = car.prefix;
        const SolidSource* body = BaseSolid(solids, type + "_" + prefix + "_BODY_KIT00_B");
        const SolidSource* base = BaseSolid(solids, type + "_" + prefix + "_BASE_B");
        ASSERT_TRUE(body && base);
        const float deck = std::max(body->AABBMax[2], base->AABBMax[2]);
        const ePositionMarker* marker = nullptr;
        for (const ePositionMarker& m : base->Markers)
            if (m.NameHash == bStringHash("SPOILER")) marker = &m;
        ASSERT_NE(marker, nullptr);
        std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/cars/" + type + ".json");
        const nlohmann::json parts = nlohmann::json::parse(in, nullptr, false).value("parts", nlohmann::json::array());
        for (const nlohmann::json& part : parts) {
            if (part.value("slot", "") != "SPOILER" || !part.contains("models")) continue;
            const std::vector<std::string> names = part["models"].value("names", std::vector<std::string>{});
            ASSERT_EQ(names.size(), 2u);
            const std::string name = type + "_" + names[0] + "_" + names[1] + "_B";
            SCOPED_TRACE(name);
            const SolidSource* spoiler = BaseSolid(solids, name);
            ASSERT_NE(spoiler, nullptr);
            const bool onMarker = part.value("level", 0) >= 1;
            const float dx = onMarker ? marker->Matrix.v3.x : 0.0f, dz = onMarker ? marker->Matrix.v3.z : 0.0f;
            shown += spoiler->AABBMax[2] + dz > deck + 0.01f;
            EXPECT_GT(spoiler->AABBMax[2] + dz, deck + 0.01f) << "inside the body, below its deck at " << deck;
            EXPECT_NEAR(spoiler->AABBMin[2] + dz, deck, 0.02f) << "its underside against the deck at " << deck;
            EXPECT_LT(spoiler->AABBMax[0] + dx, 0.0f) << "over the rear half";
            EXPECT_GT(spoiler->AABBMin[0] + dx, body->AABBMin[0] - 0.25f) << "not far past the tail";
        }
    }
    EXPECT_EQ(shown, 4) << "the Kestrel's two spoilers, the Hornet's and the police car's";
}

}  // namespace
