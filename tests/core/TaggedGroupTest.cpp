// Tagged data groups: resolution of written images, searches, sorting, the walk and the CARP resolver.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lib/ChunkWriter.h"
#include "lib/TaggedGroupWriter.h"
#include "core/Korb.hpp"
#include "core/tagged/CarpResolver.h"
#include "core/tagged/CarpSection.h"
#include "support/ThrowingAsserts.h"

namespace {

constexpr u32 kTagA = 0x41414141, kTagB = 0x42424242, kTagC = 0x43434343;
constexpr u32 kSect = 0x53656374;  // "Sect"

// An image copied to a 16-byte aligned address, as loaded data is.
struct Image {
    std::vector<unsigned char> storage;
    unsigned char* bytes;
    u32 size;
    explicit Image(const std::vector<unsigned char>& image, size_t from = 0, size_t to = ~size_t(0))
    {
        if (to > image.size()) to = image.size();
        size = static_cast<u32>(to - from);
        storage.resize(size + 32);
        bytes = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(storage.data()) + 15) & ~uintptr_t(15));
        if (size) std::memcpy(bytes, image.data() + from, size);
    }
    UGroup* Resolve()
    {
        void* base = bytes;
        return UGroup::Deserialize(1, &size, &base, 0);
    }
};

void PrintFailure(const char* text) { std::fputs(text, stderr); }

TEST(TaggedGroup, RecordWordsKeepTheirBits)
{
    UGroup g;
    std::memset(&g, 0, sizeof(g));
    g.fIndexed = 1;
    g.fGroupSorted = 1;
    g.fGroupCount = 5;
    u32 words[4];
    std::memcpy(words, &g, sizeof(words));
    EXPECT_EQ(words[1], 0x88000005u);
    UData d;
    std::memset(&d, 0, sizeof(d));
    d.fEmbedded = 1;
    d.fSection = 3;
    d.fSize = 0x123456;
    std::memcpy(words, &d, sizeof(words));
    EXPECT_EQ(words[1], 0x43123456u);
    d.fTag = 0x63690007;
    d.fIndexed = 1;
    EXPECT_EQ(d.Type(), 0x63692020u);
}

TEST(TaggedGroup, ResolvedImageReachesChildrenAndPayloads)
{
    TaggedGroupWriter w(kSect);
    const int child = w.AddGroup(TaggedGroupWriter::kRoot, kTagA);
    w.AddGroup(child, kTagC);
    const u32 payload[3] = {7, 8, 9};
    w.AddData(TaggedGroupWriter::kRoot, kTagB, payload, sizeof(payload), 3);
    w.AddData(child, kTagA, payload, 4, 1);
    Image img(w.Build());
    UGroup* root = img.Resolve();

    EXPECT_FALSE(root->fEmbedded);
    EXPECT_EQ(root->fTag, kSect);
    const UGroup* a = root->GroupLocateTag(kTagA);
    ASSERT_NE(a, root->GroupEnd());
    EXPECT_FALSE(a->fEmbedded);
    EXPECT_NE(a->GroupLocateTag(kTagC), a->GroupEnd());
    const UData* b = root->DataLocateTag(kTagB);
    ASSERT_NE(b, root->DataEnd());
    EXPECT_EQ(b->fCount, 3u);
    EXPECT_EQ(std::memcmp(b->GetDataConst(), payload, sizeof(payload)), 0);
    EXPECT_EQ(root->DataLocateTag(kTagC), root->DataEnd());
    EXPECT_EQ(root->GroupLocateTag(kTagB), root->GroupEnd());

    // An empty group: the end is the array itself.
    const UGroup* c = a->GroupLocateTag(kTagC);
    EXPECT_EQ(static_cast<const void*>(c->DataLocateTag(kTagA)), c->GetArray());
}

