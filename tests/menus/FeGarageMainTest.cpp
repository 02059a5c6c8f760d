// The garage screen: the pieces that follow from the rear bumper and the hood,
// the car following the loader's states, and the garage camera over a small
// set of front-end camera records, all at a fixed frame time.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CustomizeFixture.h"
#include "attrib/AttribTweak.h"
#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "camera/SelectCarCameraMover.h"
#include "cars/CarTypeInfo.h"
#include "cars/FrontEndRenderingCar.h"
#include "database/DALManager.h"
#include "host/sc/SC.h"
#include "render/RenderModule.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngine.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "platform/input/ActionQueue.h"
#include "support/ScopedFEng.h"
#include "support/ScreenPrintfLines.h"
#include "render/PaintTextures.h"
#include "render/StampManager.h"
#include "../render/PaintTestSupport.h"
#include "render/StreamPackLoader.h"
#include "world/TrackPositionMarkers.h"

namespace {

using CarFixture::Attribute;
using CustomizeFixture::CustomizeTest;

// Screen records point at camera records; the body shop's second level is
// missing, the paint shop's widescreen variant has no lens. One custom colour
// palette for the paint shop.
const char* const kCameras = R"({"vaults": [{"name": "garage", "database": true, "classes": ["fecameras", "color_palette"],
  "collections": [
    {"class": "color_palette", "name": "plt_custom07", "fields": {"TakeoverColor": [4278190335, 4294901760]}},
    {"class": "fecameras", "name": "cam_initial",
     "fields": {"Radius": 7.0, "OrbitVAngle": 20.0, "FOV": 40.0, "LookAt": [0.0, 0.0, 0.5]},
     "extra": [{"name": "OrbitHAngle", "type": "Float", "values": [30.0]},
               {"name": "TireAngle", "type": "Float", "values": [12.0]},
               {"name": "CameraRef", "type": "RefSpec", "values": [["fecameras", "cam_initial_wide"]]}]},
    {"class": "fecameras", "name": "cam_initial_wide", "fields": {"Radius": 8.0, "OrbitVAngle": 20.0, "FOV": 50.0}},
    {"class": "fecameras", "name": "cam_paint", "fields": {"Radius": 5.0, "OrbitVAngle": 10.0, "FOV": 35.0},
     "extra": [{"name": "CameraRef", "type": "RefSpec", "values": [["fecameras", "cam_paint_wide"]]},
               {"name": "BlendTime", "type": "Float", "values": [1.0]}]},
    {"class": "fecameras", "name": "cam_paint_wide", "fields": {"Radius": 9.0, "FOV": 0.0}},
    {"class": "fecameras", "name": "customize_0_fecustomizeinitial",
     "extra": [{"name": "CameraRef", "type": "RefSpec", "values": [["fecameras", "cam_initial"]]}]},
    {"class": "fecameras", "name": "customize_0_fecustomizepaintshop",
     "extra": [{"name": "CameraRef", "type": "RefSpec", "values": [["fecameras", "cam_paint"]]},
               {"name": "CarRotateSpeed", "type": "Float", "values": [0.25]}]},
    {"class": "fecameras", "name": "customize_0_fecustomizepaintshop_level2",
     "extra": [{"name": "CameraRef", "type": "RefSpec", "values": [["fecameras", "cam_paint"]]}]},
    {"class": "fecameras", "name": "customize_0_fecustomizepaintshop_level3",
     "extra": [{"name": "CameraRef", "type": "RefSpec", "values": [["fecameras", "cam_paint"]]}]}
  ]}]})";


// The two message ids that the loading test counts with Queued: kCarLoading after a new ride is
// requested, kCarShown after the loaded car has been switched in.
constexpr unsigned int kCarShown = 0x913FA282u;
constexpr unsigned int kCarLoading = 0xA05A328Eu;
constexpr float kFrame = 1.0f / 60.0f;

