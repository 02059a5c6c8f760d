// Queued file loads: priority order, one file at a time, merging, blocks, failures, decompression, cop speech and replay.
#include "platform/gamefile/QueuedFile.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "GameFileFixture.h"
#include "core/DataError.h"
#include "host/hio/HostOutputFile.h"
#include "main/Joylog.h"
#include "support/JoylogScratch.h"
#include "main/MainLoop.h"
#include "main/MainServicesRegistration.h"
#include "platform/compress/LZCompress.h"

namespace {

struct Completion {
    std::string name;
    int status;
    void* third;
};
std::vector<Completion> gCompletions;

// The callback parameter doubles as the name in the record, so requests that complete must pass a
// C string; std::string cannot be built from null.
void Done2(void* param, int status) { gCompletions.push_back({static_cast<const char*>(param), status, nullptr}); }
void Done3(void* param, int status, void* third)
{
    gCompletions.push_back({static_cast<const char*>(param), status, third});
}

class QueuedFileTest : public GameFileFixture {
protected:
    void SetUp() override
    {
        GameFileFixture::SetUp();
        RegisterMainServices();  // queued loads record and replay through the game's replay log
        gCompletions.clear();
        // These settings are globals that outlive a test, so a minimum priority left by one would
        // hold back the requests of the next.
        QueuedFileMinPriority = 0;
        QueuedFileMinPriorityTimeoutCounter = 0;
        EnableQueuedFileBundle = 1;
    }
    void TearDown() override
    {
        // Cleared first in case a failed assertion left it set, then the queue is drained while
        // the fixture's drive still exists.
        bIsInTightLoopFunction = false;
        BlockWhileQueuedFileBusy();
        EnableQueuedFileBundle = 1;
        GameFileFixture::TearDown();
    }

    static QueuedFileParams Priority(int p)
    {
        QueuedFileParams params;
        params.Priority = p;
        return params;
    }

    JoylogScratch mLog;
};

TEST_F(QueuedFileTest, HigherPriorityFirstAndOneFileAtATime)
{
    for (const char* name : {"q1", "q2", "q3"}) mDrv.AddFile(std::string("tst:/") + name, 100);
    unsigned char b1[10], b2[10], b3[10];
    const QueuedFileParams p5 = Priority(5), p9 = Priority(9);
    AddQueuedFile(b1, "q1", 0, 10, Done2, const_cast<char*>("q1"), &p5);
    AddQueuedFile(b2, "q2", 0, 10, Done2, const_cast<char*>("q2"), &p9);
    AddQueuedFile(b3, "q3", 0, 10, Done2, const_cast<char*>("q3"), &p5);
    EXPECT_TRUE(IsQueuedFileBusy());

    std::vector<std::string> starts;
    // Emptied so that a name left by an earlier test cannot pass for the first start.
    LastQueuedFilename[0] = '\0';
    while (IsQueuedFileBusy()) {
        ServiceQueuedFiles();
        ASSERT_LE(QueuedFileNumReadsInProgress, 1) << "another file waits for the current one";
        // A changed name marks a new start. The name is added before the check, so at the second
        // start the list holds two names and exactly one completion must have arrived.
        if (starts.empty() || starts.back() != LastQueuedFilename) {
            starts.push_back(LastQueuedFilename);
            EXPECT_EQ(gCompletions.size(), starts.size() - 1) << "started once the previous one completed";
        }
    }
    // q2 has the highest priority, 9; q1 and q3 tie at 5 and keep the order in which they were
    // queued.
    EXPECT_EQ(starts, (std::vector<std::string>{"q2", "q1", "q3"}));
    ASSERT_EQ(gCompletions.size(), 3u);
    for (const Completion& c : gCompletions) EXPECT_EQ(c.status, 0) << c.name;
    EXPECT_EQ(b2[3], DeviceByte(3));
}

TEST_F(QueuedFileTest, NeighbouringRequestsOnOneFileMergeIntoOneRead)
{
    mDrv.AddFile("tst:/m", 400000);
    std::vector<unsigned char> b1(1000), b2(1000), b3(1000);
    AddQueuedFile(b1.data(), "m", 0, 1000, Done2, const_cast<char*>("a"), nullptr);
    AddQueuedFile(b2.data(), "m", 4096, 1000, Done2, const_cast<char*>("b"), nullptr);
    AddQueuedFile(b3.data(), "m", 300000, 1000, Done2, const_cast<char*>("c"), nullptr);
    // Cleared after queueing, so that the lists hold just the reads made while the queue is
    // drained.
    mDrv.reads.clear();
    mDrv.readOffsets.clear();
    BlockWhileQueuedFileBusy();

    // "a" covers bytes 0 to 999 and "b" 4096 to 5095, so one read of 5096 bytes from 0 serves
    // both, gap included. "c" lies too far off and gets its own read.
    EXPECT_EQ(mDrv.reads, (std::vector<int>{5096, 1000}));
    EXPECT_EQ(mDrv.readOffsets, (std::vector<long long>{0, 300000}));
    ASSERT_EQ(gCompletions.size(), 3u);
    EXPECT_EQ(gCompletions[0].name, "a");
    EXPECT_EQ(gCompletions[1].name, "b");
    EXPECT_EQ(gCompletions[2].name, "c");
    // The merged read must still be split: b2 starts with file byte 4096, and the gap between the
    // two requests reaches neither buffer.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(b1[i], DeviceByte(i));
        ASSERT_EQ(b2[i], DeviceByte(4096 + i));
        ASSERT_EQ(b3[i], DeviceByte(300000 + i));
    }
}

