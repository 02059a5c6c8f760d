// The save library's outcomes in the replay log: a frame's events end with a
// 0, a captured load plays back the same data after the storage changed, a
// played-back save runs its callback without the library, and codes the log
// should not hold are read and ignored.
#include "database/MemcardLibraryFixture.h"
#include "host/hio/HostOutputFile.h"
#include "support/JoylogScratch.h"

namespace memcard_test {

namespace {

std::vector<unsigned char> CaptureBytes()
{
    Joylog::pCapturingBuffer->SaveBuffer();
    std::vector<unsigned char> bytes(static_cast<size_t>(HIOHostOutputFileSize(kCaptureJoylogFilename)));
    if (!bytes.empty()) HIOHostReadOutputFile(kCaptureJoylogFilename, 0, bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

}  // namespace

class MemcardReplayTest : public MemcardLibraryTest {
protected:
    void TearDown() override
    {
        Joylog::Shutdown();
        MemcardLibraryTest::TearDown();
    }
    JoylogScratch log;
};

TEST_F(MemcardReplayTest, AFrameWithoutCallbacksRecordsOneZero)
{
    log.Capture();
    lib->Update(16);
    EXPECT_EQ(CaptureBytes(), (std::vector<unsigned char>{0x19, 0x00})) << "code 0, 8 bits, on channel 9";
}

TEST_F(MemcardReplayTest, ACapturedLoadPlaysBackTheSameData)
{
    Register();
    SetValues(31, 32, 'c');
    SaveProfiles();
    ASSERT_EQ(LastNotice(), "OnSaveDone 4");

    log.Capture();
    SetValues(0, 0, 'x');
    LoadProfiles();
    ASSERT_EQ(LastNotice(), "OnLoadDone 0");
    ASSERT_EQ(alpha.value, 31);
    ASSERT_TRUE(log.Replay());

    std::filesystem::remove(folder.Path("GBP_ZYLP"));  // the storage changed since
    SetValues(0, 0, 'x');
    flow.mNotices.clear();
    LoadProfiles();
    EXPECT_EQ(LastNotice(), "OnLoadDone 0");
    EXPECT_EQ(alpha.value, 31);
    EXPECT_EQ(beta.value, 32);
    EXPECT_EQ(block.bytes[0], 'c');
    EXPECT_EQ(Joylog::OutOfStepPosition, -1) << "the replay followed the log";
}

TEST_F(MemcardReplayTest, APlayedBackSaveRunsItsCallbackWithoutTheLibrary)
{
    Register();
    SetValues(41, 42, 's');
    log.Capture();
    SaveProfiles();
    ASSERT_EQ(LastNotice(), "OnSaveDone 4");
    ASSERT_TRUE(log.Replay());
    std::filesystem::remove(folder.Path("GBP_ZYLP"));
    lib->Delete(SAVETYPE_NONE, 0, false);  // forget the entry, as a new run would
    lib->mOperationWriting = false;
    flow.mNotices.clear();
    SaveProfiles();
    EXPECT_EQ(EndNotices(flow), std::vector<std::string>{"OnSaveDone 4"});
    EXPECT_EQ(lib->saved.size(), 2u) << "the played-back callback ran once";
    EXPECT_FALSE(std::filesystem::exists(folder.Path("GBP_ZYLP"))) << "nothing was written";
    EXPECT_EQ(Joylog::OutOfStepPosition, -1);
}

// An unchanged save completes at once; the capture recorded that completion
// at that point, its code first, so the playback takes it there too and the
// frames after it stay in step.
TEST_F(MemcardReplayTest, APlayedBackUnchangedSaveTakesItsCompletionWhereItWasRecorded)
{
    Register();
    SetValues(51, 52, 'u');
    const auto road = [this](bool capturing) {
        SaveProfiles();
        SaveProfiles();  // unchanged
        lib->Update(16);
        if (capturing) lib->CardRemoved();  // as the library calls it in a later frame
        lib->Update(16);
    };
    log.Capture();
    road(true);
    const std::vector<std::string> captured = EndNotices(flow);
    ASSERT_EQ(captured.size(), 2u);
    ASSERT_FALSE(lib->mAutosaveEnabled);
    ASSERT_TRUE(log.Replay());
    lib->Delete(SAVETYPE_NONE, 0, false);  // forget the entry, as a new run would
    lib->mOperationWriting = false;
    lib->mAutosaveEnabled = true;
    flow.mNotices.clear();
    road(false);
    EXPECT_EQ(EndNotices(flow), captured);
    EXPECT_FALSE(lib->mAutosaveEnabled) << "the later frame's callback was not played back";
    EXPECT_EQ(Joylog::OutOfStepPosition, -1) << "the replay left the log";
}

TEST_F(MemcardReplayTest, CodesOutsideTheCallbacksAreSkipped)
{
    log.Capture();
    for (int code : {20, 255, 0}) Joylog::AddData(code, 8, JOYLOG_CHANNEL_MEMORY_CARD);
    Joylog::AddData(17, 8, JOYLOG_CHANNEL_MEMORY_CARD);  // CardRemoved, in the next frame
    Joylog::AddData(0, 8, JOYLOG_CHANNEL_MEMORY_CARD);
    ASSERT_TRUE(log.Replay());
    lib->mAutosaveEnabled = true;
    lib->Update(16);
    EXPECT_TRUE(lib->mAutosaveEnabled) << "the first frame held no callback";
    lib->Update(16);
    EXPECT_FALSE(lib->mAutosaveEnabled) << "the second played back CardRemoved";
    EXPECT_EQ(Joylog::OutOfStepPosition, -1);
}

}  // namespace memcard_test
