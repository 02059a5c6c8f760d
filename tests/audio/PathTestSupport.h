// The music engine under test: a scripted back end (time left, buffered,
// ready, status, and every volume, pitch, pause and play it was given), a
// clock and file services set by hand, and an allocator that counts.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "audio/path/PathEngine.h"
#include "audio/path/PathToIAllocator.h"
#include "core/qx/QxAllocator.h"
#include "host/os/OS.h"
#include "lib/MusicMapWriter.h"

struct PathHeap : Qx::Allocator::IAllocator {
    std::set<void*> live;
    void* Alloc(size_t size, const Qx::TagValuePair&) override
    {
        // Zero-filled, and at least one byte long: calloc may return null for size 0, which would
        // look like a failed allocation.
        void* p = std::calloc(1, size ? size : 1);
        live.insert(p);
        return p;
    }
    void Free(void* p, size_t) override
    {
        if (!p) return;
        // Each live block is in the set exactly once, so erase gives 0 for a second free or a
        // foreign pointer. Null is let through before this.
        EXPECT_EQ(live.erase(p), 1u) << "freed twice or never allocated";
        std::free(p);
    }
    // Fixed answers: the test owns the heap as an ordinary object, so references are not counted
    // and Release destroys nothing.
    int AddRef() override { return 1; }
    int Release() override { return 1; }
};

class FakePathTrack : public Path::IPathTrack {
public:
    struct PlayCall {
        int node;
        unsigned offset;
        int beat;
        unsigned duration;
    };
    std::vector<int> remaining;  // TimeRemaining(i) per request
    int buffered = 0;
    int ready = 1;
    Path::PATHSTATUS status{-1, 0, 0, -1, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    int volume = 127, dry = 127, fx = 0, pitch = 4096, stretch = 4096;
    std::vector<int> volumes, pauses;
    std::vector<PlayCall> plays;
    // Counts up with each accepted play. A negative value is returned unchanged, so every later
    // play is refused too until the test sets another.
    int playResult = 0;  // >= 0: handles count up from here
    int stops = 0;
    std::string name, path;
    // If set, the destructor adds one, which lets a test see that the engine deleted the back end.
    int* destroyed = nullptr;
    // Sub-banks: records the engine fills through the base's table.
    std::vector<Path::PATHSUBBANKSTATUS> banks;
    std::vector<int> added, removed;

    explicit FakePathTrack(int subbanks = 0)
    {
        banks.assign(static_cast<size_t>(subbanks), Path::PATHSUBBANKSTATUS{{}, -1, 0, 0, -1, nullptr, 0});
        mMaxSubBanks = subbanks;
        // The base class keeps a bare pointer into banks, so the vector must not be resized after
        // this. Without sub-banks the pointer is null.
        mSubBanks = banks.empty() ? nullptr : banks.data();
    }
    ~FakePathTrack() override
    {
        if (destroyed) ++*destroyed;
        // A number of 0 or more marks a record in use, whose file data came from the engine's
        // allocator. That allocator must still be set when the track is deleted.
        for (Path::PATHSUBBANKSTATUS& b : banks)
            if (b.subbanknum >= 0) Path::PATHI_memfree(b.filedata);
    }
    void UpdateStatus() override { mUpdateStatus = 1; }
    // Returns the number of stops so far, so the first call gives 1 and not 0.
    int Stop() override { return ++stops; }
    int Pause(int on) override
    {
        pauses.push_back(on);
        return 0;
    }
    int CheckStatus() override { return 0; }
    int GetPathStatus(Path::PATHSTATUS* s) override
    {
        *s = status;
        return 1;
    }
    int ReadyForNewRequest() override { return ready; }
    int TimeRemaining(int i) override
    {
        if (i < 0) return status.timeremaining;
        // Requests beyond the list answer -8, so a test gives times just for those it cares about.
        // A negative index asks for the track's overall time.
        return i < static_cast<int>(remaining.size()) ? remaining[static_cast<size_t>(i)] : -8;
    }
    int TimeBuffered() override { return buffered; }
    int Play(int node, unsigned offset, int beat, int, unsigned duration) override
    {
        // Recorded before the result is chosen, so refused plays appear in the list as well.
        plays.push_back({node, offset, beat, duration});
        return playResult < 0 ? playResult : playResult++;
    }
    int GetVolume() override { return volume; }
    int SetVolume(int v) override
    {
        // The whole history is kept, so a test can check the steps of a volume change and not just
        // where it ended.
        volumes.push_back(v);
        volume = v;
        return 0;
    }
    int GetDryLevel() override { return dry; }
    // The comma stores the level and then returns 0 for success; the other one-line setters do the
    // same.
    int SetDryLevel(int v) override { return dry = v, 0; }
    int GetFXSendLevel(int) override { return fx; }
    int SetFXSendLevel(int, int v) override { return fx = v, 0; }
    int GetPitchMult() override { return pitch; }
    int SetPitchMult(int v) override { return pitch = v, 0; }
    int GetStretchMult() override { return stretch; }
    int SetStretchMult(int v) override { return stretch = v, 0; }
    void SetName(const char* n) override { name = n; }
    void SetFilePath(char* p) override { path = p; }
    Path::PATHSUBBANKSTATUS* GetSubBankPtr(int n) override
    {
        for (Path::PATHSUBBANKSTATUS& b : banks)
            if (b.subbanknum == n) return &b;
        return nullptr;
    }
    // Free records carry number -1, so the ordinary search finds the first of them, or null when
    // the table is full.
    Path::PATHSUBBANKSTATUS* GetAvailSubBankPtr() override { return GetSubBankPtr(-1); }
    int AddSubBank(int n, void*) override
    {
        // Records the call without touching the table; a record becomes used when its number is
        // filled in elsewhere.
        added.push_back(n);
        return 0;
    }
    int AddSubBankDone(int) override { return 1; }
    int DetachSubBankHeader(int, int) override { return 0; }
    int RemoveSubBank(int n) override
    {
        Path::PATHSUBBANKSTATUS* b = GetSubBankPtr(n);
        if (!b) return -8;
        removed.push_back(n);
        // Freed before the record is overwritten, since the record holds the pointer. The reset to
        // -1 makes it available again.
        Path::PATHI_memfree(b->filedata);
        *b = Path::PATHSUBBANKSTATUS{{}, -1, 0, 0, -1, nullptr, 0};
        return 0;
    }
};

class FakeSnd : public Path::IPathToSnd {
public:
    // Plain pointers, not owned: the engine deletes the tracks, so an entry must not be used after
    // its track is destroyed.
    std::vector<FakePathTrack*> made;
    int subbanks = 0;
    int lastRate = -1;
    int CreateStreamTrack(Path::IPathTrack** out, int, float, int rate) override
    {
        lastRate = rate;
        // A stream track gets the sub-bank count set by the test, whereas a bank track gets the
        // count the engine asks for.
        made.push_back(new FakePathTrack(subbanks));
        *out = made.back();
        return 0;
    }
    int CreateBankTrack(Path::IPathTrack** out, int n) override
    {
        made.push_back(new FakePathTrack(n));
        *out = made.back();
        return 0;
    }
};

// The clock and files by hand; prints are kept.
class FakePlenk : public Path::IPathToPlenk {
public:
    unsigned clock = 0;
    bool loseLoads = false;  // background loads that answer "done" without data
    std::vector<std::string> loads;
    static std::vector<std::string> prints;