TEST(TaggedGroup, PayloadPastPartZeroLandsInPartOne)
{
    TaggedGroupWriter w(kSect);
    const u32 payload[2] = {0xAAAA5555u, 0x12345678u};
    w.AddData(TaggedGroupWriter::kRoot, kTagB, payload, sizeof(payload), 2);  // ends part 0
    w.AddData(TaggedGroupWriter::kRoot, kTagA, payload, sizeof(payload), 2);
    const std::vector<unsigned char> image = w.Build();
    const size_t cut = w.GetPayloadOffset(1) - 8;  // the payload starts 8 bytes into part 1
    ASSERT_EQ(cut, w.GetPayloadOffset(0) + sizeof(payload));
    Image part0(image, 0, cut), part1(image, cut);
    u32 sizes[2] = {part0.size, part1.size};
    void* bases[2] = {part0.bytes, part1.bytes};
    UGroup* root = UGroup::Deserialize(2, sizes, bases, 0);
    const UData* d = root->DataLocateTag(kTagA);
    EXPECT_EQ(d->GetDataConst(), part1.bytes + 8);
    EXPECT_EQ(std::memcmp(d->GetDataConst(), payload, sizeof(payload)), 0);
}

TEST(TaggedGroup, SortAndLocate)
{
    TaggedGroupWriter w(kSect);
    w.AddData(TaggedGroupWriter::kRoot, kTagB, nullptr, 0, 0);
    w.AddData(TaggedGroupWriter::kRoot, kTagA, nullptr, 0, 0);
    w.AddData(TaggedGroupWriter::kRoot, kTagB, nullptr, 0, 0);
    for (u32 index : {7u, 1u, 4u}) w.AddGroup(TaggedGroupWriter::kRoot, 0x63690000u | index, true);
    w.SetAllocated(TaggedGroupWriter::kRoot, true);
    Image img(w.Build());
    UGroup* root = img.Resolve();

    root->ProcessBreadthFirst(std::make_unique<UGroupRecursiveSort>().get());
    EXPECT_TRUE(root->fDataSorted);
    EXPECT_TRUE(root->fGroupSorted);
    EXPECT_EQ(root->DataLocateTag(kTagB) - root->DataBegin(), 1);
    EXPECT_EQ(root->DataLocateTag(kTagA) - root->DataBegin(), 0);
    EXPECT_EQ(root->DataCountType(kTagB), 2);
    EXPECT_EQ(root->GroupCountType(0x63692020u), 3);

    struct Case { u32 index, last; int expected; };  // -1: the end
    for (const Case& c : {Case{3, 5, 4}, Case{5, 6, -1}, Case{1, 1, 1}, Case{0, 0, -1}, Case{8, 20, -1}}) {
        const UGroup* hit = root->GroupLocateFirst(0x63692020u, c.index, c.last);
        if (c.expected < 0) {
            EXPECT_EQ(hit, root->GroupEnd()) << c.index << ".." << c.last;
        } else {
            ASSERT_NE(hit, root->GroupEnd()) << c.index << ".." << c.last;
            EXPECT_EQ(hit->fTag & 0xFFFFu, static_cast<u32>(c.expected));
        }
    }
    EXPECT_EQ(root->GroupLocateFirst(0x63690004u, UTAG_ANY_INDEX, 0)->fTag, 0x63690004u);
    EXPECT_EQ(root->GroupLocateFirst(0x63690005u, UTAG_ANY_INDEX, 0), root->GroupEnd());
}

TEST(TaggedGroup, SortLeavesGroupsThatMayNotChange)
{
    TaggedGroupWriter w(kSect);
    w.AddData(TaggedGroupWriter::kRoot, kTagB, nullptr, 0, 0);
    w.AddData(TaggedGroupWriter::kRoot, kTagA, nullptr, 0, 0);
    Image img(w.Build());
    UGroup* root = img.Resolve();
    UGroupRecursiveSort sort;
    root->ProcessBreadthFirst(&sort);
    EXPECT_EQ(root->ConstCast(), nullptr);
    EXPECT_FALSE(root->fDataSorted);
    EXPECT_EQ(root->DataBegin()->fTag, kTagB);
}