TEST_F(QueuedFileTest, EmptyRequestsSucceedAndBadRangesFail)
{
    mDrv.AddFile("tst:/z", 100);
    unsigned char buf[100];
    int param2 = 0;
    AddQueuedFile2(buf, "z", 0, 0, Done3, const_cast<char*>("empty"), &param2, nullptr);
    // Even a request for no bytes goes through the queue, and its callback comes on the second
    // call, not the one that starts it.
    ServiceQueuedFiles();  // starts it
    EXPECT_TRUE(gCompletions.empty());
    ServiceQueuedFiles();
    ASSERT_EQ(gCompletions.size(), 1u);
    EXPECT_EQ(gCompletions[0].status, 0);
    EXPECT_EQ(gCompletions[0].third, &param2);

    struct Case {
        const char* name;
        int pos, bytes;
    };
    // The file has 100 bytes: 80 + 50 runs past the end, 200 starts beyond it, and the last name
    // does not exist. Each must complete once with status 1 and not stay queued.
    for (const Case& c : {Case{"z", 80, 50}, Case{"z", 200, 1}, Case{"nothing", 0, 10}}) {
        gCompletions.clear();
        AddQueuedFile(buf, c.name, c.pos, c.bytes, Done2, const_cast<char*>(c.name), nullptr);
        BlockWhileQueuedFileBusy();
        ASSERT_EQ(gCompletions.size(), 1u) << c.name << " " << c.pos;
        EXPECT_EQ(gCompletions[0].status, 1) << c.name << " " << c.pos;
    }
}

