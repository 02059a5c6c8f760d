// The remote-procedure, remote-file and reboot plug-ins against the fake tool.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LinkTestSupport.h"
#include "devlink/link/FileIOPlugin.h"
#include "devlink/link/RPCPlugin.h"
#include "host/os/OSReport.h"
#include "host/so/SO.h"

namespace {

using namespace Mosk;

// Handlers are plain functions without a context argument, so the asynchronous one finds its
// plug-in here. It is set in SetUp and cleared in TearDown.
RPCPlugin* sRpc = nullptr;

void NoResults(MoskListReader*, MoskListWriter*) {}
void SaysOk(MoskListReader*, MoskListWriter* results) { results->PutString("ok"); }
// `data` is the pointer given to ASyncRPCReturn, so both ends must agree that it points to an int.
void WriteValue(MoskListWriter* results, void* data) { results->PutInt32(*static_cast<int*>(data)); }
// Answers from inside the handler, before the call that started it has returned. `value` is a
// local, so WriteValue has to run before ASyncRPCReturn comes back.
void AnswersAtOnce(MoskListReader*, unsigned int callId, unsigned int returnWriter)
{
    int value = 5;
    sRpc->ASyncRPCReturn(callId, returnWriter, &value);
}

struct PluginLink : ::testing::Test {
    void SetUp() override
    {
        // Plug-ins must be registered before Connect, because the core refuses them once a session
        // has been assigned.
        link.core.RegisterPlugin(&rpc);
        link.core.RegisterPlugin(&files);
        link.core.RegisterPlugin(&reboot);
        sRpc = &rpc;
        ASSERT_TRUE(link.core.Connect("127.0.0.1", server.Port()));
        ASSERT_TRUE(rpc.mServerEnabled);
    }
    void TearDown() override
    {
        sRpc = nullptr;
        // Unlike locals of a test body, the link and the server are members of the fixture and
        // still exist at this point.
        Network::mInstance = nullptr;
        SOHostReset();
    }
    // The handles the console announced, in registration order.
    std::vector<unsigned int> Announced()
    {
        std::vector<unsigned int> handles;
        // Synchronous procedures are announced with command 0 and asynchronous ones with command
        // 1. In both, the handle is the first four bytes of the payload.
        for (int command : {0, 1})
            for (const LinkMessage& m : server.ReceivedFor(rpc.mServerPluginId, command)) {
                unsigned int h;
                std::memcpy(&h, m.payload.data(), 4);
                handles.push_back(h);
            }
        return handles;
    }
    void Call(int command, unsigned int handle, unsigned int callId, unsigned int returnWriter, int padding = 0)
    {
        std::vector<unsigned char> payload;
        FakeLinkServer::Word(payload, handle);
        FakeLinkServer::Word(payload, callId);
        // Only an asynchronous call carries a return writer, placed between the call identifier
        // and the arguments.
        if (command == 1) FakeLinkServer::Word(payload, returnWriter);
        FakeLinkServer::Word(payload, 0);  // an empty argument list
        // The padding makes the argument list longer while its count stays zero, so only its size
        // can be at fault.
        payload.insert(payload.end(), static_cast<size_t>(padding), 0);
        server.Send(FakeLinkServer::Message(rpc.mConsolePluginId, command, payload));
    }
    // The element count and the first element (tag 10, the call id) of the results sent for `command`.
    std::vector<std::vector<unsigned char>> Results(int command)
    {
        std::vector<std::vector<unsigned char>> lists;
        for (const LinkMessage& m : server.ReceivedFor(rpc.mServerPluginId, command)) lists.push_back(m.payload);
        return lists;
    }

