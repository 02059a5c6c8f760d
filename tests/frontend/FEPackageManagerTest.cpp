// Packaged screens as bundle chunks: the records, their bytes, the screen
// factory and the per-frame messages.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "frontend/FEManager.h"
#include "frontend/FEPackageManager.h"
#include "frontend/ScreenFactory.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"
#include "lib/FngWriter.h"
#include "lib/FrontendBundleWriter.h"
#include "platform/compress/LZCompress.h"
#include "support/ScopedFEProfiles.h"
#include "support/ScopedFEng.h"
#include "support/ScratchFolder.h"
#include "support/ScreenRows.h"

namespace {

// The smallest package that is still usable: a name and nothing else, written in the engine's
// chunk format.
fng::Bytes PackageImage(const char* name)
{
    fng::Package p;
    p.name = name;
    return fng::WritePackage(p);
}

void PutWord(fng::Bytes& out, unsigned int v)
{
    // Lowest byte first, so 0x00030203 is written as 03 02 03 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A compressed package's payload: the name hash, then the LZ container of the image.
fng::Bytes CompressedPayload(const char* fileName, const fng::Bytes& image)
{
    fng::Bytes out;
    PutWord(out, FEHashUpper(fileName));
    // The buffer has the largest size the compressor may need. Only the bytes it reports as
    // written are copied to the payload, because the tail would otherwise count as part of the
    // container.
    std::vector<unsigned char> source(image), container(LZMaxCompressedSize(static_cast<unsigned>(image.size())));
    const int size = LZCompress(source.data(), static_cast<unsigned>(source.size()), container.data());
    out.insert(out.end(), container.begin(), container.begin() + size);
    return out;
}

// What RecordingScreen remembers is shared between tests, so it is reset on both sides. The
// destructor's body runs before feng is destroyed, which means that the reset in the constructor
// also covers anything recorded during that teardown.
struct PackageManagerFixture : ::testing::Test {
    PackageManagerFixture() { RecordingScreen::Reset(); }
    ~PackageManagerFixture() override { RecordingScreen::Reset(); }
    FEPackageManager& Packages() { return *FEPackageManager::Get(); }
    ScopedFEng feng;
};

TEST(PackageChunkLoaders, ClaimExactlyThePlainAndCompressedPackageIds)
{
    struct Case {
        unsigned int id;
        int claimed;
    };
    // The ids next to the two real ones are tried as well, and one that differs from the plain id
    // only in its top bit, so a loader that tested a range or masked bits would fail.
    for (const Case c : {Case{0x00030203u, 1}, Case{0x00030210u, 1}, Case{0x00030201u, 0}, Case{0x00030204u, 0},
                         Case{0x00030211u, 0}, Case{0x80030203u, 0}}) {
        // The chunk is empty. A loader claims it by its id alone, even when there is nothing in it
        // to make a record from.
        bChunk chunk{c.id, 0};
        EXPECT_EQ(LoaderFEngPackage(&chunk), c.claimed) << std::hex << c.id;
        EXPECT_EQ(UnloaderFEngPackage(&chunk), c.claimed) << std::hex << c.id;
    }
}

// Two chunks may carry the same package name and both keep a record. A search by name returns the
// one nearest the head of the list, so the list's order decides which is found.
TEST_F(PackageManagerFixture, NamesAreLookedUpByTheirLastPathPartAndTheRecordUsedLastWins)
{
    bChunk* first = ScopedFEng::AddPackage(PackageImage("X"));
    bChunk* second = ScopedFEng::AddPackage(PackageImage("X"));
    ScopedFEng::AddPackage(PackageImage("Y"));
    // Everything up to the last backslash is dropped, which leaves "X.fng". With a forward slash
    // "b/X.fng" stays whole and matches no record.
    EXPECT_EQ(Packages().FindFEPackageData("a\\b\\X.fng")->MyChunk, first);
    EXPECT_EQ(Packages().FindFEPackageData("x.FNG")->MyChunk, first) << "case does not matter";
    EXPECT_EQ(Packages().FindFEPackageData("b/X.fng"), nullptr) << "only '\\' separates directories";
    // A record found by name moves to the front: the one used last is found first.
    Packages().FindFEPackageData("Y.fng");
    EXPECT_EQ(Packages().ScreenList.GetHead()->GetNameHash(), FEHashUpper("Y.fng"));
    FEPackageData* two = Packages().FindFEPackageData(second);
    // Moves the second record to the head by hand, in the way a search does it, to show that the
    // position and not the age of a record decides.
    two->Remove();
    Packages().ScreenList.AddHead(two);
    EXPECT_EQ(Packages().FindFEPackageData("X.fng"), two);
    EXPECT_FALSE(Packages().SetPackageDataArg("Z.fng", 1)) << "unknown names fail softly";
    EXPECT_FALSE(Packages().GetVisibility("Z.fng"));
    // The temporary number lives until the end of the whole expression, so the reference passed
    // here stays valid during the call.
    EXPECT_EQ(Packages().GetPackageData(nullptr, *std::make_unique<unsigned long>()), nullptr);
    EXPECT_TRUE(Packages().GetVisibility("X.fng"));
}

// A damaged header must not lose the record, since unloading looks it up by its chunk. It merely
// cannot be found by name.
TEST_F(PackageManagerFixture, AHeaderNotRecognisedGivesHashZeroAndMatchesNoName)
{
    fng::Bytes image = PackageImage("Broken");
    image[8] = 'X';  // the first child is no longer the header chunk
    bChunk* chunk = ScopedFEng::AddPackage(image);
    FEPackageData* record = Packages().FindFEPackageData(chunk);
    ASSERT_NE(record, nullptr);
    // Hash 0 stands for "no name". Name searches must not treat it as a match.
    EXPECT_EQ(record->GetNameHash(), 0u);
    EXPECT_EQ(record->CreateData, nullptr);
    EXPECT_EQ(Packages().FindFEPackageData("Broken.fng"), nullptr);
    EXPECT_EQ(Packages().FindFEPackageData(""), nullptr);
}

// The name hash stands in front of the compressed image, so the record can be found by name
// without unpacking anything. The unpacked copy exists only while the package is loaded.
TEST_F(PackageManagerFixture, ACompressedPackageIsUnpackedForEachLoadAndFreedWhenItGoes)
{
    bChunk* chunk = ScopedFEng::AddChunk(kFEngCompressedPackageChunk, CompressedPayload("Packed.fng", PackageImage("Packed")));
    FEPackageData* record = Packages().FindFEPackageData(chunk);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetNameHash(), FEHashUpper("Packed.fng"));
    EXPECT_EQ(record->DataChunk, nullptr) << "unpacked only when the engine asks";
    // The second round matters: the first pop released the unpacked copy, so the next push has to
    // make it again from the chunk.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        feng->QueuePackagePush("Packed.fng", 0);
        // Queued pushes and pops take effect in a frame, so nothing can be checked before this
        // call.
        feng.Frame();
        ASSERT_TRUE(feng->IsPackagePushed("Packed.fng"));
        EXPECT_NE(record->DataChunk, nullptr);
        EXPECT_EQ(Packages().FindPackage("Packed.fng"), record->pPackage);
        feng->QueuePackagePop(0);
        feng.Frame();
        EXPECT_EQ(record->pPackage, nullptr);
        EXPECT_EQ(record->DataChunk, nullptr) << "the copy goes with the package";
    }
}