// Records the walk as letters: S start, D data, E end, tagged by group tag's first letter.
class Recorder : public UGroup::Processor {
public:
    std::string log;
    u32 skipGroupsOf = 0;
    bool StartGroup(const UGroup* g) override
    {
        log += 'S';
        log += static_cast<char>(g->fTag >> 24);
        if (g->fTag == skipGroupsOf) mSkipGroups = true;
        return true;
    }
    bool ProcessData(const UGroup*, const UData*) override { log += 'D'; return true; }
    void EndGroup(const UGroup* g) override { log += 'E'; log += static_cast<char>(g->fTag >> 24); }
};

TEST(TaggedGroup, WalkVisitsDataThenChildrenAndHonoursSkips)
{
    TaggedGroupWriter w(kSect);
    const int a = w.AddGroup(TaggedGroupWriter::kRoot, kTagA);
    const int b = w.AddGroup(TaggedGroupWriter::kRoot, kTagB);
    w.AddGroup(a, kTagC);
    w.AddGroup(b, kTagC);
    w.AddData(TaggedGroupWriter::kRoot, kTagA, nullptr, 0, 0);
    w.AddData(TaggedGroupWriter::kRoot, kTagA, nullptr, 0, 0);
    Image img(w.Build());
    UGroup* root = img.Resolve();

    Recorder all;
    root->ProcessBreadthFirst(&all);
    EXPECT_EQ(all.log, "SSDDSASCECEASBSCECEBES");

    Recorder skip;
    skip.skipGroupsOf = kTagA;  // A's children are skipped, B's are not
    root->ProcessBreadthFirst(&skip);
    EXPECT_EQ(skip.log, "SSDDSAEASBSCECEBES");
    EXPECT_FALSE(skip.mSkipGroups);

    // A leaf that asks to skip its (absent) children does not pass the request on.
    Recorder leaf;
    leaf.skipGroupsOf = kTagC;
    root->ProcessBreadthFirst(&leaf);
    EXPECT_EQ(leaf.log, all.log);

    // An empty group: start and end only.
    Recorder empty;
    root->GroupBegin()->GroupBegin()->ProcessBreadthFirst(&empty);
    EXPECT_EQ(empty.log, "SCEC");
}

// Payload of collision instances: the tag reference at byte 28 of each 64-byte element.
std::vector<unsigned char> Instances(std::initializer_list<u32> refs)
{
    std::vector<unsigned char> bytes(64 * refs.size(), 0);
    size_t i = 0;
    for (u32 r : refs) std::memcpy(&bytes[64 * i++ + 28], &r, 4);
    return bytes;
}

u32 RefAt(const UData* d, int i)
{
    u32 r;
    std::memcpy(&r, static_cast<const char*>(d->GetDataConst()) + 64 * i + 28, 4);
    return r;
}

