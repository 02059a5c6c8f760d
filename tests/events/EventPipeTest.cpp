// Tests of pipe data: record locations, in-place resolution, tag references,
// the section-sizes item and the rejection of images that leave their buffer.
#include <gtest/gtest.h>

#include <cstring>
#include "EventTestSupport.h"
#include "events/EventSysData.h"
#include "events/EventSysPipe.h"

using namespace EventSys;
using EventTest::AssertText;

namespace {

// Builds a small pipe image by hand and checks how it is read, resolved and refused. Image lays
// out 16-byte records followed by their payloads; Deserialize checks the bounds and resolves the
// image in place, and ResolveTagReferences then runs the tag resolvers, which turn tags in
// payloads into addresses. That order matters, as does adding a resolver before the event system
// starts. Most tests spoil or walk their own copy of the image.
constexpr uint32_t kRefTag = Pipe::MakeTag('r', 'r', 'e', 'f');
constexpr uint32_t kNameTag = Pipe::MakeTag('a', 'a', 'a', 'a');

// Resolves all three words of a 'rref' item; added before the table is built.
void ResolveRefs(Pipe::Data* data, const Pipe::Group* group)
{
    // The payload is rewritten in place: each tag word is replaced by a 32-bit address, hence the
    // cast.
    uint32_t* words = const_cast<uint32_t*>(static_cast<const uint32_t*>(data->GetDataConst()));
    for (uint32_t i = 0; i < data->fCount; ++i)
        Data::TagReference(&words[i], group);
}
// Runs during static initialisation, before gtest starts a test. Once StartEventSys has built the
// table, a further AddDataTagResolver asserts, so this cannot move into a test body.
const bool kRefResolverAdded = (Data::AddDataTagResolver(kRefTag, ResolveRefs), true);

// Root with 2 child groups and 3 items: 'aaaa' (8 bytes), 'rref' (3 words,
// payload 0x40 after its record) and 'Sect' (sectWords words).
struct Image {
    alignas(16) uint32_t words[72];

    explicit Image(uint32_t sectWords = 32)
    {
        std::memset(words, 0, sizeof(words));
        // A group keeps its child count in the flags word and its item count in the third; its
        // offset counts records, so 1 means byte 16. Items follow the children: 16 + 2 * 16 = 48.
        // An item's offset is in bytes from its own record, so 'aaaa' has its payload at 48 + 48 =
        // 96.
        Set(0, Pipe::MakeTag('R', 'O', 'O', 'T'), Pipe::kEmbedded | 2, 3, 1);
        Set(16, Pipe::MakeTag('g', 'r', 'p', '1'), Pipe::kEmbedded, 0, 0);
        Set(32, Pipe::MakeTag('g', 'r', 'p', '2'), Pipe::kEmbedded, 0, 0);
        Set(48, kNameTag, Pipe::kEmbedded | 8, 2, 96 - 48);
        Set(64, kRefTag, Pipe::kEmbedded | 12, 3, 0x40);
        Set(80, Pipe::MakeTag('S', 'e', 'c', 't'), Pipe::kEmbedded | (sectWords * 4), sectWords, 144 - 80);
        // The three references cover the root marker, a tag that is present and one that is not;
        // they resolve to the root, to the payload of 'aaaa' and to 0.
        words[128 / 4] = 0xFFFFFFFFu;
        words[132 / 4] = kNameTag;
        words[136 / 4] = Pipe::MakeTag('z', 'z', 'z', 'z');
        // The last of the 32 section words; ResolveTagReferences returns it.
        words[144 / 4 + 31] = 0x1234;
    }
    void Set(int at, uint32_t tag, uint32_t flags, uint32_t count, uint32_t offset)
    {
        uint32_t* w = &words[at / 4];
        w[0] = tag;
        w[1] = flags;
        w[2] = count;
        w[3] = offset;
    }
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(words); }
};

TEST(EventPipeTest, RecordLocations)
{
    Image image;
    const Pipe::Group* root = reinterpret_cast<const Pipe::Group*>(image.Bytes());
    EXPECT_EQ(image.Bytes() + 16, root->GetArray());
    EXPECT_EQ(reinterpret_cast<const Pipe::Data*>(image.Bytes() + 48), root->DataBegin());
    EXPECT_EQ(reinterpret_cast<const Pipe::Data*>(image.Bytes() + 96), root->DataEnd());
    EXPECT_EQ(nullptr, root->ConstCast());

    // For an indexed record the low half of the tag is an index, here 3, and Type() puts two
    // spaces (0x2020) in its place.
    Pipe::Data indexed = {0x65450003u, Pipe::kIndexed, 0, 0};
    EXPECT_EQ(0x65452020u, indexed.Type());
    EXPECT_EQ(0x65452020u, Pipe::MakeTag('e', 'E', ' ', ' '));
}