// The sizes in a compressed chunk come from the file. Each is checked against the chunk's real
// length and a fixed bound before a record is made, so an unusable chunk is refused on loading and
// not on the first push.
TEST_F(PackageManagerFixture, CompressedChunksWhoseHeaderCannotBeTrustedAreRefused)
{
    const fng::Bytes good = CompressedPayload("Packed.fng", PackageImage("Packed"));
    // Works on a copy of the good payload and replaces one little-endian word in it, so each case
    // is wrong in exactly one place.
    auto withWord = [&good](size_t offset, unsigned int v) {
        fng::Bytes b = good;
        for (int i = 0; i < 4; ++i) b[offset + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
        return b;
    };
    // The container begins after the four bytes of the name hash, and the offsets 4 + 8 and 4 + 12
    // below count from there in the same way.
    const LZHeader header = LZReadHeader(good.data() + 4);
    struct Case {
        const char* what;
        fng::Bytes payload;
    };
    // The payload is 4 bytes of hash, a 16-byte container header and then the stream. Twelve bytes
    // thus hold the hash and half a header. Cutting a single byte from the end makes the container
    // one byte longer than what is there, and the bound plus 1 is the first unpacked size refused.
    const std::vector<Case> cases = {
        {"no room for the hash", fng::Bytes(good.begin(), good.begin() + 3)},
        {"shorter than the container header", fng::Bytes(good.begin(), good.begin() + 12)},
        {"the container runs past the chunk", fng::Bytes(good.begin(), good.end() - 1)},
        {"compressed size beyond the chunk", withWord(4 + 12, header.CompressedSize + 64)},
        {"unpacks to nothing", withWord(4 + 8, 0)},
        {"unpacks beyond the bound", withWord(4 + 8, kMaxUnpackedPackageSize + 1)},
    };
    for (const Case& c : cases) {
        bChunk* chunk = ScopedFEng::AddChunk(kFEngCompressedPackageChunk, c.payload);
        EXPECT_EQ(Packages().FindFEPackageData(chunk), nullptr) << c.what;
    }
    // The same payload without a change is accepted, so the refusals above come from the changes
    // and not from the payload itself.
    EXPECT_NE(Packages().FindFEPackageData(ScopedFEng::AddChunk(kFEngCompressedPackageChunk, good)), nullptr);
}

// Here the header is sound and only the stream is bad. The chunk passes the checks on loading, and
// the failure shows when the engine asks for the data: no package is pushed and no data is
// returned.
TEST_F(PackageManagerFixture, ACompressedPackageThatDoesNotUnpackFailsThePushSoftly)
{
    fng::Bytes payload = CompressedPayload("Packed.fng", PackageImage("Packed"));
    // Starts at byte 20, after the hash and the container header, so both stay valid.
    for (size_t i = 4 + 16; i < payload.size(); ++i) payload[i] = 0xFF;
    ScopedFEng::AddChunk(kFEngCompressedPackageChunk, payload);
    // Set to 1 first, so the 0 expected below shows that the failed call wrote the size.
    unsigned long size = 1;
    EXPECT_EQ(Packages().GetPackageData("Packed.fng", size), nullptr);
    EXPECT_EQ(size, 0u);
    feng->QueuePackagePush("Packed.fng", 0);
    feng.Frame();
    EXPECT_FALSE(feng->IsPackagePushed("Packed.fng"));
}

// Rows are searched by the hash of the upper-case file name, whatever case the caller or the table
// uses. The checks go by fixed row numbers, so inserting or moving rows in the table means
// changing them here.
TEST(ScreenFactory, RowsAreFoundByUpperCaseHashAndRowsWithoutAFunctionMakeNoScreen)
{
    EXPECT_EQ(FindScreenCreateData(FEHashUpper("fepausemain.fng")), &ScreenFactoryData[0]);
    EXPECT_EQ(FindScreenCreateData(FEHashUpper("HUD_Player1.fng")), &ScreenFactoryData[3]);
    EXPECT_EQ(ScreenFactoryData[3].ConstructorFunction, nullptr);
    // The row is found but names no function. That is a valid result, a package without a screen,
    // and the caller gets null.
    EXPECT_EQ(ScreenFactory(FEHashUpper("HUD_Player1.fng"), nullptr, 0), nullptr);
    EXPECT_EQ(FindScreenCreateData(FEHashUpper("Nothing.fng")), nullptr);
    EXPECT_STREQ(ScreenFactoryData[kNumScreenFactoryRows - 2].FEngPackageFilename, "FeAliasManager.fng");
    EXPECT_EQ(ScreenFactoryData[13].ConstructorFunction, ScreenFactoryData[12].ConstructorFunction)
        << "both music banners make the same screen";
}

// The flows count a screen only if its package is no error screen and has a priority below 100.
// The cases stand on both sides of that limit, 99 and 100, and an error screen is left out even at
// priority 1.
TEST(ScreenFactory, ErrorScreensAndHighOverlaysAreNotTheFlowsScreens)
{
    ScopedFEProfiles fe;
    ScopedScreenRow row{"FeBackdrop.fng"};
    struct Case {
        bool error;
        long priority;
        int reported;
    };
    for (const Case c : {Case{false, 99, 1}, Case{false, 100, 0}, Case{true, 1, 0}}) {
        FEPackage package;
        package.bErrorScreen = c.error;
        package.Priority = c.priority;
        // The counter runs on through the cases, so each one compares with the value just before
        // its own screen is made.
        const int before = fe.mFE.mNumScreensPushed;
        MenuScreen* screen = ScreenFactory(FEHashUpper("febackdrop.FNG"), &package, 0);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(fe.mFE.mNumScreensPushed - before, c.reported) << c.error << " " << c.priority;
        EXPECT_EQ(ScreenReportsToFlows(&package), c.reported == 1);
        // The screen was given a pointer to this round's package, so it has to go before the
        // package leaves its scope.
        delete screen;
    }
}

TEST_F(PackageManagerFixture, TheActiveScreensChecksumLeavesTheMusicBannerOut)
{
    // With no active screen the sum is 0, the same value as with the music banner alone. A banner
    // that comes or goes therefore leaves the checksum as it was.
    EXPECT_EQ(Packages().GetActiveScreensChecksum(), 0u);
    ScopedFEng::AddPackage(PackageImage("qx_trax"));
    ScopedFEng::AddPackage(PackageImage("A"));
    feng->QueuePackagePush("qx_trax.fng", 0);
    feng.Frame();
    EXPECT_EQ(FEngGetActiveScreensChecksum(), 0u);
    feng->QueuePackagePush("A.fng", 0);
    feng.Frame();
    // With a single screen counted, the checksum is just the hash of its file name. It is made
    // with bStringHash and not with the FEHashUpper used to find packages.
    EXPECT_EQ(FEngGetActiveScreensChecksum(), bStringHash("A.fng"));
}

// Records with screens, made active by hand.
struct BroadcastFixture : PackageManagerFixture {
    // Makes records P0 to P(n-1) active without going through the engine: a package and a screen
    // are put straight into each record. The packages belong to the fixture and the screens are
    // deleted in its destructor.
    void Activate(int n)
    {
        packages.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const std::string name = "P" + std::to_string(i);
            bChunk* chunk = ScopedFEng::AddPackage(PackageImage(name.c_str()));
            FEPackageData* record = Packages().FindFEPackageData(chunk);
            packages[static_cast<size_t>(i)] = std::make_unique<FEPackage>();
            packages[static_cast<size_t>(i)]->bInputEnabled = true;
            record->pPackage = packages[static_cast<size_t>(i)].get();
            // The string and the constructor data last only for this pass of the loop, so a screen
            // has to copy the name if it needs it later.
            const std::string file = name + ".fng";
            ScreenConstructorData data = {file.c_str(), record->pPackage, 0};
            record->pScreen = new RecordingScreen(&data);
        }
    }
    // This body runs before the packages vector and then feng are destroyed. Clearing the pointers
    // here keeps the records from naming packages that are already gone when the front end is torn
    // down.
    ~BroadcastFixture() override
    {
        for (FEPackageData* r = Packages().ScreenList.GetHead(); r != Packages().ScreenList.EndOfList(); r = r->GetNext()) {
            delete r->pScreen;
            r->pScreen = nullptr;
            r->pPackage = nullptr;
        }
    }
    std::vector<std::unique_ptr<FEPackage>> packages;
};