TEST_F(QueuedFileTest, AMinimumPriorityHoldsRequestsBackForElevenCalls)
{
    mDrv.AddFile("tst:/lo", 100);
    unsigned char buf[10];
    SetQueuedFileMinPriority(10);
    // With no parameters given, the request has the default priority, which lies below the minimum
    // of 10.
    AddQueuedFile(buf, "lo", 0, 10, Done2, const_cast<char*>("lo"), nullptr);
    for (int call = 1; call <= 11; ++call) {
        ServiceQueuedFiles();
        ASSERT_EQ(QueuedFileMinPriority, 10) << call;
        ASSERT_EQ(QueuedFileNumReadsInProgress, 0) << call;
    }
    ServiceQueuedFiles();  // twelfth
    // The twelfth call only lifts the minimum; the request waits one more call before its read
    // starts.
    EXPECT_EQ(QueuedFileMinPriority, 0);
    EXPECT_EQ(QueuedFileNumReadsInProgress, 0);
    ServiceQueuedFiles();  // thirteenth
    EXPECT_EQ(QueuedFileNumReadsInProgress, 1);
    BlockWhileQueuedFileBusy();  // the buffer must outlive the read
    EXPECT_EQ(gCompletions.size(), 1u);
}

TEST_F(QueuedFileTest, AHugeRequestIsReadInBlocksAndCompletesOnce)
{
    mDrv.AddFile("tst:/big", 200000);
    std::vector<unsigned char> buf(200000);
    QueuedFileParams params;
    params.BlockSize = 65536;
    AddQueuedFile(buf.data(), "big", 0, 200000, Done2, const_cast<char*>("big"), &params);
    mDrv.reads.clear();
    BlockWhileQueuedFileBusy();
    // Three full blocks make 196608 bytes, which leaves 3392 for the last read. The callback must
    // come once for the request, not once per block.
    EXPECT_EQ(mDrv.reads, (std::vector<int>{65536, 65536, 65536, 200000 - 3 * 65536}));
    ASSERT_EQ(gCompletions.size(), 1u);
    EXPECT_EQ(gCompletions[0].status, 0);
    for (int i = 0; i < 200000; i += 997) ASSERT_EQ(buf[i], DeviceByte(i)) << i;
}

TEST_F(QueuedFileTest, CompressedRequestsAreDecompressedAndCompleted)
{
    std::vector<unsigned char> original(5000);
    // Runs of seven equal bytes, in a pattern that repeats every 350, give the compressor
    // something to shorten.
    for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<unsigned char>((i / 7) % 50);
    std::vector<unsigned char> container(LZMaxCompressedSize(5000));
    const int csize = LZCompress(original.data(), 5000, container.data());
    // Checked before the resize, since a negative result cast to size_t would ask for a huge
    // vector.
    ASSERT_GT(csize, 0);
    container.resize(size_t(csize));
    mDrv.files["tst:/packed"] = container;
    mDrv.AddFile("tst:/junk", 3000);

    std::vector<unsigned char> buf(6000);
    QueuedFileParams params;
    params.Compressed = true;
    params.UncompressedSize = 5000;
    params.BlockSize = 512;  // the container is complete only after the last block
    AddQueuedFile(buf.data(), "packed", 0, csize, Done2, const_cast<char*>("packed"), &params);
    std::vector<unsigned char> junkBuf(6000);
    // Plain bytes queued with the same compressed parameters: the read itself works, so the
    // failure has to come from the decompression step.
    AddQueuedFile(junkBuf.data(), "junk", 0, 3000, Done2, const_cast<char*>("junk"), &params);
    BlockWhileQueuedFileBusy();

    ASSERT_EQ(gCompletions.size(), 2u);
    EXPECT_EQ(gCompletions[0].name, "packed");
    EXPECT_EQ(gCompletions[0].status, 0);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), buf.begin()));
    EXPECT_EQ(gCompletions[1].name, "junk");
    EXPECT_EQ(gCompletions[1].status, 1) << "no LZ container";
    // Both ends of the table meet again, so the failed request has left it just as the good one
    // has.
    EXPECT_EQ(QueuedFile::DecompressionTableBot, QueuedFile::DecompressionTableTop);
}

