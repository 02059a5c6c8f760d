// The controller system: kinds, patch files and their checks, parameter
// lookups, the shared-object registry and the layout of patch instances.
#include "ControllerTestSupport.h"

namespace controller_system_test {

using namespace controller_test;

// A controller system over the refusing allocator, with no audio system behind it. The tests
// describe a patch with W, write it to the bytes of a patch file, register those bytes and create
// instances from the result. The allocator is declared before the controllers because they are
// given its address, and so it is also destroyed after them.
struct ControllerSystemTest : ::testing::Test {
    AudioTestAllocator allocator;
    Controllers c{&allocator};
    // Reads the head again after each Release, which takes the instance out of the list. Following
    // a next pointer would read from a released patch.
    void TearDown() override
    {
        for (ctl::Patch* p = c.system.mPatchInstances.phead; p; p = c.system.mPatchInstances.phead) p->Release();
    }
};

// A register function that fails. The functions below it fill the slots of a descriptor and do no
// work.
Error Refuse(ctl::System*) { return ERROR_INSUFFICIENTMEMORY; }
unsigned Size16(const void*, unsigned&) { return 16; }
void NoResolve(ctl::System*, PatchHeaderBinary*, void*) {}
Error NoCreate(ctl::Patch*, void*, Controller*) { return ERROR_OK; }
void NoUpdate(ctl::Patch*, Controller*) {}

TEST_F(ControllerSystemTest, KindsRegisterOnceAndAFailedKindLeavesItsSlot)
{
    c.RegisterKinds();
    EXPECT_EQ(c.system.mNumControllersRegistered, 2);
    EXPECT_EQ(c.system.RegisterController(QvAudioCoreVoice::GetDescriptor()), ERROR_OK);
    EXPECT_EQ(c.system.mNumControllersRegistered, 2);
    // Slots count from 1, because FindDescriptor answers 0 for a kind it does not know.
    EXPECT_EQ(c.system.FindDescriptor(QVAUDIOCOREVOICEGUID), 1u);
    EXPECT_EQ(c.system.FindDescriptor(SNAPSHOTGUID), 2u);
    // The snapshot kind has stubs in place of its missing functions.
    EXPECT_STREQ(c.system.mControllerDescriptor[2].pGetNameFn(nullptr), "");
    // Its register function fails, so neither the count nor the lookup may show it afterwards. The
    // good kind is the same descriptor without that function and under another id.
    ControllerDescriptor bad = {"Bad", Refuse, Size16, NoResolve, NoCreate, nullptr, nullptr, NoUpdate, nullptr,
                                MakeControllerGuid("Bad0"), nullptr};
    EXPECT_EQ(c.system.RegisterController(&bad), ERROR_INSUFFICIENTMEMORY);
    EXPECT_EQ(c.system.mNumControllersRegistered, 2);
    ControllerDescriptor good = bad;
    good.pRegisterFn = nullptr;
    good.guid = MakeControllerGuid("Gd00");
    EXPECT_EQ(c.system.RegisterController(&good), ERROR_OK);
    EXPECT_EQ(c.system.FindDescriptor(good.guid), 3u);  // the failed kind's slot
    EXPECT_EQ(c.system.FindDescriptor(bad.guid), 0u);
    // Nine kinds fill the slots; a tenth is refused and changes nothing.
    char name[] = "Gd0?";
    // Three kinds are in place and '4' to '9' add six, which makes nine. One object is changed and
    // registered again each time, so this works only because the system keeps its own copy of a
    // descriptor.
    for (char k = '4'; k <= '9'; ++k) {
        name[3] = k;
        good.guid = MakeControllerGuid(name);
        EXPECT_EQ(c.system.RegisterController(&good), ERROR_OK) << name;
    }
    EXPECT_EQ(c.system.mNumControllersRegistered, 9);
    good.guid = MakeControllerGuid("Gd10");
    EXPECT_EQ(c.system.RegisterController(&good), ERROR_INSUFFICIENTMEMORY);
    EXPECT_EQ(c.system.mNumControllersRegistered, 9);
    EXPECT_EQ(c.system.FindDescriptor(good.guid), 0u);
}

TEST_F(ControllerSystemTest, LookupsAndDefinitions)
{
    c.RegisterKinds();
    W w;
    w.name = "Engine";
    w.parameters = {Value("Volume 0000ABCD", TYPE_FLOAT, 0.5), Value("Count", TYPE_INT, 3), Value("Where", TYPE_POINTER)};
    w.parameters[2].typeSize = 9;  // a pointer takes 4 bytes whatever the file says
    PatchHeaderBinary* first = c.Register(w);
    ASSERT_NE(first, nullptr);
    // The second file has the same name but a different default. Lookups by name must go on
    // finding the first, so the instance created below starts with 0.5 and not 0.25.
    w.parameters[0].value = 0.25;
    PatchHeaderBinary* second = c.Register(w);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(c.system.GetPatchAssetHandle("Engine"), first);  // the first registered
    EXPECT_EQ(c.system.GetPatchAssetHandle("engine"), nullptr);
    EXPECT_EQ(first->resolved, 1);
    ParameterHandle h;
    EXPECT_EQ(c.system.GetParameterHandle(first, "Where", TYPE_POINTER, h), ERROR_OK);
    EXPECT_EQ(h.storageSize, 4);
    EXPECT_EQ(c.system.GetParameterHandle(first, "Count", TYPE_INT, h), ERROR_OK);
    EXPECT_EQ(h.storageOffset, 4);
    {
        // Misses keep the first parameter's handle and say what was missed where.
        ReportCapture reports;
        // The handle still holds Count's offset of 4 from the lookup before, so an offset of 0
        // proves that the miss has written to it. The report names the type that was asked for,
        // not the parameter's own.
        EXPECT_EQ(c.system.GetParameterHandle(first, "Count", TYPE_FLOAT, h), ERROR_TYPEMISMATCH);
        EXPECT_EQ(h.storageOffset, 0);
        EXPECT_EQ(h.storageSize, 4);
        EXPECT_EQ(c.system.GetParameterHandle(first, "Missing", TYPE_INT, h), ERROR_NAMENOTFOUND);
        EXPECT_EQ(h.storageOffset, 0);
        EXPECT_TRUE(reports.Holds("patch Engine: parameter \"Count\" is not of type 0\n")) << reports.Text();
        EXPECT_TRUE(reports.Holds("patch Engine: no parameter \"Missing\"\n")) << reports.Text();
    }
    ctl::Patch* p = c.Create("Engine");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetParameterHandle("Volume 0000ABCD", TYPE_FLOAT, h), ERROR_OK);
    float v;
    p->GetParameter(h, v);
    EXPECT_EQ(v, 0.5f);  // the defaults of the first definition
    // Starts as a pointer that is not null, so the null afterwards shows that a failed creation
    // sets its result.
    ctl::Patch* none = reinterpret_cast<ctl::Patch*>(1);
    EXPECT_EQ(c.system.CreatePatch("Nobody", none), ERROR_NAMENOTFOUND);
    EXPECT_EQ(none, nullptr);
    allocator.failAt = allocator.count;
    EXPECT_EQ(c.system.CreatePatch("Engine", none), ERROR_INSUFFICIENTMEMORY);
    EXPECT_EQ(none, nullptr);
}