    FakePlenk()
    {
        // The engine calls a plain function pointer, so Print has to be static, and so does the
        // list it writes to.
        pathprintf = Print;
        synchmode = Path::FILELOAD_ASYNC;
    }
    static int Print(const char* format, ...)
    {
        // Longer messages are cut to 299 characters, so a test should look for text near the
        // start.
        char text[300];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        prints.push_back(text);
        return 0;
    }
    unsigned GetMilliseconds() override { return clock; }
    int GetMinStreamBufferSize(int) override { return 0; }
    char* LoadFile(const char* name, int& handle, int size) override
    {
        loads.push_back(name);
        handle = 7;
        // A size of 0 asks for the whole file; 16 zeroed bytes stand for it. One buffer is
        // remembered, so a second load before LoadFileDone replaces the first as the data handed
        // over.
        return lastBuffer = static_cast<char*>(Path::PATHI_memalloc(size > 0 ? size : 16));
    }
    int LoadFileDone(int, char*& data) override
    {
        // With loseLoads set the answer is still done but data stays untouched, the way a caller
        // sees a load that brought nothing.
        if (!loseLoads) data = lastBuffer;
        return 1;
    }
    char* lastBuffer = nullptr;
    char* LoadFileSync(const char*, int) override { return nullptr; }
    int FileExists(const char*) override { return 0; }
    int FileSize(const char*) override { return 0; }
};
inline std::vector<std::string> FakePlenk::prints;

// A fresh engine per test on the counting allocator and the fakes.
class PathEngineFixture : public ::testing::Test {
protected:
    static constexpr int kTrack0 = 0x11000001;  // track 0 of project 0, instance 0