TEST_F(QueuedFileTest, CopSpeechIsReadOutsideTheQueueAndTheLog)
{
    const char* name = "Sound\\Speech\\CopSpeech\\Cop01.big";
    EXPECT_FALSE(IsQueuedFileJoyloggable(name));
    // The folder is matched without regard to case.
    EXPECT_FALSE(IsQueuedFileJoyloggable("SOUND\\SPEECH\\COPSPEECH\\X.BIG"));
    EXPECT_TRUE(IsQueuedFileJoyloggable("Sound\\Speech\\Other.big"));
    mDrv.AddFile(std::string("tst:/") + name, 100);

    mLog.Capture();
    unsigned char buf[20];
    AddQueuedFile(buf, name, 10, 20, Done2, const_cast<char*>("cop"), nullptr);
    AddQueuedFile(buf, "Sound\\Speech\\CopSpeech\\None.big", 0, 1, Done2, const_cast<char*>("none"), nullptr);
    // The "cop" request has not completed yet, but it is not in the queue, so the queue does not
    // count as busy.
    EXPECT_FALSE(IsQueuedFileBusy());
    ASSERT_EQ(gCompletions.size(), 1u) << "a missing file fails at once";
    EXPECT_EQ(gCompletions[0].name, "none");
    EXPECT_EQ(gCompletions[0].status, 1);
    // "cop" was asked for first but completes second: its callback comes out of this wait, while
    // the missing file had already failed inside AddQueuedFile.
    bWaitUntilAsyncDone(nullptr);
    ASSERT_EQ(gCompletions.size(), 2u);
    EXPECT_EQ(gCompletions[1].name, "cop");
    EXPECT_EQ(gCompletions[1].status, 0);
    EXPECT_EQ(buf[0], DeviceByte(10));

    // Neither the names nor the statuses were recorded (the waits' frames may be).
    Joylog::Save();
    const int size = HIOHostOutputFileSize(kReplayJoylogFilename);
    std::vector<unsigned char> log(size > 0 ? size : 0);
    if (size > 0) {
        ASSERT_TRUE(HIOHostReadOutputFile(kReplayJoylogFilename, 0, log.data(), size));
    }
    // Each record opens with a byte holding the data length in its high four bits and the channel
    // in its low four. A byte of 0x21 means channel 1 with two data bytes, so the next record
    // starts three bytes on.
    for (size_t at = 0; at < log.size(); at += 1 + (log[at] >> 4)) {
        const int channel = log[at] & 15;
        EXPECT_TRUE(channel != JOYLOG_CHANNEL_STRING && channel != JOYLOG_CHANNEL_QUEUEDFILE_STATUS) << channel;
    }
}

TEST_F(QueuedFileTest, CaptureRecordsTheNameAndEveryStatusSeen)
{
    mDrv.AddFile("tst:/cap", 100);
    EnableQueuedFileBundle = 0;
    mLog.Capture();
    unsigned char buf[10];
    AddQueuedFile(buf, "cap", 0, 10, Done2, const_cast<char*>("cap"), nullptr);
    // The number of calls fixes what the log must hold: five calls give three QREADING and then
    // one QDONE, as the first call records no status.
    int checks = 0;
    while (IsQueuedFileBusy()) {
        ServiceQueuedFiles();
        ++checks;
    }
    ASSERT_TRUE(mLog.Replay());
    char name[256] = "";
    // While replaying, this call fills `name` from the log. Entries must be taken in the order
    // they were recorded, the name before the statuses.
    Joylog::AddOrGetData(name, JOYLOG_CHANNEL_QUEUEDFILENAME);
    EXPECT_STREQ(name, "cap");
    // The first call only started the read; each later call recorded one status.
    for (int i = 2; i < checks; ++i)
        EXPECT_EQ(static_cast<int>(Joylog::GetData(4, JOYLOG_CHANNEL_QUEUEDFILE_STATUS)), QREADING) << i;
    EXPECT_EQ(static_cast<int>(Joylog::GetData(4, JOYLOG_CHANNEL_QUEUEDFILE_STATUS)), QDONE);
}

