// Projects: adding and removing music maps, the engine lock, the memory
// hooks and lookups in the current project's map.
#include "audio/path/PathEngine.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "audio/path/PathMapCheck.h"
#include "core/thread/Mutex.h"

namespace Path {

// Empty slots hold null, so each walk over this table has to test for it. The slot number is not
// the project ID: PATH_addmapfile takes the lowest empty slot, and PATHI_sortprojects moves
// records between slots.
PATHFINDERSTATE* pfstates[PATH_MAXPROJECTS];
PATHFINDERSTATE* pfstate;
bool inited;
bool paused;
unsigned milliseconds;
signed char volscale = 100;
char bankservice = 32;
int defaultfxbus;
PATHMEMALLOC memalloc;
PATHMEMFREE memfree;
PATHSONGPROGRESS songprogress;
PATHEVENTRELEASE eventrelease;
PATHEVENTACTION eventaction;
unsigned timercalls, timertimespent, taskcalls, tasktimespent;
// Built by the first PATHI_lock on memory from the allocation hook, so that hook has to be set
// before the first lock.
Qx::Thread::Mutex* pathmutex;
IPathToPlenk* IPathToPlenk::plenkimp;
IPathToSnd* IPathToSnd::sndimp;

namespace {


// Offsets in the map header count bytes, while the entries of the node, event and track tables
// count 32-bit words from the start of the map. The two must not be mixed.
template <typename T>
T* MapAt(PATHFINDHEADER* map, uint32_t byteOffset)
{
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(map) + byteOffset);
}

// After two project records were exchanged: queue entries of every project
// that pointed into one heap follow its contents to the other.
void SwapQueuedHeaps(unsigned char* a, unsigned char* b)
{
    // Every queue is searched, not just the two that traded places, because instances of a project
    // can share one copy lying in a single heap.
    for (PATHFINDERSTATE* s : pfstates) {
        if (!s) continue;
        for (PATHEVENT*& e : s->eventqueue) {
            unsigned char* p = reinterpret_cast<unsigned char*>(e);
            if (!e) continue;
            // The else matters: an entry just moved from a to b now lies in b's range and a second
            // test would send it straight back.
            if (p >= a && p < a + PATH_HEAPSIZE) e = reinterpret_cast<PATHEVENT*>(b + (p - a));
            else if (p >= b && p < b + PATH_HEAPSIZE) e = reinterpret_cast<PATHEVENT*>(a + (p - b));
        }
    }
}

// Before a project is freed: other projects forget the copies held in its heap.
void ForgetHeapOf(PATHFINDERSTATE* dying)
{
    // Must run while the heap is still allocated and `dying` is still in pfstates, since the
    // ranges are compared by address.
    unsigned char* heap = dying->eventheap;
    for (PATHFINDERSTATE* s : pfstates) {
        if (!s || s == dying) continue;
        // Entries that stay are packed to the front in their old order. With three entries and the
        // middle one in the dying heap, entries 0 and 2 become 0 and 1, and the count drops to 2.
        int kept = 0;
        for (int i = 0; i < s->eventindex; ++i) {
            unsigned char* p = reinterpret_cast<unsigned char*>(s->eventqueue[i]);
            if (p >= heap && p < heap + PATH_HEAPSIZE) continue;
            s->eventqueue[kept++] = s->eventqueue[i];
        }
        for (int i = kept; i < PATH_QUEUESIZE; ++i) s->eventqueue[i] = nullptr;
        s->eventindex = kept;
    }
}

}  // namespace

void PATHI_printf(const char* format, ...)
{
    // Longer messages are cut to 255 characters. The finished text then goes out through "%s\n",
    // so a percent sign inside it is not taken for a format again.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    IPathToPlenk* p = IPathToPlenk::plenkimp;
    if (p && p->pathprintf) p->pathprintf("%s\n", text);
    else std::fprintf(stderr, "%s\n", text);
}

// Without an installed hook this gives null, which callers have to handle like memory running out.
void* PATHI_memalloc(int size) { return memalloc ? memalloc(size) : nullptr; }
void PATHI_memfree(void* p)
{
    if (memfree && p) memfree(p);
}