// Reopens the garage screen over the camera records above and a marker at (10, 20, 0). The
// attribute database, the marker list and the aspect ratio are global, so whatever a test changes
// there has to be put back.
class FeGarageMainTest : public CustomizeTest {
protected:
    void SetUp() override
    {
        mMarker.NameHash = bStringHash("CarPosition_Main");
        mMarker.Position = bVector3(10.0f, 20.0f, 0.0f);
        // The marker joins the list before the base set-up, so it is already there when the garage
        // screen first opens.
        TrackPositionMarkerList.AddTail(&mMarker);
        CustomizeTest::SetUp();
        std::string error;
        ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(kCameras, mPack, error)) << error;
        // The camera records are the attribute database while the test runs.
        mOtherDb = Attrib::Database::sThis;
        // The global is emptied before the camera pack loads, so that pack does not meet the
        // earlier database. mOtherDb keeps the old pointer for TearDown.
        Attrib::Database::sThis = nullptr;
        mDb = LoadAttributeVaultFromPack("GARAGE.BIN", "garage", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        Frame(kFrame);
        // The screen opens again, now with its camera records, on a 4:3 screen.
        DALManager::Get().SetInt(5057, 0);
        mGarage.reset();
        ScreenConstructorData screen;
        screen.PackageFilename = "FeGarageMain.fng";
        mGarage.emplace(&screen);
        mFEng.mFeng->mFEng->PushPackage("FeGarageMain.fng", 100, 0, false);
    }
    // The order matters: the screen goes first, while its camera records are still loaded, then
    // the vault, and the earlier database is back in place before the base tears down.
    void TearDown() override
    {
        mGarage.reset();
        // mDb is still null if an assertion in SetUp failed before the load, and gtest runs
        // TearDown even then.
        if (mDb != nullptr) VaultTest::UnloadVault("garage", mDb, true);
        Attrib::Database::sThis = mOtherDb;
        CustomizeTest::TearDown();
        // The marker is a member of the fixture, so it must leave the global list before the
        // fixture is destroyed.
        mMarker.Remove();
    }
    // Adds candidates for slots 30, 40 and 80 and two hoods, so that each piece the screen has to
    // choose has both a plain and a matching version.
    void AddParts(CarDataWriter::PartPack& pack) override
    {
        CustomizeTest::AddParts(pack);
        for (const char* name : {"X_KIT00_LEFT_BRAKELIGHT", "X_KIT03_LEFT_BRAKELIGHT"}) AddPart(pack, name, 30);
        AddPart(pack, "X_KIT00_RIGHT_BRAKELIGHT", 40);
        // Only this light has models, down to detail level 3.
        AddPart(pack, "X_KIT03_RIGHT_BRAKELIGHT", 40,
                {Attribute::Int("LOD_NAME_PREFIX_SELECTOR", 0), Attribute::Text("LOD_CHARACTERS_OFFSET", "ABCD"),
                 Attribute::TextPair("LOD_BASE_NAME", "KIT03", "RIGHT_BRAKELIGHT"), Attribute::Int("MAX_LOD", 3)});
        AddPart(pack, "X_KIT00_ENGINE", 80);
        AddPart(pack, "X_STYLE02_ENGINE", 80);
        AddPart(pack, "X_STOCK_HOOD", CARSLOTID_HOOD, {Attribute::Int("STOCK", 1)});
        // The upgrade group is built from the hood's car part number, not its slot number, hence
        // the conversion through GetCarPartFromSlot.
        pack.AddPart("X", {Attribute::Text("NAME_OFFSET", "X_STYLE02_HOOD"), Attribute::Hash("PART_NAME_BASE_HASH", "X_STYLE02_HOOD"),
                           Attribute::UInt("PARTID_UPGRADE_GROUP", CarDataWriter::PartIdUpgradeGroup(GetCarPartFromSlot(CARSLOTID_HOOD), 0, 2))});
    }
    // Messages of that id waiting for the garage's package.
    int Queued(unsigned long id) const
    {
        int n = 0;
        // Walks the queue without taking anything out, so a message is counted again on later
        // calls while it stays queued. Only the id is compared; each match adds 1.
        for (FEMinNode* node = mFEng.mFeng->mFEng->MsgQ.GetHead(); node != nullptr; node = node->GetNext())
            n += static_cast<FEMessageNode*>(node)->MsgID == id;
        return n;
    }
    // Goes through the screen's message handler instead of calling HandleTick directly. The
    // loading test relies on this path to switch a finished car in.
    void Tick() { mGarage->NotificationMessage(0xC98356BAu, nullptr, 0, 0); }
    static std::string In(const RideInfo& ride, int slot)
    {
        const DBCarPart* part = ride.GetPart(slot);
        return part != nullptr ? part->GetName() : "(none)";
    }

