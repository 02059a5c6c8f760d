// The runtime as a host drives it: start-up and shut-down, the update and
// render calls, the zombie vector, and the process-wide objects and names.
#include <gtest/gtest.h>

#include <new>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "FytMovieFixture.h"
#include "FytTestRuntime.h"
#include "fyt/FytHostCalls.h"
#include "fyt/Fyt.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/render/FytRenderables.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/value/FytNativeHash.h"

namespace {

// Plays the host for a real runtime and checks what comes back through the callbacks. These are
// plain functions, so they reach the running test's record through one global pointer. Movies are
// offered by name, requested with FytLoadAnimation, advanced by FytUpdate and drawn by FytRender.
// Frame code and draws append words to one log in the order they happen, so a test can compare a
// short string. The zombie tests build on the same fixture, while the start-state record is taken
// before the tests run.
struct LifeHost {
    std::map<std::string, FytMoviePair> movies;
    std::vector<std::pair<std::string, FytSharedPtr<FytFile>>> held;  // requests answered later
    std::vector<std::string> heldNames;                               // names answered later
    std::string log;                                                  // frame code and draws
    std::vector<std::string> zombies;
    std::vector<uintptr_t> texturesFreed, controlsFreed;
    // Counts LifeFree only; the sized free that Start installs goes straight to std::free.
    int frees = 0;
};
// Null outside a test. SetUp sets it before the runtime starts, and TearDown clears it only after
// the stop, because shutting down can still call back into it.
LifeHost* gLifeHost = nullptr;

void* LifeAlloc(unsigned long size) { return std::malloc(size); }
void LifeFree(void* p)
{
    ++gLifeHost->frees;
    std::free(p);
}
// Answers a request in one of three ways: an unknown name gets no answer, a name in heldNames is
// parked for the test to complete by hand, and any other is completed on the spot from the offered
// movie.
void LifeLoad(const char* name, FytSharedPtr<FytFile> file)
{
    auto it = gLifeHost->movies.find(name);
    if (it == gLifeHost->movies.end()) return;
    for (const std::string& later : gLifeHost->heldNames)
        if (later == name) {
            // The stored shared pointer keeps the file alive between the request and its late
            // answer.
            gLifeHost->held.push_back({name, file});
            return;
        }
    FytCompleteAnimationAsyncLoad(file, it->second.Image(), it->second.Const(), reinterpret_cast<void*>(0x100));
}
void LifeCommand(const char* command, const char* argument)
{
    // A null argument counts as an empty word, since a std::string must not be built from null.
    // The trailing space separates words, so frames 2 and 3 of movie m read "m2 m3 ".
    if (std::string(command) == "log") gLifeHost->log += std::string(argument ? argument : "") + " ";
}
// The unit is a number dressed as a pointer and must not be dereferenced. Index 1 gives 1001,
// which LifeDraw writes as draw1001.
void* LifeShape(void*, int index) { return reinterpret_cast<void*>(uintptr_t(1000 + index)); }
void LifeDraw(void* unit, FytRenderInfo*) { gLifeHost->log += "draw" + std::to_string(uintptr_t(unit)) + " "; }
void LifeZombie(bool leaked, bool, const char* clip, const char* file)
{
    gLifeHost->zombies.push_back(std::string(leaked ? "leaked " : "kept ") + clip + " " + file);
}
void LifeFreeTexture(void* t) { gLifeHost->texturesFreed.push_back(uintptr_t(t)); }
void LifeDestroyControl(void* c) { gLifeHost->controlsFreed.push_back(uintptr_t(c)); }

// The FSCommand prefix turns this GetUrl into a host command rather than a load, so the word comes
// back through LifeCommand with "log" as the command.
FytSourceControl LifeLog(const std::string& word) { return FytDoAction("GetUrl \"FSCommand:log\", \"" + word + "\""); }

// Only the character flag is set. A caller that also wants to name the placed character has to add
// the name flag itself, as the zombie fixture does.
FytSourceControl LifePlaceShape(int depth, int id)
{
    FytSourceControl c;
    c.type = FytControlType_PlaceObject2;
    c.flags = FytPlaceObjectFlags_Character;
    c.depth = depth;
    c.characterId = id;
    c.clipDepth = -1;
    return c;
}

// A movie of logging frames; with a shape placed on its first frame when asked.
FytSourceMovie LifeMovie(const std::string& name, int frames, bool shape = false, uint32_t msPerFrame = 33)
{
    FytSourceMovie m;
    // At the default of 33 ms, an update of 33 ms is worth one frame and one of 66 ms two.
    m.millisecondsPerFrame = msPerFrame;
    // Entry 0 stays blank so that the first character appended gets id 1, the id the placements
    // use.
    m.characters.resize(1);
    // The number counts from 1, so movie m with three frames logs m1, m2 and m3.
    for (int i = 0; i < frames; ++i) m.frames.push_back(FytSourceFrame{{LifeLog(name + std::to_string(i + 1))}});
    if (shape) {
        FytSourceCharacter s;
        s.type = FytCharacterType_Shape;
        s.bounds = {0, 0, 10, 10};
        m.characters.push_back(s);
        // The placement goes into the first frame, so a movie with a shape needs at least one
        // frame.
        m.frames[0].controls.push_back(LifePlaceShape(1, 1));
    }
    return m;
}

// The runtime started the way a host starts it, over malloc.
class FytLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLifeHost = &host;
        // Script fixtures that ran before leave their own movie version behind.
        nSwfVersion = 0;
        Start(nullptr);
    }
    void TearDown() override
    {
        // A test may have stopped the runtime itself. Both flags are false then, and a second stop
        // would reach for pools that are already gone.
        if (gbUpdateInitialized || gbRenderInitialized) Stop();
        // A test that ends early on a failed assertion can leave this pointing at its own local
        // recorder; the reset keeps later tests from calling a dead object.
        FytHighwaterMemoryMetrics::sOverflowCallback = &defaultOverflowCallbackSingleton;
        gLifeHost = nullptr;
    }
    // Callbacks go in first, then the pools, then the runtime that allocates from them; Stop takes
    // the last two down in reverse.
    void Start(const FytInitParmsT* params, bool withFreeSize = true)
    {
        // A fresh record drops whatever an earlier run set or nulled, such as the texture and
        // control callbacks that one test adds.
        gFytFuncs = FytUserFunctions();
        gFytFuncs.pfnMemAlloc = gFytFuncs.pfnMemAllocPerm = LifeAlloc;
        gFytFuncs.pfnMemFree = LifeFree;
        // Bypasses the frees counter on purpose of telling it apart: when this slot is left null,
        // start-up fills it with a function that ends in LifeFree and does count.
        if (withFreeSize) gFytFuncs.pfnMemFreeSize = [](void* p, unsigned long) { std::free(p); };
        gFytFuncs.pfnLoadAnimation = LifeLoad;
        gFytFuncs.pfnCommand = LifeCommand;
        gFytFuncs.pfnLoadRenderingUnit = LifeShape;
        gFytFuncs.pfnDrawRenderingUnit = LifeDraw;
        gFytFuncs.pfnHandleZombieState = LifeZombie;
        FytAllocatorInitialize(256 * 1024, 64 * 1024, 256 * 1024, 64 * 1024);
        FytInitialize(params, true);
    }
    // Everything the runtime took goes back before the pools do.
    void Stop()
    {
        FytShutdown(0);
        // Read between the two shut-downs, after the runtime has let go of its objects and while
        // the pools still exist.
        EXPECT_EQ(gpNonGCPoolManager->GetItemsAllocated(), 0u);
        EXPECT_EQ(gpGCPoolManager->GetItemsAllocated(), 0u);
        FytAllocatorShutdown();
    }
    // Has to come before the request reaches LifeLoad, which drops names it cannot find. Offering
    // a name again replaces the movie that later requests get.
    void Offer(const std::string& name, const FytSourceMovie& movie) { host.movies[name] = FytWriteTestMovie(movie); }
    static FytAnimationTarget* Pool() { return FytSimAnimationTarget(); }
    static FytCIH* Level(long n) { return _FytGetAnimationAtLevel(n); }
    // Accepts null, so the result of Level or Holder can be passed straight in. The kind is
    // checked before the cast because a clip may hold a character that is not a movie; the result
    // is null then.
    static const FytCharacterAnimationInst* Shown(const FytCIH* clip)
    {
        return clip && clip->IsAnimationInst() ? static_cast<const FytCharacterAnimationInst*>(clip->GetCharacterInst())
                                               : nullptr;
    }
    // Gives null both for an object without a hash and for a name that is not found.
    static FytValue* Member(FytValue* object, const char* name)
    {
        const QxStringC key(name);
        FytNativeHash* hash = object->GetNativeHashVirtual();
        return hash ? hash->Lookup(&key) : nullptr;
    }
    // Empties the log as it returns it, so the next comparison sees only what happened since.
    std::string TakeLog()
    {
        std::string s;
        s.swap(host.log);
        return s;
    }
    // A member, so it is new for each test and still alive while TearDown stops the runtime.
    LifeHost host;
};