// Takes the engine lock and may be nested: PATH_addmapfile calls PATHI_init, which locks again. A
// timeout of 1 to 9999 is a relative wait in milliseconds, 0 gives up at once when the mutex is
// held, and PATH_WAITFOREVER waits without limit. False means nothing was locked, so no unlock may
// follow.
bool PATHI_lock(int timeout)
{
    if (!pathmutex) {
        void* block = PATHI_memalloc(sizeof(Qx::Thread::Mutex));
        if (!block) return false;
        pathmutex = new (block) Qx::Thread::Mutex();
    }
    Qx::Thread::ThreadTime until = static_cast<Qx::Thread::ThreadTime>(timeout);
    if (timeout == PATH_WAITFOREVER) until = Qx::Thread::kTimeoutNone;
    else if (timeout > 0 && timeout < 10000) until = Qx::Thread::GetThreadTime() + static_cast<unsigned>(timeout);
    else if (timeout == 0 && pathmutex->GetLockCount() >= 1) return false;
    // Lock returns the nesting count reached, so 1 or more means success.
    return pathmutex->Lock(until) >= 1;
}

void PATHI_unlock()
{
    if (!pathmutex) return;
    // A count of 1 means this call lets go of the outermost lock. The current project is forgotten
    // before the mutex opens, as another thread may pick its own right after. A nested unlock
    // leaves pfstate alone, so an outer caller keeps its project.
    if (pathmutex->GetLockCount() == 1) pfstate = nullptr;
    pathmutex->Unlock();
}

int PATH_lock(int timeout) { return PATHI_lock(timeout) ? 1 : 0; }
void PATH_unlock() { PATHI_unlock(); }

// Clears the slots without freeing anything, so it works once: a later call changes nothing and
// returns PATHERR_NOROOM.
int PATHI_init()
{
    if (!PATHI_lock(PATH_WAITFOREVER)) return PATHERR_LOCK;
    int result = PATHERR_NOROOM;
    if (!inited) {
        for (PATHFINDERSTATE*& s : pfstates) s = nullptr;
        pfstate = nullptr;
        paused = false;
        timercalls = timertimespent = taskcalls = tasktimespent = 0;
        inited = true;
        result = 0;
    }
    PATHI_unlock();
    return result;
}

// Adds one instance of a project and returns its project ID, or a negative result. The map is used
// in place, not copied, and its named variables are written during play, so the buffer must stay
// writable and alive until the project is destroyed. PATH_destroy does not free it.
int PATH_addmapfile(char* map, unsigned size)
{
    if (!PATHI_lock(PATH_WAITFOREVER)) return PATHERR_LOCK;
    if (!inited) PATHI_init();
    PathMapFault fault;
    // The check comes before any header field is used, because the offsets below are turned into
    // pointers without further tests.
    if (!PATHI_checkmap(map, size, fault)) {
        PATHI_printf("music map refused: %s", fault.text);
        PATHI_unlock();
        return PATHERR_REFUSED;
    }
    PATHFINDHEADER* header = reinterpret_cast<PATHFINDHEADER*>(map);
    int freeSlot = -1;
    unsigned usedInstances = 0;
    for (int slot = 0; slot < PATH_MAXPROJECTS; ++slot) {
        PATHFINDERSTATE* s = pfstates[slot];
        if (!s) {
            if (freeSlot < 0) freeSlot = slot;
            continue;
        }
        if (s->pmap->projectID != header->projectID) continue;
        // Instances of one project share event copies and variable numbers, so they must come from
        // the same build of the map.
        if (s->pmap->generateID != header->generateID) {
            PATHI_printf("music map refused: project %d loaded with another build", header->projectID);
            PATHI_unlock();
            return PATHERR_REFUSED;
        }
        usedInstances |= s->idflags & PATH_INSTANCEBITS;
    }
    // The lowest instance bit free: after an earlier instance was removed
    // its bit is taken again rather than one still in use.
    int instance = 0;
    while (instance < 3 && (usedInstances & (0x10000000u << instance))) ++instance;
    // Memory is asked for only when a slot is free, so a null here covers both failures; freeSlot
    // tells which one to print.
    PATHFINDERSTATE* s = nullptr;
    if (freeSlot >= 0) s = static_cast<PATHFINDERSTATE*>(PATHI_memalloc(sizeof(PATHFINDERSTATE)));
    if (!s) {
        if (freeSlot < 0) PATHI_printf("music map refused: four maps already loaded");
        PATHI_unlock();
        return PATHERR_REFUSED;
    }
    // Zero fill leaves the tracks null and the event queue empty. Fields for which 0 is a real
    // value, such as mastertrack, are set by hand below.
    std::memset(s, 0, sizeof(*s));
    pfstates[freeSlot] = s;
    s->pmap = header;
    // One instance bit and one project bit. The second instance of project 2 gets 0x20000000 |
    // 0x04000000 = 0x24000000. The project bits have room for IDs 0 to 3.
    s->idflags = (0x10000000u << instance) | (0x01000000u << header->projectID);
    pfstate = s;
    s->pnodeoffsets = MapAt<const uint16_t>(header, header->nodeoffsets);
    s->pnodes = MapAt<uint32_t>(header, header->nodedata);
    s->peventoffsets = MapAt<const uint16_t>(header, header->eventoffsets);
    s->pevents = MapAt<uint32_t>(header, header->eventdata);
    s->pnamedvars = MapAt<PATHNAMEDVAR>(header, header->namedvars);
    s->prouters = MapAt<const uint32_t>(header, header->noderouters);
    s->ptrackoffsets = MapAt<const uint32_t>(header, header->trackoffsets);
    s->ptrackinfos = MapAt<const uint32_t>(header, header->trackinfos);
    s->psampleoffsets = MapAt<const PATHFINDSAMPLE>(header, header->sampleoffsets);
    s->mastertrack = -1;
    s->taskinterval = 50;
    s->timerinterval = 10;
    const int project = header->projectID;
    PATHI_unlock();
    return project;
}