    // Constructed with the fixture, so the engine exists before SetUp pushes the garage package
    // onto it.
    ScopedFEng mFEng{"FeGarageMain.fng"};
    alignas(16) TrackPositionMarker mMarker{};
    // The vault is loaded from these bytes, so they are a member and outlive the unload in
    // TearDown.
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    Attrib::Database* mOtherDb = nullptr;
};

TEST_F(FeGarageMainTest, PiecesFollowFromTheRearBumperAndTheHood)
{
    RideInfo ride;
    ride.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
    ride.SetPart(CARSLOTID_REAR_BUMPER, Find(CARSLOTID_REAR_BUMPER, "X_KIT03_REAR_BUMPER"), true);
    ride.SetPart(CARSLOTID_HOOD, Find(CARSLOTID_HOOD, "X_STOCK_HOOD"), true);
    // With a record passed, the chosen pieces are written to it as well as to the ride; the later
    // calls pass null and change the ride alone.
    mGarage->HandleSpecialCustomization(&ride, mRecord);
    EXPECT_EQ(In(ride, CARSLOTID_EXHAUST), "X_KIT03_EXHAUST");
    // No streamed model of the kit's own lights: the plain ones stand in.
    EXPECT_EQ(In(ride, 30), "X_KIT00_LEFT_BRAKELIGHT");
    EXPECT_EQ(In(ride, 40), "X_KIT00_RIGHT_BRAKELIGHT");
    EXPECT_EQ(In(ride, 80), "X_KIT00_ENGINE");
    EXPECT_EQ(Installed(*mRecord, CARSLOTID_EXHAUST), "X_KIT03_EXHAUST") << "the record follows";

    ride.SetPart(CARSLOTID_HOOD, Find(CARSLOTID_HOOD, "X_STYLE02_HOOD"), true);
    // The exhaust already follows kit 3 at this point, so clearing the bumper shows whether a
    // missing one resets it.
    ride.SetPart(CARSLOTID_REAR_BUMPER, nullptr, true);
    mGarage->HandleSpecialCustomization(&ride, nullptr);
    EXPECT_EQ(In(ride, 80), "X_STYLE02_ENGINE");
    EXPECT_EQ(In(ride, CARSLOTID_EXHAUST), "X_KIT03_EXHAUST") << "no rear bumper: the exhaust stays";

    // One kit light with a streamed model at the garage's lowest detail level
    // brings both of the kit's own lights.
    eStreamingEntry model{};
    // The 3 matches the part's MAX_LOD of 3. This light carries the LOD attributes, so it has a
    // model name to hash; the assertion below rules out a zero hash, which would make the lookup
    // meaningless.
    model.NameHash = Find(40, "X_KIT03_RIGHT_BRAKELIGHT")->GetModelNameHash(0, 3, 0);
    ASSERT_NE(model.NameHash, 0u);
    eStreamingPack pack{};
    pack.StreamingEntryTable = &model;
    pack.StreamingEntryNumEntries = 1;
    // The pack and its entry live on the stack but are linked into a global list. Keep fatal
    // assertions out of the lines up to Remove, since an early return would leave the list
    // pointing at a dead frame.
    StreamingSolidPackLoader.LoadedStreamingPackList.AddTail(&pack);
    ride.SetPart(CARSLOTID_REAR_BUMPER, Find(CARSLOTID_REAR_BUMPER, "X_KIT03_REAR_BUMPER"), true);
    mGarage->HandleSpecialCustomization(&ride, nullptr);
    pack.Remove();
    EXPECT_EQ(In(ride, 30), "X_KIT03_LEFT_BRAKELIGHT");
    EXPECT_EQ(In(ride, 40), "X_KIT03_RIGHT_BRAKELIGHT");
}