    void SetUp() override
    {
        OSInit();
        // Set before the rest, because the engine calls that follow may need memory.
        Path::PATH_setallocator(&heap, Qx::TagValuePair(0u, 0ul));
        Path::IPathToPlenk::plenkimp = &plenk;
        Path::IPathToSnd::sndimp = &snd;
        Path::PATHI_resetrandom();
        Path::volscale = 100;
        FakePlenk::prints.clear();
    }
    void TearDown() override
    {
        // Unloading comes first, while the allocator and both back ends are still in place to
        // release what the projects hold.
        Path::PATH_destroy(-1);
        // plenk, snd and heap are members of the fixture and end with it, so the engine's global
        // pointers to them are cleared.
        Path::IPathToPlenk::plenkimp = nullptr;
        Path::IPathToSnd::sndimp = nullptr;
        Path::PATH_setallocator(nullptr, Qx::TagValuePair(0u, 0ul));
        // The engine's lock stays for the program's life.
        EXPECT_LE(heap.live.size(), 1u) << "project or track records left";
    }

    // A map image kept for the test's life, 4-byte aligned.
    char* Load(const MusicMapWriter& w)
    {
        std::string error;
        const std::vector<unsigned char> bytes = w.Write(&error);
        EXPECT_FALSE(bytes.empty()) << error;
        // Rounded up to whole words: 10 bytes take 3. The word storage gives the alignment, and
        // adding further images moves the inner vectors without moving their data, so pointers
        // returned earlier stay valid.
        images.emplace_back((bytes.size() + 3) / 4);
        std::memcpy(images.back().data(), bytes.data(), bytes.size());
        // The true byte count, without the rounding, for checking against the length in the map's
        // header.
        sizes.push_back(static_cast<unsigned>(bytes.size()));
        return reinterpret_cast<char*>(images.back().data());
    }
    // Returns the project number, or -1 for a refused map. The engine works on the image in place,
    // so it must last until the project is unloaded.
    int Add(const MusicMapWriter& w)
    {
        char* map = Load(w);
        return Path::PATH_addmapfile(map, sizes.back());
    }
    // Track 0 of the first instance with a scripted back end.
    FakePathTrack* MakeTrack(int mask = kTrack0, int latency = 2500)
    {
        EXPECT_EQ(Path::PATH_createstreamtrack(mask, "music/race.mus", latency), 0);
        // Creating the track and giving it a back end are two steps. The second goes through
        // FakeSnd, which is why the cast to the fake type holds.
        return static_cast<FakePathTrack*>(Path::PATH_createstreamimp(mask, 3, 2.0f));
    }
    // Takes plain indices, unlike MakeTrack, whose mask has a bit for the track.
    Path::PATHTRACK* Track(int slot = 0, int t = 0) { return Path::pfstates[slot]->track[t]; }
    // One service pass at `ms`.
    void ServiceAt(unsigned ms)
    {
        // The clock is set first because the pass reads it; passing the same value twice gives two
        // passes within one millisecond.
        plenk.clock = ms;
        Path::PATHI_servicetask();
    }
    // Select a project for direct calls into the engine's internals.
    void Select(int slot = 0)
    {
        // The internals read the current time and project from globals. The outermost PATH_unlock
        // clears the project, so select again after calls that take and release the lock.
        Path::milliseconds = plenk.clock;
        Path::pfstate = Path::pfstates[slot];
    }

    PathHeap heap;
    FakePlenk plenk;
    FakeSnd snd;
    std::vector<std::vector<uint32_t>> images;
    std::vector<unsigned> sizes;
};

// A map of one track: entry node 0 leads to node 1, which alternates with node 2.
inline MusicMapWriter BasicMusicMap()
{
    MusicMapWriter w;
    w.tracks.push_back({});
    // Pairs of offset and length in ms. Nodes refer to them from 1, so index 1 is {0, 2000} and
    // index 2 is {100, 2000}.
    w.samples = {{0, 2000}, {100, 2000}, {200, 1000}};
    MusicMapWriter::Node entry;
    entry.index = 0;
    entry.partID = 0;
    // 0 to 127 covers the whole control range, so the way through this map does not depend on the
    // control value.
    entry.branches = {{0, 127, 1}};
    MusicMapWriter::Node a;
    a.index = 1;
    a.partID = 0;
    a.branches = {{0, 127, 2}};
    MusicMapWriter::Node b;
    b.index = 2;
    b.partID = 0;
    b.branches = {{0, 127, 1}};
    // The position in this list is the node's number, so nodes that tests append start at 3.
    w.nodes = {entry, a, b};
    return w;
}

// An action on track 0 with its `act` fields.
inline MusicMapWriter::Action PathAction(int type, std::map<std::string, int> fields, int left = Path::PATH_VALUE_INTEGER,
                                         int right = Path::PATH_VALUE_INTEGER, int assess = 0, int comparison = 0)
{
    return MusicMapWriter::MakeAction(type, std::move(fields), left, right, assess, comparison);
}