TEST_F(BroadcastFixture, EveryActivePackageHearsTheTicksBeyondThirtyTwo)
{
    // More than 32, so a broadcast that gathered its receivers in a 32-entry array or a 32-bit
    // mask would miss P39.
    Activate(40);
    Packages().Tick();
    Packages().ErrorTick();
    EXPECT_EQ(RecordingScreen::Count("P0.fng", 0xC98356BAu), 1);
    EXPECT_EQ(RecordingScreen::Count("P39.fng", 0xC98356BAu), 1);
    EXPECT_EQ(RecordingScreen::Count("P39.fng", 0xD0678849u), 1);
    // Two ticks to 40 screens make 80 messages, so no screen was left out or told twice.
    EXPECT_EQ(RecordingScreen::Log().size(), 80u);
}

TEST_F(BroadcastFixture, TheInputMessageSkipsPackagesWithInputOff)
{
    Activate(2);
    packages[1]->bInputEnabled = false;
    // This one message depends on the package's input flag. P0 hears it and P1, switched off
    // above, does not, while the message 0x1234 that follows ignores the flag.
    Packages().BroadcastMessage(FEPackageManager::kInputMessage);
    Packages().BroadcastMessage(0x1234);
    EXPECT_EQ(RecordingScreen::Count("P0.fng", FEPackageManager::kInputMessage), 1);
    EXPECT_EQ(RecordingScreen::Count("P1.fng", FEPackageManager::kInputMessage), 0);
    EXPECT_EQ(RecordingScreen::Count("P1.fng", 0x1234), 1) << "every other message reaches all";
}