TEST_F(FeGarageMainTest, TheCarWaitsForTheLoaderAndShowsOnceOnItsMarker)
{
    GarageCarLoader& loader = *GarageCarLoader::GetInstance();
    // Loads now stay unfinished until FinishAll, which makes the waiting state observable.
    mCars.mInstant = false;
    // A car of type 1 is showing; the customer picks one of type 0.
    RideInfo shown;
    shown.Init(CarType(1), CarRenderUsage_Player, 0, 0, 0);
    loader.LoadRideInfo(&shown);
    mCars.FinishAll();
    // Update notices the finished load and Switch accepts it, which leaves a type 1 car as the
    // current one before the screen asks for type 0.
    loader.Update();
    loader.Switch();
    ASSERT_NE(loader.GetCurrentRideInfo(), nullptr);
    mGarage->EnableCarRendering();
    // The request hides the car at once, queues the loading message and puts the car state back to
    // 0; the state becomes 1 when the new car is switched in.
    mGarage->SetRideInfo(mRecord, -1);
    EXPECT_FALSE(mGarage->mRenderingCar->Visible);
    EXPECT_EQ(Queued(kCarLoading), 1);
    EXPECT_EQ(mGarage->mCarState, 0);
    mGarage->HandleTick();
    EXPECT_FALSE(mGarage->mRenderingCar->Visible) << "not loaded yet";

    mCars.FinishAll();
    // From here on loads finish by themselves, so a later SetRideInfo needs just one Tick to
    // arrive.
    mCars.mInstant = true;
    Tick();  // the loader finishes, the screen switches it in
    EXPECT_EQ(mGarage->mCarState, 1);
    EXPECT_TRUE(mGarage->mRenderingCar->Visible);
    EXPECT_EQ(mGarage->GetCarType(), 0);
    Tick();
    EXPECT_EQ(Queued(kCarShown), 1) << "once";

    // The wheels stand the body on the marker: the mean radius less the mean hub height over it.
    FrontEndRenderingCar& car = *mGarage->mRenderingCar;
    CarTypeInfoArrayUpdated = true;  // a new car type table: the shown car takes it in
    mGarage->HandleTick();
    EXPECT_FALSE(CarTypeInfoArrayUpdated);
    float lift = 0.0f;
    for (unsigned int i = 0; i < 4; ++i) {
        bVector4 hub(0.0f, 0.0f, 0.0f, 0.0f);
        float radius = 0.0f;
        car.LookupWheelPosition(i, &hub);
        car.LookupWheelRadius(i, radius);
        // Each wheel gives a quarter of its radius less its hub height. With a radius of 0.35 and
        // a hub at 0.05 on all four, each adds 0.075 and the lift is 0.3.
        lift += (radius - hub.z) / 4.0f;
        EXPECT_FLOAT_EQ(car.TireMatrices[i].v3.x, hub.x) << i;
        EXPECT_FLOAT_EQ(car.TireMatrices[i].v3.w, 1.0f) << i;
    }
    EXPECT_FLOAT_EQ(car.Position.x, 10.0f);
    EXPECT_FLOAT_EQ(car.Position.y, 20.0f);
    // The marker's own height is 0, so the car's z is the lift alone.
    EXPECT_NEAR(car.Position.z, lift, 1e-6f);

    mGarage->NotificationMessage(0x0AD4BBDCu, nullptr, 0, 0);  // a movie starts
    EXPECT_FALSE(car.Visible);
    Tick();
    EXPECT_FALSE(car.Visible) << "hidden behind the movie";
    CarTypeInfoArrayUpdated = true;
    mGarage->HandleTick();
    EXPECT_TRUE(CarTypeInfoArrayUpdated) << "a hidden car leaves the table news for later";
    // The hidden car left this global flag set, so it is cleared by hand before the next car
    // arrives.
    CarTypeInfoArrayUpdated = false;
    // A car that arrives behind the movie stays hidden too.
    mGarage->SetRideInfo(mRecord, -1);
    Tick();
    EXPECT_EQ(mGarage->mCarState, 1);
    EXPECT_FALSE(car.Visible) << "arrived behind the movie";
    // Ends the hiding that the movie message began. The car that arrived meanwhile is shown at
    // once, without another tick.
    mGarage->NotificationMessage(0x18883F75u, nullptr, 0, 0);
    EXPECT_TRUE(car.Visible);
}