TEST_F(FytLifecycleTest, ANullRecordStartsWithTheDefaultSizesAndTheFilterMovieOnLevel24)
{
    const FytInitParmsT& p = gFytInitParms;
    // Both lists keep the same order, so the number in a failure message leads to the field: field
    // 8 is the stack size, 384.
    const int32_t expected[] = {512, 512, 64, 256, 64, 256, 384, 64, 384, 32, 256, 1024, 128, 128, 8};
    const int32_t seen[] = {p.iButtonSetSize,      p.iInputSetSize,    p.iListenerSetSize,   p.iActionPoolSize,
                            p.iMaxIntervalFunctions, p.iMaxButtonInstances, p.iMaxNewMovieClipsPerFrame,
                            p.iMaxQueuedInputs,    p.iStackSize,       p.iCallStackDepth,    p.iDeferedVectorSize,
                            p.iStringPoolSize,     p.iRegArraySize,    p.iLookupArraySize,   p.iZombieVectorSize};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(seen[i], expected[i]) << "field " << i;

    // The default target is the simulation and render target, sized from the record.
    ASSERT_NE(gpDefaultTarget, nullptr);
    EXPECT_EQ(gpCurrentTargetSim, gpDefaultTarget);
    EXPECT_EQ(gpCurrentTargetRender, gpDefaultTarget);
    const FytTargetInitParams& t = gpDefaultTarget->mInitParms;
    EXPECT_EQ(t.iButtonSetSize, 512);
    EXPECT_EQ(t.iInputSetSize, 512);
    EXPECT_EQ(t.iListenerSetSize, 64);
    EXPECT_EQ(t.iActionPoolSize, 256);
    EXPECT_EQ(t.iMaxIntervalFunctions, 64);
    EXPECT_EQ(t.iMaxQueuedInputs, 64);
    EXPECT_EQ(gpValuesToRelease->mCapacity, 256);
    EXPECT_EQ(StringPool::spPoolSize, 1024);
    ASSERT_NE(gpZombieVector, nullptr);
    EXPECT_EQ(gpZombieVector->mCapacity, 8);
    EXPECT_TRUE(gbUpdateInitialized && gbRenderInitialized && gbCommonInitialized);

    // The filter movie is queued at once and shown on _level24 by the first update.
    FytFile* filters = gpDefaultTarget->mpLoader->findFile(kFytFilterMovieName);
    ASSERT_NE(filters, nullptr);
    // Zero elapsed milliseconds are enough to attach a movie that has been loaded.
    FytUpdate(0, FytAnimLevel_ALL);
    EXPECT_NE(Shown(Level(24)), nullptr);
    EXPECT_EQ(FytGetSwfVersion(), 0) << "the filter movie does not count";
}