TEST_F(ControllerSystemTest, ObjectRegistryKeepsTheFirstAndHoldsFour)
{
    ctl::ObjectRegistry r;
    int a, b;
    EXPECT_EQ(r.LocateObject(Guid{}), nullptr);
    EXPECT_EQ(r.AddObject(MakeControllerGuid("OBJ1"), &a, nullptr), ERROR_OK);
    // Adding a known id again succeeds but keeps the first object and takes no slot. That leaves
    // room for OBJ2 to OBJ4, and OBJ5 is the first to be refused.
    EXPECT_EQ(r.AddObject(MakeControllerGuid("OBJ1"), &b, nullptr), ERROR_OK);
    EXPECT_EQ(r.LocateObject(MakeControllerGuid("OBJ1")), &a);
    EXPECT_EQ(r.LocateObject(Guid{}), nullptr);
    EXPECT_EQ(r.AddObject(MakeControllerGuid("OBJ2"), &b, nullptr), ERROR_OK);
    EXPECT_EQ(r.AddObject(MakeControllerGuid("OBJ3"), &b, nullptr), ERROR_OK);
    EXPECT_EQ(r.AddObject(MakeControllerGuid("OBJ4"), &b, nullptr), ERROR_OK);
    EXPECT_EQ(r.AddObject(MakeControllerGuid("OBJ5"), &b, nullptr), ERROR_INSUFFICIENTMEMORY);
    EXPECT_EQ(r.LocateObject(MakeControllerGuid("OBJ5")), nullptr);
}