// A screen may delete itself while it handles a message. The broadcast must not touch that screen
// again after the call and still has to go on to the records behind it.
TEST_F(BroadcastFixture, AScreenClosingItsOwnPackageInATickLeavesTheOthersTheirTick)
{
    Activate(3);
    // Called for every message of every screen, so it first lets all screens but P0 through.
    RecordingScreen::OnMessage() = [](RecordingScreen* screen, unsigned long) {
        if (screen->mPackage != "P0.fng") return;
        FEPackageData* record = FEPackageManager::Get()->FindFEPackageData("P0.fng");
        // The record itself stays in the list. It merely stops being active, which is why the loop
        // over the records can continue.
        record->pPackage = nullptr;  // what Close leaves
        delete record->pScreen;
        record->pScreen = nullptr;
    };
    Packages().Tick();
    EXPECT_EQ(RecordingScreen::Count("P1.fng", 0xC98356BAu), 1);
    EXPECT_EQ(RecordingScreen::Count("P2.fng", 0xC98356BAu), 1);
    Packages().Tick();
    // What was heard is kept outside the screen, so the count can be read after the screen is
    // deleted. It stays at 1 because the second tick finds no active P0.
    EXPECT_EQ(RecordingScreen::Count("P0.fng", 0xC98356BAu), 1) << "closed: no second tick";
}