// Makes the project in `slot` current if the mask selects it, and returns its idflags, or 0 with
// pfstate unchanged. A mask must name the project but may leave out the instance: 0x04000001 fits
// any instance of project 2, while 0x24000001 fits just the one holding bit 0x20000000.
unsigned PATHI_switchproject(unsigned slot, unsigned mask)
{
    if (slot >= PATH_MAXPROJECTS) return 0;
    PATHFINDERSTATE* s = pfstates[slot];
    if (!s || !s->pmap) return 0;
    if ((mask & PATH_INSTANCEBITS) && !(mask & s->idflags & PATH_INSTANCEBITS)) return 0;
    if (!(mask & s->idflags & PATH_PROJECTBITS)) return 0;
    pfstate = s;
    return s->idflags;
}

// Stops at the first slot that fits and leaves that project current.
bool PATHI_switchvoice(unsigned mask)
{
    for (unsigned slot = 0; slot < PATH_MAXPROJECTS; ++slot) {
        const unsigned m = (mask & PATH_PROJECTBITS) ? mask : mask | (0x01000000u << slot);
        if (PATHI_switchproject(slot, m)) return true;
    }
    return false;
}

// Here the project bits choose slots, not project IDs, which is why PATH_destroy passes the bit of
// the slot it is working on.
int PATH_numtracks(unsigned mask)
{
    int n = 0;
    for (unsigned slot = 0; slot < PATH_MAXPROJECTS; ++slot) {
        if (!(mask & (0x01000000u << slot)) || !pfstates[slot]) continue;
        for (PATHTRACK* t : pfstates[slot]->track) n += t != nullptr;
    }
    return n;
}

// The track owns its back end, which is deleted through its virtual destructor before the record
// goes back to the memory hook. Callers clear the project's track entry first so that nothing
// still points here.
void PATHI_destroytrack(PATHTRACK* t)
{
    if (t->trackimp) delete t->trackimp;
    PATHI_memfree(t);
}

// Orders the projects by idflags, stepping over empty slots. The instance bits weigh most, so
// first instances come before second ones: 0x12000000 sorts before 0x21000000. Contents move, not
// pointers, so a PATHFINDERSTATE pointer kept across this call may name another project
// afterwards.
void PATHI_sortprojects()
{
    // Each pass moves a record past its larger neighbours, so as many passes as there are slots
    // are enough for any starting order.
    for (int pass = 0; pass < PATH_MAXPROJECTS; ++pass) {
        for (int a = 0; a < PATH_MAXPROJECTS; ++a) {
            if (!pfstates[a]) continue;
            int b = a + 1;
            while (b < PATH_MAXPROJECTS && !pfstates[b]) ++b;
            if (b == PATH_MAXPROJECTS || pfstates[a]->idflags <= pfstates[b]->idflags) continue;
            PATHFINDERSTATE* x = pfstates[a];
            PATHFINDERSTATE* y = pfstates[b];
            // The records trade places; queued copies travel with their heap.
            unsigned char scratch[sizeof(PATHFINDERSTATE)];
            std::memcpy(scratch, x, sizeof(scratch));
            std::memcpy(static_cast<void*>(x), y, sizeof(scratch));
            std::memcpy(static_cast<void*>(y), scratch, sizeof(scratch));
            SwapQueuedHeaps(x->eventheap, y->eventheap);
        }
    }
}

