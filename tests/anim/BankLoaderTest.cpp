// The bank loader: typed symbols, linking across images, relocations, the
// images it refuses, symbol queries and the symbol pool.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "anim/AnimChunkIds.h"
#include "anim/qxgl4/AnimBank.h"
#include "anim/qxgl4/AnimBankCheck.h"
#include "anim/qxgl4/PoseAnim.h"
#include "anim/qxgl4/QxGL4Internal.h"
#include "anim/qxgl4/RawPoseChannel.h"
#include "support/ThrowingAsserts.h"
#include "AnimTestSupport.h"

using namespace QxGL4;
using namespace QxGL4Anim;

namespace {

// Writes small ELF images with AnimBankWriter, loads them through DynamicLoader and reads the
// patched words, symbols and list of linked images back. Loading checks the image, links it into
// the list at hashhead, resolves its imports, patches its relocations and then constructs the
// typed symbols; destroying the loader undoes this. Images damaged in their structure must be
// refused before linking, and banks with bad records before they are set up. Constructor and
// symbol pools are global, so entries are added before the load that needs them. The remaining
// tests cover the written format, the growth of the symbol pool and overlapping records.
u32 WordAt(const void* at)
{
    u32 word;
    std::memcpy(&word, at, 4);
    return word;
}

// Pointers in an image are 32-bit words, so an address is cut to that size before it is compared
// with one.
u32 Address(const void* p) { return static_cast<u32>(reinterpret_cast<uintptr_t>(p)); }

class BankLoader : public ::testing::Test {
protected:
    void SetUp() override { EnsureAnimEngine(); }
    // Every image a test loads must be destroyed by its end. One left in the list could satisfy
    // imports in the next test and hide a missing definition there.
    void TearDown() override { EXPECT_EQ(hashhead, nullptr) << "a test left an image linked"; }
};

TEST_F(BankLoader, ByteOrderHelpersLeaveLittleEndianFieldsAlone)
{
    // The constant cases are checked while compiling. The line below runs the call at run time
    // with a value whose top bit is set, where a signed step would show.
    static_assert(htotus(0x1234) == 0x1234 && htotul(0x12345678u) == 0x12345678u);
    EXPECT_EQ(htotul(0xFFFFFFFEu), 0xFFFFFFFEu);
}

TEST_F(BankLoader, TypedBankNameConstructsItsBankOnceAndSecondResolveDoesNothing)
{
    static int constructed = 0;
    static int destroyed = 0;
    static std::string constructedName;
    // The type is registered before the image is loaded, since construction happens during the
    // load. The lambdas cannot capture if they are to be plain function pointers, so the counters
    // are static.
    gConsPool.AddType(
        "Counted",
        [](void*, DynamicLoader*, const char* name) {
            ++constructed;
            constructedName = name;
        },
        [](void*) { ++destroyed; });
    AnimBankWriter writer;
    const u32 pose = writer.AddRawPose(7, {{RawPoseChannel::kQuatF4}}, 4, {0, 0, 0, 1});
    // Both names point to one record. Setting that record up once for each name would shift its
    // decoder codes twice, and the empty report log below shows that this causes no complaint.
    writer.AddBank("Bank1", {{"idle", pose}, {"idle again", pose}});
    writer.DefineSymbol("Counted", "Tally", writer.AppendZeros(4));
    // No constructor is registered for this type, so the symbol is linked but not constructed and
    // adds no destructor.
    writer.DefineSymbol("Uncounted", "Other", 0);
    ReportLog log;
    // Held by pointer so that the image can be destroyed in the middle of the test and the
    // destructor count read afterwards.
    auto image = std::make_unique<LoadedImage>(writer.Finish());
    EXPECT_EQ(log.Text(), "") << "a record of two entries is set up without complaint";
    EXPECT_EQ(constructed, 1);
    EXPECT_EQ(constructedName, "Tally");

    DynamicLoader::Symbol symbol = {};
    int index = 0;
    ASSERT_TRUE(image->loader->GetNextSymbol("AnimationBank", index, symbol));
    EXPECT_STREQ(symbol.name, "Bank1");
    EXPECT_STREQ(symbol.type, "AnimationBank");
    EXPECT_TRUE(symbol.isInternalRef);
    // Two symbols have a registered type, the bank and Tally.
    EXPECT_EQ(image->loader->nDestructors, 2);

    // The bank's constructor set its record up (shared by two entries): the
    // second signature copy is bound to the interpolating decoders.
    auto* record = reinterpret_cast<RawPoseChannel*>(image->Section() + pose);
    EXPECT_EQ(record->Signature(0)[1], RawPoseChannel::kQuatF4);
    EXPECT_EQ(record->Signature(1)[1], RawPoseChannel::kQuatF4 + RawPoseChannel::kNumCodes);
    AnimBank* bank = static_cast<AnimBank*>(symbol.data);
    const AnimMemoryMap* anim = bank->mAnims[0];
    // A relocation adds the target's address to what the word already holds, so running it twice
    // would move the pointer by that address again. The pointer saved above shows whether that
    // happened.
    image->loader->Resolve();
    EXPECT_EQ(constructed, 1);
    EXPECT_EQ(bank->mAnims[0], anim) << "pointers relocated twice";
    EXPECT_EQ(anim, static_cast<AnimMemoryMap*>(record));
    image.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(BankLoader, ImportsResolveFromTheNewestImageThenCallbackThenSymbolPool)
{
    // The symbol lies 4 bytes into the section, so a link that ignored the symbol's value and used
    // the start of the section would give a different address.
    auto definer = [](const char* name) {
        AnimBankWriter writer;
        const u32 at = writer.AppendZeros(8);
        writer.DefineSymbol("", name, at + 4);
        return writer.Finish();
    };
    // One word is written for each name, so the imports land at offsets 0, 4 and 8 in the order of
    // the list.
    auto importer = [](std::vector<const char*> names) {
        AnimBankWriter writer;
        for (const char* name : names) writer.PointToSymbol(writer.AppendZeros(4), writer.ImportSymbol(name));
        return writer.Finish();
    };
    static int fromCallback;
    static int fromPool;
    // Imports are resolved while the image loads, so the pool must hold the name before that.
    gSymbolPool.AddSymbol("PoolThing", &fromPool);

    LoadedImage older(definer("Shared"));
    LoadedImage newer(definer("Shared"));
    // The callback reports through `found` whether it knows the name. For PoolThing it says no,
    // and the search goes on to the pool.
    LoadedImage user(importer({"Shared", "CallbackThing", "PoolThing"}), [](const char* name, bool& found) -> void* {
        found = std::strcmp(name, "CallbackThing") == 0;
        return found ? &fromCallback : nullptr;
    });
    EXPECT_EQ(WordAt(user.Section()), Address(newer.Section() + 4)) << "the most recently loaded definition wins";
    EXPECT_EQ(WordAt(user.Section() + 4), Address(&fromCallback));
    EXPECT_EQ(WordAt(user.Section() + 8), Address(&fromPool));
    // Imported symbols are not the image's own: they are never constructed
    // and never found in it by later images.
    for (int i = 2; i < user.loader->GetCount(); ++i) EXPECT_FALSE(user.loader->GetSymbol(i).isInternalRef) << i;
    // The first query shows that an import does not count as a definition of the image that
    // imports it. The second shows that the older definition is still there, merely hidden by the
    // newer one.
    EXPECT_EQ(DynamicLoader::dlsym(user.loader->handle, "Shared"), nullptr);
    EXPECT_EQ(DynamicLoader::dlsym(older.loader->handle, "Shared"), older.Section() + 4);
    // The pool is shared by all tests, so the entry is removed before it can satisfy another
    // image's import.
    gSymbolPool.Empty();
}

TEST_F(BankLoader, RelocationsPatchTheirWordsByType)
{
    struct Case {
        u32 type;
        u32 initial;
    };
    const Case cases[] = {{R_ADDR32, 0x10}, {R_ADDR16_HI, 0x00000003}, {R_ADDR16_LO, 0x00000003}, {R_REL24, 0x48000001}};
    for (const Case& c : cases) {
        AnimBankWriter writer;
        // The patched word sits at offset 0 and the target at 0x100, inside the 0x104 bytes of the
        // section. The two addresses differ, so mixing them up would be seen.
        const u32 word = writer.Append(&c.initial, 4);
        writer.AppendZeros(0x100);
        const int target = writer.DefineSymbol("", "Target", 0x100);
        writer.AddRelocation(word, target, c.type);
        LoadedImage image(writer.Finish());
        const u32 s = Address(image.Section() + 0x100);
        const u32 patched = WordAt(image.Section() + word);
        // The two 16-bit types patch half a word, so just the first two bytes are compared.
        u16 half;
        std::memcpy(&half, image.Section() + word, 2);
        switch (c.type) {
        case R_ADDR32: EXPECT_EQ(patched, 0x10 + s); break;
        // The upper half is added as it stands: nothing is carried over from the lower half, even
        // when that half is 0x8000 or more.
        case R_ADDR16_HI: EXPECT_EQ(half, u16(3 + (s >> 16))); break;
        case R_ADDR16_LO: EXPECT_EQ(half, u16(3 + (s & 0xFFFF))); break;
        // The top six bits, 0x48000000, are kept. The lower 26 bits count words, so the initial 1
        // stands for 4 bytes, which are added to the target before the sum is divided by 4 again.
        case R_REL24: EXPECT_EQ(patched, 0x48000000u | (((s + 4) >> 2) & 0x03FFFFFFu)); break;
        }
    }
}

// The smallest image that needs a patch: one word, and a symbol that points at that same word.
std::vector<unsigned char> ImageWithRelocation(u32 type, u32 initial)
{
    AnimBankWriter writer;
    const u32 word = writer.Append(&initial, 4);
    writer.AddRelocation(word, writer.DefineSymbol("", "Target", 0), type);
    return writer.Finish();
}

// The image is destroyed on return, so a load that unexpectedly succeeds leaves nothing linked.
void Load(std::vector<unsigned char> bytes) { LoadedImage image(bytes); }

// A death test runs its statement in a child process, so the half-finished load does not disturb
// the list of images here. The expected texts are regular expressions, which is why brackets and
// parentheses are escaped.
TEST_F(BankLoader, FailedChecksStopWithTheirMessages)
{
    // The change is made to the finished bytes, so the writer cannot correct it.
    auto withHeader = [](auto change) {
        AnimBankWriter writer;
        writer.AppendZeros(4);
        std::vector<unsigned char> bytes = writer.Finish();
        change(*reinterpret_cast<ELFHeader*>(bytes.data()));
        return bytes;
    };
    EXPECT_DEATH(Load(withHeader([](ELFHeader& e) { e.e_machine = 9; })),
                 "QxGL4::DynamicLoader::Initialize\\(\\) - Bad magic numbers in ELF file\"\\] in qxgl4supportdlopen");
    EXPECT_DEATH(Load(withHeader([](ELFHeader& e) { e.e_phoff = 52; })),
                 "Program header in elf file. Not supported.\"\\] in qxgl4supportdlopen");
    // A jump out of the word's 64 MB region, and a relocation type without a patch.
    EXPECT_DEATH(Load(ImageWithRelocation(R_REL24, 0x03FFFFFF)), "\\[\"\"\\] in qxgl4supportdlopen");
    EXPECT_DEATH(Load(ImageWithRelocation(7, 0)), "\\[\"\"\\] in qxgl4supportdlopen");
    AnimBankWriter writer;
    // The name is defined by no image and is not in the symbol pool, and Load gives no callback,
    // so all three places fail.
    writer.PointToSymbol(writer.AppendZeros(4), writer.ImportSymbol("Nowhere"));
    EXPECT_DEATH(Load(writer.Finish()), "\\[\"\"\\] in qxgl4supportdlopen");
}

TEST_F(BankLoader, DamagedImagesAreRefusedNamingTheirChunkBeforeAnythingChanges)
{
    AnimBankWriter writer;
    const u32 at = writer.AppendZeros(8);
    // The pointer gives the image one relocation, which the relocation cases need to have
    // something to damage.
    writer.PointTo(at, 4);
    writer.DefineSymbol("Skeleton", "Hero", 0);
    const std::vector<unsigned char> good = writer.Finish();
    // This refers to the good image and not to the damaged copy, so the section table is still
    // found after a case has spoiled the header.
    const ELFHeader& header = *reinterpret_cast<const ELFHeader*>(good.data());
    // The values are positions in the section table, where entry 0 is the empty section that ELF
    // requires.
    enum { kData = 1, kSymtab, kStrtab, kRel, kShstrtab };
    auto section = [&](std::vector<unsigned char>& bytes, int i) -> ELFSectionHeader& {
        return reinterpret_cast<ELFSectionHeader*>(bytes.data() + header.e_shoff)[i];
    };
    auto at32 = [](std::vector<unsigned char>& bytes, u32 offset) -> u32& { return *reinterpret_cast<u32*>(bytes.data() + offset); };

    struct Case {
        const char* what;
        void (*damage)(std::vector<unsigned char>&, decltype(section)&, decltype(at32)&);
    };
    // The fixed offsets follow the 32-bit ELF layout. Word 32 of the file is the position of the
    // section table. A symbol takes 16 bytes, so 32 is the third symbol, 36 its value and 32 + 13
    // its mark byte. In a relocation the symbol index is stored above the low 8 bits, so (50u <<
    // 8) | 2 means symbol 50 with type 2. An offset of 6 would patch bytes 6 to 9 of an 8-byte
    // section.
    const Case cases[] = {
        {"cut short", [](auto& b, auto&, auto&) { b.resize(40); }},
        {"section table past the end", [](auto& b, auto&, auto& w) { w(b, 32) = 0x7FFFFFF0; }},
        {"section data past the end", [](auto& b, auto& s, auto&) { s(b, kData).sh_offset = 0xFFFFFFF0; }},
        {"section size past the end", [](auto& b, auto& s, auto&) { s(b, kStrtab).sh_size = 0x10000000; }},
        {"section-name table index", [](auto& b, auto&, auto&) { reinterpret_cast<ELFHeader*>(b.data())->e_shstrndx = 40; }},
        {"section name", [](auto& b, auto& s, auto&) { s(b, kData).sh_name = 5000; }},
        {"symbol table link", [](auto& b, auto& s, auto&) { s(b, kSymtab).sh_link = 99; }},
        {"relocated section", [](auto& b, auto& s, auto&) { s(b, kRel).sh_info = 99; }},
        {"relocation symbol table", [](auto& b, auto& s, auto&) { s(b, kRel).sh_link = kData; }},
        {"relocation offset", [](auto& b, auto& s, auto& w) { w(b, s(b, kRel).sh_offset) = 6; }},
        {"relocation symbol index", [](auto& b, auto& s, auto& w) { w(b, s(b, kRel).sh_offset + 4) = (50u << 8) | 2; }},
        {"symbol name", [](auto& b, auto& s, auto& w) { w(b, s(b, kSymtab).sh_offset + 32) = 4000; }},
        {"symbol value", [](auto& b, auto& s, auto& w) { w(b, s(b, kSymtab).sh_offset + 36) = 4000; }},
        {"symbol linking mark", [](auto& b, auto& s, auto&) { b[s(b, kSymtab).sh_offset + 32 + 13] = 2; }},
        {"symbol absolute address", [](auto& b, auto& s, auto&) { b[s(b, kSymtab).sh_offset + 32 + 13] = 1; }},
        {"relocations over the section table", [](auto& b, auto& s, auto&) { s(b, kRel).sh_offset = reinterpret_cast<ELFHeader*>(b.data())->e_shoff; }},
        {"relocations inside the section they patch", [](auto& b, auto& s, auto&) { s(b, kRel).sh_offset = s(b, kData).sh_offset; }},
        {"unterminated names", [](auto& b, auto& s, auto&) { b[s(b, kStrtab).sh_offset + s(b, kStrtab).sh_size - 1] = 'x'; }},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        c.damage(bytes, section, at32);
        // The copy is taken after the damage, so the comparison below shows what the loader wrote
        // and not what the case changed.
        const std::vector<unsigned char> before = bytes;
        // The size is rounded up to whole words, and a vector of u32 gives the alignment that a
        // byte vector does not promise.
        std::vector<u32> words((bytes.size() + 3) / 4);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        const std::string failure = FailureOf([&] { DynamicLoader loader(words.data(), bytes.size(), nullptr, kAnimationChunkName); });
        EXPECT_NE(failure.find("data error"), std::string::npos) << c.what << ": " << failure;
        EXPECT_NE(failure.find("chunk 0x00E34010"), std::string::npos) << c.what << ": " << failure;
        EXPECT_EQ(std::memcmp(words.data(), before.data(), before.size()), 0) << c.what << ": the image changed";
        // Refusal has to come before the image is linked, or the list would keep pointing to words
        // that are freed at the end of the round.
        EXPECT_EQ(hashhead, nullptr) << c.what;
    }
}

// These images are sound as ELF files, so they pass the structural checks and are already linked
// when their bank is examined. The loader's constructor does not finish, so its destructor never
// runs to unlink the image.
TEST_F(BankLoader, BanksWhoseRecordsLeaveTheImageAreRefusedBeforeSetUp)
{
    struct Case {
        const char* what;
        int record;   // 0 bank, 1 raw pose, 2 compound, 3 pose animation
        u32 offset;   // of the damaged word in the record
        u32 value;
    };
    // The values are chosen to break one rule each. A frame here is 4 floats of turn and 3 of
    // position, so a frame size of 3 cannot hold its signature. The 14 floats make 2 frames, far
    // fewer than 0x00100000.
    const Case cases[] = {
        {"animation count", 0, 4, 0x10000000},
        {"animation table", 0, 16, 0x7FFFFF00},
        {"signature size", 1, 4, 0x01000000},
        {"frames", 1, 12, 0x00100000},
        {"frame smaller than its signature", 1, 8, 3},
        {"compound channel count", 2, 8, 0x0000FFFF},
        {"pose key times", 3, 12, 0x7FFFFF00},
    };
    for (const Case& c : cases) {
        AnimBankWriter writer;
        u32 records[4];
        // The records are written before the bank that names them, because AddBank needs their
        // offsets. The bank still takes index 0 to match the Case numbering.
        records[1] = writer.AddRawPose(1, {{RawPoseChannel::kQuatF4, RawPoseChannel::kTranF3}}, 7, std::vector<float>(14, 1));
        records[2] = writer.AddCompound(1, 2, 30, {records[1]});
        records[3] = writer.AddPoseAnim(1, 0, {0, 1}, {0, 5});
        records[0] = writer.AddBank("Bank", {{"pose", records[1]}, {"clip", records[2]}, {"face", records[3]}});
        u32 word;
        std::memcpy(&word, &c.value, 4);
        // The compound's channel count is a 16-bit field; writing four bytes would also change the
        // field after it and blur the cause of the refusal.
        if (c.record == 2) {
            const u16 half = static_cast<u16>(c.value);
            writer.Write(records[2] + c.offset, &half, 2);
        } else {
            writer.Write(records[c.record] + c.offset, &word, 4);
        }
        const std::vector<unsigned char> bytes = writer.Finish();
        std::vector<u32> words((bytes.size() + 3) / 4);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        const std::string failure =
            FailureOf([&] { DynamicLoader loader(words.data(), bytes.size(), nullptr, kAnimationChunkName); });
        EXPECT_NE(failure.find("bad animation bank"), std::string::npos) << c.what << ": " << failure;
        EXPECT_NE(failure.find("chunk 0x00E34010"), std::string::npos) << c.what << ": " << failure;
        // The game stops there; the test takes the refused image out of the list itself.
        hashhead = nullptr;
    }
}

TEST_F(BankLoader, NextSymbolOfATypeWalksTheImageInOrder)
{
    AnimBankWriter writer;
    writer.AddSkeleton("Left", 1, {MakeBone(-1, 0)});
    writer.DefineSymbol("Other", "NotASkeleton", 0);
    writer.AddSkeleton("Right", 2, {MakeBone(-1, 0)});
    LoadedImage image(writer.Finish());
    // The index is a cursor that each call moves past the symbol it found. It has to start at 0
    // and be passed on unchanged, or a symbol is seen twice or missed.
    int index = 0;
    DynamicLoader::Symbol symbol = {};
    ASSERT_TRUE(image.loader->GetNextSymbol("Skeleton", index, symbol));
    EXPECT_STREQ(symbol.name, "Left");
    ASSERT_TRUE(image.loader->GetNextSymbol("Skeleton", index, symbol));
    EXPECT_STREQ(symbol.name, "Right");
    EXPECT_EQ(static_cast<Skeleton*>(symbol.data)->mCheckSum, 2);
    // The cursor has passed both skeletons, and the symbol of another type between them was
    // skipped.
    EXPECT_FALSE(image.loader->GetNextSymbol("Skeleton", index, symbol));
    // The index just past the last symbol gives an empty symbol with a null name and is not an
    // error.
    EXPECT_EQ(image.loader->GetSymbol(image.loader->GetCount()).name, nullptr);
    // Offsets up to the image's end have addresses; past it is an error.
    EXPECT_EQ(image.loader->ELFAddr(image.loader->mDataLen), image.Data() + image.loader->mDataLen);
    // The end itself is allowed, so that an empty range there has an address; one byte more is
    // refused.
    EXPECT_NE(FailureOf([&] { image.loader->ELFAddr(image.loader->mDataLen + 1); })
                  .find("Attempted to get data past end of data section. Bad ELF file?\\n"),
              std::string::npos);
}

TEST_F(BankLoader, RuntimeAllocatedSymbolsAreMadeAtLinkAndDestroyedWithTheImage)
{
    static int made[2];
    static int destroyedAux = 0;
    // The constructor receives the name with and without its RUNTIME_ALLOC:: prefix. What it puts
    // in `aux` is kept for the object and handed to the destructor, and setting `destroy` asks for
    // that destructor to be called.
    gRuntimeAllocConsPool.AddType(
        "Widget",
        [](const char* name, DynamicLoader*, int& aux, bool& destroy, const char* fullName) -> void* {
            EXPECT_STREQ(name, "spare");
            EXPECT_STREQ(fullName, "RUNTIME_ALLOC::spare");
            aux = 42;
            destroy = true;
            // The second element is returned so that the address differs from the start of the
            // array.
            return &made[1];
        },
        [](void* object, int aux) {
            EXPECT_EQ(object, &made[1]);
            destroyedAux = aux;
        });
    AnimBankWriter writer;
    // The symbol is an import, yet no image defines it: the object is made while linking, and its
    // address goes into the importing word.
    writer.PointToSymbol(writer.AppendZeros(4), writer.ImportSymbol("RUNTIME_ALLOC::spare", "Widget"));
    {
        LoadedImage image(writer.Finish());
        EXPECT_EQ(WordAt(image.Section()), Address(&made[1]));
    }
    // Read after the block, when the image has gone. The 42 shows that the destructor ran and
    // received the value stored at construction.
    EXPECT_EQ(destroyedAux, 42);
}

// An independent ELF reader examines a written image, so an error shared by the writer and the
// loader cannot hide.
TEST(AnimBankImage, WrittenImagesReadAsRelocatableObjects)
{
    AnimBankWriter writer;
    const u32 pose = writer.AddRawPose(1, {{RawPoseChannel::kTranF3}}, 3, {1, 2, 3});
    writer.AddBank("Bank1", {{"idle", writer.AddCompound(1, 1, 30, {pose})}});
    const std::vector<unsigned char> image = writer.Finish();
    // mkstemp replaces the six X characters in place, so the path must be a writable array.
    char path[] = "/tmp/animbankXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, image.data(), image.size()), static_cast<ssize_t>(image.size()));
    close(fd);
    std::string output;
    // Error output is joined to the normal output, so that warnings are searched too and a missing
    // program can be reported in the skip message.
    if (FILE* pipe = popen((std::string("readelf -a -W ") + path + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof(buffer), pipe)) output.append(buffer, n);
        pclose(pipe);
    }
    // The file is removed before the checks, which keeps it from being left behind when the test
    // is skipped.
    unlink(path);
    if (output.find("ELF Header") == std::string::npos) GTEST_SKIP() << "readelf did not run: " << output;
    for (const char* text : {"REL (Relocatable file)", "Number of program headers:         0", ".symtab", ".strtab",
                             ".shstrtab", "__AnimationBank:::Bank1", "Relocation section '.rel.data'"})
        EXPECT_NE(output.find(text), std::string::npos) << text << "\n" << output;
    for (const char* text : {"Error", "Warning"}) EXPECT_EQ(output.find(text), std::string::npos) << output;
    // Every pointer is a type 2 relocation (R_MIPS_32 for machine 8).
    size_t relocations = 0;
    for (size_t at = output.find("R_MIPS_"); at != std::string::npos; at = output.find("R_MIPS_", at + 1)) {
        // The ten characters include the space after the name, so a type that merely begins with
        // R_MIPS_32 does not match.
        EXPECT_EQ(output.compare(at, 10, "R_MIPS_32 "), 0) << output.substr(at, 20);
        ++relocations;
    }
    EXPECT_EQ(relocations, 6u) << output;  // channel, attributes, record, name, records, names
}

// After 256 entries the table has room for 512, so it has grown, and each earlier entry must still
// be found in the larger table.
TEST(SymbolPool, GrowsWhenFullAndStillFindsEveryEntry)
{
    EnsureAnimEngine();
    SymbolPool pool;
    static char things[256];
    // The name is a temporary string that is gone after the call. The searches below can succeed
    // only because the pool keeps its own copy.
    for (int i = 0; i < 256; ++i) pool.AddSymbol(("sym" + std::to_string(i)).c_str(), &things[i]);
    EXPECT_EQ(pool.mTableSize, 256u);
    EXPECT_EQ(pool.mTableLength, 512u);
    for (int i = 0; i < 256; ++i) {
        bool found = false;
        EXPECT_EQ(pool.Search(("sym" + std::to_string(i)).c_str(), found), &things[i]) << i;
        EXPECT_TRUE(found);
    }
    // The flag starts as true to show that a failed search clears it and does not merely leave it
    // alone.
    bool found = true;
    EXPECT_EQ(pool.Search("sym256", found), nullptr);
    EXPECT_FALSE(found);
    pool.Empty();
    EXPECT_EQ(pool.Search("sym3", found), nullptr);
}

}  // namespace

namespace {

// Two pose animations in a hand-made image: the second's in-bank object
// lies at `second` - 16, over the first record's fields unless placed apart.
std::string CheckTwoPoseAnims(u32 second)
{
    // The 512 bytes are laid out by hand: the bank at 0, its two animation pointers at 28, its two
    // name pointers at 36, the names at 44 and 46, the first record at 64. The memory is static
    // and therefore cleared at each call.
    alignas(16) static u32 words[128];
    std::memset(words, 0, sizeof(words));
    char* base = reinterpret_cast<char*>(words);
    auto* bank = reinterpret_cast<AnimBank*>(base);
    bank->mNumAnims = 2;
    bank->mAnims = reinterpret_cast<AnimMemoryMap**>(base + 28);
    bank->mNames = reinterpret_cast<const char**>(base + 36);
    std::memcpy(base + 44, "a\0b", 4);
    bank->mNames[0] = base + 44;
    bank->mNames[1] = base + 46;
    // Both records share the key index at 400 and the time at 404, far from the records. When they
    // overlap, the second is written last and replaces fields of the first.
    for (u32 at : {u32(64), second}) {
        auto* pose = reinterpret_cast<PoseAnim*>(base + at);
        pose->mAnimTypeId.mId = AnimTypeId::ANIM_POSEANIM;
        pose->mNumKeys = 1;
        pose->mPoseIndices = reinterpret_cast<u8*>(base + 400);
        pose->mTimes = reinterpret_cast<u16*>(base + 404);
    }
    bank->mAnims[0] = reinterpret_cast<AnimMemoryMap*>(base + 64);
    bank->mAnims[1] = reinterpret_cast<AnimMemoryMap*>(base + second);
    const AnimBank* banks[] = {bank};
    // An empty text means that the bank was accepted.
    return FailureOf([&] { CheckAnimBanks(banks, 1, base, base + sizeof(words), kAnimationChunkName); });
}

TEST(AnimBankImage, SettingRecordsUpMayNotWriteOverFieldsThatAreRead)
{
    // With 128 the second object starts at 112, clear of the first record. With 64 both entries
    // name the same record, and its object starts at 48, just where the names end.
    EXPECT_EQ(CheckTwoPoseAnims(128), "");
    EXPECT_EQ(CheckTwoPoseAnims(64), "") << "one record named twice is one object";
    // The second object would start at 64 for 80 and at 72 for 88, in both cases on fields of the
    // first record that are still to be read.
    for (u32 overlapping : {80u, 88u})
        EXPECT_NE(CheckTwoPoseAnims(overlapping).find("set up over another record's fields"), std::string::npos)
            << overlapping;
    // Records over each other's fields are refused one way or another.
    EXPECT_NE(CheckTwoPoseAnims(72).find("bad animation bank"), std::string::npos);
}

}  // namespace
