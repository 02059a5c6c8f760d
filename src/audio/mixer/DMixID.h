// The 32-bit dynamic-mix id that names every element of the mixing network,
// in map data, in the exchange blocks and for the game finding its objects.
//   bits 29-31 kind; bit 28 sub-mix (kind 1); bits 24-27 a small field
//   (curve shape, entry counts); bits 16-23 main-map state; bits 11-15 copy;
//   bits 4-10 object index (kinds 2, 3); bits 0-7 element index (kinds 0, 1,
//   4, 5); bits 0-3 input slot (kinds 2, 3).
#pragma once

namespace Morvex {

enum eDMixIDKind {
    DMIXID_MIXCTL = 0,
    DMIXID_MIXCH = 1,
    DMIXID_SFXOBJ = 2,
    DMIXID_SFXCTL = 3,
    DMIXID_3DMIXCTL = 4,
    DMIXID_EVTCTL = 5,
};

// Two ids name the same game object when they agree under this mask.
constexpr unsigned kDMixObjectMask = 0xE0FFFFF0u;
constexpr unsigned kDMixCopyMask = 0x0000F800u;
constexpr int kDMixMaxCopies = 32;

inline unsigned DMixKind(unsigned id) { return id >> 29; }
inline bool DMixIsSubChannel(unsigned id) { return (id >> 28) & 1; }
inline unsigned DMixSmallField(unsigned id) { return (id >> 24) & 0xF; }
inline unsigned DMixState(unsigned id) { return (id >> 16) & 0xFF; }
inline unsigned DMixCopy(unsigned id) { return (id >> 11) & 0x1F; }
inline unsigned DMixObjectIndex(unsigned id) { return (id >> 4) & 0x7F; }
inline unsigned DMixElementIndex(unsigned id) { return id & 0xFF; }
inline unsigned DMixSlot(unsigned id) { return id & 0xF; }
inline unsigned DMixWithCopy(unsigned id, unsigned copy) { return (id & ~kDMixCopyMask) | ((copy & 0x1F) << 11); }
inline unsigned DMixWithKind(unsigned id, unsigned kind) { return (id & 0x1FFFFFFFu) | (kind << 29); }

// Building ids, as the map writer and the tests name things.
inline unsigned MakeDMixElementID(unsigned kind, unsigned state, unsigned index, unsigned copy = 0)
{
    return (kind << 29) | ((state & 0xFF) << 16) | ((copy & 0x1F) << 11) | (index & 0xFF);
}
inline unsigned MakeDMixChannelID(bool sub, unsigned state, unsigned index, unsigned copy = 0)
{
    return MakeDMixElementID(DMIXID_MIXCH, state, index, copy) | (sub ? 1u << 28 : 0u);
}
inline unsigned MakeDMixObjectID(unsigned kind, unsigned state, unsigned object, unsigned slot, unsigned copy = 0)
{
    return (kind << 29) | ((state & 0xFF) << 16) | ((copy & 0x1F) << 11) | ((object & 0x7F) << 4) | (slot & 0xF);
}

}  // namespace Morvex

// The game's main-map states: the state field of an id.
enum eMAINMAPSTATES {
    eMM_MAIN = 0,
    eMM_MUSIC = 1,
    eMM_PLAYERCAR = 2,
    eMM_AIRACECAR = 3,
    eMM_COPCAR = 4,
    eMM_TRAFFIC = 5,
    eMM_ENVIRONMENT = 6,
    eMM_COLLISION = 7,
    eMM_DRIVEBY = 8,
    eMM_TRUCK = 9,
    eMM_PICKUP = 10,
    eMM_MAX_MAIN_MIXSTATES = 11,
};