// The record in the package manager outlives both the package and its screen. Loading fills it,
// popping empties it again, and calls that need a loaded package fail softly afterwards.
TEST_F(PackageManagerFixture, APackageGetsItsScreenAsItLoadsAndLosesItAsItGoes)
{
    ScopedFEProfiles fe;
    ScopedScreenRow row{"FeBackdrop.fng"};
    ScopedFEng::AddPackage(PackageImage("FeBackdrop"));
    // The argument is stored in the record and not in the package, so it can be given before the
    // package is loaded.
    ASSERT_TRUE(Packages().SetPackageDataArg("FeBackdrop.fng", 7));
    feng->QueuePackagePush("FeBackdrop.fng", 0);
    feng.Frame();
    FEPackageData* record = Packages().FindFEPackageData("FeBackdrop.fng");
    ASSERT_NE(record->pScreen, nullptr);
    EXPECT_EQ(Packages().FindScreen("FeBackdrop.fng"), record->pScreen);
    // The engine's package carries its record as a number, which leads from a package back to the
    // record without a search by name.
    EXPECT_EQ(record->pPackage->UserParam, reinterpret_cast<unsigned long>(record));
    // Back at 0 once the screen is built. Left above 0, it would make later code believe that a
    // constructor is still running.
    EXPECT_EQ(FEPackageData::mInScreenConstructor, 0);
    EXPECT_TRUE(Packages().SetUseIdleList("FeBackdrop.fng", false));
    feng->QueuePackagePop(0);
    feng.Frame();
    EXPECT_EQ(RecordingScreen::Destroyed(), 1);
    EXPECT_EQ(record->pScreen, nullptr);
    EXPECT_FALSE(Packages().SetUseIdleList("FeBackdrop.fng", true)) << "no longer loaded";
}