TEST_F(QueuedFileTest, DuringReplayTheRecordedStatusDecidesWhenACompletionIsSeen)
{
    mDrv.AddFile("tst:/r", 100);
    EnableQueuedFileBundle = 0;
    // The recorded run: "r" completed at the fourth check, "r" again at the first.
    mLog.Capture();
    char name[256] = "r";
    Joylog::AddOrGetData(name, JOYLOG_CHANNEL_QUEUEDFILENAME);
    for (int s : {QREADING, QREADING, QREADING, QDONE}) Joylog::AddData(s, 4, JOYLOG_CHANNEL_QUEUEDFILE_STATUS);
    Joylog::AddOrGetData(name, JOYLOG_CHANNEL_QUEUEDFILENAME);
    Joylog::AddData(QDONE, 4, JOYLOG_CHANNEL_QUEUEDFILE_STATUS);
    Joylog::AddData(0, 16, JOYLOG_CHANNEL_CHECKSUM);  // the frame's record goes on after the loads
    ASSERT_TRUE(mLog.Replay());
    // The recording holds no frames, so the replay's waits for the disc may
    // run none: each would read a loop counter and end the replay.

    // A faster disc: the data is in, but the completion waits for its call.
    unsigned char buf[10];
    AddQueuedFile(buf, "r", 0, 10, Done2, const_cast<char*>("first"), nullptr);
    // Only starts the read and takes no status from the log, so the four recorded ones belong to
    // the four calls after it.
    ServiceQueuedFiles();
    bIsInTightLoopFunction = true;  // the test's own wait for the disc runs no frame
    bWaitUntilAsyncDone(nullptr);
    bIsInTightLoopFunction = false;
    // Each of these calls takes one recorded QREADING, which outweighs the data already in the
    // buffer. The call after the loop takes QDONE and delivers the completion.
    for (int call = 1; call <= 3; ++call) {
        ServiceQueuedFiles();
        ASSERT_TRUE(gCompletions.empty()) << call;
    }
    ServiceQueuedFiles();
    ASSERT_EQ(gCompletions.size(), 1u);
    EXPECT_EQ(gCompletions[0].status, 0);

    // A slower disc: the check waits for the read the recording saw finish.
    mDrv.CloseGate();
    AddQueuedFile(buf, "r", 50, 10, Done2, const_cast<char*>("second"), nullptr);
    ServiceQueuedFiles();
    // Makes sure the read is really held at the gate, so that the next service call meets an
    // unfinished read.
    mDrv.WaitUntilHeld();
    // The gate needs another thread to open it: the log says QDONE, so the service call below
    // blocks this thread until the read ends.
    std::thread opener([this] { mDrv.OpenGate(); });
    ServiceQueuedFiles();
    opener.join();
    ASSERT_EQ(gCompletions.size(), 2u);
    EXPECT_EQ(gCompletions[1].name, "second");
    EXPECT_EQ(buf[0], DeviceByte(50));
    // Still replaying means that the names and statuses asked for matched the log and that it has
    // not run out.
    EXPECT_TRUE(Joylog::IsReplaying());
}

// A log that queues other files than the game is damaged or of another
// disc: a data error naming the log.
TEST_F(QueuedFileTest, AReplayQueueingAnotherFileStopsTheProgram)
{
    mLog.Capture();
    char name[256] = "recorded";
    Joylog::AddOrGetData(name, JOYLOG_CHANNEL_QUEUEDFILENAME);
    ASSERT_TRUE(mLog.Replay());
    unsigned char buf[1];
    // The statement runs in a child process, so this one's queue and log stay as they are. The
    // null callback parameter is never used, as the program ends inside AddQueuedFile when the
    // names differ.
    EXPECT_EXIT(AddQueuedFile(buf, "other", 0, 1, Done2, nullptr, nullptr), testing::ExitedWithCode(kDataErrorStatus),
                "data error in .*/ReplayJoylog.jlg: the replay log is out of step: the game queues other where the log "
                "has recorded");
}

}  // namespace