TEST_F(FytLifecycleTest, ANullFreeWithSizeBecomesThePassThroughToFree)
{
    Stop();
    Start(nullptr, false);
    ASSERT_NE(gFytFuncs.pfnMemFreeSize, nullptr);
    // Taken just before the call, as the stop and start above may have freed blocks too.
    const int before = host.frees;
    gFytFuncs.pfnMemFreeSize(std::malloc(8), 8);
    EXPECT_EQ(host.frees, before + 1);
}

TEST_F(FytLifecycleTest, TheCommonHalfGoesDownWithWhicheverHalfStopsLast)
{
    FytUpdateShutdown(0);
    EXPECT_FALSE(gbUpdateInitialized);
    EXPECT_TRUE(gbCommonInitialized) << "the render half is still up";
    EXPECT_NE(gpValuesToRelease, nullptr);
    EXPECT_NE(gpDefaultTarget, nullptr);
    FytRenderShutdown();
    EXPECT_FALSE(gbRenderInitialized);
    EXPECT_FALSE(gbCommonInitialized);
    EXPECT_EQ(gpValuesToRelease, nullptr);
    EXPECT_EQ(gpDefaultTarget, nullptr);
    EXPECT_EQ(StringPool::spPool, nullptr);
    EXPECT_EQ(gpNonGCPoolManager->GetItemsAllocated(), 0u);
    // Both halves are down, so TearDown will not call Stop. The leak check above and this release
    // of the pools therefore have to happen here.
    FytAllocatorShutdown();
}

TEST_F(FytLifecycleTest, ASecondRunInTheSameProcessGivesTheFirstRunsResults)
{
    // Plays one fixed scenario and puts the log, tick and movie version after every update into
    // one string. State that survived the restart and affects any of these would make the second
    // string differ from the first.
    auto run = [&] {
        Offer("menu", LifeMovie("m", 3, true));
        FytLoadAnimation("menu", "_level0");
        std::string out;
        for (int i = 0; i < 4; ++i) {
            FytUpdate(33, FytAnimLevel_ALL);
            FytRender(0, FytAnimLevel_ALL);
            out += "| " + TakeLog() + "tick " + std::to_string(gnCurTick) + " v" + std::to_string(FytGetSwfVersion());
        }
        return out;
    };
    const std::string first = run();
    EXPECT_NE(first.find("m1"), std::string::npos);
    EXPECT_NE(first.find("draw"), std::string::npos);
    Stop();
    EXPECT_EQ(gnCurTick, 0u);
    EXPECT_EQ(FytGetSwfVersion(), 0);
    Start(nullptr);
    EXPECT_EQ(run(), first);
}