    // Members are built in the order they are declared, before SetUp runs. Resetting the sockets
    // there would come too late for the server and the link, so this member must stay ahead of
    // both.
    struct FreshSockets {
        FreshSockets()
        {
            SOHostReset();
            MoskMutex::Enable();
        }
    } fresh;  // before the link starts the socket library
    FakeLinkServer server;
    TestLink link;
    // Declared before the plug-ins that work in them, so the buffers are built first and destroyed
    // last.
    char writerMemory[1024], readerMemory[2048], streamMemory[64];
    RPCPlugin rpc{writerMemory, 1024, readerMemory, 2048};
    FileIOPlugin files{streamMemory, 64};
    RebootPlugin reboot;
};

TEST_F(PluginLink, ASynchronousCallAnswersWithItsCallIdAndResults)
{
    rpc.RegisterSyncRPC("Test", "Nothing", "", "", "no results", NoResults);
    rpc.RegisterSyncRPC("Test", "Ok", "", "String", "one text", SaysOk);
    rpc.FinishRPCRegistration();
    link.core.NotifyFlush();
    // The handles are needed for the calls below, so the test first waits until both announcements
    // have arrived.
    ASSERT_TRUE(PumpUntil(link.core, [&] { return Announced().size() == 2; }));
    const std::vector<unsigned int> handles = Announced();
    Call(0, handles[0], 31, 0);
    Call(0, handles[1], 32, 0);
    ASSERT_TRUE(PumpUntil(link.core, [&] { return Results(2).size() == 2; }));
    const auto lists = Results(2);
    // One element: tag 10 with the call identifier 31. A procedure without results still answers,
    // so the tool can match the reply to its call.
    const std::vector<unsigned char> first = {1, 0, 0, 0, 10, 31, 0, 0, 0};
    EXPECT_EQ(lists[0], first);
    EXPECT_EQ(lists[1][0], 2);  // the call id and the text
    // The count takes bytes 0 to 3, the first tag 4 and the identifier 5 to 8. Byte 9 is therefore
    // the second element's tag, and 3 marks a text.
    EXPECT_EQ(lists[1][9], 3);
}

TEST_F(PluginLink, AnAsynchronousHandlerThatAnswersAtOnceSendsOneResult)
{
    rpc.RegisterASyncRPC("Test", "Now", "", "Int32", "answers at once", AnswersAtOnce, WriteValue);
    rpc.FinishRPCRegistration();
    link.core.NotifyFlush();
    ASSERT_TRUE(PumpUntil(link.core, [&] { return Announced().size() == 1; }));
    std::vector<unsigned char> registration = server.ReceivedFor(rpc.mServerPluginId, 1)[0].payload;
    unsigned int returnWriter;
    // The registration gives the handle first and the return writer second; the call has to send
    // both back.
    std::memcpy(&returnWriter, &registration[4], 4);
    Call(1, Announced()[0], 40, returnWriter);
    ASSERT_TRUE(PumpUntil(link.core, [&] { return !Results(3).empty(); }));
    // Two elements: tag 10 with the call identifier 40, then tag 7 with the Int32 that WriteValue
    // put in.
    const std::vector<unsigned char> expected = {2, 0, 0, 0, 10, 40, 0, 0, 0, 7, 5, 0, 0, 0};
    EXPECT_EQ(Results(3)[0], expected);
}

TEST_F(PluginLink, UnknownHandlesAndOversizedArgumentsAreIgnored)
{
    rpc.RegisterSyncRPC("Test", "Ok", "", "String", "one text", SaysOk);
    rpc.FinishRPCRegistration();
    link.core.NotifyFlush();
    ASSERT_TRUE(PumpUntil(link.core, [&] { return Announced().size() == 1; }));
    Call(0, 0x8000'1234u, 1, 0);           // a handle the console never gave
    Call(0, Announced()[0], 2, 0, 2100);   // arguments past the 2,048-byte memory
    // Calls are handled in the order they were sent. Once this one is answered the other two are
    // over, so a single result shows that they got none.
    Call(0, Announced()[0], 3, 0);         // a good call after them
    ASSERT_TRUE(PumpUntil(link.core, [&] { return !Results(2).empty(); }));
    ASSERT_EQ(Results(2).size(), 1u);
    // Byte 5 is the low byte of the call identifier, so the one answer belongs to the third call.
    EXPECT_EQ(Results(2)[0][5], 3);
    EXPECT_TRUE(link.core.IsConnected());
}

TEST_F(PluginLink, FileInformationAndStreamedDataArrive)
{
    // The end-of-file flag takes one byte, followed by the mode, the length and the position, four
    // bytes each.
    std::vector<unsigned char> info = {1};
    for (unsigned int v : {1u, 5000u, 200u}) FakeLinkServer::Word(info, v);
    server.Send(FakeLinkServer::Message(files.mConsolePluginId, 1, info));
    ASSERT_TRUE(PumpUntil(link.core, [&] { return files.mHaveFileInfo; }));
    EXPECT_TRUE(files.mFileInfo.eof);
    EXPECT_EQ(files.mFileInfo.fileMode, OVERWRITE);
    EXPECT_EQ(files.mFileInfo.length, 5000);
    EXPECT_EQ(files.mFileInfo.position, 200);

    MoskComStreamReader& stream = files.mFileReaderStream;
    server.Send(FakeLinkServer::Message(files.mConsolePluginId, 0, {1}));  // the done flag alone
    ASSERT_TRUE(PumpUntil(link.core, [&] { return stream.mDone; }));
    EXPECT_EQ(stream.Unread(), 0);
    // The first byte is the done flag and the other 40 are data, so 41 bytes are sent and 40 are
    // counted as streamed.
    std::vector<unsigned char> data(1 + 40, 'd');
    data[0] = 0;
    server.Send(FakeLinkServer::Message(files.mConsolePluginId, 0, data));
    ASSERT_TRUE(PumpUntil(link.core, [&] { return stream.Unread() == 40; }));
    EXPECT_EQ(stream.mDataStreamed, 40);
    // 40 unread bytes and 30 more do not fit the 64-byte buffer, even moved to its front.
    const std::vector<char> more(30, 'e');
    // 40 + 30 = 70 exceeds 64. The refusal has to leave the unread bytes as they were, which the
    // next check confirms.
    EXPECT_FALSE(stream.LoadData(more.data(), 30));
    EXPECT_EQ(stream.Unread(), 40);
    // Behind the stored data there is room for only 24 bytes, so 30 fit only after the 20 unread
    // ones have moved to the front: 20 + 30 = 50. The cursor then starts again at 0.
    stream.mBufferCursor = 20;  // 20 read: the unread move to the front and 30 fit
    EXPECT_TRUE(stream.LoadData(more.data(), 30));
    EXPECT_EQ(stream.Unread(), 50);
    EXPECT_EQ(stream.mBufferCursor, 0);
}

TEST_F(PluginLink, AStreamAtItsLimitStopsAskingForData)
{
    MoskComStreamReader& stream = files.mFileReaderStream;
    // The fields are set by hand to put the stream just short of its limit without sending 990
    // bytes.
    stream.mMoskCom = &link.core.Com();
    stream.mEnabled = true;
    stream.mRequestDataPlugin = 9;
    stream.mRequestDataCommand = 8;
    stream.mMaxDataToStream = 1000;
    stream.mDataStreamed = 990;
    // Registration and handshake messages are already on record, so the request is recognised by
    // the growth of the list.
    const size_t before = server.Received().size();
    stream.RequestData();  // asks for the last 10
    ASSERT_TRUE(server.WaitFor(before + 1));
    // The request is cut to what the limit leaves, 1000 - 990 = 10, although the buffer has room
    // for more.
    EXPECT_EQ(server.Received().back().payload, (std::vector<unsigned char>{10, 0, 0, 0}));
    stream.mDataStreamed = 1000;
    // Marks the previous request as answered, so the limit is what decides the next call.
    stream.mReceivedRequestedStreamBytes = true;
    stream.RequestData();
    EXPECT_TRUE(stream.mDone);
}

// Global because the exit hook is a plain function and has nowhere else to keep its record.
std::vector<u32> sRestarts;
void RecordExit(OSHostExit kind, u32 code)
{
    if (kind == OS_HOST_EXIT_RESTART) sRestarts.push_back(code);
}

// The tool sets the reboot-on-disconnect switch, then the link drops: the
// restarts the host's exit saw.
size_t RestartsAfterDisconnect(PluginLink& t, bool on)
{
    // The hook replaces the host's own exit handling, so a restart is recorded here. The earlier
    // hook goes back only after Disconnect, which is when the restart would happen.
    const OSHostExitHook previous = OSHostSetExitHook(RecordExit);
    sRestarts.clear();
    t.server.Send(FakeLinkServer::Message(t.reboot.mConsolePluginId, 2, {static_cast<unsigned char>(on ? 1 : 0)}));
    // Serves as a marker. Messages are handled in order, so once this file information has arrived
    // the switch sent before it has taken effect.
    t.server.Send(FakeLinkServer::Message(t.files.mConsolePluginId, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(PumpUntil(t.link.core, [&] { return t.files.mHaveFileInfo; }));  // both messages handled
    EXPECT_EQ(t.reboot.mRebootOnDisconnect, on);
    t.link.core.Disconnect();
    OSHostSetExitHook(previous);
    return sRestarts.size();
}

TEST_F(PluginLink, ALostLinkDoesNotRestartUnlessTheToolAskedForIt)
{
    // The switch is sent as off rather than left out, so the message itself must not cause a
    // restart either.
    EXPECT_EQ(RestartsAfterDisconnect(*this, false), 0u);
    EXPECT_FALSE(reboot.mHasAttemptedReboot);
}

TEST_F(PluginLink, ALostLinkRestartsWhenTheToolAskedForIt)
{
    // Exactly one restart for one lost link, and the plug-in remembers that it has tried.
    EXPECT_EQ(RestartsAfterDisconnect(*this, true), 1u);
    EXPECT_TRUE(reboot.mHasAttemptedReboot);
}

}  // namespace