// Removes the tracks named by the mask from the projects it selects, and frees a project once it
// has no tracks left. The result counts tracks, so 0 can also mean that a project without tracks
// was freed.
int PATH_destroy(int mask)
{
    if (!inited) return 0;
    if (!PATHI_lock(PATH_WAITFOREVER)) return PATHERR_LOCK;
    const unsigned m = static_cast<unsigned>(mask);
    int removed = 0;
    for (unsigned slot = 0; slot < PATH_MAXPROJECTS; ++slot) {
        if (!PATHI_switchproject(slot, m)) continue;
        PATHFINDERSTATE* s = pfstates[slot];
        for (int t = 0; t < PATH_MAXTRACKS; ++t) {
            if (!(m & (1u << t)) || !s->track[t]) continue;
            PATHTRACK* track = s->track[t];
            s->track[t] = nullptr;
            PATHI_destroytrack(track);
            ++removed;
        }
        if (PATH_numtracks(0x01000000u << slot) == 0) {
            // Another instance may have queued a copy that lives in this heap, so those entries
            // must go before the memory does.
            ForgetHeapOf(s);
            if (pfstate == s) pfstate = nullptr;
            pfstates[slot] = nullptr;
            PATHI_memfree(s);
        }
    }
    PATHI_sortprojects();
    PATHI_unlock();
    return removed;
}

// Returns null without a current project or for an index out of range, so -1, which tracks use for
// no node, can be passed in directly.
PATHFINDNODE* PATHI_getnode(int i)
{
    if (!pfstate || i < 0 || i >= pfstate->pmap->numnodes) return nullptr;
    return reinterpret_cast<PATHFINDNODE*>(reinterpret_cast<uint32_t*>(pfstate->pmap) + pfstate->pnodeoffsets[i]);
}

// Searches from the last event to the first, so if several IDs agree under the mask the one
// highest in the map wins. The result points into the map itself; PATHI_copyevent makes the copy
// that gets queued.
PATHEVENT* PATHI_getevent(unsigned id, unsigned idmask)
{
    if (!pfstate) return nullptr;
    for (int i = pfstate->pmap->numevents - 1; i >= 0; --i) {
        PATHEVENT* e = reinterpret_cast<PATHEVENT*>(reinterpret_cast<uint32_t*>(pfstate->pmap) + pfstate->peventoffsets[i]);
        if ((e->eventID() & idmask) == (id & idmask)) return e;
    }
    return nullptr;
}

const PATHTRACKINFO* PATHI_gettrackinfo(int t)
{
    if (!pfstate || t < 0 || t >= pfstate->pmap->numtracks) return nullptr;
    return reinterpret_cast<const PATHTRACKINFO*>(reinterpret_cast<uint32_t*>(pfstate->pmap) + pfstate->ptrackoffsets[t]);
}

// The sample table has no count of its own; it runs to the end of the file, so it must stay the
// last table in the map.
unsigned PATHI_numsamples()
{
    if (!pfstate) return 0;
    return (pfstate->pmap->mapfilelen - pfstate->pmap->sampleoffsets) / sizeof(PATHFINDSAMPLE);
}

// Sample numbers in nodes start at 1, so number 1 is table entry 0. A node with number 0 has no
// sample and gives null.
const PATHFINDSAMPLE* PATHI_sample(int node)
{
    const PATHFINDNODE* n = PATHI_getnode(node);
    if (!n || n->index() < 1) return nullptr;
    return pfstate->psampleoffsets + (n->index() - 1);
}

// 0 is both a possible offset and the answer for a node without a sample; PATHI_sample tells the
// two apart.
unsigned PATHI_sampleoffset(int node)
{
    const PATHFINDSAMPLE* s = PATHI_sample(node);
    return s ? s->offset : 0;
}

}  // namespace Path
