// Reading packaged screens: a writer-made package read back field for field,
// the packages refused and accepted, names, scripts, list boxes and libraries.
#include <gtest/gtest.h>

#include <functional>

#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEListBox.h"
#include "frontend/feng/FEString.h"
#include "support/ThrowingAsserts.h"
#include "FEngPackageTestSupport.h"

namespace {

constexpr unsigned long kAccept = 0x0C9D2A0Au;  // a message of the screen's own
constexpr unsigned long kInit = FEScriptInitID;

// The key holds its value as raw words, so one helper serves colours, vectors and every other
// value type that WordsOf takes.
template <typename T>
fng::Key KeyOf(long time, const T& value)
{
    return {time, fng::WordsOf(value)};
}

// The interface is set before any test body runs and cleared before the members are destroyed, so
// the engine's own destructor runs with no interface set.
struct ReaderFixture : ::testing::Test {
    ReaderFixture() { engine.pInterface = &game; }
    ~ReaderFixture() override { engine.pInterface = nullptr; }
    FEPackage* Load(const fng::Bytes& image, bool isLibrary = false)
    {
        // The loader gets a bare pointer and size. In the overload below, the written image is a
        // temporary that is gone once Load returns, so every later check on a package depends on
        // it holding no pointers into that image.
        return engine.LoadPackage(image.data(), static_cast<unsigned long>(image.size()), isLibrary);
    }
    FEPackage* Load(const fng::Package& package) { return Load(fng::WritePackage(package)); }

