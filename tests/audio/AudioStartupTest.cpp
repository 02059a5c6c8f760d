// The product's audio glue: allocators, the plug-in event calls, the patch
// manager over patch files on a disc folder, and the start-up order.
#include <filesystem>
#include <fstream>

#include "audio/AudioTestSupport.h"
#include "audio/controller/ControllerSystem.h"
#include "audio/controller/Patch.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/SimpleEffects.h"
#include "audio/plugins/SubMix.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "audio/product/SpliceUpdateParams.h"
#include "audio/qums/Qums.h"
#include "audio/qums/QumsInstance.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "audio/stream/StreamPool.h"
#include "audio/trel/Trel.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "lib/PatchFileWriter.h"
#include "platform/gamefile/bFile.h"
#include "sound/voice/MasterVoice.h"
#include "support/DiscFileLayer.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace zyl::Audio;
using namespace qv::audio::core;
namespace fs = std::filesystem;

// Installs separate permanent and temporary allocators for a test and takes them out afterwards.
// Both record the blocks they make and those still live, so a test can tell which one served a
// request and whether everything came back.
struct Allocators : ::testing::Test {
    void SetUp() override
    {
        SetPermMemAllocator(&perm);
        SetTempMemAllocator(&temp);
    }
    void TearDown() override
    {
        SetPermMemAllocator(nullptr);
        SetTempMemAllocator(nullptr);
    }
    AudioTestAllocator perm, temp;
};

using AudioAllocatorTest = Allocators;

TEST_F(AudioAllocatorTest, FlagsChooseTheAllocatorAndFreesGoBackToIt)
{
    // The first argument sets the default: with 1, flags 0 and 2 both reach the temporary
    // allocator. With 0, flags 0 reach the permanent one and flags 1 the temporary one.
    AudioAllocator all(1, 0, 0), some(0, 0, 0);
    const struct {
        AudioAllocator* a;
        unsigned flags;
        AudioTestAllocator* to;
    } cases[] = {{&all, 0, &temp}, {&all, 2, &temp}, {&some, 0, &perm}, {&some, 1, &temp}};
    for (const auto& c : cases) {
        // The temporary allocator serves three of the four cases and its list keeps growing, so
        // each case compares against its own starting count.
        const size_t before = c.to->made.size();
        void* p = c.a->Alloc(40, "block", c.flags);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(c.to->made.size(), before + 1) << c.flags;
        void* q = c.a->Alloc(40, "aligned", c.flags, 64, 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 64, 0u);
        // Free is given no flags, so the block's own allocator has to be found from the block. The
        // empty live lists below show that it was, for the aligned block too.
        c.a->Free(p, 40);
        c.a->Free(q, 40);
    }
    EXPECT_TRUE(perm.live.empty());
    EXPECT_TRUE(temp.live.empty());
    ThrowingAsserts asserts;
    // With no allocator installed the getter asserts and does not return null; ThrowingAsserts
    // turns that into an exception.
    SetTempMemAllocator(nullptr);
    EXPECT_THROW(GetTempMemAllocator(), AssertionThrown);
}

TEST(AudioRecords, SpliceParamsFromIntegersAndTrackDefaults)
{
    // 16384 gives a volume of 0.5 and also an angle of 90 degrees, a quarter of a circle of 65536
    // steps. 4096 is the unit pitch.
    const Splicer::SpliceUpdateParams p(16384, 4096, 16384, 0, 0.02f);
    EXPECT_FLOAT_EQ(p.mfVol, 0.5f);
    EXPECT_FLOAT_EQ(p.mfPitch, 1.0f);
    EXPECT_FLOAT_EQ(p.mfAz, 90.0f);
    EXPECT_FLOAT_EQ(p.mfWetVol, 0.0f);
    EXPECT_FLOAT_EQ(p.mfDelta, 0.02f);
    EXPECT_FLOAT_EQ(p.mfSpread, 1.0f);
    const Splicer::SpliceUpdateParams c;
    EXPECT_FLOAT_EQ(c.mfDelta, 0.016f);
    const TrackData t;
    EXPECT_EQ(t.projectId, -1);
    EXPECT_EQ(t.musFileName, nullptr);
}