TEST_F(ControllerSystemTest, PatchInstancesAreLaidOutAtAlignedOffsets)
{
    c.RegisterKinds();
    // No interface and no controllers: the list is the 0 word after the header.
    W empty;
    empty.name = "Empty";
    const std::vector<unsigned char> bytes = empty.Write();
    EXPECT_EQ(bytes.size(), sizeof(PatchHeaderBinary) + 4);
    ASSERT_NE(c.Register(bytes), nullptr);
    ctl::Patch* p = c.Create("Empty");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mpControllers, nullptr);
    EXPECT_EQ(p->Construct(), ERROR_OK);
    p->Update();
    const Controller* terminator = reinterpret_cast<const Controller*>(reinterpret_cast<uint8_t*>(p) + 40);
    // The patch record takes 40 bytes, the empty interface none and the terminator 8.
    EXPECT_EQ(allocator.made.back().size, 48u);  // record, no block, the 8-byte terminator
    EXPECT_EQ(terminator->mOffsetToNextController, 0u);
    p->Release();
    // One voice with a connector and one snapshot controller with two fade states.
    W w;
    w.name = "Two";
    w.parameters = {Value("A", TYPE_FLOAT), Text("Sel", "")};
    W::ControllerEntry voice;
    voice.kind = "ACV0";
    voice.voice.name = "V";
    voice.voice.plugIns = {{"Sub0", 2, 0}};
    voice.voice.connectors = {{"BUS", 0, 0, 0, 0, 0}};
    W::ControllerEntry snap;
    snap.kind = "Sna0";
    snap.snapshots.selector = "Sel";
    // Two fades in one snapshot, so the controller needs two fade states behind its own record.
    snap.snapshots.snapshots = {{"S", "", {{"A", "A", TYPE_FLOAT, 0}, {"A", "A", TYPE_FLOAT, 0}}}};
    w.controllers = {voice, snap};
    ASSERT_NE(c.Register(w), nullptr);
    p = c.Create("Two");
    ASSERT_NE(p, nullptr);
    auto* base = reinterpret_cast<uint8_t*>(p);
    EXPECT_EQ(p->mpInterfaceStorage - base, 40);  // 36 bytes of parameters follow
    // The 36 bytes are 4 for the float and 32 for the text, so the voice sits at 76, a multiple of
    // 4 but not of 8. The snapshot's offset is rounded up to 8: a voice ending at 180 would put it
    // at 184. Each offset to the next controller therefore includes the padding, and Next must not
    // be worked out from the sizes alone.
    const uint32_t voiceAt = 40 + 36, voiceSize = sizeof(QvAudioCoreVoice) + sizeof(QvAudioCoreVoiceSubMixConnector);
    const uint32_t snapAt = (voiceAt + voiceSize + 7) / 8 * 8;
    const uint32_t snapSize = (sizeof(Snapshot) + 7) / 8 * 8 + 2 * sizeof(ParameterFadeState);
    const uint32_t endAt = (snapAt + snapSize + 3) / 4 * 4;
    EXPECT_EQ(reinterpret_cast<uint8_t*>(p->mpControllers) - base, int(voiceAt));
    EXPECT_EQ(p->mpControllers->mOffsetToNextController, snapAt - voiceAt);
    Controller* s = p->mpControllers->Next();
    EXPECT_EQ(s->mOffsetToNextController, endAt - snapAt);
    EXPECT_EQ(s->Next()->mOffsetToNextController, 0u);
    EXPECT_EQ(allocator.made.back().size, endAt + 8);
    EXPECT_EQ(allocator.made.back().name, "Two");
    // Both the kind and the name have to match: "V" is found as a voice but not as a snapshot.
    EXPECT_EQ(p->GetController(QVAUDIOCOREVOICEGUID, "V"), p->mpControllers);
    EXPECT_EQ(p->GetController(SNAPSHOTGUID, "V"), nullptr);
    auto* snapshot = static_cast<Snapshot*>(s);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(snapshot->mpParameterFadeState) - base, int(snapAt + (sizeof(Snapshot) + 7) / 8 * 8));
}