// The payload makes this type larger than its base, so the size check below fails if only the
// base's size is returned.
struct LifeBigExtension : FytExtObject {
    LifeBigExtension() : FytExtObject(2) {}
    const char* GetName() override { return "big"; }
    void Initialize() override {}
    char payload[40] = {};
};

TEST_F(FytLifecycleTest, SizedBlocksAndValueSizes)
{
    const uint32_t before = gpNonGCPoolManager->GetBytesAllocatedInRuzur();
    auto* p = static_cast<uint32_t*>(FytNonGCAllocSaveSize(20));
    ASSERT_NE(p, nullptr);
    // The size sits in the word just before the returned pointer. A request for 20 bytes therefore
    // takes 20 + 4 = 24, and the free reads the size back without being told.
    EXPECT_EQ(p[-1], 20u);
    EXPECT_EQ(gpNonGCPoolManager->GetBytesAllocatedInRuzur() - before, 24u);
    FytNonGCFreeSavedSize(p);
    EXPECT_EQ(gpNonGCPoolManager->GetBytesAllocatedInRuzur(), before) << "the size plus its word went back";

    auto* ext = new LifeBigExtension();
    ext->AddRef();
    EXPECT_EQ(FytGetSizeOfFytValue(ext), sizeof(LifeBigExtension));
    ext->Release();
    EXPECT_EQ(FytGetSizeOfFytValue(gpUndefinedValue), FytValueSizesByVType[FytVFT_None]);
}

TEST_F(FytLifecycleTest, WithNothingOnTheRootAnUpdateTicksOnceDropsInputsAndDrawsNothing)
{
    // Holding the answer back keeps _level0 empty through the three updates below.
    host.heldNames = {"menu"};
    Offer("menu", LifeMovie("m", 1, true));
    FytLoadAnimation("menu", "_level0");
    for (unsigned i = 1; i <= 3; ++i) {
        // Queued afresh each round, so the count of 1 also shows that the previous update emptied
        // the queue.
        FytAddToInputQueue(FytInputType_MouseButton0, FytInputState_Pressed, FytInputController(0));
        EXPECT_EQ(Pool()->mnQueuedInputs, 1);
        FytUpdate(500, FytAnimLevel_ALL);
        // With the root empty the tick rises by one an update, whatever time has passed: 1, 2, 3
        // here and not 500, 1000, 1500.
        EXPECT_EQ(gnCurTick, i);
        EXPECT_EQ(Pool()->mnQueuedInputs, 0);
        FytRender(0, FytAnimLevel_ALL);
    }
    EXPECT_EQ(TakeLog(), "");
    // The movie asked for meanwhile still arrives.
    ASSERT_EQ(host.held.size(), 1u);
    FytCompleteAnimationAsyncLoad(host.held[0].second, host.movies["menu"].Image(), host.movies["menu"].Const(),
                                  reinterpret_cast<void*>(0x100));
    // Gives up the test's hold on the file while the runtime is up; the host record itself is
    // destroyed only after TearDown, when the pools are gone.
    host.held.clear();
    FytUpdate(0, FytAnimLevel_ALL);
    EXPECT_NE(Shown(Level(0)), nullptr);
    EXPECT_NE(FytGetSwfVersion(), 0);
    EXPECT_EQ(FytGetSwfVersion(), Shown(Level(0))->GetSwfVersion());
}