// Records the events it is sent and answers with `answer`.
struct EventProbe : PlugIn {
    void EventEvent(int32_t event, Param* params) override
    {
        lastEvent = event;
        // The parameters are copied before the answers are written below, so seen holds what the
        // sender passed. An event sent without parameters leaves default values.
        for (int i = 0; i < 9; ++i) seen[i] = params ? params[i] : Param{};
        // Results travel back in the sender's own parameter block; this 7 is what SndPlayer1Play
        // returns in the test.
        if (event == SndPlayer1::EVENT_PLAY1) params[SndPlayer1::PLAY1PARAM_REQUESTHANDLE].SetFloat(7.0f);
        if (event == SndPlayer1::EVENT_ISREQUESTDONE) params[SndPlayer1::ISREQUESTDONEPARAM_ISREQUESTDONE].SetFloat(answer);
    }
    int32_t lastEvent = -1;
    Param seen[9];
    float answer = 0.0f;
};

// Registers the SndPlayer1 plug-in before Initialize, because the utility looks up its handle
// there and the test needs that handle to be non-null.
struct AudiocoreUtilityTest : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        system->GetPlugInRegistry()->RegisterPlugInRunTime(SndPlayer1::GetPlugInDescRunTime());
        utility.Initialize(system);
    }
    AudiocoreUtility utility;
    EventProbe probe;
};

TEST_F(AudiocoreUtilityTest, PlayWithDefaultsAndRequestDoneOnlyOnExactlyOne)
{
    ASSERT_NE(utility.mSndPlayerHandle, nullptr);
    EXPECT_FLOAT_EQ(utility.SndPlayer1Play(&probe, AudiocoreUtility::SndPlayer1PlayParams(), true), 7.0f);
    EXPECT_EQ(probe.lastEvent, 5);
    EXPECT_EQ(probe.seen[SndPlayer1::PLAY1PARAM_STARTTIME].mDouble, 0.0);
    EXPECT_EQ(probe.seen[SndPlayer1::PLAY1PARAM_EXPELMODE].mSafeFloat.value, 1.0f);
    EXPECT_EQ(probe.seen[SndPlayer1::PLAY1PARAM_STREAMFILEPATH].mSafePString.value, nullptr);
    EXPECT_EQ(probe.seen[SndPlayer1::PLAY1PARAM_RAMDATA].mSafePointer.value, nullptr);
    // Values on both sides of 1 are tried: 0.999 and 2 both count as not done, so the result is
    // neither rounded nor treated as true for being non-zero.
    for (float answer : {0.0f, 0.999f, 2.0f, 1.0f}) {
        probe.answer = answer;
        EXPECT_EQ(utility.SndPlayer1IsRequestDone(&probe, 3.0f, false), answer == 1.0f) << answer;
    }
    EXPECT_EQ(probe.lastEvent, 2);
}

