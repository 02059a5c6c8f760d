// Records of world-animation data in a track section's stream: the section
// header, the node record of a scenery tree and its key frames. Loader and
// writer share them. Each record starts at its chunk's payload rounded up to
// 16 bytes and is used in place.
#pragma once

#include <cstddef>

#include "core/CoreTypes.h"
#include "core/math/bVector.h"

constexpr unsigned int BCHUNK_VELD_BBGANIM_HEADER = 0x00037220u;
constexpr unsigned int BCHUNK_VELD_BBGANIM_KEYFRAMES = 0x00037240u;
constexpr unsigned int BCHUNK_VELD_BBGANIM_NODE = 0x00037250u;
constexpr unsigned int BCHUNK_VELD_BBGANIM_TREE = 0x00037260u;
constexpr unsigned int BCHUNK_VELD_BBGANIM_ENDPACKHEADER = 0x00037270u;
constexpr int kWorldAnimRecordAlignment = 16;

// A tree has at most this many nodes, appended library nodes included.
constexpr int kWorldAnimMaxNodes = 8;

struct BBGAnimHeader {
    u32 mNumAnimBanks;
    u32 mNumInstanceNodes;
    u32 mSectionNumber;  // little-endian in the file
    u32 mNumTrees;
};
static_assert(sizeof(BBGAnimHeader) == 16);

// The letter of a section number: 'A' for sections 100 to 199 and so on.
inline char WorldAnimSectionLetter(u32 sectionNumber) { return static_cast<char>((sectionNumber / 100 + 64) & 0xFF); }
// Library sections hold the shared trees that other sections instance.
inline bool IsWorldAnimLibrarySection(u32 sectionNumber) { return WorldAnimSectionLetter(sectionNumber) == 'X'; }

// Flags of WorldAnimRTNode::properties_and_flags.
enum : u16 {
    kWorldAnimNode_LibraryInstance = 0x0002,
    kWorldAnimNode_ParentLinked = 0x0004,
    kWorldAnimNode_Looped = 0x0010,
    kWorldAnimNode_PingPong = 0x0020,
    kWorldAnimNode_Audio = 0x0040,
};

// parent_and_delays: bits 0-7 parent index (0xFF none), bits 8-19 loop delay,
// bits 20-31 master delay, delays in 1/30 s.
constexpr u32 kWorldAnimNoParent = 0xFF;
constexpr u32 WorldAnimParentAndDelays(u32 parent, u32 loopDelay, u32 masterDelay)
{
    return (parent & 0xFF) | ((loopDelay & 0xFFF) << 8) | ((masterDelay & 0xFFF) << 20);
}

struct WorldAnimRTNode {
    bMatrix4 instance_matrix;  // local matrix of a node without keys
    u32 MeshNameHash;          // the first node's names the tree
    u32 loda_hash;
    u32 lodb_hash;
    u32 lodc_hash;
    u32 smackable_id;  // attached prop; 0 none
    u32 SceneryGUID;
    u32 ParentNameHash;  // non-zero for a node linked to its parent's keys
    int mNumKeys;
    u32 parent_and_delays;
    float speedf;  // time scale of the key-frame playback
    s16 RotateSpeedX;  // degrees per second
    s16 RotateSpeedY;
    s16 RotateSpeedZ;
    s16 ShiftAngle;  // swing amplitude in degrees; 0 for continuous rotation
    u16 section_number;
    u16 properties_and_flags;

    // The node brings its own key chunk.
    bool HasOwnKeys() const
    {
        return mNumKeys != 0 && (properties_and_flags & (kWorldAnimNode_LibraryInstance | kWorldAnimNode_ParentLinked)) == 0;
    }
};
static_assert(sizeof(WorldAnimRTNode) == 116);
static_assert(offsetof(WorldAnimRTNode, MeshNameHash) == 64 && offsetof(WorldAnimRTNode, mNumKeys) == 92 &&
              offsetof(WorldAnimRTNode, speedf) == 100 && offsetof(WorldAnimRTNode, ShiftAngle) == 110 &&
              offsetof(WorldAnimRTNode, properties_and_flags) == 114);

// One key frame: the node's local matrix.
constexpr int kWorldAnimKeyBytes = 64;
static_assert(sizeof(bMatrix4) == kWorldAnimKeyBytes);