// With 0 the call closes everything but packages marked permanent, with 1 those too. The mark is
// set on the record by name, so it can be given before the push.
TEST_F(PackageManagerFixture, ClosingAllPackagesKeepsThePermanentOnesUnlessForced)
{
    ScopedFEng::AddPackage(PackageImage("Keep"));
    ScopedFEng::AddPackage(PackageImage("Drop"));
    Packages().SetPermanent("Keep.fng", 1);
    feng->QueuePackagePush("Keep.fng", 0);
    feng->QueuePackagePush("Drop.fng", 0);
    feng.Frame();
    Packages().CloseAllPackages(0);
    EXPECT_NE(Packages().FindPackage("Keep.fng"), nullptr);
    EXPECT_EQ(Packages().FindPackage("Drop.fng"), nullptr);
    // The engine's own count is checked besides the manager's records, since both have to agree
    // that one package is left.
    EXPECT_EQ(feng.Count(), 1);
    Packages().CloseAllPackages(1);
    EXPECT_EQ(Packages().FindPackage("Keep.fng"), nullptr);
    EXPECT_EQ(feng.Count(), 0);
}

TEST(LoadingScreenPackageName, IsACopyThatAnEmptyNameCannotReplace)
{
    char name[] = "Loading.fng";
    SetLoadingScreenPackageName(name);
    // Changes the caller's buffer after the call. If only the pointer had been kept, the stored
    // name would now read "Xoading.fng".
    name[0] = 'X';
    EXPECT_STREQ(GetLoadingScreenPackageName(), "Loading.fng");
    // Null is accepted and clears the stored name. After that the getter returns null, so its
    // callers have to allow for it.
    SetLoadingScreenPackageName(nullptr);
    EXPECT_EQ(GetLoadingScreenPackageName(), nullptr);
}