// The patch files of the disc folder: one voice "Main" of a gain. Made once
// a run, mounted as the disc at each call (and unmounted by the test after):
// other suites start and stop the file layer over folders of their own.
const char* PatchDisc()
{
    // The static initialiser builds the folder on the first call only, while the mounting below it
    // runs on every call.
    static const std::string dir = [] {
        // mkdtemp overwrites the X characters in place, so the template has to be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/zyl-patchman-XXXXXX";
        const fs::path d = mkdtemp(tmpl);
        fs::create_directories(d / "Sound" / "VoiceBuilder");
        PatchFileWriter w;
        w.name = "EnginePatch";
        // EnginePatch::InitPatch asks for this parameter by the same name and type, so the two
        // have to stay in step.
        PatchFileWriter::Parameter gain;
        gain.name = "Gain";
        gain.type = qv::audio::controller::TYPE_FLOAT;
        gain.value = 1.0;
        w.parameters = {gain};
        PatchFileWriter::ControllerEntry e;
        e.kind = "ACV0";
        // The voice name must equal the one that EnginePatch gives its wrapper, or ConstructPatch
        // cannot bind it.
        e.voice.name = "Main";
        e.voice.plugIns = {{"Gai0", 2, 0}};
        w.controllers = {e};
        const std::vector<unsigned char> bytes = w.Write();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything mounts the folder.
        std::ofstream(d / "Sound" / "VoiceBuilder" / "engine.ptc", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return d.string();
    }();
    MountDiscFileLayer(dir.c_str());
    bInitFileSystem();
    return dir.c_str();
}

// Names one patch and its file for the manager and registers the Gain plug-in. The log is
// optional; when set, it records when the plug-ins were registered. Its destructor clears
// mPatchData first, so the base destructor that runs next sees null.
struct TestRegistry : PatchRegistry {
    TestRegistry(const char* f, const char* n) : file(f), name(n) {}
    void RegisterPlugins(PlugInRegistry* r) const override
    {
        r->RegisterPlugInRunTime(Gain::GetPlugInDescRunTime());
        if (log) log->push_back(std::string("plug-ins ") + name);
    }
    const char* getPatchBinaryFileName() const override { return file; }
    const char* getPatchName() const override { return name; }
    ~TestRegistry() override { mPatchData = nullptr; }  // the test's files stay on the disc
    const char* file;
    const char* name;
    std::vector<std::string>* log = nullptr;
};

// Hands its registries to the manager in list order, which is also the order in which their files
// are loaded. It does not own them: the tests delete them.
struct TestPatches : GamePatchesEnumerator {
    void AddPatches(PatchRegistryList& list) override
    {
        for (TestRegistry* r : registries) list.Add(r);
    }
    std::vector<TestRegistry*> registries;
};

// A patch with one voice, whose wrapper carries the name to look for. InitPatch stores the
// controller patch and resolves the gain handle, so SetParameter may be called only after
// InitializePatch; ConstructPatch then fills in the wrapper.
struct EnginePatch : PatchInterface {
    explicit EnginePatch(const char* voice = "Main") : wrapper(voice) {}
    PatchRegistry* getRegistry() override { return registry; }
    int getNumVoices() override { return 1; }
    VoiceWrapper* getVoiceWrapper(int) override { return &wrapper; }
    void InitPatch(qv::audio::controller::Patch* p) override
    {
        SetQvPatch(p);
        p->GetParameterHandle("Gain", qv::audio::controller::TYPE_FLOAT, gain);
    }
    // Static because QvPatchManager::Create takes no arguments here: a test has to set it before
    // it creates the patch.
    static inline PatchRegistry* registry = nullptr;
    VoiceWrapper wrapper;
    qv::audio::controller::ParameterHandle gain{};
};
// Asks for a voice that engine.ptc does not contain, to reach the failure inside ConstructPatch.
struct WrongVoicePatch : EnginePatch {
    WrongVoicePatch() : EnginePatch("Nope") {}
};

// Runs a patch manager over the disc folder, with one allocator serving as both permanent and
// temporary. TearDown undoes this in order: registries, controller system, allocators, audio
// system, and last the disc.
struct QvPatchManagerTest : AudioSystem {
    void SetUp() override
    {
        PatchDisc();
        AudioSystem::SetUp();
        SetPermMemAllocator(&allocator);
        SetTempMemAllocator(&allocator);
    }
    void TearDown() override
    {
        for (TestRegistry* r : patches.registries) delete r;
        // Null when the test ended before the manager created it. It is destroyed by hand and
        // freed through the matching operator delete with its memory category, while the
        // allocators are still installed.
        if (manager.mQvAudioControllerSystem) {
            manager.mQvAudioControllerSystem->~System();
            operator delete(manager.mQvAudioControllerSystem, kMemCategory_Audio, "", 0);
        }
        SetPermMemAllocator(nullptr);
        SetTempMemAllocator(nullptr);
        AudioSystem::TearDown();
        UnmountDiscFileLayer();
    }
    void Load(std::vector<TestRegistry*> registries)
    {
        // Stored first, so that TearDown deletes the registries even when a later step throws.
        patches.registries = registries;
        manager.Init(&allocator);
        // Registration comes before RegisterPlugins, since the plug-ins to register are named by
        // the patch registries. The files are read last.
        manager.RegisterPatches(&patches);
        system->Lock();
        manager.RegisterPlugins(system->GetPlugInRegistry());
        system->Unlock();
        manager.LoadPatchData(&allocator);
    }
    TestPatches patches;
    QvPatchManager manager;
};

TEST_F(QvPatchManagerTest, MissingPatchFileStopsStartUp)
{
    ThrowingAsserts asserts;
    try {
        // The good file comes first, to show that a failure on the second leaves the first one's
        // data in place while mPatchDataLoaded stays false.
        Load({new TestRegistry("engine.ptc", "EnginePatch"), new TestRegistry("missing.ptc", "Missing")});
        FAIL() << "loaded a missing file";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("data error in Sound\\VoiceBuilder\\missing.ptc"), std::string::npos)
            << e.what();
    }
    EXPECT_NE(patches.registries[0]->mPatchData, nullptr) << "files before it were loaded";
    EXPECT_FALSE(manager.mPatchDataLoaded);
}

