// The link's message encoding: field bytes, overflow, and received bytes
// that cannot be trusted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devlink/link/MoskMsg.h"

namespace {

using namespace Mosk;

// Copies the finished bytes, without the space kept for the packet header. Being a copy, the
// result can still be compared after the writer has changed its buffer.
std::vector<unsigned char> Bytes(const MoskMsgWriter& w)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(w.GetDataWriteBuffer());
    return std::vector<unsigned char>(p, p + w.WriteBufferConsumed());
}

// A writer that owns its memory and records each dropped message instead of leaving it to the base
// class.
struct Writer : MoskMsgWriter {
    // The vector is filled before the constructor's body runs, so InitWriter gets its final
    // address. Resizing `memory` later would leave the writer with a stale pointer.
    explicit Writer(int size, int safe = 1 << 20) : memory(static_cast<size_t>(size)) { InitWriter(memory.data(), size, safe); }
    void WriteCapacityExceeded(HeaderInfo dropped) override { exceeded.push_back(dropped); }
    std::vector<char> memory;
    std::vector<HeaderInfo> exceeded;
};

TEST(LinkEncoding, FieldsAreLittleEndianAndStringsCarryTheirTerminator)
{
    struct Case {
        const char* what;
        // Lambdas without captures convert to plain function pointers, which keeps the table
        // simple. They write without opening a message, so the expected bytes hold the field alone
        // and no header.
        void (*put)(MoskMsgWriter&);
        std::vector<unsigned char> bytes;
    };
    // The count of a text includes its terminator, hence 4 for "abc". A null text is written as an
    // empty one: count 1 and a single zero. The float 1.0 is 0x3F800000, stored with its low byte
    // first.
    const Case cases[] = {
        {"abc", [](MoskMsgWriter& w) { w.PutString("abc"); }, {4, 0, 0, 0, 'a', 'b', 'c', 0}},
        {"null text", [](MoskMsgWriter& w) { w.PutString(nullptr); }, {1, 0, 0, 0, 0}},
        {"Int32 1", [](MoskMsgWriter& w) { w.PutInt32(1); }, {1, 0, 0, 0}},
        {"Float 1.0", [](MoskMsgWriter& w) { w.PutFloat(1.0f); }, {0, 0, 0x80, 0x3F}},
        {"UInt16", [](MoskMsgWriter& w) { w.PutUInt16(0x1234); }, {0x34, 0x12}},
        {"Bool", [](MoskMsgWriter& w) { w.PutBool(true); }, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer w(64);
        c.put(w);
        EXPECT_EQ(Bytes(w), c.bytes);
    }
    Writer empty(64);
    // A message without fields is just its 12-byte header: the length, the plug-in and the
    // command, four bytes each. The length counts only the payload, so it is 0 here.
    empty.NewMsg(5, 9);
    empty.EndMsg();
    EXPECT_EQ(Bytes(empty), (std::vector<unsigned char>{0, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0}));
}

TEST(LinkEncoding, AnOverflowDropsTheWholeOpenMessageAndKeepsTheEarlierOnes)
{
    // The first 12 bytes are reserved for the packet header, so they add nothing to the room for
    // messages.
    Writer w(12 + 40);  // 40 bytes of data
    w.NewMsg(1, 2);
    w.PutInt32(7);
    w.EndMsg();  // 16 bytes
    const std::vector<unsigned char> first = Bytes(w);
    w.NewMsg(3, 4);
    w.PutInt32(8);
    // 32 of the 40 bytes are in use: 16 for the first message, then a header and an Int32. The
    // text's four-byte count still fits, but its 28 characters and terminator do not fit in the
    // remaining four.
    w.PutString("a text too long for the rest");
    EXPECT_EQ(Bytes(w), first);  // the partial message is gone at once
    w.PutInt32(9);               // later writes only count as dropped
    w.EndMsg();
    // Two writes were lost, yet the message is reported once, with its full size.
    ASSERT_EQ(w.exceeded.size(), 1u);
    EXPECT_EQ(w.exceeded[0].pluginId, 3);
    EXPECT_EQ(w.exceeded[0].commandId, 4);
    // The open message's 20 bytes, then the text (28), its terminator and the Int32.
    EXPECT_EQ(w.exceeded[0].length, 20 + 28 + 1 + 4);
    EXPECT_EQ(Bytes(w), first);
    EXPECT_EQ(first[0], 4);  // payload length of the first message
}

// A reader over `bytes` that reads one message with `read`; true when it ends damaged.
bool Damaged(const std::vector<unsigned char>& bytes, void (*read)(MoskMsgReader&))
{
    std::vector<char> memory(64);
    MoskMsgReader r;
    r.InitReader(memory.data(), static_cast<int>(memory.size()), 0);
    r.LoadData(bytes.data(), static_cast<int>(bytes.size()));
    // The header is checked against the bytes loaded, so a short header or an excessive length
    // already marks the reader here. `read` then must not run.
    r.GetHeader();
    if (!r.IsDamaged()) read(r);
    return r.IsDamaged();
}

TEST(LinkEncoding, ReadsNeverLeaveTheReceivedMessage)
{
    // Only the low byte of the length is filled in, so this works for lengths up to 255.
    auto header = [](int length) {
        return std::vector<unsigned char>{static_cast<unsigned char>(length), 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    };
    auto plus = [](std::vector<unsigned char> a, std::vector<unsigned char> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        void (*read)(MoskMsgReader&);
        bool damaged;
    };
    // The limit is the message, not the loaded bytes. In the Int32 case six bytes follow the
    // header but the message owns two, so a four-byte read is refused although the memory holds
    // enough. A zero string count is damage because even an empty text has a terminator to count.
    const Case cases[] = {
        {"a whole string", plus(header(6), {2, 0, 0, 0, 'x', 0}), [](MoskMsgReader& r) { r.GetString(); }, false},
        {"a message longer than the packet", plus(header(8), {1, 0, 0, 0}), [](MoskMsgReader&) {}, true},
        {"a short header", {4, 0, 0}, [](MoskMsgReader&) {}, true},
        {"a string without its end", plus(header(6), {2, 0, 0, 0, 'x', 'y'}), [](MoskMsgReader& r) { r.GetString(); }, true},
        {"a string count past the message", plus(header(6), {9, 0, 0, 0, 'x', 0}), [](MoskMsgReader& r) { r.GetString(); },
         true},
        {"a zero string count", plus(header(4), {0, 0, 0, 0}), [](MoskMsgReader& r) { r.GetString(); }, true},
        {"an Int32 into the next message", plus(header(2), {1, 0, 9, 9, 9, 9}), [](MoskMsgReader& r) { r.GetInt32(); },
         true},
        {"bytes past the message", plus(header(2), {1, 0}), [](MoskMsgReader& r) { r.GetBytes(3); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Damaged(c.bytes, c.read), c.damaged);
    }
}

TEST(LinkEncoding, DiscardingMovesToTheNextMessageWhateverWasRead)
{
    Writer w(128);
    w.NewMsg(1, 10);
    w.PutInt32(11);
    w.PutString("skipped");
    w.EndMsg();
    w.NewMsg(2, 20);
    w.PutInt16(-2);
    w.EndMsg();
    std::vector<char> memory(128);
    MoskMsgReader r;
    r.InitReader(memory.data(), 128, 0);
    r.LoadData(w.GetDataWriteBuffer(), w.WriteBufferConsumed());
    EXPECT_EQ(r.GetHeader().commandId, 10);
    // The text after this number is left unread on purpose.
    EXPECT_EQ(r.GetInt32(), 11);
    // The next message is found from the header's length, not from the read position. The first
    // message takes 12 + 4 + 4 + 8 = 28 bytes, so the second starts at 28 although only 16 have
    // been read.
    r.DiscardMsg();
    const HeaderInfo second = r.GetHeader();
    EXPECT_EQ(second.pluginId, 2);
    EXPECT_EQ(second.length, 2);
    EXPECT_EQ(r.GetInt16(), -2);
    // This message was read to its end, and discarding it must not move any further.
    r.DiscardMsg();
    EXPECT_FALSE(r.HasUnprocessedMsg());
    EXPECT_FALSE(r.IsDamaged());
}

TEST(LinkEncoding, ListsCountTheirElementsAndTakeOnlyTheirOwnTypes)
{
    char listMemory[256];
    MoskListWriter list(listMemory, sizeof(listMemory));
    list.NewList(7, 2);
    list.PutUInt32(42);
    list.PutString("done");
    list.PutInt32(-5);
    list.PutBool(true);
    // The caller never states the number of elements; the list counts its own Put calls.
    list.EndList();
    const char* data = list.GetDataWriteBuffer();
    int count;
    // The count is the first field of the payload, directly behind the message header.
    std::memcpy(&count, data + kMsgHeaderSize, 4);
    EXPECT_EQ(count, 4);

    char memory[256], argMemory[64];
    MoskMsgReader message;
    message.InitReader(memory, sizeof(memory), 0);
    message.LoadData(data, list.WriteBufferConsumed());
    const HeaderInfo header = message.GetHeader();
    // The list reader has memory of its own and needs the message's length, so the header must be
    // read first.
    MoskListReader args(&message, argMemory, sizeof(argMemory), header.length);
    int i = 99;
    unsigned int u = 0;
    const char* text = nullptr;
    bool b = false;
    // A UInt32 is not an Int32: refused, the value kept, the tag byte consumed.
    EXPECT_FALSE(args.GetInt32(i));
    EXPECT_EQ(i, 99);
    // A refused read does not use up an element.
    EXPECT_EQ(args.mListElementCount, 4);

    // The refused read above consumed a tag, so that list is out of step with its elements. The
    // same bytes are loaded into a new reader to read them with the right types.
    MoskMsgReader again;
    again.InitReader(memory, sizeof(memory), 0);
    again.LoadData(data, list.WriteBufferConsumed());
    MoskListReader exact(&again, argMemory, sizeof(argMemory), again.GetHeader().length);
    EXPECT_TRUE(exact.GetUInt32(u));
    EXPECT_TRUE(exact.GetString(text));
    EXPECT_TRUE(exact.GetInt32(i));
    EXPECT_TRUE(exact.GetBool(b));
    EXPECT_EQ(u, 42u);
    EXPECT_STREQ(text, "done");
    EXPECT_EQ(i, -5);
    EXPECT_TRUE(b);
    // Asking for more elements than the list has is an ordinary refusal and does not mark the
    // reader as damaged.
    EXPECT_FALSE(exact.GetInt32(i));  // none left
    EXPECT_FALSE(exact.IsDamaged());
}

TEST(LinkEncoding, AListLongerThanItsMemoryOrItsBytesIsRefused)
{
    char memory[64], small[8];
    // The message is valid: 12 bytes of payload, a count of 1 and an element with tag 7, the tag
    // of an Int32. It is refused only because the reader's memory holds 8.
    const unsigned char bytes[] = {12, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7, 1, 0, 0, 0, 0, 0, 0};
    MoskMsgReader message;
    message.InitReader(memory, sizeof(memory), 0);
    message.LoadData(bytes, sizeof(bytes));
    MoskListReader tooBig(&message, small, sizeof(small), message.GetHeader().length);
    EXPECT_TRUE(tooBig.IsDamaged());
    // The damage is passed on to the message reader the list came from, so a caller that checks
    // only that one still notices.
    EXPECT_TRUE(message.IsDamaged());

    // This payload fits the 8-byte memory, but it claims 100 elements with four bytes left after
    // the count. Each element needs at least a tag byte, so the claim cannot be true.
    const unsigned char claims[] = {8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 7, 1, 0, 0};
    MoskMsgReader second;
    second.InitReader(memory, sizeof(memory), 0);
    second.LoadData(claims, sizeof(claims));
    MoskListReader counted(&second, small, sizeof(small), second.GetHeader().length);
    EXPECT_TRUE(counted.IsDamaged());
    int v = 0;
    EXPECT_FALSE(counted.GetInt32(v));
}

}  // namespace