// Tests the whole way from the demo's data to a running screen: the bundle is written to a scratch
// folder, cut into chunks here, handed to the loaders, and then two of its packages are pushed.
TEST_F(PackageManagerFixture, TheDemoDiscsFrontEndBundleCarriesPackagesTheEngineCanPush)
{
    ScratchFolder scratch;
    const std::string path = scratch.File("FRONTB1.BUN");
    ASSERT_TRUE(FrontendBundleWriter::WriteFrontendBundle(path, ZYL_DEMO_DATA_DIR));
    std::ifstream in(path, std::ios::binary);
    const fng::Bytes bundle((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int compressed = 0;
    // Walks the chunks at the top level: 8 bytes of id and size, then the payload. A chunk at 0
    // with a size of 24 is followed by the next at 32. The condition makes sure that a whole
    // header is left to read.
    for (size_t at = 0; at + 8 <= bundle.size();) {
        bChunk header;
        // Copied and not read through a cast pointer, because a chunk may begin at an offset that
        // is not aligned for its type.
        std::memcpy(&header, bundle.data() + at, sizeof(header));
        // Has to come before the payload is copied, since a size that runs past the end of the
        // file would make the iterators below invalid.
        ASSERT_LE(at + 8 + static_cast<size_t>(header.Size), bundle.size());
        if (header.ID == kFEngPackageChunk || header.ID == kFEngCompressedPackageChunk) {
            compressed += header.ID == kFEngCompressedPackageChunk ? 1 : 0;
            ScopedFEng::AddChunk(header.ID, fng::Bytes(bundle.begin() + static_cast<long>(at + 8),
                                                       bundle.begin() + static_cast<long>(at + 8 + header.Size)));
        }
        at += 8 + static_cast<size_t>(header.Size);
    }
    EXPECT_GE(compressed, 1) << "at least one package is compressed";
    feng->QueuePackagePush("FeBackdrop.fng", 0);
    feng.Frame();
    EXPECT_TRUE(feng->IsPackagePushed("FeBackdrop.fng"));
    // An error package is there as soon as the call returns. No frame is needed, unlike for the
    // queued push above.
    feng->PushErrorPackage("ControllerUnplugged.fng", 12, 0);
    ASSERT_TRUE(feng->IsPackagePushed("ControllerUnplugged.fng"));
    EXPECT_NE(feng->FindPackage("ControllerUnplugged.fng")->FindObjectByHash(FEHashUpper("TITLE_STRING")), nullptr);
    feng->PopErrorPackage();
}

// The parser reads line by line, with # for comments. It reports an error with the number of the
// line, counted from 1: "widget" stands on the second line. An object without a package, or a
// package without a name, is refused too.
TEST(FrontendPackageSources, UnknownLinesAndNamelessPackagesAreRefused)
{
    FrontendBundleWriter::PackageSource source;
    std::string error;
    EXPECT_TRUE(FrontendBundleWriter::ParsePackageSource("# c\npackage A\ncompressed\nstring T Two words\n", source, error));
    EXPECT_TRUE(source.compressed);
    ASSERT_EQ(source.package.objects.size(), 1u);
    // The first word after "string" is the object's name and the rest of the line its text, so a
    // text may contain blanks.
    EXPECT_EQ(source.package.objects[0].text, u"Two words");
    EXPECT_FALSE(FrontendBundleWriter::ParsePackageSource("package A\nwidget W\n", source, error));
    EXPECT_EQ(error, "line 2: unknown \"widget\"");
    EXPECT_FALSE(FrontendBundleWriter::ParsePackageSource("image I\n", source, error));
    EXPECT_FALSE(FrontendBundleWriter::ParsePackageSource("package\n", source, error));
}

// In "movie movie Intro at 320 240 1" the object is called "movie", its movie is "Intro" and the
// last three numbers are its position. An object whose name is written as a hexadecimal number has
// that number as its hash and no name.
TEST(FrontendPackageSources, MoviesNameTheirMovieAndObjectsMayStandSomewhereOrGoByAHash)
{
    FrontendBundleWriter::PackageSource source;
    std::string error;
    ASSERT_TRUE(FrontendBundleWriter::ParsePackageSource(
        "package M\nmovie movie Intro at 320 240 1\nimage 0x8BD49BCC\n", source, error)) << error;
    ASSERT_EQ(source.package.objects.size(), 2u);
    const fng::Object& movie = source.package.objects[0];
    EXPECT_EQ(movie.type, static_cast<unsigned long>(FE_Movie));
    ASSERT_EQ(source.package.resources.size(), 1u);
    EXPECT_EQ(source.package.resources[0].file, "Intro");
    EXPECT_EQ(source.package.resources[0].type, 4u) << "a movie name's request";
    // The object refers to the movie by the id of the resource and not by its index or its name.
    EXPECT_EQ(movie.resource, source.package.resources[0].id);
    FEObjData data;
    // The object's data is a plain run of bytes that begins with the common FEObjData. It is
    // copied into a real object before the fields are read.
    std::memcpy(static_cast<void*>(&data), movie.data.data(), sizeof(data));
    EXPECT_FLOAT_EQ(data.Pos.z, 1.0f);
    EXPECT_FLOAT_EQ(data.Pos.x, 320.0f);
    EXPECT_EQ(source.package.objects[1].nameHash, 0x8BD49BCCu);
    EXPECT_TRUE(source.package.objects[1].name.empty());
    EXPECT_FALSE(FrontendBundleWriter::ParsePackageSource("package M\nmovie movie\n", source, error));
    EXPECT_EQ(error, "line 2: \"movie\" needs the name of its movie");
    // A place needs all three coordinates. Two are an error and are not completed with a depth of
    // 0.
    EXPECT_FALSE(FrontendBundleWriter::ParsePackageSource("package M\nimage I at 1 2\n", source, error));
    EXPECT_EQ(error, "line 2: a place is \"at X Y Z\"");
}

}  // namespace