TEST_F(QvPatchManagerTest, PatchLifeBindsAndClearsItsVoiceWrappers)
{
    // Spelled in capitals while the file on the disc is in lower case, so the load also shows that
    // the look-up ignores case.
    auto* registry = new TestRegistry("ENGINE.PTC", "EnginePatch");
    Load({registry});
    EXPECT_TRUE(manager.mPatchDataLoaded);
    EnginePatch::registry = registry;
    // The lock is held from creating the patch to releasing it. ExecuteCommands after the unlock
    // then carries out what was queued meanwhile.
    system->Lock();
    EnginePatch* patch = QvPatchManager::Create<EnginePatch>();
    ASSERT_NE(patch, nullptr);
    manager.InitializePatch(patch);
    // Set between InitializePatch, which provides the handle, and ConstructPatch, so a parameter
    // can have its value before the voice is bound.
    patch->getQvPatch()->SetParameter(patch->gain, 0.25f);
    manager.ConstructPatch(patch);
    ASSERT_NE(patch->wrapper.mQvVoice, nullptr);
    // The wrapper points at the voice's own plug-in array and has no copy, which is why Shutdown
    // has to clear both pointers together.
    EXPECT_EQ(patch->wrapper.mppPluginPtrs, patch->wrapper.mQvVoice->mpPlugIns);
    EXPECT_EQ(patch->wrapper.mQvVoice, manager.LocateVoice(patch, "Main"));
    patch->Update();
    // A global handle writes the global block whatever patch it is used on
    // (this disc has no global patch: lend the patch a block).
    uint8_t globals[16] = {};
    uint8_t* saved = patch->getQvPatch()->mpGlobalInterfaceStorage;
    patch->getQvPatch()->mpGlobalInterfaceStorage = globals;
    // The write lands at byte 8 of the lent block and is four bytes long, so the 3 is read back
    // from bytes 8 to 11.
    const qv::audio::controller::ParameterHandle global{8, 4, 1};
    patch->getQvPatch()->SetParameter(global, 3);
    int v = 0;
    std::memcpy(&v, globals + 8, 4);
    EXPECT_EQ(v, 3);
    // The block is a local array, so the patch must have its old pointer back before it is used
    // further.
    patch->getQvPatch()->mpGlobalInterfaceStorage = saved;
    // The wrapper is a member of the patch, so it may be read after Shutdown but no longer after
    // Release.
    VoiceWrapper* wrapper = &patch->wrapper;
    patch->Shutdown();
    EXPECT_EQ(wrapper->mQvVoice, nullptr);
    EXPECT_EQ(wrapper->mppPluginPtrs, nullptr);
    patch->Release();
    system->Unlock();
    system->ExecuteCommands();

    ThrowingAsserts asserts;
    system->Lock();
    WrongVoicePatch* wrong = QvPatchManager::Create<WrongVoicePatch>();
    manager.InitializePatch(wrong);
    try {
        manager.ConstructPatch(wrong);
        ADD_FAILURE() << "bound a voice the patch does not have";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("pQvVoice"), std::string::npos) << e.what();
    }
    // The patch exists although its voice could not be bound, so it still has to be released under
    // the lock.
    wrong->Release();
    system->Unlock();
    system->ExecuteCommands();
    EXPECT_THROW(manager.RegisterPatches(&patches), AssertionThrown) << "patches register once";
}

// The master voice: its submix is any plug-in; every call is logged.
struct FakeMasterVoice : MasterVoice {
    void Start() override { log->push_back("start"); }
    void Release() override {}
    PlugIn* GetMasterSubmix() override
    {
        log->push_back("submix");
        return &submix;
    }
    void SetReverbParams(float, float, float) override {}
    void SetReverbLevels(float, float) override {}
    void Pause() override {}
    void Resume() override {}
    std::vector<std::string>* log;
    EventProbe submix;
};
struct FakeMasterVoiceFactory : MasterVoiceFactory {
    MasterVoice* CreateMasterVoice(AudioCore* core) override
    {
        // The text depends on whether the patch data is loaded at this moment, which makes the
        // order of the two steps visible in the log.
        log->push_back(core->mpPatchManager->mPatchDataLoaded ? "master voice after patches" : "master voice early");
        voice.log = log;
        return &voice;
    }
    std::vector<std::string>* log;
    FakeMasterVoice voice;
};