    // Members are destroyed in reverse order: declared first, the game outlives the engine that
    // points to it.
    PackageGame game;
    FEngine engine;
};

// An image, a string and a group of two, with buttons, resources and responses.
fng::Package ThreeObjectScreen()
{
    fng::Package p;
    p.name = "Garage";
    // Objects name a resource by its index in this list: the image takes 0 and the string takes 1.
    p.resources = {{0xAAAA0001u, "tex\\wheel.tpl", 1, 0, 0, 0}, {0xAAAA0002u, "font\\main.fnt", 2, 0, 0, 0}};

    // The stored position (10, 20, 5) differs on purpose from the position track's (100, 50, 7)
    // below, so a reader of the data block can tell whether "Init" was evaluated.
    fng::Object image = ObjectAt(11, FEVector3(10.0f, 20.0f, 5.0f), FE_Image);
    image.name = "Wheel";
    image.flags = FF_Button;
    image.resource = 0;
    image.hasImageFlags = true;
    image.imageFlags = 0x40;
    fng::Script init;
    init.length = 60;
    fng::Track colour;
    colour.paramType = PT_Color;
    // The first key is the track's base and the other two become its delta keys. The delta at time
    // 0 is a default colour that adds nothing, so evaluating at time 0 must give the base, (10,
    // 20, 30, 200).
    colour.keys = {KeyOf(0, FEColor(10, 20, 30, 200)), KeyOf(0, FEColor()), KeyOf(60, FEColor(5, 5, 5, 5))};
    fng::Track position;
    position.paramType = PT_Vector3;
    position.offset = FETrackOffsets[FETrack_Position];
    position.keys = {KeyOf(0, FEVector3(100.0f, 50.0f, 7.0f))};
    init.tracks = {colour, position};
    init.events = {{kAccept, 0xFFFFFFFFu, 30}};
    fng::Script blink;
    blink.name = "Blink";
    blink.length = 10;
    // The chain is stored as a script id; the reader turns it into a pointer to the script of the
    // same object that has this id.
    blink.chainTo = kInit;
    image.scripts = {init, blink};
    // The two commands cover both kinds of parameter: a script start carries a number, here the
    // hash of the script's name, while a package push carries text.
    image.responses = {{kAccept, {{FERC_StartScript, FEHashUpper("Blink"), 0, ""}, {FERC_PushPackage, 0, 0, "Shop.fng"}}}};

    fng::Object text = ObjectAt(12, FEVector3(0.0f, 0.0f, 3.0f), FE_String);
    text.name = "Title";
    text.text = u"GARAGE";
    text.label = "GARAGE_TITLE";
    text.resource = 1;

    fng::Object group = ObjectAt(13, FEVector3(0.0f, 0.0f, 1.0f), FE_Group);
    group.name = "Panel";
    fng::Object a = ObjectAt(14, FEVector3(1.0f, 0.0f, 1.0f), FE_Image);
    a.parent = 13;
    // A button inside the group, so that the button map is seen to include nested objects as well
    // as top-level ones.
    a.flags = FF_Button;
    fng::Object b = ObjectAt(15, FEVector3(2.0f, 0.0f, 1.0f), FE_Image);
    b.parent = 13;
    // Together with the image's response this makes two objects that answer kAccept, which gives
    // the message a target list of 11 and 15.
    b.responses = {{kAccept, {{FERC_SendGameMessage, 0x77u, 0, ""}}}};
    p.objects = {image, text, group, a, b};
    p.responses = {{kAccept, {{FERC_PopPackage, 0, 0, ""}}}};
    return p;
}

TEST_F(ReaderFixture, AWriterMadePackageReadsBackFieldForField)
{
    FEPackage* pkg = Load(ThreeObjectScreen());
    ASSERT_NE(pkg, nullptr);
    // The package goes into the engine's list and is not deleted at the end, unlike in the tests
    // that keep it out of the list and delete it themselves.
    engine.PackList.AddPackage(pkg);
    // The description says "Garage", but the loaded name carries the ".fng" suffix and the hash
    // covers it. The identifier taken from the path equals that same hash, so the leading "./"
    // plays no part in it.
    EXPECT_STREQ(pkg->name, "Garage.fng");
    EXPECT_EQ(pkg->nameHash, FEHashUpper("Garage.fng"));
    EXPECT_STREQ(pkg->pFilename, "./Garage.fng");
    EXPECT_EQ(FELibraryIdentifier(pkg->pFilename), FEHashUpper("Garage.fng"));

    // Top level: the image, the string and the group; the group holds the other two.
    ASSERT_EQ(pkg->Objects.GetNumElements(), 3u);
    FEImage* image = FEObjectAs<FEImage>(pkg->FindObjectByGUID(11), FE_Image);
    FEString* text = FEObjectAs<FEString>(pkg->FindObjectByGUID(12), FE_String);
    FEGroup* group = FEObjectAs<FEGroup>(pkg->FindObjectByGUID(13), FE_Group);
    ASSERT_TRUE(image && text && group);
    // Lists keep the order of the file: the image was written first and is the head, and the
    // group's children follow as 14, then 15.
    EXPECT_EQ(pkg->Objects.GetHead(), image);
    ASSERT_EQ(group->Children.GetNumElements(), 2u);
    EXPECT_EQ(group->GetFirstChild()->GUID, 14u);
    EXPECT_EQ(group->GetFirstChild()->GetNextObject()->GUID, 15u);

    EXPECT_STREQ(image->pName, "Wheel");
    EXPECT_EQ(image->NameHash, FEHashUpper("Wheel"));
    EXPECT_EQ(pkg->FindObjectByHash(FEHashUpper("Panel")), group);
    // The size of the data block depends on the type: an image's is 16 bytes larger than the 68
    // that a string and a group have.
    EXPECT_EQ(image->DataSize, 84u);
    EXPECT_EQ(text->DataSize, 68u);
    EXPECT_EQ(group->DataSize, 68u);
    EXPECT_EQ(image->ImageFlags, 0x40u);
    // The length counts characters without a terminator: "GARAGE" gives 6.
    EXPECT_EQ(text->string.Length(), 6u);
    EXPECT_EQ(text->string.GetString()[0], 'G');
    EXPECT_STREQ(text->pLabelName, "GARAGE_TITLE");
    EXPECT_EQ(text->LabelHash, FEHashUpper("GARAGE_TITLE"));

    // "Init" is current at time 0 and its tracks were written into the data block.
    ASSERT_NE(image->pCurrentScript, nullptr);
    EXPECT_EQ(image->pCurrentScript->ID, kInit);
    EXPECT_EQ(image->pCurrentScript->CurTime, 0);
    const FEObjData* data = image->GetObjData();
    EXPECT_EQ(data->Col, FEColor(10, 20, 30, 200));
    // 100 comes from the position track; a block left as stored would still hold 10, and z would
    // be 5 instead of 7.
    EXPECT_EQ(data->Pos.x, 100.0f);
    EXPECT_EQ(data->Pos.z, 7.0f);
    EXPECT_EQ(data->Size.x, 1.0f);  // from "SA", no track
    FEScript* blink = image->FindScript(FEHashUpper("Blink"));
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->pChainTo, image->pCurrentScript);
    ASSERT_EQ(image->pCurrentScript->Events.Count, 1);
    EXPECT_EQ(image->pCurrentScript->Events.pEvent[0].tTime, 30u);
    ASSERT_EQ(image->pCurrentScript->TrackCount, 2u);
    const FEKeyTrack& colourTrack = image->pCurrentScript->pTracks[0];
    // Three keys were written but only two are delta keys, as the first became the base. The count
    // is asserted before the tail is used, since an empty list would have no node to read.
    ASSERT_EQ(colourTrack.DeltaKeys.GetNumElements(), 2u);
    EXPECT_EQ(static_cast<FEKeyNode*>(colourTrack.DeltaKeys.GetTail())->tTime, 60);
    EXPECT_EQ(static_cast<FEKeyNode*>(colourTrack.DeltaKeys.GetTail())->Get<FEColor>(), FEColor(5, 5, 5, 5));

