// A car's wheels as drawn: sideways places and scales from the type's render
// attributes and the body kit, the culler's parts, the rear wheel and brake
// borrowed from the front, the brake heights and the car's box.
#include "RideFixture.h"
#include "attrib/VaultTestSupport.h"
#include "camera/Camera.h"
#include "cars/CarRenderGlobals.h"
#include "cars/CarRenderInfo.h"
#include "render/View.h"
#include "render/eMath.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "support/DatabaseAside.h"
#include "support/LoadedSolids.h"
#include "support/OpenViewScope.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

using namespace CarFixture;

namespace {

// One model for every level of detail.
std::array<unsigned int, 60> OneModel(const char* name)
{
    std::array<unsigned int, 60> entries;
    entries.fill(0xFFFFFFFFu);
    for (int lod = 0; lod < CARPART_LOD_NUM; ++lod) entries[size_t(lod * CarPartModelTable::NUM_MORPHS)] = bStringHash(name);
    return entries;
}

VaultWriter::Element Vector4(float x, float y, float z, float w)
{
    VaultWriter::Element e;
    const float v[4] = {x, y, z, w};
    e.bytes.resize(sizeof(v));
    std::memcpy(e.bytes.data(), v, sizeof(v));
    return e;
}

class CarWheelsTest : public RideTest {
protected:
    void AddParts(CarDataWriter::PartPack& pack) override
    {
        using A = Attribute;
        const char* const models[] = {"T_FRONT_WHEEL", "T_FRONT_BRAKE", "T_HOOD"};
        const int slots[] = {CARSLOTID_FRONT_WHEEL, CARSLOTID_FRONT_BRAKE, CARSLOTID_HOOD};
        for (int i = 0; i < 3; ++i) {
            const int table = pack.AddModelTable(OneModel(models[i]).data());
            Add(pack, models[i], slots[i], 0, {A::Int("MODEL_TABLE_OFFSET", table)});
        }
    }
    void SetUp() override
    {
        RideTest::SetUp();
        // Tyres 0.8 and 0.82 m either side of the centre line.
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("ecar");
        VaultWriter::CollectionBuilder* car = db.AddCollection("ecar", "x");
        const float tyres[4][4] = {{1.2f, 0.8f, 0.3f, 0.33f}, {1.2f, -0.8f, 0.3f, 0.33f},
                                   {-1.3f, -0.82f, 0.3f, 0.35f}, {-1.3f, 0.82f, 0.3f, 0.35f}};
        for (unsigned int i = 0; i < 4; ++i) {
            car->Set("TireOffsets", i, Vector4(tyres[i][0], tyres[i][1], tyres[i][2], tyres[i][3]));
            car->SetFloat("TireSkidWidth", i < 2 ? 0.2f : 0.3f, i);
        }
        // Kit 1 moves the wheels 20 mm out at the front and (held to a byte)
        // 255 mm at the back; kit 2's negative front offset counts as none.
        const float front[3] = {0.0f, 20.0f, -5.0f}, rear[3] = {0.0f, 300.0f, 0.0f}, scale[3] = {0.0f, 1.5f, 1.0f};
        for (unsigned int kit = 0; kit < 3; ++kit) {
            car->SetFloat("KitWheelOffsetFront", front[kit], kit);
            car->SetFloat("KitWheelOffsetRear", rear[kit], kit);
            car->SetFloat("TireSkidWidthKitScale", scale[kit], kit);
        }
        std::vector<uint8_t> pack = VaultWriter::BuildVaultPack({&db});
        vault = LoadAttributeVaultFromPack("TEST.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
        ASSERT_NE(vault, nullptr);

        // A front wheel 0.24 wide and 0.66 high with its brake marker 0.12 up;
        // a hood from (0.5, -0.7, 0.4) to (1.5, 0.7, 0.6).
        SolidListWriter list;
        SolidSource wheel = MakeBoxSolid("T_FRONT_WHEEL", 0.12f, 0.33f, 0.33f, "TYRE");
        ePositionMarker brake{};
        brake.NameHash = bStringHash("FRONT_BRAKE");
        brake.Matrix = SolidSource::Identity();
        brake.Matrix.v3 = bVector4(0.0f, 0.0f, 0.12f, 1.0f);
        wheel.Markers.push_back(brake);
        list.Solids.push_back(wheel);
        list.Solids.push_back(MakeBoxSolid("T_FRONT_BRAKE", 0.05f, 0.2f, 0.2f, "BRAKE"));
        SolidSource hood = MakeBoxSolid("T_HOOD", 0.5f, 0.7f, 0.1f, "HOOD");
        const float lo[3] = {0.5f, -0.7f, 0.4f}, hi[3] = {1.5f, 0.7f, 0.6f};
        std::memcpy(hood.AABBMin, lo, sizeof(lo));
        std::memcpy(hood.AABBMax, hi, sizeof(hi));
        list.Solids.push_back(hood);
        solids = std::make_unique<LoadedSolidList>(list);

        ride.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
        ride.SetPart(CARSLOTID_FRONT_WHEEL, Find(CARSLOTID_FRONT_WHEEL, "T_FRONT_WHEEL"));
        ride.SetPart(CARSLOTID_FRONT_BRAKE, Find(CARSLOTID_FRONT_BRAKE, "T_FRONT_BRAKE"));
        ride.SetPart(CARSLOTID_HOOD, Find(CARSLOTID_HOOD, "T_HOOD"));
        info = std::make_unique<CarRenderInfo>(&ride);
    }
    void TearDown() override
    {
        info.reset();
        solids.reset();
        if (vault != nullptr) VaultTest::UnloadVault("db", vault, true);
        TweakKitWheelOffsetFront = TweakKitWheelOffsetRear = 0.0f;
        RideTest::TearDown();
    }

    DatabaseAside aside;
    Attrib::Vault* vault = nullptr;
    std::unique_ptr<LoadedSolidList> solids;
    RideInfo ride;
    std::unique_ptr<CarRenderInfo> info;
};

TEST_F(CarWheelsTest, KitsPushTheWheelsOutAndScaleThemToTheirTyres)
{
    struct Case {
        int kit;
        float tweakFront;
        float offsets[4];
        float widthScales[4];
    };
    // Wheel widths 0.24 at both axles (the rear borrows the front wheel).
    const Case cases[] = {
        // Each offset is the tyre's place across the car negated, pushed a
        // kit's offset further from the centre line.
        {0, 0.0f, {-0.8f, 0.8f, 0.82f, -0.82f}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {1, 0.0f, {-0.82f, 0.82f, 1.075f, -1.075f}, {1.25f, 1.25f, 1.875f, 1.875f}},
        {2, 0.0f, {-0.8f, 0.8f, 0.82f, -0.82f}, {0.2f / 0.24f, 0.2f / 0.24f, 1.25f, 1.25f}},
        {0, 40.0f, {-0.84f, 0.84f, 0.82f, -0.82f}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {0, 40.9f, {-0.84f, 0.84f, 0.82f, -0.82f}, {1.0f, 1.0f, 1.0f, 1.0f}},  // whole millimetres
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kit " << c.kit << " tweak " << c.tweakFront);
        info->mKitNumber = c.kit;
        TweakKitWheelOffsetFront = c.tweakFront;
        info->UpdateWheelYRenderOffset();
        for (int w = 0; w < 4; ++w) {
            EXPECT_NEAR(info->WheelYRenderOffset[w], c.offsets[w], 1e-5f) << w;
            EXPECT_NEAR(info->WheelWidthScales[w], c.widthScales[w], 1e-5f) << w;
        }
        // Tyre radii 0.33 and 0.35 against a wheel of radius 0.33.
        EXPECT_NEAR(info->WheelRadiusScales[0], 1.0f, 1e-5f);
        EXPECT_NEAR(info->WheelRadiusScales[3], 0.35f / 0.33f, 1e-5f);
    }

    // Without a type row the offsets are zero.
    info->pCarTypeInfo = nullptr;
    info->UpdateWheelYRenderOffset();
    for (float offset : info->WheelYRenderOffset) EXPECT_EQ(offset, 0.0f);
}

TEST_F(CarWheelsTest, TheRearBorrowsTheFrontWheelBrakeAndBrakeHeight)
{
    const int lod = info->mMinLodLevel;
    const eModel* rearWheel = info->GetModel(CARSLOTID_REAR_WHEEL, lod);
    const eModel* rearBrake = info->GetModel(CARSLOTID_REAR_BRAKE, lod);
    ASSERT_NE(rearWheel, nullptr);
    ASSERT_NE(rearBrake, nullptr);
    EXPECT_EQ(rearWheel->Solid, info->GetModel(CARSLOTID_FRONT_WHEEL, lod)->Solid);
    EXPECT_EQ(rearBrake->Solid, info->GetModel(CARSLOTID_FRONT_BRAKE, lod)->Solid);
    EXPECT_NEAR(info->WheelWidths[1], 0.24f, 1e-5f);
    EXPECT_NEAR(info->WheelRadius[1], 0.33f, 1e-5f);
    // No "REAR_BRAKE" marker on the borrowed wheel: the front height serves.
    EXPECT_NEAR(info->WheelBrakeMarkerY[0], 0.12f, 1e-6f);
    EXPECT_NEAR(info->WheelBrakeMarkerY[1], 0.12f, 1e-6f);
    // Only the hood makes the box; wheels and brakes do not.
    EXPECT_EQ(info->AABBMin.x, 0.5f);
    EXPECT_EQ(info->AABBMin.z, 0.4f);
    EXPECT_EQ(info->AABBMax.x, 1.5f);
    EXPECT_EQ(info->AABBMax.y, 0.7f);
    // Until a render connection gives it its bounds, the car is as large as
    // its box: a front-end car is not culled for having no size.
    const bVector3 d(info->AABBMax.x - info->AABBMin.x, info->AABBMax.y - info->AABBMin.y,
                     info->AABBMax.z - info->AABBMin.z);
    EXPECT_GT(info->mRadius, 0.0f);
    EXPECT_NEAR(info->mRadius, 0.5f * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1e-5f);
}

TEST_F(CarWheelsTest, TheCullerFindsTheTyresTheirPairsAndTheUnderside)
{
    struct Case {
        eCullableCarParts part;
        float x, y, z;
    };
    const Case cases[] = {
        {CULLABLE_CAR_PART_TIRE_FL, 1.2f, 0.8f, 0.3f},      {CULLABLE_CAR_PART_TIRE_RL, -1.3f, 0.82f, 0.3f},
        {CULLABLE_CAR_PART_BRAKE_FR, 1.2f, -0.8f, 0.3f},    {CULLABLE_CAR_PART_SIDE_FRONT, 1.2f, 0.0f, 0.3f},
        {CULLABLE_CAR_PART_SIDE_REAR, -1.3f, 0.0f, 0.3f},   {CULLABLE_CAR_PART_UNDERNEATH, -0.05f, 0.0f, 0.65f},
    };
    for (const Case& c : cases) {
        const bVector3& at = info->TheCarPartCuller.CarPartInfoTable[c.part].Position;
        EXPECT_NEAR(at.x, c.x, 1e-5f) << c.part;
        EXPECT_NEAR(at.y, c.y, 1e-5f) << c.part;
        EXPECT_NEAR(at.z, c.z, 1e-5f) << c.part;
        EXPECT_EQ(info->TheCarPartCuller.Planes(c.part).Type, c.part);
    }
}

// Drawn where the tyre matrices put them: with the tyre matrices at the
// tyres' offsets (as the car connection and the garage place them), every
// hub lands on its own tyre, the left ones turned about and the rears one kit
// push further out.
TEST_F(CarWheelsTest, EachWheelIsDrawnAtItsOwnTyre)
{
    View* view = View::Get(EVIEW_PLAYER1);
    Camera camera;
    const OpenViewScope open(view, &camera, 300.0f);
    camera.CurrentKey.Position = bVector3(-6.0f, 0.0f, 0.0f);
    camera.CurrentKey.Direction = bVector3(1.0f, 0.0f, 0.0f);
    ride.mPartsEnabled[CARSLOTID_FRONT_WHEEL] = 1;
    ride.mMaxTireLodLevel = CARPART_LOD_E;
    info->mKitNumber = 1;
    info->UpdateWheelYRenderOffset();
    const bMatrix4 savedTurn = LeftTireRotateZMatrix;
    eIdentity(&LeftTireRotateZMatrix);
    LeftTireRotateZMatrix.v0.x = LeftTireRotateZMatrix.v1.y = -1.0f;  // a half turn about z

    bMatrix4 body, tyres[4];
    eIdentity(&body);
    for (int w = 0; w < 4; ++w) {
        const UMath::Vector4& at = info->mAttributes.TireOffsets(static_cast<unsigned int>(w));
        eIdentity(&tyres[w]);
        tyres[w].v3 = bVector4(at.x, at.y, at.z, 1.0f);
    }
    const bVector3 position(0.0f, 0.0f, 0.0f);
    ASSERT_EQ(info->Render(view, &position, &body, &body, tyres, tyres, tyres, 0, 0, 0, bVector3(1.0f, 1.0f, 0.0f),
                           false, 0, 0, 1.0f, 0, 0.0f, 7, nullptr, nullptr),
              1);
    // Kit 1: 20 mm out at the front, 255 mm at the back; the widened tyres
    // (scales 1.25 and 1.875 of a 0.24 wheel) reach half their extra width out.
    const float front = 0.02f + 0.24f * 0.25f * 0.5f, rear = 0.255f + 0.24f * 0.875f * 0.5f;
    const float out[4] = {front, front, rear, rear};
    for (int w = 0; w < 4; ++w) {
        const float y = tyres[w].v3.y;
        const float side = y > 0.0f ? 1.0f : -1.0f;
        EXPECT_NEAR(info->mTireLocalWorldCopy[w].v3.x, tyres[w].v3.x, 1e-4f) << w;
        EXPECT_NEAR(info->mTireLocalWorldCopy[w].v3.y, y + side * out[w], 1e-4f) << w;
    }
    EXPECT_LT(info->mTireLocalWorldCopy[0].v1.y, 0.0f) << "the left wheel turned about";
    EXPECT_GT(info->mTireLocalWorldCopy[1].v1.y, 0.0f);

    LeftTireRotateZMatrix = savedTurn;
}

}  // namespace
