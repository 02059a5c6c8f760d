// Music maps: adding and refusing them, instances, lookups, removal and the engine lock.
#include <thread>

#include "PathTestSupport.h"
#include "core/thread/Mutex.h"

using namespace Path;

namespace {

int LoadedProjects()
{
    int n = 0;
    // A comparison adds 1 for a used slot and 0 for a free one. Free slots can lie anywhere, so
    // the whole table is scanned.
    for (PATHFINDERSTATE* s : pfstates) n += s != nullptr;
    return n;
}

// Takes and returns the map by value, so calls can be nested to add several events and the
// caller's map stays unchanged. The wait keeps a posted event in the queue and can also tell two
// events of one number apart.
MusicMapWriter WithEvent(MusicMapWriter w, int id, int waitMs = 10000)
{
    MusicMapWriter::Event e;
    e.eventID = id;
    e.actions = {PathAction(PATHACT_WAITTIME, {{"millisecs", waitMs}})};
    w.events.push_back(e);
    return w;
}

}  // namespace

TEST_F(PathEngineFixture, RefusedMapsChangeNothing)
{
    struct Case {
        const char* what;
        int loadedFirst;  // copies of the basic map loaded before
        // Null stands for damage that the writer has no setting for: the loop then flips bits in
        // the first byte of the finished image.
        void (*change)(MusicMapWriter&);
    };
    const Case cases[] = {
        {"a fifth map", 4, [](MusicMapWriter&) {}},
        {"revision 5.1", 1, [](MusicMapWriter& w) { w.minorRev = 1; }},
        {"revision 5.3", 1, [](MusicMapWriter& w) { w.minorRev = 3; }},
        {"project 0 with another build", 1, [](MusicMapWriter& w) { w.generateID = 2; }},
        {"a wrong magic", 1, nullptr},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.loadedFirst; ++i) ASSERT_EQ(Add(BasicMusicMap()), 0) << c.what;
        PATHFINDERSTATE* before[4];
        // Comparing the raw pointers shows that a refused map neither takes a slot nor moves or
        // replaces a loaded project.
        std::memcpy(before, pfstates, sizeof(before));
        MusicMapWriter w = BasicMusicMap();
        if (c.change) c.change(w);
        char* map = Load(w);
        if (!c.change) map[0] ^= 0x55;
        EXPECT_EQ(PATH_addmapfile(map, sizes.back()), -1) << c.what;
        EXPECT_EQ(std::memcmp(before, pfstates, sizeof(before)), 0) << c.what;
        EXPECT_EQ(LoadedProjects(), c.loadedFirst) << c.what;
        // Empties the slots for the next case; with four maps left over from the first, the later
        // ones would be refused for lack of room.
        PATH_destroy(-1);
    }
}

TEST_F(PathEngineFixture, SameMapTwiceIsTwoInstancesThatBothHearAnEvent)
{
    const MusicMapWriter w = WithEvent(BasicMusicMap(), 5);
    ASSERT_EQ(Add(w), 0);
    ASSERT_EQ(Add(w), 0);
    ASSERT_NE(pfstates[1], nullptr);
    // The top hex digit is a bit for the instance and the second is the project number plus one,
    // so two copies of project 0 get 0x11 and 0x21.
    EXPECT_EQ(pfstates[0]->idflags, 0x11000000u);
    EXPECT_EQ(pfstates[1]->idflags, 0x21000000u);
    EXPECT_EQ(PATH_event(-1, 0x01000005), 0);
    EXPECT_EQ(pfstates[0]->eventindex, 1);
    EXPECT_EQ(pfstates[1]->eventindex, 1);
    EXPECT_EQ(pfstates[0]->eventqueue[0], pfstates[1]->eventqueue[0]) << "one copy, queued for both";
    // Selects by instance bit 2, so the second queue alone grows.
    EXPECT_EQ(PATH_event(0x21000000, 0x01000005), 0);
    EXPECT_EQ(pfstates[0]->eventindex, 1) << "the mask names the second instance only";
    EXPECT_EQ(pfstates[1]->eventindex, 2);
    // The result is the number of tracks destroyed, not of projects. No track was made, hence 0,
    // although the project itself is unloaded.
    EXPECT_EQ(PATH_destroy(0x11000000), 0);
    ASSERT_EQ(Add(w), 0) << "the first instance's bit is free again";
    EXPECT_EQ(pfstates[0]->idflags, 0x11000000u);
    EXPECT_EQ(pfstates[1]->idflags, 0x21000000u);
}