TEST_F(FytLifecycleTest, AnUpdateRunsFramesDrainsAndCollectsOnlyWhenAsked)
{
    Offer("menu", LifeMovie("m", 4));
    FytLoadAnimation("menu", "_level0");
    FytUpdate(0, FytAnimLevel_ALL);  // attaches; its first frame runs
    TakeLog();
    const unsigned tick = gnCurTick;
    // Two frames' worth of time. With a movie on the root the tick advances by the milliseconds
    // passed, not by one.
    FytUpdate(66, FytAnimLevel_ALL);
    EXPECT_EQ(TakeLog(), "m2 m3 ");
    EXPECT_EQ(gnCurTick, tick + 66);
    EXPECT_EQ(gpValuesToRelease->GetNumValues(), 0);

    // A cycle nothing reaches stays until a collection is asked for, then goes at the next update's end.
    FytObject* a = new FytObject(FytVFT_Object, 4);
    FytObject* b = new FytObject(FytVFT_Object, 4);
    a->AddRef();
    b->AddRef();
    // Each object now holds the other, so the two releases below leave both counts at one and
    // reference counting alone can never free them.
    a->mNativeHash.Set(&StringPool::GetString(SC_prototype), b);
    b->mNativeHash.Set(&StringPool::GetString(SC_prototype), a);
    a->Release();
    b->Release();
    const uint32_t held = gpGCPoolManager->GetItemsAllocated();
    FytUpdate(0, FytAnimLevel_ALL);
    EXPECT_EQ(gpGCPoolManager->GetItemsAllocated(), held);
    FytPartialGarbageCollection();
    EXPECT_TRUE(gbGarbageCollectThisFrame);
    FytUpdate(0, FytAnimLevel_ALL);
    EXPECT_FALSE(gbGarbageCollectThisFrame);
    // An upper bound, because the collection may free other unreachable items along with the two
    // objects of the cycle.
    EXPECT_LE(gpGCPoolManager->GetItemsAllocated(), held - 2);
}

TEST_F(FytLifecycleTest, ARootMovieWithNoFrameLengthStillReturns)
{
    Offer("menu", LifeMovie("m", 3, false, 0));
    FytLoadAnimation("menu", "_level0");
    FytUpdate(0, FytAnimLevel_ALL);
    TakeLog();
    // A frame length of zero never uses up the elapsed time, so a loop that only subtracts it
    // would not end. One step is expected, from m1 to m2, however long the update.
    FytUpdate(1000, FytAnimLevel_ALL);
    EXPECT_EQ(TakeLog(), "m2 ");  // one frame a call
}

TEST_F(FytLifecycleTest, RenderPlaysTheNewestBufferThenFreesWhatWasQueued)
{
    Offer("menu", LifeMovie("m", 1, true));
    FytLoadAnimation("menu", "_level0");
    FytUpdate(0, FytAnimLevel_ALL);
    TakeLog();
    FytRender(0, FytAnimLevel_ALL);
    // 1001 is LifeShape's 1000 plus the shape's character id, 1.
    EXPECT_EQ(TakeLog(), "draw1001 ");

    EXPECT_EQ(sFreeTextureQueue.GetCapacity(), 1024u);
    EXPECT_EQ(sFreeCustomCtrlQueue.GetCapacity(), 512u);
    // Nothing frees without its callback; then each queue empties in order.
    gpTextureFreeQueue->Enqueue(reinterpret_cast<void*>(7));
    gpTextureFreeQueue->Enqueue(reinterpret_cast<void*>(8));
    FytRenderableCustomControl::spFreeQueue->Enqueue(reinterpret_cast<void*>(9));
    // Both free callbacks are still null. The entries have to stay queued, because dropping them
    // would lose handles the host has yet to free.
    FytRender(0, FytAnimLevel_ALL);
    EXPECT_EQ(sFreeTextureQueue.GetCount(), 2u);
    EXPECT_EQ(sFreeCustomCtrlQueue.GetCount(), 1u);
    gFytFuncs.pfnFreeTexture = LifeFreeTexture;
    gFytFuncs.pfnDestroyCustomControlZid = LifeDestroyControl;
    FytRender(0, FytAnimLevel_ALL);
    // 7 comes before 8: the queue hands entries over in the order they went in.
    EXPECT_EQ(host.texturesFreed, (std::vector<uintptr_t>{7, 8}));
    EXPECT_EQ(host.controlsFreed, (std::vector<uintptr_t>{9}));
    EXPECT_EQ(sFreeTextureQueue.GetCount(), 0u);

    // What is still queued at shut-down goes to the host then.
    gpTextureFreeQueue->Enqueue(reinterpret_cast<void*>(10));
    // The callbacks set above are still installed here, so the leftover entry can reach the host.
    // TearDown then finds both halves down and does not stop again.
    Stop();
    EXPECT_EQ(host.texturesFreed.back(), 10u);
}

TEST_F(FytLifecycleTest, TheLevelMaskLimitsTickingAndDrawing)
{
    // Only movie a has a shape, so draw1001 in the log means that level 0 was drawn.
    Offer("a", LifeMovie("a", 3, true));
    Offer("b", LifeMovie("b", 3));
    FytLoadAnimation("a", "_level0");
    FytLoadAnimation("b", "_level1");
    FytUpdate(0, FytAnimLevel_ALL);
    TakeLog();
    FytUpdate(33, FytAnimLevel_1);
    // The render call passes all levels both times, so the missing draw comes from the mask given
    // to the update before it.
    FytRender(0, FytAnimLevel_ALL);
    EXPECT_EQ(TakeLog(), "b2 ") << "level 0 neither ticks nor is drawn";
    // Level 0 goes on with a2, not a3: the 33 ms it sat out are not made up later.
    FytUpdate(33, FytAnimLevelE(FytAnimLevel_0 | FytAnimLevel_1));
    FytRender(0, FytAnimLevel_ALL);
    EXPECT_EQ(TakeLog(), "a2 b3 draw1001 ");
}