    // Responses, with the package name of a package command as its own text.
    FEMessageResponse* response = image->FindResponse(kAccept);
    ASSERT_NE(response, nullptr);
    ASSERT_EQ(response->Count, 2u);
    EXPECT_EQ(response->pResponseList[0].ResponseParam, FEHashUpper("Blink"));
    EXPECT_STREQ(response->pResponseList[1].GetStringParam(), "Shop.fng");
    ASSERT_NE(pkg->FindResponse(kAccept), nullptr);
    EXPECT_EQ(pkg->FindResponse(kAccept)->pResponseList[0].ResponseID, static_cast<unsigned long>(FERC_PopPackage));
    FEMsgTargetList* targets = pkg->GetMessageTargets(kAccept);
    ASSERT_NE(targets, nullptr);
    // The package itself also answers kAccept, yet only objects are listed as targets, so the
    // count is 2 and not 3.
    ASSERT_EQ(targets->Count, 2u);
    EXPECT_EQ(targets->pTargets[0], image);
    EXPECT_EQ(targets->pTargets[1]->GUID, 15u);

    // Buttons in file order, the map sized by "Butn"; resources connected.
    ASSERT_EQ(pkg->ButtonMap.Count, 2u);
    EXPECT_EQ(pkg->ButtonMap.pList[0], image);
    EXPECT_EQ(pkg->ButtonMap.pList[1]->GUID, 14u);
    // Loading fills the button map but makes none of the buttons current.
    EXPECT_EQ(pkg->pCurrentButton, nullptr);
    ASSERT_EQ(pkg->NumRequests, 2u);
    EXPECT_STREQ(pkg->pRequests[1].pFilename, "font\\main.fnt");
    EXPECT_EQ(image->Handle, 0x1000u);
    EXPECT_EQ(text->UserParam, 0x2001u);
    // Object 14 was given no resource, and that must read back as FENoResource and not as index 0,
    // which is a valid request.
    EXPECT_EQ(pkg->FindObjectByGUID(14)->ResourceIndex, FENoResource);
}

// Each case damages one part of a good package; every one is refused with a
// report that names the package, and what was read of it is deleted.
struct Rejection {
    const char* what;
    std::function<void(fng::Package&)> describe;        // changes to the description
    std::function<void(fng::Chunk&)> damage = nullptr;  // changes to the chunk tree
};

// Returns a reference into the tree, so a change made through it is a change to the package about
// to be serialised. Nested chunks are reached by nesting the calls, one level at a time.
fng::Chunk& Child(fng::Chunk& parent, unsigned long id)
{
    fng::Chunk* c = parent.Find(id);
    EXPECT_NE(c, nullptr);
    return *c;
}