// Resets the process-wide audio host state before each test and again after it, so neither an
// earlier nor a later suite sees leftovers. AXInit follows the reset, and the reverse order on the
// way out clears the allocators last but for the disc.
struct AudioCoreStartup : Allocators {
    void SetUp() override
    {
        PatchDisc();
        Allocators::SetUp();
        AXHostReset();
        AXInit();
        Snd9::QumsHostReset();
        Trel::System::HostReset();
    }
    void TearDown() override
    {
        Trel::System::HostReset();
        Snd9::QumsHostReset();
        AXHostReset();
        Allocators::TearDown();
        UnmountDiscFileLayer();
    }
};

TEST_F(AudioCoreStartup, StartsInItsFixedOrder)
{
    std::vector<std::string> log;
    auto* registry = new TestRegistry("engine.ptc", "EnginePatch");
    // The registry, the factory and the master voice write to one log, so a single comparison
    // checks their order against each other.
    registry->log = &log;
    TestPatches patches;
    patches.registries = {registry};
    FakeMasterVoiceFactory masters;
    masters.log = &log;
    AudioCore core;
    EXPECT_EQ(core.mQumsPoolGuid, MakeGuid("QUMS"));
    core.InitializeAudioCore(nullptr, &patches, &masters, false);

    System* s = core.mpQVAudioCore;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mCommandBufferSize, 524288u);
    EXPECT_EQ(s->mCpuLoadLimit, 100.0f);
    EXPECT_EQ(s->mDebugFeatures[4], 0);
    EXPECT_NE(s->GetDecoderRegistry(), nullptr);
    ASSERT_NE(core.mpQumsStreamPool, nullptr);
    EXPECT_EQ(StreamPool::GetInstance(MakeGuid("QUMS")), core.mpQumsStreamPool);
    EXPECT_TRUE(core.GetPatchMan()->mPatchDataLoaded);
    EXPECT_EQ(registry->mPatchData != nullptr, true);
    EXPECT_EQ(log, (std::vector<std::string>{"plug-ins EnginePatch", "master voice after patches", "submix", "start"}));
    EXPECT_EQ(s->GetMasteringSubMix(), &masters.voice.submix);
    EXPECT_EQ(Snd9::gpMasteringSubMix, &masters.voice.submix) << "no factory: the runtime mixes into the master";
    EXPECT_EQ(Snd9::gpQumsFxBusSubMix, &masters.voice.submix);
    EXPECT_EQ(core.GetMasterVoice(), &masters.voice);
    bool manager = false;
    for (const auto& b : perm.made) manager |= b.name == "QVPatchManager";
    EXPECT_TRUE(manager);
    // The pool is released first, the queued commands are then run, and the system goes last. All
    // of it happens before TearDown removes the allocators.
    core.mpQumsStreamPool->Release();
    s->ExecuteCommands();
    System::DestroyInstance();  // while its allocator lives
    registry->mPatchData = nullptr;
    delete registry;
}

// Refuses requests of a size range: the core's command buffer, or the
// stream pool's buffers.
struct RefusingAllocator : AudioTestAllocator {
    size_t from, to;
    RefusingAllocator(size_t f, size_t t) : from(f), to(t) {}
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned align, unsigned offset) override
    {
        return size >= from && size < to ? nullptr : AudioTestAllocator::Alloc(size, name, flags, align, offset);
    }
};

TEST_F(AudioCoreStartup, AFailedCoreOrStreamPoolStopsStartUpByName)
{
    // The first case refuses everything from the command buffer size up, so the core itself fails.
    // The second stops just below that size: the core is created and the stream pool is the first
    // to fail.
    const struct {
        size_t from, to;
        const char* text;
    } cases[] = {{AudioCore::kCommandBufferSize, SIZE_MAX, "System::CreateInstance"},
                 {AudioCore::kQumsStreamBytes, AudioCore::kCommandBufferSize, "StreamPool::CreateInstance"}};
    for (const auto& c : cases) {
        RefusingAllocator refusing(c.from, c.to);
        SetPermMemAllocator(&refusing);
        SetTempMemAllocator(&refusing);
        TestPatches patches;
        FakeMasterVoiceFactory masters;
        AudioCore core;
        ThrowingAsserts asserts;
        try {
            core.InitializeAudioCore(nullptr, &patches, &masters, false);
            ADD_FAILURE() << "started without " << c.text;
        } catch (const AssertionThrown& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
        // Clears what the failed start left behind and initialises AX again as SetUp does, so the
        // second case starts from the same state as the first.
        System::DestroyInstance();
        Trel::System::HostReset();
        AXHostReset();
        AXInit();
    }
}

}  // namespace