TEST_F(FytLifecycleTest, UpdatesAndRenderCallsRunOnTwoThreads)
{
    Offer("menu", LifeMovie("m", 2, true));
    FytLoadAnimation("menu", "_level0");
    FytUpdate(0, FytAnimLevel_ALL);
    // Both callbacks append to the same unsynchronised string, and from here on they would do so
    // from two threads. They are removed before the render thread starts.
    gFytFuncs.pfnCommand = nullptr;
    gFytFuncs.pfnDrawRenderingUnit = nullptr;
    std::thread render([] {
        for (int i = 0; i < 200; ++i) FytRender(0, FytAnimLevel_ALL);
    });
    for (int i = 0; i < 200; ++i) {
        FytUpdateLock();  // the lock nests inside the update's own
        FytUpdate(33, FytAnimLevel_ALL);
        FytUpdateUnlock();
    }
    // The lock count is settled only once the render thread has ended, so the join comes before
    // the checks.
    render.join();
    EXPECT_EQ(gFytSimThreadMutex.GetLockCount(), 0);
    EXPECT_NE(Shown(Level(0)), nullptr);
}

// A movie shown in a clip of the root movie, whose first frame defines a
// function that the test keeps alive when asked.
class FytZombieTest : public FytLifecycleTest {
protected:
    // Leaves a clip named holder on _level0 showing the child movie, with clip, function and file
    // filled in. The caller has to release clip and reset file before the runtime stops. Passing
    // false leaves the function without the extra hold on _level0.
    void Load(bool holdFunction = true)
    {
        FytSourceMovie child;
        child.characters.resize(1);
        // The label that ends the function follows its header directly, so f has an empty body; it
        // matters only as an object that can outlive its movie.
        child.frames = {FytSourceFrame{{FytDoAction("DefineFunction \"f\", (), e\ne:")}}};
        Offer("child", child);
        FytSourceMovie root = LifeMovie("r", 1);
        FytSourceCharacter holder;
        holder.type = FytCharacterType_Sprite;
        // An empty one-frame sprite. It is appended as character 1, the id that LifePlaceShape
        // places below, which works for any kind of character.
        holder.frames.resize(1);
        root.characters.push_back(holder);
        FytSourceControl place = LifePlaceShape(1, 1);
        place.flags |= FytPlaceObjectFlags_Name;
        place.name = "holder";
        root.frames[0].controls.push_back(place);
        Offer("root", root);
        FytLoadAnimation("root", "_level0");
        // Attaches the root first, because the next request addresses the holder clip by its path.
        FytUpdate(0, FytAnimLevel_ALL);
        FytLoadAnimation("child", "_level0.holder");
        FytUpdate(33, FytAnimLevel_ALL);  // the linker runs within a frame
        clip = Holder();
        ASSERT_NE(Shown(clip), nullptr);
        file = Shown(clip)->mpFile;
        function = Member(clip, "f");
        ASSERT_TRUE(function && function->isScriptFunction());
        // A member of _level0 keeps it reachable.
        if (holdFunction) Keep(function);
        // Keeps the pointer usable after the runtime has taken the clip out of the scene.
        clip->AddRef();
        EXPECT_GT(clip->GetZombieCount(), 0);
    }
    // Searches by name at every call, so after an unload or a new load it finds the clip now
    // standing there, not the old one a test still holds. Null when no child has the name.
    static FytCIH* Holder()
    {
        for (FytCIH* c = const_cast<FytCIH*>(Level(0)->GetFirstChild()); c; c = c->mpNext)
            if (std::string(c->mMyName.c_str()) == "holder") return c;
        return nullptr;
    }
    // Loading an empty name clears the clip. The request is carried out within the update, so the
    // clip has already left its place when this returns.
    void Unload()
    {
        FytLoadAnimation("", "_level0.holder");
        FytUpdate(33, FytAnimLevel_ALL);
    }
    // The member of _level0 that keeps the function reachable; null lets it go.
    static void Keep(FytValue* function)
    {
        const QxStringC key("keep");
        if (function) Level(0)->GetNativeHashVirtual()->Set(&key, function);
        else Level(0)->GetNativeHashVirtual()->Unset(&key);
    }
    FytCIH* clip = nullptr;
    // Borrowed: no reference is taken for this pointer, so it is good only while the keep member
    // or the clip holds the function.
    FytValue* function = nullptr;
    FytSharedPtr<FytFile> file;
};