TEST(CarpResolver, TagReferencesResolveAndRelocate)
{
    TaggedGroupWriter w(kSect);
    const std::vector<unsigned char> inst = Instances({0xFFFFFFFFu, kTagA, kTagC, 0});
    const u32 target = 42;
    w.AddData(TaggedGroupWriter::kRoot, kTagA, &target, 4, 1);
    w.AddData(TaggedGroupWriter::kRoot, 0x63690003u, inst.data(), inst.size(), 4, true);
    const std::vector<unsigned char> image = w.Build();
    Image img(image);
    UGroup* root = img.Resolve();
    CARP::ResolveTagReferences(root, 0);
    const UData* ci = root->DataLocateTag(0x63690003u);
    const u32 at = [](const void* p) { return static_cast<u32>(reinterpret_cast<uintptr_t>(p)); }(root);
    EXPECT_EQ(RefAt(ci, 0), at);
    EXPECT_EQ(RefAt(ci, 1), static_cast<u32>(reinterpret_cast<uintptr_t>(root->DataLocateTag(kTagA)->GetDataConst())));
    EXPECT_EQ(RefAt(ci, 2), 0u);
    EXPECT_EQ(RefAt(ci, 3), 0u);
    EXPECT_FALSE(CARP::gResolving);

    // Move the resolved image by 0x100 bytes and relocate it there.
    std::vector<unsigned char> moved(img.size + 0x100 + 16);
    unsigned char* base = reinterpret_cast<unsigned char*>(
        ((reinterpret_cast<uintptr_t>(moved.data()) + 15) & ~uintptr_t(15)));
    const u32 delta = static_cast<u32>(base + 0x100 - img.bytes);
    unsigned char* dest = img.bytes + delta;
    std::memcpy(dest, img.bytes, img.size);
    void* destBase = dest;
    UGroup* movedRoot = UGroup::Deserialize(1, &img.size, &destBase, delta);
    CARP::ResolveTagReferences(movedRoot, delta);
    const UData* movedCi = movedRoot->DataLocateTag(0x63690003u);
    EXPECT_EQ(movedCi->GetDataConst(), static_cast<const char*>(ci->GetDataConst()) + delta);
    EXPECT_EQ(RefAt(movedCi, 0), at + delta);
    EXPECT_EQ(RefAt(movedCi, 1), RefAt(ci, 1) + delta);
    EXPECT_EQ(RefAt(movedCi, 2), 0u);
    EXPECT_EQ(*reinterpret_cast<const u32*>(RefAt(movedCi, 1)), 42u);
}

TEST(CarpResolver, SectionFixupFollowsTheChunk)
{
    TaggedGroupWriter w(kSect);
    const std::vector<unsigned char> inst = Instances({kTagA});
    const u32 target = 7;
    w.AddData(TaggedGroupWriter::kRoot, kTagA, &target, 4, 1);
    w.AddData(TaggedGroupWriter::kRoot, 0x63692020u, inst.data(), inst.size(), 1, true);
    ChunkWriter cw;
    TaggedGroupWriter::WriteCarpSection(cw, 0x00034000u, 3, w.Build());
    Image stream(cw.GetBuffer());
    bChunk* chunk = reinterpret_cast<bChunk*>(stream.bytes);
    UGroup* root = CARP::FixupSection(chunk);
    const bChunkCarpHeader* header = reinterpret_cast<const bChunkCarpHeader*>(chunk->GetAlignedData(16));
    EXPECT_EQ(header->mSectionNumber, 3);
    EXPECT_EQ(header->mFlags & 1, 1);
    EXPECT_EQ(static_cast<u32>(header->mLastAddress), static_cast<u32>(reinterpret_cast<uintptr_t>(header)));
    const UData* ci = root->DataLocateTag(0x63692020u);
    EXPECT_EQ(*reinterpret_cast<const u32*>(RefAt(ci, 0)), 7u);

    // Loaded again where it is: nothing changes. Moved by 16 bytes: relocated.
    EXPECT_EQ(CARP::FixupSection(chunk), root);
    EXPECT_EQ(*reinterpret_cast<const u32*>(RefAt(ci, 0)), 7u);
    Image again(std::vector<unsigned char>(stream.bytes, stream.bytes + stream.size));
    UGroup* root2 = CARP::FixupSection(reinterpret_cast<bChunk*>(again.bytes));
    const UData* ci2 = root2->DataLocateTag(0x63692020u);
    EXPECT_EQ(*reinterpret_cast<const u32*>(RefAt(ci2, 0)), 7u);
    EXPECT_NE(RefAt(ci2, 0), RefAt(ci, 0));

    // A fresh section whose stored last address happens to be where it is
    // loaded is still resolved from its offsets.
    Image fresh(cw.GetBuffer());
    bChunk* freshChunk = reinterpret_cast<bChunk*>(fresh.bytes);
    bChunkCarpHeader* freshHeader = reinterpret_cast<bChunkCarpHeader*>(freshChunk->GetAlignedData(16));
    freshHeader->mLastAddress = static_cast<int>(reinterpret_cast<uintptr_t>(freshHeader));
    EXPECT_FALSE(CARP::FixupSection(freshChunk)->fEmbedded);
}

