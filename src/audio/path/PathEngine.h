// The interactive music engine: per-map projects, their tracks walking the
// node graph, music events and the periodic service pass. Everything runs
// inside the engine lock; `pfstate` names the project being worked on.
#pragma once

#include "audio/path/IPathToPlenk.h"
#include "audio/path/IPathTrack.h"
#include "audio/path/PathMapFormat.h"

namespace Qx {
struct TagValuePair;
namespace Allocator {
class IAllocator;
}
namespace Thread {
class Mutex;
}
}  // namespace Qx

namespace Path {

// Results shared by the engine's calls.
enum {
    // Given by PATH_addmapfile for a map that fails its check, for a second build of a loaded
    // project, and when no slot or memory is left.
    PATHERR_REFUSED = -1,
    // PATHI_postevent also returns this when the heap has no room for the copy.
    PATHERR_BADARG = -8,
    // A project's event queue is full, or PATHI_init was called again.
    PATHERR_NOROOM = -13,
    PATHERR_NOIMP = -14,
    PATHERR_LOCK = -18,
    PATHERR_NOTLOADED = -39,
    PATHERR_NOSTREAM = -43,
    PATHERR_NOMEM = -108,
    PATHERR_LOADED = -188,
    PATHERR_NOTREADY = -9999,
};

// A marker that PATHI_lock swaps for the mutex's own no-timeout value, not a number of
// milliseconds.
constexpr int PATH_WAITFOREVER = 0x7fffffff;
// Parts of a music mask: tracks, projects and instances of a project.
constexpr unsigned PATH_TRACKBITS = 0x00FFFFFF;
// One bit per project ID, 0 to 3.
constexpr unsigned PATH_PROJECTBITS = 0x0F000000;
// One bit per loaded instance of the same project; the lowest free one is handed out.
constexpr unsigned PATH_INSTANCEBITS = 0xF0000000;

// Needs lo <= hi.
inline int PATHI_clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
// Entries per project. Further events are refused with PATHERR_NOROOM, not queued for later.
constexpr int PATH_QUEUESIZE = 16;
constexpr int PATH_HEAPSIZE = PATH_HEAPBYTES;
constexpr int PATH_NOFILEOP = static_cast<int>(0xBEDFACED);

// Conditions in music maps can compare these numbers directly, through special value 17 of
// PATHI_getvalue, so renumbering them would change how existing maps play.
enum PATHTRACKPLAYSTATUS {
    PATHTRACK_INVALID = 0,
    PATHTRACK_STOPPED = 1,
    PATHTRACK_QUEUEING = 2,
    PATHTRACK_PAUSED = 3,
    PATHTRACK_READYFORNEXT = 4,
    PATHTRACK_PLAYING = 5,
    PATHTRACK_FADING = 6,
    PATHTRACK_MAXVALUE = 7,
};

enum PATHEVENTRESULT {
    // Used inside the queue pass for an event that stays queued.
    PATHEVENT_PENDING = 0,
    PATHEVENT_EXPIRED = 1,
    // Thrown out by PATH_clearallevents or by losing a priority contest.
    PATHEVENT_PURGED = 2,
    PATHEVENT_FINISHED = 3,
};

struct PATHFADESTATS {
    unsigned fadestart;
    unsigned fadetime;
    short fadefrom;
    short fadeto;
    short fadenum;  // curve, -1 no fade
    short unused;
};

// ServiceBranch saves a track by copying the whole record and writes it back when queueing a node
// fails, so the record must stay plainly copyable.
struct PATHTRACK {
    unsigned char trackID;
    unsigned char control;
    signed char volscale;
    signed char volume;
    // -1 when the track has no node.
    short node;
    short repeatnode;
    unsigned latency : 15;
    // Five signed bits, so repeat and nodebeat hold -16 to 15.
    int repeat : 5;
    int nodebeat : 5;
    unsigned paused : 1;
    unsigned nobranch : 1;
    unsigned ramtrack : 1;
    // Three bits: bus 0 to 7.
    unsigned sfxbus : 3;
    unsigned mainvoice : 1;
    unsigned short sfxlevel;
    unsigned short drylevel;
    PATHFADESTATS volumefade, sfxsendfade, drylevelfade, pitchfade, stretchfade;
    const PATHFINDNODE* entryinfo;
    unsigned beattime;
    unsigned bartime;
    unsigned nextbeattime;
    // Engine clock values at which a delayed pause or resume is due, set by the pause action.
    unsigned pauseat;
    unsigned resumeat;
    int newestrequesthandle;
    char musicfilename[128];
    char trackname[32];
    int loadingsubbank;
    int fileop;
    int loadingfile;
    int freeable;
    // Owned by the track and deleted with it. It can be null, and event actions pass over such a
    // track.
    IPathTrack* trackimp;
    unsigned short maxsubbanks;
    unsigned subbankaramuse;
    unsigned subbankmramuse;
    PATHTRACKPLAYSTATUS status;
};

struct PATHBEATINFO {
    unsigned beats;
    unsigned notes;
    unsigned playingbeat;
    unsigned beatduration;
    unsigned barduration;
    unsigned nodeduration;
    unsigned timetonextbeat;
    unsigned timetonextbar;
    unsigned timetonextnode;
};

// One loaded instance of a map. PATHI_sortprojects moves these records byte by byte, so a new
// field must not need a constructor and must not point into the record. The event queue does point
// into heaps and is corrected separately after such a move.
struct PATHFINDERSTATE {
    int mastertrack;
    unsigned masterlatency;
    unsigned mastersection;
    unsigned taskinterval;
    unsigned timerinterval;
    // Exactly one instance bit and one project bit, as set by PATH_addmapfile.
    unsigned idflags;
    // The caller's buffer; the table pointers below point into it.
    PATHFINDHEADER* pmap;
    const uint16_t* pnodeoffsets;
    uint32_t* pnodes;
    const uint16_t* peventoffsets;
    uint32_t* pevents;
    PATHNAMEDVAR* pnamedvars;
    const uint32_t* prouters;
    const uint32_t* ptrackoffsets;
    const uint32_t* ptrackinfos;
    const PATHFINDSAMPLE* psampleoffsets;
    // The index is the track's bit number in a music mask.
    PATHTRACK* track[PATH_MAXTRACKS];
    // Filled from the front without gaps, eventindex entries long. An entry may point into another
    // instance's heap, because PATH_event shares one copy among the instances it reaches.
    PATHEVENT* eventqueue[PATH_QUEUESIZE];
    // Copies are packed from the start and gaps are closed on release, so an event's address can
    // change whenever another one is released. The alignment suits the 32-bit words of the events.
    alignas(4) unsigned char eventheap[PATH_HEAPSIZE];
    int eventindex;
};

typedef void* (*PATHMEMALLOC)(int size);
// PATHI_memfree filters out null, so the hook does not have to expect it.
typedef void (*PATHMEMFREE)(void* p);
typedef void (*PATHSONGPROGRESS)(unsigned idflags, int node);
// Called for a released event that lies outside the project heaps and has a negative project
// number. By then it has left the queues.
typedef void (*PATHEVENTRELEASE)(PATHEVENT* event, PATHEVENTRESULT result);
// The mask holds a single track bit plus project and instance bits, so an action on three tracks
// makes three calls.
typedef void (*PATHEVENTACTION)(int trackmask, int id, int value);

// Engine state: one engine per program.
extern PATHFINDERSTATE* pfstates[PATH_MAXPROJECTS];
// Null once the outermost lock is released, so code that takes the lock must choose a project
// before using it.
extern PATHFINDERSTATE* pfstate;
extern bool inited;
extern bool paused;
// The clock value that event times are compared with. PATH_event refreshes it, and a whole queue
// pass works with one reading.
extern unsigned milliseconds;
extern signed char volscale;
extern char bankservice;
extern int defaultfxbus;
extern PATHMEMALLOC memalloc;
extern PATHMEMFREE memfree;
extern PATHSONGPROGRESS songprogress;
extern PATHEVENTRELEASE eventrelease;
extern PATHEVENTACTION eventaction;
extern unsigned timercalls, timertimespent, taskcalls, tasktimespent;
extern Qx::Thread::Mutex* pathmutex;

// Maps and projects.
int PATH_addmapfile(char* map, unsigned size);
int PATH_destroy(int mask);
int PATH_lock(int timeout);
void PATH_unlock();
int PATHI_init();
// Each successful call needs its own PATHI_unlock.
bool PATHI_lock(int timeout);
void PATHI_unlock();
void PATH_setallocator(Qx::Allocator::IAllocator* allocator, const Qx::TagValuePair& tag);
void* PATHI_memalloc(int size);
void PATHI_memfree(void* p);
unsigned PATHI_switchproject(unsigned slot, unsigned mask);
bool PATHI_switchvoice(unsigned mask);
int PATH_numtracks(unsigned mask);
void PATHI_sortprojects();
PATHFINDNODE* PATHI_getnode(int i);
PATHEVENT* PATHI_getevent(unsigned id, unsigned idmask);
const PATHTRACKINFO* PATHI_gettrackinfo(int t);
unsigned PATHI_sampleoffset(int node);
const PATHFINDSAMPLE* PATHI_sample(int node);
unsigned PATHI_numsamples();
void PATHI_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Events and actions.
int PATH_event(int trackmask, unsigned value);
int PATH_clearallevents(int mask);
int PATHI_addevent(unsigned mask, PATHEVENT* event);
PATHEVENT* PATHI_copyevent(const PATHEVENT* event);
// The index refers to the current project's queue, but the event leaves the queues of all
// projects.
void PATHI_releaseevent(int index, PATHEVENTRESULT result);
void PATHI_removeevent(PATHEVENT* event);
void PATHI_moveevent(PATHEVENT* from, PATHEVENT* to);
int PATHI_postevent(const PATHEVENT* source);
int PATHI_serviceeventqueue();
int PATHI_serviceevent(int index);
bool PATHI_eventtakespriority(int index);
int PATHI_serviceaction(PATHEVENT* event, PATHACTION* action);
int PATHI_getvalue(PATHTRACK* t, PATHEVENT* event, unsigned type, int field);
void PATHI_setvalue(PATHTRACK* t, PATHEVENT* event, unsigned type, int field, int value);
void PATHI_conditiondone(PATHEVENT* event, PATHACTION* action, bool result);
int PATHI_restoretolastwhile(PATHACTION* end, PATHEVENT* event);
unsigned PATHI_random();
void PATHI_resetrandom();

// The node graph and beat timing.
int PATHI_nextnode(int node, int control, int consume);
int PATHI_pickclosestbranch(int count, int value, const PATHFINDBRANCH* branches);
// PATHI_getvalue passes commit 0 to ask where a move would lead; the branch action passes 1 to
// make it.
int PATHI_enternode(int current, int target, int control, int commit);
int PATHI_routenode(int current, int target);
int PATHI_seeknextnode(int trackindex);
// A negative result means the node was not queued, and the branch action then puts the track back
// as it was.
int PATHI_queuenode(PATHTRACK* t);
int PATHI_choosesynchtime(int node, const PATHFINDNODE& entry, const PATHBEATINFO& master, unsigned& synchtime);
// A result of 0 or less means there is no beat to wait for.
int PATHI_beatinfo(PATHTRACK* t, PATHBEATINFO* info);
int PATHI_calcwaitbeat(int every, int notevalue, int offset, const PATHBEATINFO* info);
int PATHI_timeremaining(PATHTRACK* t);

// Tracks, fades and the service pass.
int PATH_createstreamtrack(int mask, const char* file, int latency);
IPathTrack* PATH_createstreamimp(int mask, int maxrequests, float bufferseconds);
int PATH_volume(int mask, signed char volume);
PATHTRACK* PATHI_gettrackptr(unsigned mask);
void PATHI_mainvoice(PATHTRACK* t, int on);
int PATHI_status(PATHTRACK* t, PATHSTATUS* status);
void PATHI_stop(PATHTRACK* t);
bool PATHI_readyfornewrequest(PATHTRACK* t);
PATHTRACKPLAYSTATUS PATHI_trackstatus(PATHTRACK* t);
void PATHI_statusall(int refresh);
int PATHI_getmastertrack();
void PATHI_volume(PATHTRACK* t, signed char volume);
void PATHI_fade(PATHTRACK* t, int to, int ms, int curve);
void PATHI_sfxfade(PATHTRACK* t, int to, int ms, int curve);
void PATHI_drylevelfade(PATHTRACK* t, int to, int ms, int curve);
void PATHI_pitchfade(PATHTRACK* t, int to, int ms, int curve);
void PATHI_stretchfade(PATHTRACK* t, int to, int ms, int curve);
int PATHI_calcfade(PATHFADESTATS& fade);
void PATHI_setfadevolume(PATHTRACK* t, int value);
void PATHI_setfadesfxlevel(PATHTRACK* t, int value);
void PATHI_setfadedrylevel(PATHTRACK* t, int value);
void PATHI_setfadepitchmult(PATHTRACK* t, int value);
void PATHI_setfadetimestretch(PATHTRACK* t, int value);
void PATHI_servicetask();
void PATHI_service(char kind);
void PATHI_serviceproject();
unsigned PATH_milliseconds();
int PATHI_loadbank(PATHTRACK* t, int n);
int PATHI_loadbankdata(PATHTRACK* t, int n, int size);
int PATHI_subbankready(PATHTRACK* t, int n);
int PATHI_unloadbank(PATHTRACK* t, int n);
int PATHI_unloadmostneglectedsubbank(PATHTRACK* t);
int PATHI_bytesperms(int track);
void PATHI_destroytrack(PATHTRACK* t);

}  // namespace Path