// Overwrites four bytes in place, lowest byte first: 0x0AAAAAAB is stored as AB AA AA 0A. The
// buffer does not grow, so at + 3 must lie inside it.
void SetWord(fng::Bytes& b, size_t at, unsigned long v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The first object's "ObjD" tags as a stream, to which a test may add.
fng::Bytes& FirstObjectData(fng::Chunk& root)
{
    return Child(Child(Child(root, FEChunkId::Objects), FEChunkId::Object), FEChunkId::ObjectData).data;
}

// The tag goes after those already in the stream, so appending an id that is present makes a
// duplicate and leaves the first one as it was.
void AppendTag(fng::Bytes& stream, unsigned short id, const fng::Words& words)
{
    fng::TagStream t;
    t.AddWords(id, words);
    stream.insert(stream.end(), t.Get().begin(), t.Get().end());
}

// The case loop calls describe without testing it, and calling an empty std::function throws, so a
// case that only damages chunks passes this instead of nullptr.
auto NoChange = [](fng::Package&) {};

TEST_F(ReaderFixture, DamagedPackagesAreRefusedNamingThePackage)
{
    const std::vector<Rejection> cases = {
        {"root is not a package", NoChange, [](fng::Chunk& r) { r.id = FEChunkTag("FEnh", true); }},
        {"header is not first", NoChange, [](fng::Chunk& r) { std::swap(r.children[0], r.children[1]); }},
        {"version 0x0001FFFF", [](fng::Package& p) { p.version = 0x0001FFFFu; }},
        {"names not first among the resources", NoChange,
         [](fng::Chunk& r) { auto& res = Child(r, FEChunkId::Resources).children; std::swap(res[0], res[1]); }},
        {"no resource requests", NoChange, [](fng::Chunk& r) { Child(r, FEChunkId::Resources).children.pop_back(); }},
        {"no object list", NoChange,
         [](fng::Chunk& r) { Child(r, FEChunkId::Objects).id = FEChunkTag("ObjM", true); }},
        {"an empty object list", NoChange, [](fng::Chunk& r) { Child(r, FEChunkId::Objects).children.clear(); }},
        {"library references of 13 bytes",
         [](fng::Package& p) { p.libraries = {"Shared.fng"}; },
         [](fng::Chunk& r) { Child(r, FEChunkId::LibraryRefs).data.assign(13, 0); }},
        {"a library the game cannot give", [](fng::Package& p) { p.libraries = {"Missing.fng"}; }},
        {"a library reference from a missing object",
         [](fng::Package& p) {
             p.libraries = {"Shared.fng"};
             // Object 500 does exist in the library; the screen has only objects 1 and 2, so the
             // missing 31 is the one thing wrong.
             p.libraryRefs = {{31, "Shared.fng", 500}};
         }},
        {"a reference object without its library object",
         [](fng::Package& p) {
             p.objects[1].flags |= FF_ReferenceObject;
             // The reverse of the case before: object 2 exists in the screen, but the library
             // holds only object 500, so 999 cannot be found.
             p.libraryRefs = {{p.objects[1].guid, "Shared.fng", 999}};
             p.libraries = {"Shared.fng"};
         }},
        // Malformed files the game would not survive.
        {"a tag cut short", NoChange, [](fng::Chunk& r) { r.children.back().data.resize(3); }},
        {"a second object type", NoChange, [](fng::Chunk& r) { AppendTag(FirstObjectData(r), FETagIds::ObjType, {FE_Image}); }},
        {"a parent that is missing", [](fng::Package& p) { p.objects[1].parent = 77; }},
        {"a parent that is no group",
         [](fng::Package& p) {
             p.objects.push_back(ObjectAt(3, FEVector3(0, 0, 1)));
             // Object 2 does exist, so this differs from the missing parent: the lookup succeeds
             // and the refusal has to come from the parent's type.
             p.objects[2].parent = p.objects[1].guid;
         }},
        {"a target list naming a missing object",
         [](fng::Package& p) { p.targets = {{kAccept, {p.objects[0].guid, 4242}}}; }},
        {"an object without \"Init\"", NoChange,
         [](fng::Chunk& r) {
             auto& parts = Child(Child(r, FEChunkId::Objects), FEChunkId::Object).children;
             parts.erase(parts.begin() + 1);  // the writer's "Init"
         }},
        {"data larger than the type's block", [](fng::Package& p) { p.objects[1].data.resize(22); }},
        {"a library name outside the library list",
         [](fng::Package& p) { p.libraries = {"Shared.fng"}; },
         [](fng::Chunk& r) { SetWord(Child(r, FEChunkId::Libraries).data, 4, 4000); }},
        {"a resource name outside the name block", [](fng::Package& p) { p.resources = {{1, "a.tpl"}}; },
         [](fng::Chunk& r) { SetWord(Child(Child(r, FEChunkId::Resources), FEChunkId::ResourceRequests).data, 8, 6); }},
        {"more resource requests than bytes", NoChange,
         [](fng::Chunk& r) { SetWord(Child(Child(r, FEChunkId::Resources), FEChunkId::ResourceRequests).data, 0, 0x0AAAAAABu); }},
        {"a header name longer than the header", NoChange,
         [](fng::Chunk& r) { SetWord(Child(r, FEChunkId::Header).data, 16, 0xFFFFFFF0u); }},
        {"a resource index past the requests", [](fng::Package& p) { p.objects[0].resource = 3; }},
        {"a list of 2^32 - 1 columns and no rows",
         [](fng::Package& p) {
             fng::Object list = ObjectAt(3, FEVector3(0, 0, 1), FE_List);
             // With no rows, columns times rows is 0, so a check on the number of cells alone
             // would let this through; the column count has to be checked by itself.
             list.columns = 0xFFFFFFFFu;
             list.columnWidths = {1.0f};
             p.objects.push_back(list);
         }},
        {"a track past the data block",
         [](fng::Package& p) {
             fng::Track t = fng::FieldTrack(FETrack_Size, PT_Vector3, FEVector3());
             // The value is three floats. The offset has to count 4-byte words for this to pass
             // the end: 20 + 3 = 23 words, or 92 bytes, against the 84 of the largest block
             // checked in the read-back test. Counted in bytes it would end at 32, well inside.
             t.offset = 20;
             p.objects[1].scripts = {fng::Script{}};
             p.objects[1].scripts[0].tracks = {t};
         }},
        {"a quaternion track with interpolation 2",
         [](fng::Package& p) {
             fng::Track t = fng::FieldTrack(FETrack_Rotation, PT_Quaternion, FEQuaternion());
             t.interpType = FEInterp_Unchanged;
             p.objects[1].scripts = {fng::Script{}};
             p.objects[1].scripts[0].tracks = {t};
         }},
        {"more buttons than the count", NoChange,
         [](fng::Chunk& r) { SetWord(Child(Child(r, FEChunkId::Objects), FEChunkId::Buttons).data, 0, 0); }},
        {"a number where a package name belongs",
         [](fng::Package& p) { p.objects[0].responses = {{kAccept, {{FERC_SendMessage, 0, 0, ""}}}}; },
         [](fng::Chunk& r) {
             // The command's id becomes a push: its parameter is then a number.
             fng::Bytes& tags = Child(Child(Child(r, FEChunkId::Objects), FEChunkId::Object), FEChunkId::ObjectResponses).data;
             // The command's id is the word at byte 20. The change is made in the chunk because a
             // push written from the description gets its parameter as text, as "Shop.fng" does.
             SetWord(tags, 4 + 4 + 4 + 4 + 4, FERC_PushPackage);
         }},
        {"a script patch on an ordinary object",
         [](fng::Package& p) { p.objects[0].scriptPatches = {{FETagIds::PatchScript, fng::WordBytes(kInit)}}; }},
    };
    // A sound library with one object, 500. The cases that borrow from it can then fail only for
    // the fault they name and not because the library could not be had.
    fng::Package shared;
    shared.name = "Shared";
    shared.objects = {ObjectAt(500, FEVector3(0, 0, 1))};
    game.images["Shared.fng"] = fng::WritePackage(shared);
    for (const Rejection& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh package that loads but for its one fault: a group, 1, and
        // a second object, 2, that is no group. The flag on the group gives the package one
        // button, which the button count case needs when it sets the count to 0.
        fng::Package p;
        p.name = "Broken";
        p.objects = {ObjectAt(1, FEVector3(0, 0, 1), FE_Group), ObjectAt(2, FEVector3(0, 0, 1))};
        p.objects[0].flags = FF_Button;
        // The order matters: describe edits the description before the chunks are built, and
        // damage edits the chunks before they become bytes. Damage reaches states that the
        // description cannot express.
        c.describe(p);
        fng::Chunk root = fng::BuildPackage(p);
        if (c.damage) c.damage(root);
        // A catcher for each case, so that a report left by an earlier case cannot satisfy the
        // check that this one reported something.
        ReportCatcher reports;
        EXPECT_EQ(Load(fng::Serialise(root)), nullptr);
        ASSERT_FALSE(reports.Reports().empty());
        // Only the last report is examined. "(unnamed)" is accepted too, since a package with a
        // spoiled root or header can be refused before its name is known.
        const bool named = reports.Reports().back().find("Broken.fng") != std::string::npos ||
                           reports.Reports().back().find("(unnamed)") != std::string::npos;
        EXPECT_TRUE(named) << reports.Reports().back();
    }
}

TEST_F(ReaderFixture, ARefusedPackageDeletesWhatItRead)
{
    // Being static, the counter can be used by a lambda that captures nothing. It is set to 0
    // again on the next line because a static keeps its value when the test is run more than once
    // in a process.
    static int deleted = 0;
    deleted = 0;
    FEObject::pDestructorCallback = [](FEObject*) { ++deleted; };
    fng::Package p = ThreeObjectScreen();
    p.objects.back().parent = 99;  // the fifth object fails, after four were read
    EXPECT_EQ(Load(p), nullptr);
    // The callback belongs to the class and not to one object, so if left set it would go on
    // counting objects destroyed by later tests.
    FEObject::pDestructorCallback = nullptr;
    // The four objects already read and the fifth, which existed by the time its parent was looked
    // up.
    EXPECT_EQ(deleted, 5);
}

TEST_F(ReaderFixture, EveryCutOfAGoodImageIsRefusedCleanly)
{
    const fng::Bytes image = fng::WritePackage(ThreeObjectScreen());
    ReportCatcher quiet;
    // Starts at 0, so an empty buffer is among the cuts, and stops one byte short of the full
    // size.
    for (size_t n = 0; n < image.size(); ++n) {
        // An exact-size copy, so that a read past the end is the sanitizer's to see.
        std::vector<unsigned char> cut(image.begin(), image.begin() + static_cast<long>(n));
        EXPECT_EQ(engine.LoadPackage(cut.data(), static_cast<unsigned long>(n), false), nullptr) << n;
    }
    // The uncut image has to load on the same engine, which shows that the refusals came from the
    // cuts and that hundreds of failed loads left the engine usable.
    FEPackage* whole = Load(image);
    EXPECT_NE(whole, nullptr);
    delete whole;
}

TEST_F(ReaderFixture, SparsePackagesAreAccepted)
{
    struct Case {
        const char* what;
        std::function<void(fng::Package&)> describe;
    };
    const std::vector<Case> cases = {
        {"a library list with no names and no references", [](fng::Package& p) { p.writeLibraryList = true; }},
        {"no resource requests", [](fng::Package& p) { p.resources.clear(); }},
        {"an object list of buttons only", [](fng::Package& p) { p.objects.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fng::Package p;
        p.objects = {ObjectAt(1, FEVector3(0, 0, 1))};
        // Without objects the written list still holds its buttons, and that is accepted. It
        // differs from the refused case of an object list whose children were all removed.
        c.describe(p);
        FEPackage* pkg = Load(p);
        ASSERT_NE(pkg, nullptr);
        EXPECT_EQ(pkg->NumRequests, 0u);
        // With no requests both pointers are null and not empty arrays, so code that walks the
        // requests has to go by NumRequests.
        EXPECT_EQ(pkg->pRequests, nullptr);
        EXPECT_EQ(pkg->pResourceNames, nullptr);
        EXPECT_EQ(pkg->Objects.GetNumElements(), p.objects.size());
        delete pkg;
    }
}

TEST_F(ReaderFixture, KeysChainsAndListCellsReadAsStored)
{
    fng::Package p;
    fng::Object obj = ObjectAt(1, FEVector3(0, 0, 1));
    fng::Script init;
    // A track with a single key has only a base: its delta list stays empty and GetFirstDeltaKey
    // returns null.
    fng::Track one = fng::FieldTrack(FETrack_Position, PT_Vector3, FEVector3(3.0f, 4.0f, 5.0f));
    init.tracks = {one};
    // No script has this id. The package is still accepted and the chain pointer is left null, so
    // a chain to nowhere is not an error as a missing parent is.
    init.chainTo = FEHashUpper("Nowhere");
    obj.scripts = {init};

    fng::Object list = ObjectAt(2, FEVector3(0, 0, 1), FE_List);
    list.columns = 2;
    list.rows = 2;
    list.columnWidths = {10.0f, 20.0f};
    list.rowHeights = {5.0f, 6.0f};
    // Cells fill the 2 by 2 grid row by row: cell 1 is column 1 of row 0 and cell 3 is column 1 of
    // row 1. Cell 4 lands on cell 0's place and, read later, wins, which is why (0, 0) is expected
    // to hold 0xFF000004.
    for (unsigned long i = 0; i < 5; ++i) {
        fng::Cell cell;
        cell.color = 0xFF000000u + i;  // the fifth wraps to (0, 0)
        list.cells.push_back(cell);
    }
    list.cells[1].type = FE_String;
    list.cells[1].text = u"Hi";
    p.objects = {obj, list};

    FEPackage* pkg = Load(p);
    ASSERT_NE(pkg, nullptr);
    FEKeyTrack& track = pkg->FindObjectByGUID(1)->pCurrentScript->pTracks[0];
    EXPECT_EQ(track.BaseKey.Get<FEVector3>().y, 4.0f);
    EXPECT_EQ(track.GetFirstDeltaKey(), nullptr);
    EXPECT_EQ(pkg->FindObjectByGUID(1)->pCurrentScript->pChainTo, nullptr);

    FEListBox* box = FEObjectAs<FEListBox>(pkg->FindObjectByGUID(2), FE_List);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetPCellData(0, 0)->ulColor, 0xFF000004u);
    EXPECT_EQ(box->GetPCellData(1, 0)->ulType, static_cast<unsigned long>(FE_String));
    EXPECT_EQ(box->GetPCellData(1, 0)->u.string[1], 'i');
    EXPECT_EQ(box->GetPCellData(1, 1)->ulColor, 0xFF000003u);
    // The cumulative value is the sum of the entries before this one, in effect where the column
    // starts: 10 for column 1, not 10 + 20 = 30. Rows work the same way, with 5 for row 1.
    EXPECT_EQ(box->GetColumnData(1)->fCummulativeValue, 10.0f);
    EXPECT_EQ(box->GetRowData(1)->fCummulativeValue, 5.0f);
    delete pkg;
}

TEST_F(ReaderFixture, WithoutObjectNamesOnlyTheHashesAreKept)
{
    // Has to be set before the load, as names are kept or dropped while the package is read. The
    // hashes are there either way, so lookups by hash do not depend on this setting.
    engine.bLoadObjectNames = false;
    FEPackage* pkg = Load(ThreeObjectScreen());
    ASSERT_NE(pkg, nullptr);
    FEObject* image = pkg->FindObjectByGUID(11);
    FEString* text = FEObjectAs<FEString>(pkg->FindObjectByGUID(12), FE_String);
    EXPECT_EQ(image->pName, nullptr);
    EXPECT_EQ(image->NameHash, FEHashUpper("Wheel"));
    EXPECT_EQ(text->pLabelName, nullptr);
    EXPECT_EQ(text->LabelHash, FEHashUpper("GARAGE_TITLE"));
    delete pkg;
}

// A library with a group and an image that answers kAccept; screens that borrow them.
struct LibraryFixture : ReaderFixture {
    LibraryFixture()
    {
        fng::Package lib;
        lib.name = "Shared";
        fng::Object frame = ObjectAt(501, FEVector3(0, 0, 1), FE_Group);
        fng::Object icon = ObjectAt(502, FEVector3(0, 0, 2));
        // An index into the library's own requests, not into those of the screen that borrows the
        // object.
        icon.resource = 0;
        icon.flags = 0x20;
        fng::Script init;
        // The 9s differ from the stored position (0, 0, 2), so x tells whether "Init" was
        // evaluated: 9 if it was, 0 if not.
        init.tracks = {fng::FieldTrack(FETrack_Position, PT_Vector3, FEVector3(9.0f, 9.0f, 9.0f))};
        icon.scripts = {init};
        // Two commands here against one in the borrowing screen, so that replacing them can be
        // told from adding to them.
        icon.responses = {{kAccept, {{FERC_SendGameMessage, 1, 0, ""}, {FERC_SendGameMessage, 2, 0, ""}}}};
        lib.objects = {frame, icon};
        lib.resources = {{0x5, "icon.tpl"}};
        game.images["Shared.fng"] = fng::WritePackage(lib);
    }
    // The resource argument chooses between the two ways a copy gets its picture: FENoResource
    // leaves it the library object's, and 0 selects "own.tpl" from this screen's requests.
    fng::Package User(const char* name, unsigned long resource)
    {
        fng::Package p;
        p.name = name;
        p.libraries = {"Shared.fng"};
        p.resources = {{0x6, "own.tpl"}};
        fng::Object ref = ObjectAt(7, FEVector3(0, 0, 1));
        // No other flag is set, so the 0x20 found on the loaded copy must have come from the
        // library object.
        ref.flags = FF_ReferenceObject;
        ref.resource = resource;
        ref.responses = {{kAccept, {{FERC_SendGameMessage, 3, 0, ""}}}};
        p.objects = {ref};
        // Object 7 of this screen stands for object 502 of the library.
        p.libraryRefs = {{7, "Shared.fng", 502}};
        return p;
    }
};

TEST_F(LibraryFixture, ALoadedLibraryIsSharedAndItsObjectsAreNotEvaluated)
{
    FEPackage* first = Load(User("Left", FENoResource));
    FEPackage* second = Load(User("Right", 0));
    ASSERT_TRUE(first && second);
    // The second load finds the library already in the engine's list, so the game is asked for it
    // once and not twice.
    EXPECT_EQ(game.requested, std::vector<std::string>{"Shared.fng"});
    EXPECT_EQ(game.loaded, std::vector<std::string>{"Shared.fng"});
    ASSERT_EQ(engine.LibraryList.GetNumElements(), 1u);
    FEPackage* lib = engine.LibraryList.GetFirstPackage();
    // Two screens borrow the one library, and Priority is expected to match that number.
    EXPECT_EQ(lib->Priority, 2);
    EXPECT_TRUE(lib->bIsLibrary);
    // The library's own object keeps its "SA" position: its "Init" did not run.
    EXPECT_EQ(lib->FindObjectByGUID(502)->GetObjData()->Pos.x, 0.0f);

    // The copies run "Init"; without a resource of its own a copy shows the library object's.
    FEObject* left = first->FindObjectByGUID(7);
    FEObject* right = second->FindObjectByGUID(7);
    EXPECT_EQ(left->GetObjData()->Pos.x, 9.0f);
    EXPECT_EQ(left->Flags & 0x20u, 0x20u);
    EXPECT_EQ(left->Handle, lib->FindObjectByGUID(502)->Handle);
    EXPECT_EQ(left->UserParam, 0x2000u);
    EXPECT_EQ(right->Handle, 0x1000u);  // its own request 0

    // "Mi" for a message the library object answers replaces that block's commands.
    ASSERT_EQ(left->Responses.GetNumElements(), 1u);
    FEMessageResponse* response = left->FindResponse(kAccept);
    // Added to the library's two commands, the screen's own would make 3; a count of 1 with
    // parameter 3 shows that the old ones are gone.
    ASSERT_EQ(response->Count, 1u);
    EXPECT_EQ(response->pResponseList[0].ResponseParam, 3u);
    delete first;
    delete second;
}

TEST_F(LibraryFixture, ALibraryThatNeedsItselfIsRefused)
{
    fng::Package self;
    self.name = "Loop";
    self.libraries = {"Loop.fng"};
    self.objects = {ObjectAt(1, FEVector3(0, 0, 1))};
    game.images["Loop.fng"] = fng::WritePackage(self);
    fng::Package user = User("Top", FENoResource);
    // The next three lines undo the borrowing that User sets up: the library is swapped, the
    // reference dropped and the flag cleared. What remains is an ordinary screen, so the only
    // reason left to refuse it is the library that lists itself.
    user.libraries = {"Loop.fng"};
    user.libraryRefs = {};
    user.objects[0].flags = 0;
    ReportCatcher reports;
    EXPECT_EQ(Load(user), nullptr);
    // The game is asked for "Loop.fng" once. On meeting the same name again inside it, the loader
    // gives up instead of asking again, which would otherwise go on without end.
    EXPECT_EQ(game.requested.size(), 1u);
}

TEST_F(LibraryFixture, ScriptPatchesChangeTheCopiedScript)
{
    fng::Package p = User("Patched", FENoResource);
    auto word = fng::WordBytes;
    auto half = fng::HalfBytes;
    // A base key is its time followed by its value, each as 4-byte words: 4 bytes of time 0 and 12
    // of vector, 16 in all.
    fng::Bytes base = word(0);
    for (unsigned long w : fng::WordsOf(FEVector3(1.0f, 2.0f, 3.0f))) {
        fng::Bytes b = word(w);
        base.insert(base.end(), b.begin(), b.end());
    }
    // Select "Init", its length, then the size field (index 4), which the library's "Init" lacks.
    p.objects[0].scriptPatches = {{FETagIds::PatchScript, word(kInit)}, {FETagIds::PatchLength, word(90)},
                                  {FETagIds::PatchTrack, half(FETrack_Size)}, {FETagIds::PatchBaseKey, base}};
    FEPackage* pkg = Load(p);
    ASSERT_NE(pkg, nullptr);
    FEObject* copy = pkg->FindObjectByGUID(7);
    FEScript* init = copy->pCurrentScript;
    EXPECT_EQ(init->Length, 90);
    // The library's "Init" has only a position track, so selecting the size field adds a second
    // track after it, at index 1.
    ASSERT_EQ(init->TrackCount, 2u);
    EXPECT_EQ(init->pTracks[1].LongOffset, FETrackOffsets[FETrack_Size]);
    // The data block already holds the patched size, so the patches were applied before the copy's
    // "Init" was evaluated. The position still comes from the library's track, which the patches
    // did not touch.
    EXPECT_EQ(copy->GetObjData()->Size.y, 2.0f);
    EXPECT_EQ(copy->GetObjData()->Pos.x, 9.0f);
    delete pkg;
}

}  // namespace
