// The tweak tool's hot positions: the region's file and the save and jump requests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "devlink/DebugWorld.h"
#include "devlink/ScratchOutput.h"
#include "sim/InterfaceStubs.h"
#include "world/TrackInfo.h"

namespace {

// The player's car: where it is (simulation axes), where it faces and how fast
// it goes; it keeps what a jump asks of it.
struct HotCar : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle, Stubs::StubCollisionBody {
    HotCar() : UCOM::Object(3), StubSimable(this), StubVehicle(this), StubCollisionBody(this) {}
    const UMath::Vector3& GetPosition() const override { return position; }
    const UMath::Vector3& GetForwardVector() const override { return forward; }
    float GetSpeed() const override { return speed; }
    void SetSpeed(float s) override { speed = s; }
    bool SetVehicleOnGround(const UMath::Vector3& at, const UMath::Vector3& towards) override
    {
        grounded = true;
        groundAt = at;
        groundTowards = towards;
        return true;
    }
    UMath::Vector3 position{1.0f, 2.0f, 3.0f};  // the world's (3, -1, 2)
    UMath::Vector3 forward{0.0f, 0.0f, 1.0f};   // the world's x axis
    float speed = 12.5f;
    bool grounded = false;
    UMath::Vector3 groundAt{}, groundTowards{};
};

struct HotPlayer : UCOM::Object, Stubs::StubPlayer {
    explicit HotPlayer(ISimable* car) : UCOM::Object(1), StubPlayer(this), mCar(car) { AddToList(PLAYER_LOCAL); }
    ISimable* GetSimable() const override { return mCar; }
    ISimable* mCar;
};

constexpr const char* kFile = "HotPositionDOWNTOWN.HOT";
const std::string kHeader = "//\r\n// HotPosition - TRACKS\\HotPositionDOWNTOWN.HOT\r\n//\r\n\r\n";
const std::string kZeroLine = "HOTPOSITION:     0.00,    0.00,    0.00  Angle = 0x0000  Speed = 0.00\r\n";

class HotPositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(mTrack.RegionName, "DOWNTOWN", 8);  // fills the field: no terminator
        mSavedTrack = TrackInfo::LoadedTrackInfo;
        TrackInfo::LoadedTrackInfo = &mTrack;
        SaveHotPosition = JumpToHotPosition = 0;
    }
    void TearDown() override
    {
        TrackInfo::LoadedTrackInfo = mSavedTrack;
        SaveHotPosition = JumpToHotPosition = 0;
    }
    static void WriteFile(const std::string& text)
    {
        ASSERT_TRUE(HIOHostWriteOutputFile(kFile, text.data(), static_cast<int>(text.size())));
    }

    ScratchOutput mOut;
    TrackInfo mTrack{};
    TrackInfo* mSavedTrack = nullptr;
    HotCar mCar;
};

TEST(DebugWorld, IsMadeOnce)
{
    DebugWorld::Init();
    DebugWorld* first = DebugWorld::mThis;
    DebugWorld::Init();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(DebugWorld::mThis, first);
}

TEST_F(HotPositionTest, SavingSlotThreeIntoANewFileFillsTheSlotsBefore)
{
    HotPlayer player(&mCar);
    SaveHotPosition = 3;
    DebugWorld::Service();
    EXPECT_EQ(SaveHotPosition, 0);
    EXPECT_EQ(ScratchOutput::Read(kFile),
              kHeader + kZeroLine + kZeroLine +
                  "HOTPOSITION:     3.00,   -1.00,    2.00  Angle = 0x0000  Speed = 12.50\r\n");
}

TEST_F(HotPositionTest, TheAngleIsTheWorldHeading)
{
    HotPlayer player(&mCar);
    const struct {
        UMath::Vector3 simForward;
        unsigned short angle;
    } cases[] = {
        {{0.0f, 0.0f, 1.0f}, 0x0000},   // the world's x axis
        {{-1.0f, 0.0f, 0.0f}, 0x4000},  // the world's y axis
        {{0.0f, 0.0f, -1.0f}, 0x8000},
    };
    for (const auto& c : cases) {
        mCar.forward = c.simForward;
        SaveHotPosition = 1;
        DebugWorld::Service();
        SavedHotPosition entries[kMaxHotPositions];
        ASSERT_EQ(ReadHotPositionScript("TRACKS\\HotPositionDOWNTOWN.HOT", entries, kMaxHotPositions), 1);
        EXPECT_EQ(entries[0].Angle, c.angle);
    }
}

