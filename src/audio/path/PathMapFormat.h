// The music map file (".mpf"): a header, tables reached through byte offsets
// and records reached through offset tables that count 4-byte words from the
// start of the map. The map is used in place, in the platform's byte order;
// packed words are read and written with the shifts and masks below, which
// the engine and the map writer share.
#pragma once

#include <cstdint>

namespace Path {

constexpr unsigned PATH_MAPMAGIC = 0x50464478;  // "PFDx"
constexpr int PATH_MAJORREV = 5;
constexpr int PATH_MINORREV = 2;
constexpr int PATH_MAXPROJECTS = 4;
constexpr int PATH_MAXTRACKS = 24;
constexpr unsigned PATH_HEAPBYTES = 4096;  // each project's heap of queued event copies

struct PATHFINDHEADER {
    uint32_t id;
    uint8_t majorRev;
    uint8_t minorRev;
    uint8_t release;
    uint8_t prerelease;
    uint16_t saveIncrement;
    uint16_t generateID;
    uint8_t projectID;
    uint8_t numtracks;
    uint8_t numsections;
    uint8_t numevents;
    uint8_t numrouters;
    uint8_t numnamedvars;
    uint16_t numnodes;
    uint32_t nodeoffsets;
    uint32_t nodedata;
    uint32_t eventoffsets;
    uint32_t eventdata;
    uint32_t namedvars;
    uint32_t noderouters;
    uint32_t trackoffsets;
    uint32_t trackinfos;
    uint32_t sampleoffsets;
    uint32_t mapfilelen;
    uint32_t v40reserve[3];
};
// The header is laid straight over the map's first bytes, so every field must keep its place: 20
// bytes up to and including numnodes, ten 4-byte words and 12 reserved bytes make the 72.
static_assert(sizeof(PATHFINDHEADER) == 72);

// A field of a packed 32-bit word.
struct PathField {
    unsigned shift;
    unsigned width;
};
// A width of 32 has its own case because shifting a 32-bit value by 32 is undefined; a width of 5
// gives 0x1F.
constexpr unsigned PathMask(PathField f) { return f.width >= 32 ? 0xFFFFFFFFu : (1u << f.width) - 1; }
constexpr unsigned PathGet(uint32_t word, PathField f) { return (word >> f.shift) & PathMask(f); }
// Sign-extends the field by flipping its top bit and then subtracting that bit's weight. An 8-bit
// 0xFF becomes 0x7F, and 127 - 128 is -1; 0x05 becomes 0x85, and 133 - 128 is 5. The width must be
// at least 1.
constexpr int PathGetSigned(uint32_t word, PathField f)
{
    const unsigned v = PathGet(word, f);
    const unsigned sign = 1u << (f.width - 1);
    return static_cast<int>(v ^ sign) - static_cast<int>(sign);
}
// Replaces one field and leaves the word's other bits alone. Bits of `value` above the width are
// dropped without notice, so callers keep it in range: -1 in a 5-bit field is stored as 0x1F,
// while 32 is stored as 0.
constexpr uint32_t PathPut(uint32_t word, PathField f, int value)
{
    return (word & ~(PathMask(f) << f.shift)) | ((static_cast<unsigned>(value) & PathMask(f)) << f.shift);
}

// PATHFINDNODE: four words, then `numbranches` branch words.
namespace NodeField {
constexpr PathField index{16, 16}, trackID{11, 5}, sectionID{5, 6}, repeat{0, 5};                  // word 0
constexpr PathField routerID{20, 12}, numbranches{15, 5}, controller{12, 3}, beats{8, 4}, bars{0, 8};  // word 1
constexpr PathField partID{16, 16}, synchevery{12, 4}, synchoffset{8, 4}, notes{4, 4}, synch{2, 2};  // word 2
constexpr PathField eventID{8, 24}, forcesynch{31, 1}, playbeats{30, 1};                            // word 3
}  // namespace NodeField

// PATHFINDBRANCH: one word.
namespace BranchField {
constexpr PathField controlmin{24, 8}, controlmax{16, 8}, dstnode{0, 16};
}

// The control range is signed, -128 to 127, and the target node is unsigned. The word 0xFF7F0003
// reads as controlmin -1, controlmax 127 and dstnode 3.
struct PATHFINDBRANCH {
    uint32_t word;
    int controlmin() const { return PathGetSigned(word, BranchField::controlmin); }
    int controlmax() const { return PathGetSigned(word, BranchField::controlmax); }
    unsigned dstnode() const { return PathGet(word, BranchField::dstnode); }
};

// A record of varying length: 16 fixed bytes and 4 for each branch, so 3 branches make 28 bytes.
// Stepping by sizeof would land inside the branches, and a copy of the struct leaves them behind.
struct PATHFINDNODE {
    uint32_t w[4];
    // Signed, so a stored 0xFFFF reads as -1, unlike a branch's dstnode, which reads the same bits
    // as 65535.
    int index() const { return PathGetSigned(w[0], NodeField::index); }
    unsigned trackID() const { return PathGet(w[0], NodeField::trackID); }
    unsigned sectionID() const { return PathGet(w[0], NodeField::sectionID); }
    int repeat() const { return PathGetSigned(w[0], NodeField::repeat); }
    unsigned routerID() const { return PathGet(w[1], NodeField::routerID); }
    unsigned numbranches() const { return PathGet(w[1], NodeField::numbranches); }
    unsigned controller() const { return PathGet(w[1], NodeField::controller); }
    unsigned beats() const { return PathGet(w[1], NodeField::beats); }
    unsigned bars() const { return PathGet(w[1], NodeField::bars); }
    unsigned partID() const { return PathGet(w[2], NodeField::partID); }
    unsigned notes() const { return PathGet(w[2], NodeField::notes); }
    unsigned synch() const { return PathGet(w[2], NodeField::synch); }
    unsigned sendeventID() const { return PathGet(w[3], NodeField::eventID); }
    bool forcesynch() const { return PathGet(w[3], NodeField::forcesynch) != 0; }
    bool playbeats() const { return PathGet(w[3], NodeField::playbeats) != 0; }
    // The branches start at byte 16, right after the four words. Only the first numbranches()
    // entries belong to this node; with none, the pointer already addresses whatever follows the
    // record.
    const PATHFINDBRANCH* branches() const { return reinterpret_cast<const PATHFINDBRANCH*>(w + 4); }
};
static_assert(sizeof(PATHFINDNODE) == 16);

// PATHEVENT word 3 and word 4.
namespace EventField {
constexpr PathField eventID{8, 24}, numactions{0, 8};
constexpr PathField currentaction{24, 8}, voices{20, 4}, priority{16, 4}, bumplower{15, 1}, beingFiltered{14, 1},
    project{11, 3};
}  // namespace EventField

// idword and stateword are words 3 and 4, the ones EventField describes. Each setter changes its
// own field of stateword only, so the other state in the word survives.
struct PATHEVENT {
    uint32_t queued;
    uint32_t expiry;
    uint32_t lastact;
    uint32_t idword;
    uint32_t stateword;
    unsigned eventID() const { return PathGet(idword, EventField::eventID); }
    unsigned numactions() const { return PathGet(idword, EventField::numactions); }
    unsigned currentaction() const { return PathGet(stateword, EventField::currentaction); }
    void setcurrentaction(unsigned a) { stateword = PathPut(stateword, EventField::currentaction, static_cast<int>(a)); }
    int priority() const { return PathGetSigned(stateword, EventField::priority); }
    void setpriority(int p) { stateword = PathPut(stateword, EventField::priority, p); }
    bool beingFiltered() const { return PathGet(stateword, EventField::beingFiltered) != 0; }
    // Three signed bits hold -4 to 3, which covers project numbers 0 to PATH_MAXPROJECTS - 1 and
    // leaves negative values such as -1 distinct from them.
    int project() const { return PathGetSigned(stateword, EventField::project); }
    void setproject(int p) { stateword = PathPut(stateword, EventField::project, p); }
};
static_assert(sizeof(PATHEVENT) == 20);

// PATHACTION word 1.
namespace ActionField {
constexpr PathField sectionID{24, 8}, type{17, 7}, done{16, 1}, leftvaluetype{14, 2}, rightvaluetype{12, 2},
    assess{9, 3}, comparison{6, 3}, indent{3, 3};
}

// The `act` word of each action type.
namespace ActField {
// These layouts overlap, since the action types read the one `act` word in different ways. The
// action's type() must be known before a field is picked: bits 8 to 15 are `setwhat` in one type
// and `ofsection` in another.
constexpr PathField hi16{16, 16}, lo16{0, 16};                              // condition, wait time, callback
constexpr PathField every{12, 4}, note{8, 4}, offset{4, 4};                 // wait beat (millisecs: hi16)
constexpr PathField ofsection{8, 8}, immediate{7, 1};                       // branch (node: hi16)
constexpr PathField tovol{24, 8}, fadeid{17, 7}, flip{16, 1};               // volume, dry, send fades (ms: lo16)
constexpr PathField setwhat{8, 8};                                          // set value (towhat: hi16)
constexpr PathField eventid{8, 24};                                         // post event
constexpr PathField calcvalue{24, 8}, calcop{16, 8};                        // calculate (by: lo16)
constexpr PathField pauseon{15, 1};                                         // pause (when: hi16)
constexpr PathField subbanknum{24, 8}, unload{16, 8};                       // load bank
// The four fields fill the word exactly (14 + 3 + 1 + 14), so a fade time here stops at 16383,
// where lo16 of the volume fades reaches 65535.
constexpr PathField pitchto{18, 14}, pitchid{15, 3}, pitchflip{14, 1}, pitchms{0, 14};  // pitch, stretch fades
}  // namespace ActField

// The numbers are stored in maps, in a 7-bit field, so an existing value cannot be renumbered
// without breaking maps, and a new one must stay below 128.
enum PATHACTIONTYPE {
    PATHACT_NONE = 0,
    PATHACT_CONDITION = 1,
    PATHACT_WAITTIME = 2,
    PATHACT_WAITBEAT = 3,
    PATHACT_BRANCHTO = 4,
    PATHACT_FADE = 5,
    PATHACT_DRYFADE = 6,
    PATHACT_SFXFADE = 7,
    PATHACT_SETVALUE = 8,
    PATHACT_EVENT = 9,
    PATHACT_CALLBACK = 13,
    PATHACT_CALC = 14,
    PATHACT_PAUSE = 15,
    PATHACT_LOADBANK = 16,
    PATHACT_PITCHFADE = 17,
    PATHACT_STRETCHFADE = 18,
};

enum PATHVALUETYPE {
    PATH_VALUE_BADTYPE = 0,
    PATH_VALUE_SPECIAL = 1,
    PATH_VALUE_VARIABLE = 2,
    PATH_VALUE_INTEGER = 3,
};

struct PATHACTION {
    int32_t track;
    uint32_t flags;
    uint32_t act;
    unsigned type() const { return PathGet(flags, ActionField::type); }
    bool done() const { return PathGet(flags, ActionField::done) != 0; }
    void setdone(bool d) { flags = PathPut(flags, ActionField::done, d ? 1 : 0); }
    unsigned leftvaluetype() const { return PathGet(flags, ActionField::leftvaluetype); }
    unsigned rightvaluetype() const { return PathGet(flags, ActionField::rightvaluetype); }
    unsigned assess() const { return PathGet(flags, ActionField::assess); }
    unsigned comparison() const { return PathGet(flags, ActionField::comparison); }
    unsigned indent() const { return PathGet(flags, ActionField::indent); }
    void setindent(int i) { flags = PathPut(flags, ActionField::indent, i); }
    unsigned get(PathField f) const { return PathGet(act, f); }
    // Same bits as get(), read with a sign: a `tovol` of 0xFF gives -1 here and 255 there.
    int getsigned(PathField f) const { return PathGetSigned(act, f); }
    void set(PathField f, int v) { act = PathPut(act, f, v); }
};
static_assert(sizeof(PATHACTION) == 12);

struct PATHNAMEDVAR {
    char name[16];
    int32_t value;
};
static_assert(sizeof(PATHNAMEDVAR) == 20);

struct PATHFINDSAMPLE {
    uint32_t offset;
    uint32_t duration;
};

// The two sizes count units of 1024 bytes: PATHI_loadbank multiplies their sum by 1024 to get the
// size it loads.
struct PATHSUBBANKINFO {
    uint32_t muschecksum;
    uint32_t priority;
    uint32_t aramsize;
    uint32_t mramsize;
};

struct PATHTRACKINFO {
    uint32_t startingsample;
    uint16_t numsubbanks;
    uint16_t purgemode;
    uint32_t muschecksum;
    uint32_t maxaram;
    uint32_t maxmram;
    // The entries follow the 20-byte record directly, so entry n lies at byte 20 + 16 * n: entry 2
    // at byte 52. Valid only on the record inside the map, not on a copy.
    const PATHSUBBANKINFO* subbanks() const { return reinterpret_cast<const PATHSUBBANKINFO*>(this + 1); }
};
static_assert(sizeof(PATHTRACKINFO) == 20 && sizeof(PATHSUBBANKINFO) == 16);

}  // namespace Path