TEST_F(FeGarageMainTest, TheCameraPlacesFromItsRecordsThenBlendsAndOrbits)
{
    SelectCarCameraMover& mover = *mGarage->mpCameraMover;
    // The first record places the camera without blending.
    EXPECT_FLOAT_EQ(mover.CurrentCameraData.Radius, 7.0f);
    EXPECT_FLOAT_EQ(mover.CurrentCameraData.OrbitHAngle, 30.0f);
    // The record's TireAngle ends up in a static member of the screen class, not in the camera
    // mover.
    EXPECT_FLOAT_EQ(FeGarageMain::CarSelectTireSteerAngle, 12.0f);

    mGarage->ResetCameraPosition(FeGarageMain::eCamera_Paint);
    EXPECT_EQ(mGarage->mCameraOrbitLevel, 1);
    mGarage->HandleTick();
    EXPECT_FLOAT_EQ(mover.GoalAnimCameraData.Radius, 5.0f) << "later records blend";
    // The goal has moved to cam_paint while the current camera still holds the old radius, which
    // is what separates a blend from a placement.
    EXPECT_FLOAT_EQ(mover.CurrentCameraData.Radius, 7.0f);
    // The level is held within 0 to 2: three steps up from 1 stop at 2, and three steps down from
    // there stop at 0. Record names count from one, so level 1 reads the "_level2" record.
    for (bool up : {true, true, true}) mGarage->ChangeCameraOrbitLevel(up);
    EXPECT_EQ(mGarage->mCameraOrbitLevel, 2);
    for (bool up : {false, false, false}) mGarage->ChangeCameraOrbitLevel(up);
    EXPECT_EQ(mGarage->mCameraOrbitLevel, 0);

    // Turning by the set speed wraps past a full turn.
    mGarage->mGoalOrbitH = 359.9f;
    // The speed is chosen so that one frame turns exactly 0.3 degrees: 359.9 + 0.3 = 360.2, which
    // wraps to 0.2.
    mGarage->SetCameraHRotateSpeed(0.3f / (Tweak_HorizontalCameraConstantSpeed * kFrame));
    mGarage->UpdateCamera(0, 0);
    EXPECT_NEAR(mGarage->mGoalOrbitH, 0.2f, 1e-3f);
    mGarage->SetCameraHRotateSpeed(0.0f);

    // The screen's turntable: (int)(65535 x 0.25 x dt) a tick.
    mMarker.Angle = 0;
    // Clearing the remembered key makes the next tick take the screen's record afresh. The orbit
    // level is now 0, and its paint shop record is the one of the three that has a CarRotateSpeed.
    mGarage->mScreenKeyCamIsSetTo = 0;
    mGarage->HandleTick();
    EXPECT_EQ(mGarage->mCarRotateSpeed, 0.25f);
    // 65535 x 0.25 / 60 is 273.06, which the int cast cuts to 273. The angle is 16 bits wide, so
    // it wraps by itself after a full turn.
    EXPECT_EQ(mMarker.Angle, static_cast<unsigned short>(static_cast<int>(65535.0f * 0.25f * kFrame)));

    // Widescreen: a variant without a lens keeps the normal camera; one with a lens is taken.
    SCHostSetAspectRatio(SC_ASPECT_RATIO_16x9);
    // The widescreen answer is remembered, so it has to be dropped after each change of aspect
    // ratio for the new one to count.
    eForgetWidescreen();
    // cam_paint_wide has a radius of 9 but an FOV of 0, so it is passed over; cam_initial_wide has
    // an FOV of 50 and is used below.
    EXPECT_EQ(mGarage->FindScreenCameraInfo(), Attrib::StringToLowerCaseKey("cam_paint"));
    mGarage->ResetCameraPosition(FeGarageMain::eCamera_Initial);
    EXPECT_EQ(mGarage->mCameraKey, Attrib::StringToLowerCaseKey("cam_initial_wide"));
    SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3);
    eForgetWidescreen();

    // A screen without a record says so and leaves the camera.
    ClearScreenPrintf();
    const float goal = mover.GoalAnimCameraData.Radius;
    mGarage->ResetCameraPosition(FeGarageMain::eCamera_BodyShop);
    // A key of 0 means that no record was found. The goal radius is compared with the one saved
    // before the call.
    EXPECT_EQ(mGarage->mScreenKey, 0u);
    EXPECT_TRUE(ScreenShows("Couldn't find FE camera: customize_0_fecustomizebodyshop_level2"));
    EXPECT_FLOAT_EQ(mover.GoalAnimCameraData.Radius, goal);
}

