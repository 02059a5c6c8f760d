// The game's side of the developer link: whether it exists, where it
// connects, what it tells the tool about the build, the formation label.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "core/hash/bFileNameHash.h"
#include "devlink/MoskInterface.h"
#include "host/so/SO.h"
#include "platform/gamefile/bFile.h"

namespace {

using namespace Mosk;

// Files held in memory, found by bOpen before the disc.
class MemoryFiles {
public:
    using Files = std::vector<std::pair<std::string, std::string>>;
    // Lays out an image as bOpen's memory files expect it: a 16-byte header, 20 bytes per entry,
    // then the contents one after another. One file of 5 bytes starts at 36 and ends at 41.
    explicit MemoryFiles(const Files& files)
    {
        const size_t table = 16 + 20 * files.size();
        size_t size = table;
        for (const auto& f : files) size += f.second.size();
        // Rounded up to whole words, so 41 bytes take 11 words. Storing words also gives the image
        // the alignment its structures need.
        mBytes.assign((size + 3) / 4, 0);
        unsigned char* base = reinterpret_cast<unsigned char*>(mBytes.data());
        MemoryFile* image = reinterpret_cast<MemoryFile*>(base);
        image->Magic = MEMORY_FILE_MAGIC;
        image->NumFileEntries = static_cast<s32>(files.size());
        size_t at = table;
        for (size_t i = 0; i < files.size(); ++i) {
            MemoryFileEntry& e = image->GetEntries()[i];
            // The name itself is not stored. A file is found only by this hash, so the name must
            // be spelled as the code under test asks for it.
            e.Hash = bFileGetFilenameHash(files[i].first.c_str());
            // Counted from the start of the image, not from the end of the table.
            e.Offset = static_cast<s32>(at);
            e.FileSize = e.MemorySize = static_cast<s32>(files[i].second.size());
            std::memcpy(base + at, files[i].second.data(), files[i].second.size());
            at += files[i].second.size();
        }
        // The same address is needed to remove the image later, so mBytes must not be resized once
        // it has been added.
        mAdded = AddMemoryFile(image, static_cast<int>(mBytes.size() * 4));
    }
    ~MemoryFiles()
    {
        if (mAdded) RemoveMemoryFile(reinterpret_cast<MemoryFile*>(mBytes.data()));
    }
    bool mAdded = false;

private:
    std::vector<u32> mBytes;
};

class LinkIntegration : public ::testing::Test {
protected:
    void SetUp() override
    {
        SOHostReset();
        MoskMutex::Enable();
        ForceMoskConnect = 0;
        ForceMoskConnectIP = nullptr;
        ForceMoskConnectPort = 0;
    }
    void TearDown() override
    {
        ForceMoskConnect = 0;
        ForceMoskConnectIP = nullptr;
        ForceMoskConnectPort = 0;
        // Only the pointer is cleared. The test that creates an instance holds it in a unique_ptr,
        // which has already deleted it by now.
        MoskInterface::mInstance = nullptr;
        Network::mInstance = nullptr;
        SOHostReset();
    }
};

TEST_F(LinkIntegration, WithoutTheLinkEveryQueryAnswersNothing)
{
    // A precondition rather than a result: the queries below are meant to run without any
    // instance.
    ASSERT_EQ(MoskInterface::mInstance, nullptr);
    EXPECT_FALSE(MoskInterface::IsConnected());
    EXPECT_EQ(MoskInterface::GetTelemetryPlugin(), nullptr);
    EXPECT_EQ(MoskInterface::GetRpcPlugin(), nullptr);
    EXPECT_FALSE(MoskInterface::IsMoskControllerUnplugStateDisabled());
    EXPECT_EQ(MoskInterface::GetFormationStr(FORMATION_RAMPIT), nullptr);
    EXPECT_FALSE(MoskInterface::StartMosk());
}

TEST_F(LinkIntegration, TheServerAddressComesFromTheOptionOrTheHostFile)
{
    auto link = std::make_unique<MoskInterface>();
    ForceMoskConnect = 1;
    EXPECT_EQ(link->GetMoskServerPort(), 31001);  // no port given
    ForceMoskConnectPort = 4567;
    EXPECT_EQ(link->GetMoskServerPort(), 4567);
    // The port option is still 4567, but it counts only while ForceMoskConnect is set, so the
    // default returns.
    ForceMoskConnect = 0;
    EXPECT_EQ(link->GetMoskServerPort(), 31001);
    struct Case {
        const char* content;
        const char* address;  // null: none
    };
    const Case cases[] = {
        {"127.0.0.1;x", "127.0.0.1"},
        {"127.0.0.1;a;b", "127.0.0.1;a"},
        {"a127.0.0.1;x", nullptr},
        {"127.1", nullptr},
        {"127.0.0.1", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // The file exists for one round of the loop and is removed at its end, so the next case
        // does not find the old content.
        MemoryFiles files(MemoryFiles::Files{{"@__BUILDSYSTEM.SMOKE", c.content}});
        ASSERT_TRUE(files.mAdded);
        const char* address = link->GetMoskServerIp();
        if (c.address == nullptr) {
            EXPECT_EQ(address, nullptr);
        } else {
            ASSERT_NE(address, nullptr);
            EXPECT_STREQ(address, c.address);
        }
    }
    EXPECT_STREQ(link->GetMoskServerIp(), "127.0.0.1");  // this machine's site
}

TEST_F(LinkIntegration, TheMarkerFilesBuildDetailsReachTheTool)
{
    MemoryFiles files(MemoryFiles::Files{{"BQLR.TXT", "ChangeList: 1234\nUser: tester\nRegion: 1\n"}});
    ASSERT_TRUE(files.mAdded);
    FakeLinkServer server;
    // These options are set before the instance is created and the link started.
    ForceMoskConnect = 1;
    ForceMoskConnectIP = "127.0.0.1";
    ForceMoskConnectPort = server.Port();
    MoskInterface::CreateInstance();
    // CreateInstance leaves the object in a static pointer; this takes over its deletion.
    std::unique_ptr<MoskInterface> owner(MoskInterface::mInstance);
    // The build details are already there before StartMosk, in time for the handshake that sends
    // them.
    EXPECT_EQ(MoskInterface::mBuildInfo.changeList, 1234);
    EXPECT_STREQ(MoskInterface::mBuildInfo.builtBy, "tester");
    ASSERT_TRUE(MoskInterface::StartMosk());
    EXPECT_TRUE(MoskInterface::IsConnected());
    EXPECT_EQ(owner->mMoskSessionId, 77);
    EXPECT_EQ(MoskInterface::GetTelemetryPlugin(), &owner->mTelemetryPlugin);
    // Every plug-in was announced: the administrative one, the seven and the game's.
    EXPECT_EQ(server.ReceivedFor(AdminServerId(), 0).size(), 9u);
    EXPECT_TRUE(owner->mRpcPlugin.mRegistrationComplete);
    // The change list is the console information's twelfth field.
    const std::vector<unsigned char> info = server.ReceivedFor(AdminServerId(), 1)[0].payload;
    size_t at = 0;
    // The count includes the terminator, so a text takes 4 + n bytes: "2.0.2" has count 6 and
    // takes 10. The bytes are copied because a field can start at any offset.
    auto skipText = [&] {
        unsigned int n;
        std::memcpy(&n, &info[at], 4);
        at += 4 + n;
    };
    skipText();  // core version
    at += 4;
    skipText();  // MAC
    at += 4;
    // Fields one to four have been passed: version, number, MAC, number. These seven texts are
    // five to eleven, which leaves `at` on the twelfth.
    for (int i = 0; i < 7; ++i) skipText();  // address, empty, title, note, date, time, builder
    int changeList;
    std::memcpy(&changeList, &info[at], 4);
    EXPECT_EQ(changeList, 1234);
    // Closes the link while the interface and the server both still exist.
    owner->mCore.Disconnect();
    // The build details are static and outlive the instance, so the change list is put back for
    // later tests.
    MoskInterface::mBuildInfo.changeList = -1;
}

TEST_F(LinkIntegration, AFormationLabelReplacesTheLastOne)
{
    auto link = std::make_unique<MoskInterface>();
    // The returned text and the stored label are separate: only the returned one carries
    // "ROLLING_", and only the label ends in a newline.
    EXPECT_STREQ(link->GetFormationStrInternal(FORMATION_BLOCK_HANDBRAKE), "ROLLING_BLOCK_HANDBRAKE");
    EXPECT_STREQ(link->mCurrentFormation, "BLOCK_HANDBRAKE\n");
    EXPECT_STREQ(link->GetFormationStrInternal(FORMATION_RAMPIT), "PIT");
    // The shorter label replaces the longer one completely, with nothing of "BLOCK_HANDBRAKE" left
    // behind.
    EXPECT_STREQ(link->mCurrentFormation, "PIT\n");
    EXPECT_EQ(link->mFormationCountdown, 1000);
    // 42 stands for a value without a name of its own. It still replaces the label instead of
    // leaving the old one in place.
    EXPECT_STREQ(link->GetFormationStrInternal(static_cast<FormationType>(42)), "NONE");
    EXPECT_STREQ(link->mCurrentFormation, "NONE\n");
}

}  // namespace