TEST_F(FytZombieTest, AClearedMovieWhoseFunctionLivesStaysWholeUntilItGoes)
{
    Load();
    Unload();
    EXPECT_EQ(clip->GetCIHState(), FytCIH::Zombie);
    EXPECT_NE(clip->GetCharacterInst(), nullptr) << "kept whole";
    EXPECT_EQ(file->GetState(), FytFile::Zombie);
    ASSERT_EQ(host.zombies.size(), 1u);
    EXPECT_EQ(host.zombies[0], "kept " + std::string(clip->mMyName.c_str()) + " child");
    EXPECT_EQ(gpZombieVector->GetNumValues(), 1);
    EXPECT_NE(Holder(), clip) << "a fresh clip stands in its place";

    clip->Release();  // all but the vector's reference
    EXPECT_EQ(clip->GetCIHState(), FytCIH::Zombie);
    EXPECT_EQ(gpZombieVector->GetNumValues(), 1);

    // With the function still reachable from _level0, this pass has to leave the clip where it is.
    FytUpdateZombieVector(false);
    EXPECT_EQ(gpZombieVector->GetNumValues(), 1) << "its function still lives";
    // Cleared by hand, so the check further down shows that letting the clip go is what asks for a
    // collection.
    gbGarbageCollectThisFrame = false;
    Keep(nullptr);  // the last function goes: the vector lets the clip go
    // Drains the deferred releases now instead of waiting for the end of an update, so the
    // vector's reaction can be checked on its own.
    gpValuesToRelease->ReleaseValues();
    EXPECT_EQ(gpZombieVector->GetNumValues(), 0);
    EXPECT_EQ(file->GetState(), FytFile::Resolved);
    EXPECT_TRUE(gbGarbageCollectThisFrame);
    // With the test's own reference gone first, it no longer keeps the file alive through the
    // collection.
    file.reset();
    FytUpdate(33, FytAnimLevel_ALL);  // the collection frees the old clip
}

TEST_F(FytZombieTest, AMovieShownOverOneWhoseFunctionLivesGoesToAFreshClip)
{
    Load();
    FytSourceMovie next = LifeMovie("next", 1);
    Offer("next", next);
    FytLoadAnimation("next", "_level0.holder");
    FytUpdate(33, FytAnimLevel_ALL);
    EXPECT_EQ(clip->GetCIHState(), FytCIH::Zombie);
    EXPECT_EQ(Shown(clip)->mpFile.get(), file.get()) << "the old movie stays whole";
    ASSERT_EQ(gpZombieVector->GetNumValues(), 1);
    EXPECT_EQ(gpZombieVector->GetAt(0), clip);
    // Both clips carry the same place in the movie, but the lookup by name has to reach the new
    // one only.
    FytCIH* fresh = Holder();
    ASSERT_NE(fresh, clip) << "the zombie does not show the new movie";
    ASSERT_NE(Shown(fresh), nullptr);
    EXPECT_NE(Shown(fresh)->mpFile.get(), file.get());

    // From here the vector holds the old clip, so the pointer is not used again once the vector
    // has let it go.
    clip->Release();
    Keep(nullptr);  // the last function goes: the vector lets the old clip go
    gpValuesToRelease->ReleaseValues();
    EXPECT_EQ(gpZombieVector->GetNumValues(), 0);
    EXPECT_EQ(Holder(), fresh);
    file.reset();
    FytUpdate(33, FytAnimLevel_ALL);
}

TEST_F(FytZombieTest, WithNoRoomTheClipIsClearedAtOnce)
{
    // A vector of size 1 that is already full refuses the clip and reports an overflow. Size 0
    // makes no vector at all, so there is nothing to overflow and no report. In both cases the
    // clip is cleared at once and announced as leaked.
    struct Case {
        int32_t vectorSize;
        bool reported;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.vectorSize);
        // SetUp started the runtime with the default size, so each case restarts it with its own;
        // in the second round this ends the first case's run.
        Stop();
        FytInitParmsT params;
        params.iZombieVectorSize = c.vectorSize;
        Start(&params);
        host.zombies.clear();
        FytOverflowRecorder overflows;
        FytHighwaterMemoryMetrics::sOverflowCallback = &overflows;
        if (gpZombieVector) gpZombieVector->PushValue(gpUndefinedValue);  // full
        EXPECT_EQ(gpZombieVector != nullptr, c.vectorSize > 0);
        // No function is kept on _level0, since here the movie is cleared while the test goes on.
        Load(false);
        Unload();
        EXPECT_EQ(clip->GetCIHState(), FytCIH::ZombieNotKept);
        EXPECT_FALSE(clip->IsAnimationInst()) << "cleared";
        ASSERT_EQ(host.zombies.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(host.zombies[0].rfind("leaked ", 0), 0u);
        // The empty check has to come first, because back() on an empty vector is undefined.
        const bool reported = !overflows.reports.empty() &&
                              overflows.reports.back().type == FytHighwaterMemoryMetrics::TYPE_ZOMBIEVECTOR;
        EXPECT_EQ(reported, c.reported);
        FytUpdateZombieVector(true);  // nothing to do: never a clip in it
        if (gpZombieVector) gpZombieVector->RemoveAt(0);
        // The recorder dies at the end of this round, and the next round's stop and start may
        // still report, so the default goes back first.
        FytHighwaterMemoryMetrics::sOverflowCallback = &defaultOverflowCallbackSingleton;
        // Both holds end inside the loop: Load overwrites the two members in the next round, and
        // Stop expects empty pools.
        clip->Release();
        file.reset();
    }
}

