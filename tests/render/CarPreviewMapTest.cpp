// Tests of the car-preview camera placed from the front-end camera attributes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "camera/Camera.h"
#include "frontend/FrontendFlow.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "render/BackEndGlobals.h"
#include "render/View.h"
#include "world/TrackPositionMarkers.h"

namespace {

// Drives the car-preview camera from real attribute data: the fixture loads the vault, puts a
// marker in the world and opens the garage screen, then each test runs one camera update and reads
// the resulting key. The expected look-at point is the marker's position plus the stored offset.
class CarPreviewMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The demo disc's vault: 6.5 m back, pitch 12, roll 0, look-at
        // offset stored (0.6, 0, 0.2), field of view 42 degrees.
        std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/attrib/ATTRIBUTES.json");
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(text.str(), mPack, error)) << error;
        mDb = LoadAttributeVaultFromPack("PREVIEW.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        // The camera is a global shared with other tests, so its key is copied here and put back
        // in TearDown.
        mSavedKey = CarPreviewCamera.CurrentKey;
        mMarker.NameHash = bStringHash("CarPosition_Main");
        mMarker.Position = bVector3(100.0f, 200.0f, 0.0f);
        TrackPositionMarkerList.AddTail(&mMarker);
        ScreenConstructorData screen;
        screen.PackageFilename = "FeGarageMain.fng";
        mGarage.emplace(&screen);
    }
    void TearDown() override
    {
        // Teardown runs against the order of SetUp: the screen goes while the marker and the vault
        // still exist.
        mGarage.reset();
        // The marker is a member of the fixture; left linked, the global list would point at freed
        // memory.
        mMarker.Remove();
        Camera::StopUpdating = false;
        CarPreviewCamera.CurrentKey = mSavedKey;
        // TearDown also runs after a failed assertion in SetUp, when the vault may still be null.
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    CameraParams mSavedKey;
    alignas(16) TrackPositionMarker mMarker{};
    std::optional<FeGarageMain> mGarage;
};

TEST_F(CarPreviewMapTest, TheCameraLooksAtTheCarFromTheAttributes)
{
    View* view = View::Get(EVIEW_CAR_PREVIEW);
    ASSERT_EQ(view->GetCamera(), &CarPreviewCamera);
    eUpdateCarPreviewMap(view);
    const CameraParams& key = CarPreviewCamera.CurrentKey;
    // The offset is read third, second, first: the target is 0.2 along x and 0.6 up.
    const bVector3 target(100.2f, 200.0f, 0.6f);
    // The pitch of (int)(12 x 65536) / 360 angle units tips the eye back and down.
    const float pitch = 2184.0f * 6.28318548f / 65536.0f;
    // Sine and cosine of about 12 degrees put the eye near (100.2, 198.65, -5.76).
    EXPECT_NEAR(key.Position.x, target.x, 1e-3f);
    EXPECT_NEAR(key.Position.y, target.y - 6.5f * std::sin(pitch), 1e-3f);
    EXPECT_NEAR(key.Position.z, target.z - 6.5f * std::cos(pitch), 1e-3f);
    EXPECT_NEAR(key.TargetDistance, 6.5f, 1e-3f);
    // The eye is 6.5 from the target, so a unit Direction gives this dot product only when it
    // points straight at the target.
    EXPECT_NEAR(key.Direction.x * (target.x - key.Position.x) + key.Direction.y * (target.y - key.Position.y) +
                    key.Direction.z * (target.z - key.Position.z),
                6.5f, 1e-3f);
    // 42 degrees is 42 x 65536 / 360 = 7645.87 angle units, cut to 7645.
    EXPECT_EQ(key.FieldOfView, 7645);
    EXPECT_EQ(key.NearZ, 1.0f);
    EXPECT_EQ(key.FarZ, 1000.0f);
}

TEST_F(CarPreviewMapTest, NearAndFarAreSetEvenWhileCamerasAreHeld)
{
    // The seeds differ from what an update writes (7645, 1 and 1000), so each field shows whether
    // it was touched.
    CarPreviewCamera.CurrentKey.FieldOfView = 1234;
    CarPreviewCamera.CurrentKey.NearZ = 5.0f;
    CarPreviewCamera.CurrentKey.FarZ = 5.0f;
    Camera::StopUpdating = true;
    eUpdateCarPreviewMap(View::Get(EVIEW_CAR_PREVIEW));
    EXPECT_EQ(CarPreviewCamera.CurrentKey.FieldOfView, 1234);
    EXPECT_EQ(CarPreviewCamera.CurrentKey.NearZ, 1.0f);
    EXPECT_EQ(CarPreviewCamera.CurrentKey.FarZ, 1000.0f);
}

}  // namespace