TEST_F(FeGarageMainTest, TheTweakStickNudgesTheAimOnlyWhenItsValueChanges)
{
    SelectCarCameraMover& mover = *mGarage->mpCameraMover;
    ActionQueue& stick = *mGarage->mActionQ[0];
    stick.mConnected = true;
    mGarage->mUserTweak = 2.0f;
    mGarage->mCameraKey = Attrib::StringToLowerCaseKey("cam_initial");
    // Queues one stick event and lets the screen handle it straight away, so each push is judged
    // alone.
    const auto push = [&](float value) {
        stick.fQueue.enqueue(ActionData(FRONTENDACTION_RUP, value, 0));
        mGarage->HandleJoyEvents();
    };
    push(0.5f);
    EXPECT_FLOAT_EQ(mover.GoalAnimCameraData.OrbitVAngle, 21.0f) << "20 raised by 2 x 0.5";
    // Neither push could produce this value, so finding it unchanged proves that the repeated
    // event wrote nothing.
    mover.GoalAnimCameraData.OrbitVAngle = -5.0f;
    push(0.5f);
    EXPECT_FLOAT_EQ(mover.GoalAnimCameraData.OrbitVAngle, -5.0f) << "the same value again: no new aim";
    push(0.25f);
    // The sum starts from the record's 20 again, 20 + 2 x 0.25, and not from the last aim of 21 or
    // the -5 set by hand.
    EXPECT_FLOAT_EQ(mover.GoalAnimCameraData.OrbitVAngle, 20.5f);
    // The repeated event is taken off the queue too, although it had no effect on the aim.
    EXPECT_TRUE(stick.IsEmpty());
}

// A global, because the sender is a plain function pointer with no room for context. Clear it
// before use.
std::vector<std::string> gTweaks;
void RecordTweak(const char* packet, const char*) { gTweaks.push_back(packet); }

TEST_F(FeGarageMainTest, RaisingTheCameraShowsItsHeightInTheDevelopmentTools)
{
    SelectCarCameraMover& mover = *mGarage->mpCameraMover;
    ActionQueue& stick = *mGarage->mActionQ[0];
    stick.mConnected = true;
    mGarage->bUserRotate = true;
    mGarage->mCameraKey = Attrib::StringToLowerCaseKey("cam_initial");
    // Differs from the record's 20, so the packet is shown to carry the live camera angle. As an
    // IEEE float, 2.0 has the bits 40000000.
    mover.CurrentCameraData.OrbitVAngle = 2.0f;  // 0x40000000
    gTweaks.clear();
    Attrib::gMessageSender = RecordTweak;
    for (ActionID id : {FRONTENDACTION_RDOWN, FRONTENDACTION_RLEFT, FRONTENDACTION_RUP})
        stick.fQueue.enqueue(ActionData(id, 0.5f, 0));
    mGarage->HandleJoyEvents();
    // Unhooked before the assertion below, which could leave the test early with the sender still
    // installed.
    Attrib::gMessageSender = nullptr;
    ASSERT_EQ(gTweaks.size(), 1u) << "only raising reports";
    const std::string& packet = gTweaks[0];
    EXPECT_NE(packet.find("\\OrbitVAngle:40000000"), std::string::npos) << packet;
    char key[16];
    // The packet names the field by its key as eight lower-case hex digits, so the key is
    // formatted the same way to search for it.
    std::snprintf(key, sizeof(key), "%08x", Attrib::StringToKey("OrbitVAngle"));
    EXPECT_NE(packet.find(key), std::string::npos) << packet;
    // The earlier push the other way, also of 0.5, does not cancel this one.
    EXPECT_FLOAT_EQ(mGarage->mOrbitV, 0.5f);
}

TEST_F(FeGarageMainTest, ThePaintShopTakesACustomPaletteAndKeepsItsOwnForAMissingOne)
{
    gCarCustomizeManager.Activate(mCar);
    // Index 7 selects the record plt_custom07 from the set above.
    gCarCustomizeManager.SetColorPalette(7);
    EXPECT_EQ(gCarCustomizeManager.mPaletteIdx, 7);
    // The palette's first colour at two thirds of the gradient, its second at a third.
    EXPECT_EQ(GradientColumnColour(PaintGradientMap, 170), 4278190335u & 0xFFFFFFu);
    EXPECT_EQ(GradientColumnColour(PaintGradientMap, 85), 4294901760u & 0xFFFFFFu);
    gCarCustomizeManager.SetColorPalette(-1);  // the car has no palette of its own here
    // A lookup that finds nothing must leave the chosen index as it was.
    EXPECT_EQ(gCarCustomizeManager.mPaletteIdx, 7);
}

}  // namespace