// What the process-wide objects hold before any test makes a runtime call:
// taken when the test program starts, after static construction.
struct LifeStartState : ::testing::Environment {
    void SetUp() override
    {
        // Reads the callback record as a plain array of pointers. The count of 61 has to follow
        // the record: a callback added to it would go unchecked until the loop is changed too.
        const void* const* slots = reinterpret_cast<const void* const*>(&gFytFuncs);
        for (int i = 0; i < 61; ++i)
            if (slots[i]) nonNullSlots.push_back(i);
        // Compared byte for byte: the padding starts zero, as the global's does.
        alignas(FytInitParmsT) unsigned char bytes[sizeof(FytInitParmsT)] = {};
        const FytInitParmsT* defaults = new (bytes) FytInitParmsT();
        defaultParams = std::memcmp(&gFytInitParms, defaults, sizeof *defaults) == 0;
        emptyStrings = gstrTempString.IsEmpty() && strFieldName.IsEmpty();
        defaultReporter = FytHighwaterMemoryMetrics::sOverflowCallback == &defaultOverflowCallbackSingleton;
        unlocked = gFytSimThreadMutex.GetLockCount() == 0 && gRenderListLock.GetLockCount() == 0 &&
                   gFytFreeTextureMutex.GetLockCount() == 0 && gFytFreeCustCtrlMutex.GetLockCount() == 0;
        protoLength = StringPool::GetString(SC___proto__).Size();
        // Set last, so the test can tell that every value above was really taken.
        taken = true;
    }
    std::vector<int> nonNullSlots;
    bool defaultParams = false, emptyStrings = false, defaultReporter = false, unlocked = false, taken = false;
    unsigned long protoLength = 0;
};
// GoogleTest owns the registered environment and deletes it, so nothing here frees it. Registering
// during static initialisation puts it in place before the run starts.
LifeStartState* const gLifeStart =
    static_cast<LifeStartState*>(::testing::AddGlobalTestEnvironment(new LifeStartState()));

// A plain test without the fixture, whose SetUp would start the runtime. It reads the saved
// record, because tests that ran earlier may have changed the globals by now.
TEST(FytStartStateTest, TheProcessWideObjectsExistBeforeTheFirstCall)
{
    ASSERT_TRUE(gLifeStart->taken);
    EXPECT_TRUE(gLifeStart->nonNullSlots.empty()) << "all 61 callbacks start null";
    EXPECT_TRUE(gLifeStart->defaultParams);
    EXPECT_TRUE(gLifeStart->emptyStrings);
    EXPECT_TRUE(gLifeStart->defaultReporter);
    EXPECT_TRUE(gLifeStart->unlocked);
    EXPECT_EQ(gLifeStart->protoLength, 9u) << "the pre-made names are ready from program start";
}

TEST_F(FytLifecycleTest, TeardownEmptiesThePreMadeNamesAndANewStartRestoresThem)
{
    Stop();
    // The name objects outlive the runtime and are emptied rather than destroyed, so they can
    // still be read after the stop. SC_LAST is a bound and is not looked up.
    for (int i = SC_FIRST; i < SC_LAST; ++i) EXPECT_EQ(StringPool::GetString(StringCode(i)).Size(), 0u) << i;
    Start(nullptr);
    EXPECT_STREQ(StringPool::GetString(SC___proto__).c_str(), "__proto__");
    EXPECT_EQ(StringPool::GetString(SC___proto__).Size(), 9u);
    EXPECT_STREQ(StringPool::GetString(SC_BlendHardlight).c_str(), "hardlight");
    EXPECT_EQ(StringPool::GetString(SC_BlendHardlight).Size(), 9u);
}

}  // namespace