TEST_F(PathEngineFixture, ProjectsAreOrderedAndTheirQueuedEventsFollow)
{
    MusicMapWriter second = WithEvent(BasicMusicMap(), 6);
    second.projectID = 1;
    // Project 1 goes in first on purpose, so the slots are out of order when the events are
    // posted. PATH_addmapfile returns the project number.
    ASSERT_EQ(Add(second), 1);
    ASSERT_EQ(Add(WithEvent(BasicMusicMap(), 5)), 0);
    ASSERT_EQ(PATH_event(-1, 0x02000006), 0);
    ASSERT_EQ(PATH_event(-1, 0x01000005), 0);
    EXPECT_EQ(PATH_destroy(0x04000000), 0) << "selects nothing, orders the projects";
    ASSERT_EQ(pfstates[0]->idflags, 0x11000000u);
    ASSERT_EQ(pfstates[1]->idflags, 0x12000000u);
    for (int slot : {0, 1}) {
        // The heap is part of the project's record. When projects change places, queue pointers
        // left as they were would point into the other project's heap.
        const unsigned char* e = reinterpret_cast<const unsigned char*>(pfstates[slot]->eventqueue[0]);
        EXPECT_EQ(e, pfstates[slot]->eventheap) << "slot " << slot << "'s queue points into its own heap";
        EXPECT_EQ(pfstates[slot]->eventqueue[0]->eventID(), slot == 0 ? 5u : 6u);
    }
}

TEST_F(PathEngineFixture, EventLookupTakesTheLastOfOneNumber)
{
    // The two events numbered 9 differ in their wait, 100 and 300, which shows below which one was
    // found.
    MusicMapWriter w = WithEvent(WithEvent(WithEvent(BasicMusicMap(), 9, 100), 4), 9, 300);
    ASSERT_EQ(Add(w), 0);
    Select();
    PATHEVENT* e = PATHI_getevent(9, 0xFFFFFF);
    ASSERT_NE(e, nullptr);
    // The actions follow the event's header directly, so e + 1 is the first one; the high half of
    // its first word holds the milliseconds.
    EXPECT_EQ(reinterpret_cast<PATHACTION*>(e + 1)->getsigned(ActField::hi16), 300);
    EXPECT_EQ(PATHI_getevent(0x109, 0xFF), e) << "compared under the mask";
    EXPECT_EQ(PATHI_getevent(7, 0xFFFFFF), nullptr);
    EXPECT_EQ(PATHI_getnode(3), nullptr);
    EXPECT_EQ(PATHI_getnode(-1), nullptr);
    EXPECT_EQ(PATHI_gettrackinfo(1), nullptr);
    // Sample numbers start at 1: node 2 plays sample 2, the second entry {100, 2000}, so its
    // offset is 100. Index 0 means no sample.
    EXPECT_EQ(PATHI_sampleoffset(2), 100u);
    EXPECT_EQ(PATHI_sampleoffset(0), 0u) << "an entry node plays no sample";
}

TEST_F(PathEngineFixture, DestroyAllRemovesEveryTrackAndProject)
{
    MusicMapWriter w = BasicMusicMap();
    w.tracks.resize(2);
    ASSERT_EQ(Add(w), 0);
    ASSERT_EQ(Add(w), 0);
    ASSERT_EQ(Add(w), 0);
    int destroyed = 0;
    // Two tracks on the first instance, one on the second, none on the third. The low bits of the
    // mask name the track: 1 for track 0, 2 for track 1.
    for (int mask : {0x11000001, 0x11000002, 0x21000001}) MakeTrack(mask)->destroyed = &destroyed;
    EXPECT_EQ(PATH_createstreamtrack(0x11000001, "x.mus", 0), -13) << "that track exists";
    // Removing its last track unloads the second instance. The third has no track either but was
    // not selected, so two projects remain.
    EXPECT_EQ(PATH_destroy(0x21000001), 1);
    EXPECT_EQ(LoadedProjects(), 2) << "the second instance had no track left";
    EXPECT_EQ(PATH_destroy(-1), 2);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(LoadedProjects(), 0);
}

TEST_F(PathEngineFixture, LockWithoutWaitingFailsWhileHeldAndOutermostUnlockClearsProject)
{
    ASSERT_EQ(Add(BasicMusicMap()), 0);
    ASSERT_TRUE(PATH_lock(PATH_WAITFOREVER));
    EXPECT_FALSE(PATH_lock(0)) << "held by this thread";
    // Starts as true, so a false below can come only from the other thread's attempt; join makes
    // the result readable here.
    bool other = true;
    std::thread([&] { other = PATH_lock(0); }).join();
    EXPECT_FALSE(other);
    // Waiting zero milliseconds fails even for the holder, while a call with a wait nests. Each
    // successful call needs its own PATH_unlock; the two refused ones need none.
    ASSERT_TRUE(PATH_lock(100)) << "a nested lock with a wait";
    pfstate = pfstates[0];
    PATH_unlock();
    EXPECT_EQ(pfstate, pfstates[0]) << "a nested unlock keeps the project";
    PATH_unlock();
    EXPECT_EQ(pfstate, nullptr);
    // Shows that the refused attempts left no count behind: two unlocks were enough to free the
    // lock.
    EXPECT_TRUE(PATH_lock(0));
    PATH_unlock();
}