TEST_F(ControllerSystemTest, DamagedPatchFilesAreRefusedWholeAndRegisterNothing)
{
    c.RegisterKinds();
    W w;
    w.name = "P";
    w.parameters = {Value("A", TYPE_FLOAT), Text("Sel", "")};
    W::ControllerEntry snap;
    snap.kind = "Sna0";
    snap.snapshots.selector = "Sel";
    snap.snapshots.snapshots = {{"S", "", {{"A", "A", TYPE_FLOAT, 0}}}};
    w.controllers = {snap};
    const std::vector<unsigned char> good = w.Write();
    // The parameter table follows the header, then come its two records, the 36 bytes of defaults
    // and the first controller entry. The cases below patch fields relative to these two offsets,
    // so a change to the file layout has to be followed here.
    const uint32_t table = sizeof(PatchHeaderBinary), entry = table + 2 * sizeof(InterfaceParameterBinary) + 36;
    // Starts from the intact file each time, so a case has just the damage it names. Bytes are
    // overwritten and never inserted, and at plus their number must stay within the file.
    auto with = [&](size_t at, std::vector<unsigned char> bytes) {
        std::vector<unsigned char> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + at);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> cut = good;
    // Removes the end mark of the controller list, so a reader that looks for it would run past
    // the file.
    cut.resize(cut.size() - 4);  // the 0 word gone
    std::vector<unsigned char> noEnd = good;
    // Fills all 32 bytes of the name, leaving no room for a terminating 0.
    std::fill(noEnd.begin() + 36, noEnd.begin() + 68, 'x');
    const Case cases[] = {
        {"interface past the end", with(12, {0xFF, 0xFF, 0, 0})},
        {"defaults past the interface", with(8, {0xFF, 0})},
        {"value outside the block", with(table + 32, {40, 0})},
        {"unknown type", with(table + 35, {7})},
        {"entry size below 8", with(entry + 4, {4, 0, 0, 0})},
        {"entry past the end", with(entry + 4, {0xFF, 0xFF, 0, 0})},
        {"unregistered kind", with(entry, {'X', 'Y', 'Z', '0'})},
        {"definition larger than its entry", with(entry + 8 + 4, {9, 0})},
        {"no 0 word", cut},
        {"patch name without its end", noEnd},
    };
    for (const Case& k : cases) {
        // A new capture for each case, so a report from an earlier one cannot satisfy the check.
        ReportCapture reports;
        EXPECT_EQ(c.Register(k.bytes), nullptr) << k.what;
        EXPECT_TRUE(reports.Holds("test.ptc: patch file refused: ")) << k.what << ": " << reports.Text();
    }
    EXPECT_EQ(c.system.mPatchRegistry.phead, nullptr);
    // The undamaged bytes are accepted, so the refusals above come from the damage and not from
    // the file they share. Registering the same header a second time is refused.
    PatchHeaderBinary* h = c.Register(good);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(c.system.RegisterPatch(h, uint32_t(good.size()), "again"));
}

}  // namespace controller_system_test