TEST_F(HotPositionTest, ReadingTakesFiveEntriesAndAMissingSpeedIsZero)
{
    std::string text = kHeader + "; a comment line\r\nHOTPOSITION: 1.00, 2.00, 3.00  Angle = 0x4000\r\n";
    for (int i = 2; i <= 7; ++i)
        text += "HOTPOSITION: " + std::to_string(i) + ".00, 0.00, 0.00  Angle = 0x0010  Speed = 4.50\r\n";
    WriteFile(text);
    SavedHotPosition entries[kMaxHotPositions];
    EXPECT_EQ(ReadHotPositionScript("TRACKS\\HotPositionDOWNTOWN.HOT", entries, kMaxHotPositions), 5);
    EXPECT_FLOAT_EQ(entries[0].Position.z, 3.0f);
    EXPECT_EQ(entries[0].Angle, 0x4000);
    EXPECT_FLOAT_EQ(entries[0].Speed, 0.0f);
    EXPECT_FLOAT_EQ(entries[4].Position.x, 5.0f);
    EXPECT_FLOAT_EQ(entries[4].Speed, 4.5f);

    // A request above five saves slot five and rewrites five lines.
    HotPlayer player(&mCar);
    SaveHotPosition = 9;
    DebugWorld::Service();
    EXPECT_EQ(SaveHotPosition, 0);
    const std::string file = ScratchOutput::Read(kFile);
    size_t lines = 0;
    for (size_t at = file.find("HOTPOSITION:"); at != std::string::npos; at = file.find("HOTPOSITION:", at + 1)) ++lines;
    EXPECT_EQ(lines, 5u);
    EXPECT_NE(file.find("HOTPOSITION:     3.00,   -1.00,    2.00  Angle = 0x0000  Speed = 12.50\r\n"), std::string::npos);
    EXPECT_EQ(ReadHotPositionScript("TRACKS\\HotPositionNONE.HOT", entries, kMaxHotPositions), 0);
    EXPECT_FLOAT_EQ(entries[0].Position.x, 0.0f);
}

TEST_F(HotPositionTest, AJumpPutsTheCarOnTheStoredPlace)
{
    WriteFile(kHeader + kZeroLine + "HOTPOSITION: 10.00, 20.00, 30.00  Angle = 0x4000  Speed = 7.25\r\n");
    HotPlayer player(&mCar);
    JumpToHotPosition = 4;  // not in the file: only cleared
    DebugWorld::Service();
    EXPECT_EQ(JumpToHotPosition, 0);
    EXPECT_FALSE(mCar.grounded);

    JumpToHotPosition = 2;
    DebugWorld::Service();
    EXPECT_EQ(JumpToHotPosition, 0);
    ASSERT_TRUE(mCar.grounded);
    EXPECT_FLOAT_EQ(mCar.groundAt.x, -20.0f);
    EXPECT_FLOAT_EQ(mCar.groundAt.y, 30.0f);
    EXPECT_FLOAT_EQ(mCar.groundAt.z, 10.0f);
    EXPECT_NEAR(mCar.groundTowards.x, -1.0f, 1e-5f);  // the world's y axis
    EXPECT_NEAR(mCar.groundTowards.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(mCar.speed, 7.25f);
}

TEST_F(HotPositionTest, RequestsWaitForAPlayerCar)
{
    SaveHotPosition = 2;
    JumpToHotPosition = 1;
    DebugWorld::Service();
    EXPECT_EQ(SaveHotPosition, 2);
    EXPECT_EQ(JumpToHotPosition, 1);
    EXPECT_EQ(HIOHostOutputFileSize(kFile), -1);
}

TEST_F(HotPositionTest, ARegionNameThatCouldLeaveTheFolderIsRefused)
{
    char name[64];
    for (const char* region : {"..", "a/b", "a\\b", "c:x", ""}) {
        EXPECT_FALSE(BuildHotPositionFileName(region, name, sizeof(name))) << region;
        EXPECT_STREQ(name, "");
    }
    EXPECT_FALSE(BuildHotPositionFileName("DOWNTOWN", name, 20));
    ASSERT_TRUE(BuildHotPositionFileName("DOWNTOWN", name, sizeof(name)));
    EXPECT_STREQ(name, "TRACKS\\HotPositionDOWNTOWN.HOT");

    std::memcpy(mTrack.RegionName, "..\\..\\x", 7);
    HotPlayer player(&mCar);
    SaveHotPosition = 1;
    DebugWorld::Service();
    EXPECT_EQ(SaveHotPosition, 0);
    EXPECT_TRUE(std::filesystem::is_empty(mOut.Folder()));
}

}  // namespace