// Maps whose offsets, counts or node numbers reach outside are refused with a message.
TEST_F(PathEngineFixture, DamagedMapsAreRefusedNamingTheFault)
{
    struct Case {
        const char* what;
        const char* message;
        // h is a copy that the loop writes back over the map afterwards. Changes to the header go
        // through h, since writes to the header bytes in map would be overwritten; tables and
        // nodes are changed in map directly.
        void (*damage)(PATHFINDHEADER& h, unsigned char* map);
    };
    const Case cases[] = {
        {"mapfilelen past the end", "mapfilelen", [](PATHFINDHEADER& h, unsigned char*) { h.mapfilelen += 4; }},
        {"25 tracks", "more than 24", [](PATHFINDHEADER& h, unsigned char*) { h.numtracks = 25; }},
        {"node table outside", "node offset table", [](PATHFINDHEADER& h, unsigned char*) { h.nodeoffsets = h.mapfilelen; }},
        {"node word outside", "node 1 at word",
         [](PATHFINDHEADER& h, unsigned char* m) { reinterpret_cast<uint16_t*>(m + h.nodeoffsets)[1] = 0xFFFF; }},
        {"branch to a missing node", "branch 0 to node 9",
         [](PATHFINDHEADER& h, unsigned char* m) {
             // The node table holds 16-bit offsets counted in 4-byte words from the start of the
             // map. Entry 2 leads to node 2, whose first branch begins at its fifth word.
             uint32_t* node = reinterpret_cast<uint32_t*>(m) + reinterpret_cast<uint16_t*>(m + h.nodeoffsets)[2];
             node[4] = PathPut(node[4], BranchField::dstnode, 9);
         }},
        {"router past the table", "router 3",
         [](PATHFINDHEADER& h, unsigned char* m) {
             uint32_t* node = reinterpret_cast<uint32_t*>(m) + reinterpret_cast<uint16_t*>(m + h.nodeoffsets)[1];
             node[1] = PathPut(node[1], NodeField::routerID, 3);
         }},
        {"event outside", "event 0 at word",
         [](PATHFINDHEADER& h, unsigned char* m) { reinterpret_cast<uint16_t*>(m + h.eventoffsets)[0] = 0xFFF0; }},
        // A variable written while playing would change the event's action count.
        {"event under a named variable", "event 0 shares bytes with the named variables",
         [](PATHFINDHEADER& h, unsigned char* m) {
             // namedvars is an offset in bytes and the event table counts words, hence the factor
             // 4. The variable then starts exactly on the first word of event 0.
             h.namedvars = 4u * reinterpret_cast<uint16_t*>(m + h.eventoffsets)[0];
             h.numnamedvars = 1;
         }},
        {"track outside", "track 0 at word",
         [](PATHFINDHEADER& h, unsigned char* m) { reinterpret_cast<uint32_t*>(m + h.trackoffsets)[0] = 0x10000; }},
        {"sample past the table", "sample 3",
         [](PATHFINDHEADER& h, unsigned char* m) {
             // Sample 3 exists in this map, so the index alone would pass. Shortening the stated
             // length by 8 bytes puts that sample past the end.
             uint32_t* node = reinterpret_cast<uint32_t*>(m) + reinterpret_cast<uint16_t*>(m + h.nodeoffsets)[1];
             node[0] = PathPut(node[0], NodeField::index, 3);
             h.mapfilelen -= 8;
         }},
    };
    for (const Case& c : cases) {
        char* map = Load(WithEvent(BasicMusicMap(), 1));
        unsigned char* bytes = reinterpret_cast<unsigned char*>(map);
        PATHFINDHEADER h;
        std::memcpy(&h, map, sizeof(h));
        c.damage(h, bytes);
        std::memcpy(map, &h, sizeof(h));
        // prints is shared by all FakePlenk objects and keeps growing; without this the count of
        // one message per refusal would fail from the second case on.
        FakePlenk::prints.clear();
        EXPECT_EQ(PATH_addmapfile(map, sizes.back()), -1) << c.what;
        ASSERT_EQ(FakePlenk::prints.size(), 1u) << c.what;
        EXPECT_NE(FakePlenk::prints[0].find(c.message), std::string::npos) << c.what << ": " << FakePlenk::prints[0];
        EXPECT_EQ(LoadedProjects(), 0) << c.what;
    }
    char* map = Load(BasicMusicMap());
    EXPECT_EQ(PATH_addmapfile(map, sizes.back() - 4), -1) << "shorter than its mapfilelen";
    // The same image loads once its true size is given, so the refusal before it neither changed
    // the image nor kept a slot.
    EXPECT_EQ(PATH_addmapfile(map, sizes.back()), 0);
}

TEST_F(PathEngineFixture, WithoutAllocatorCreationFailsOutOfMemory)
{
    ASSERT_EQ(Add(BasicMusicMap()), 0);
    // A project is already loaded, so the failures below come from the missing allocator and not
    // from a missing map.
    PATH_setallocator(nullptr, Qx::TagValuePair(0u, 0ul));
    EXPECT_EQ(PATHI_memalloc(16), nullptr);
    EXPECT_EQ(PATH_createstreamtrack(kTrack0, "a.mus", 100), -108);
    EXPECT_EQ(Add(BasicMusicMap()), -1) << "no project record";
    // TearDown unloads the first project, whose record came from this heap, so the allocator has
    // to be back by then.
    PATH_setallocator(&heap, Qx::TagValuePair(0u, 0ul));
}