TEST(EventPipeTest, ResolvesOffsetsAndReferences)
{
    Image image;
    const Pipe::Group* root = Pipe::Group::Deserialize(image.Bytes(), sizeof(image.words), true);
    ASSERT_NE(nullptr, root);
    const Pipe::Data* refs = reinterpret_cast<const Pipe::Data*>(image.Bytes() + 64);
    EXPECT_FALSE(refs->IsEmbedded());
    EXPECT_FALSE(root->IsEmbedded());
    EXPECT_EQ(image.Bytes() + 64 + 0x40, refs->GetDataConst());
    EXPECT_EQ(image.Bytes() + 16, root->GetArray());
    EXPECT_EQ(refs, root->DataLocateTag(kRefTag));
    // A failed search gives DataEnd(), not null.
    EXPECT_EQ(root->DataEnd(), root->DataLocateTag(Pipe::MakeTag('n', 'o', 'n', 'e')));
    EXPECT_EQ(1u, root->DataCountType(kNameTag));

    EventTest::StartEventSys();  // builds the resolver table
    EXPECT_EQ(0x1234u, Data::ResolveTagReferences(root, 0));
    const uint32_t* words = static_cast<const uint32_t*>(refs->GetDataConst());
    EXPECT_EQ(uint32_t(reinterpret_cast<uintptr_t>(root)), words[0]);
    EXPECT_EQ(uint32_t(reinterpret_cast<uintptr_t>(image.Bytes() + 96)), words[1]);
    EXPECT_EQ(0u, words[2]);
}

TEST(EventPipeTest, SectionSizesMustHoldThirtyTwoWords)
{
    EventTest::StartEventSys();
    // 31 words still fit the buffer, so Deserialize accepts the image and the size check fires
    // later, while references are resolved.
    Image image(31);
    const Pipe::Group* root = Pipe::Group::Deserialize(image.Bytes(), sizeof(image.words), true);
    ASSERT_NE(nullptr, root);
    EXPECT_NE(std::string::npos, AssertText([&] { Data::ResolveTagReferences(root, 0); })
                                     .find("sectSizes->DataSize() == (32 * sizeof(uint32_t))"));
    EXPECT_NE(std::string::npos, AssertText([] { Data::AddDataTagResolver(kRefTag, ResolveRefs); }).find("!gResolversSorted"));
}

TEST(EventPipeTest, ImagesLeavingTheirBufferAreRejected)
{
    struct Case {
        const char* what;
        int word;
        uint32_t value;
    };
    // A word index is the record's byte offset / 4 plus the field: 1 flags, 2 count, 3 offset. The
    // payload before the start lands at 64 - 80 = -16. The data count of 0x40000000 times 16 bytes
    // would wrap to 0 in 32 bits, so it also catches a bounds check that overflows.
    const Case cases[] = {
        {"payload past the end", 64 / 4 + 3, 0x1000},
        {"payload before the start", 64 / 4 + 3, uint32_t(-80)},
        {"payload size past the end", 80 / 4 + 1, Pipe::kEmbedded | 0xFFFF},
        {"group array past the end", 0 / 4 + 3, 100},
        {"data count past the end", 0 / 4 + 2, 0x40000000},
        {"child group count past the end", 16 / 4 + 1, Pipe::kEmbedded | 5},
        {"root not an offset", 0 / 4 + 1, 2},
    };
    for (const Case& c : cases) {
        Image image;
        image.words[c.word] = c.value;
        EXPECT_EQ(nullptr, Pipe::Group::Deserialize(image.Bytes(), sizeof(image.words), true)) << c.what;
    }
    // A child pointing back at the root forms a loop: refused, not followed forever.
    Image loop;
    loop.Set(16, Pipe::MakeTag('g', 'r', 'p', '1'), Pipe::kEmbedded | 1, 0, uint32_t(-1));
    EXPECT_EQ(nullptr, Pipe::Group::Deserialize(loop.Bytes(), sizeof(loop.words), true));
    Image whole;
    // 200 bytes cut through the 'Sect' payload, which runs from 144 to 272.
    EXPECT_EQ(nullptr, Pipe::Group::Deserialize(whole.Bytes(), 200, false));
}

TEST(EventPipeTest, WalkVisitsGroupsDepthFirst)
{
    Image image;
    const Pipe::Group* root = Pipe::Group::Deserialize(image.Bytes(), sizeof(image.words), true);
    ASSERT_NE(nullptr, root);
    struct Recorder : Pipe::Processor {
        std::string log;
        bool StartGroup(const Pipe::Group* g) override
        {
            log += "<" + std::string(1, char(g->fTag >> 24));
            return true;
        }
        bool ProcessData(const Pipe::Group*, const Pipe::Data* d) override
        {
            log += char(d->fTag >> 24);
            // Returning false at 'rref' ends the walk there: neither 'Sect' nor the child groups
            // reach the log, yet EndGroup still closes the root.
            return d->fTag != kRefTag;
        }
        void EndGroup(const Pipe::Group*) override { log += ">"; }
    } recorder;
    root->ProcessBreadthFirst(recorder);
    EXPECT_EQ("<Rar>", recorder.log);
}

}  // namespace