// Found by fuzzing: group "AAAA" (sortable) holds four data records at 0x70
// to 0xA0 of the section chunk below, and group "xi" names the same records
// at 0x70 as its own two data records; a group of "AAAA" at 0x60 has its
// one child at 0x90. Sorting "AAAA" moved a data record into the child's
// place, and the walk then read a group with 4 data records and no array.
// Records shared by two arrays are now refused, as are payloads that cover
// records (resolvers write into payloads).
TEST(TaggedGroup, SharedRecordsAndPayloadsOverRecordsAreRefused)
{
    alignas(16) unsigned char section[240] = {
        0x10, 0x41, 0x03, 0x00, 0xe8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
        0xd0, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x74, 0x63, 0x65, 0x53, 0x02, 0x00, 0x00, 0x40, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x41, 0x41, 0x41, 0x41, 0x01, 0x00, 0x00, 0x60, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
        0x03, 0x00, 0x78, 0x69, 0x00, 0x00, 0x00, 0xc8, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
        0x73, 0x6c, 0x61, 0x76, 0x10, 0x00, 0x00, 0x40, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x41, 0x41, 0x41, 0x41, 0x01, 0x00, 0x00, 0x60, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
        0x03, 0x00, 0x78, 0x69, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    ThrowingAsserts guard;
    try {
        CARP::FixupSection(reinterpret_cast<bChunk*>(section));
        ADD_FAILURE() << "accepted";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("record at 112 is reached twice"), std::string::npos) << e.what();
    }

    // A collision instance payload laid over the root's own record: resolving
    // its tag reference would overwrite the root.
    TaggedGroupWriter w(kSect);
    const std::vector<unsigned char> inst = Instances({kTagA});
    w.AddData(TaggedGroupWriter::kRoot, 0x63692020u, inst.data(), inst.size(), 1, true);
    std::vector<unsigned char> image = w.Build();
    const s32 toRoot = -16;  // the data record is at 16, the root at 0
    std::memcpy(&image[16 + 12], &toRoot, 4);
    try {
        Image(image).Resolve();
        ADD_FAILURE() << "accepted";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("payload at 0 covers group records"), std::string::npos) << e.what();
    }
}

TEST(TaggedGroupDeathTest, BadImagesAreRejected)
{
    bAssertFailFunction = PrintFailure;
    TaggedGroupWriter w(kSect);
    const u32 payload[4] = {1, 2, 3, 4};
    w.AddData(TaggedGroupWriter::kRoot, kTagA, payload, sizeof(payload), 1);
    const std::vector<unsigned char> good = w.Build();

    // The payload cut short by the end of the buffer.
    EXPECT_DEATH(Image(good, 0, good.size() - 8).Resolve(), "runs past part");
    // An array offset that points far outside.
    std::vector<unsigned char> far = good;
    const s32 huge = 0x100000;
    std::memcpy(&far[12], &huge, 4);
    EXPECT_DEATH(Image(far).Resolve(), "runs past part");
    // A group whose array is itself: the loop is caught.
    std::vector<unsigned char> loop = good;
    const u32 oneGroup = 0x40000001u, zero = 0;
    std::memcpy(&loop[4], &oneGroup, 4);
    std::memcpy(&loop[8], &zero, 4);
    std::memcpy(&loop[12], &zero, 4);
    EXPECT_DEATH(Image(loop).Resolve(), "reached twice");
    // Collision instances claiming more elements than their payload holds.
    TaggedGroupWriter ci(kSect);
    const std::vector<unsigned char> inst = Instances({0});
    ci.AddData(TaggedGroupWriter::kRoot, 0x63692020u, inst.data(), inst.size(), 2, true);
    EXPECT_DEATH(CARP::ResolveTagReferences(Image(ci.Build()).Resolve(), 0), "do not fit");
    bAssertFailFunction = nullptr;
}

}  // namespace
