// The road network's records as they lie in the world map's "RNgp" group:
// header, profiles (cross sections of lanes), nodes, segments and roads.
// They are used in place; only segment flags and road shortcut numbers are
// written at run time.
#pragma once

#include <cstddef>

#include "core/umath/UMathTypes.h"

constexpr unsigned int kRoadTag_RNgp = 0x524E6770;  // "RNgp"
constexpr unsigned int kRoadTag_RNhd = 0x524E6864;  // "RNhd"
constexpr unsigned int kRoadTag_RNpf = 0x524E7066;  // "RNpf"
constexpr unsigned int kRoadTag_RNnd = 0x524E6E64;  // "RNnd"
constexpr unsigned int kRoadTag_RNsg = 0x524E7367;  // "RNsg"
constexpr unsigned int kRoadTag_RNrd = 0x524E7264;  // "RNrd"

// Metres per unit of the stored fixed-point values.
constexpr float kRoadSegmentLengthUnit = 1000.0f / 65535.0f;
constexpr float kRoadHandleLengthUnit = 500.0f / 65535.0f;
constexpr float kRoadLaneUnit = 100.0f / 8191.0f;
constexpr float kRoadHandleDirUnit = 1.0f / 127.0f;

constexpr int kRoadNodeMaxSegments = 7;
constexpr int kRoadProfileMaxZones = 15;

struct WRoadNetworkInfo {
    unsigned short fNumProfiles;
    unsigned short fNumNodes;
    unsigned short fNumSegments;
    unsigned short fNumIntersections;
    unsigned short fNumRoads;
    unsigned short fNumJunctions;
    unsigned char fPad[2];
};
static_assert(sizeof(WRoadNetworkInfo) == 14);

// One lane word: type in bits 0-3, signed 14-bit width in bits 4-17 and
// signed 14-bit offset of the lane centre in bits 18-31.
struct WRoadLane {
    unsigned int nBits;

    static int Signed14(unsigned int raw) { return static_cast<int>(raw << 18) >> 18; }
    int GetType() const { return static_cast<int>(nBits & 0xF); }
    float GetWidth() const { return static_cast<float>(Signed14((nBits >> 4) & 0x3FFF)) * kRoadLaneUnit; }
    float GetOffset() const { return static_cast<float>(Signed14((nBits >> 18) & 0x3FFF)) * kRoadLaneUnit; }
    bool HasWidth() const { return ((nBits >> 4) & 0x3FFF) != 0; }
};
static_assert(sizeof(WRoadLane) == 4);

struct WRoadProfile {
    unsigned char fNumZones;
    unsigned char fMiddleZone;  // first zone of the forward half
    unsigned char nPadding[2];
    WRoadLane mLanes[kRoadProfileMaxZones];

    int GetMiddleZone(bool forward) const { return forward ? fNumZones - fMiddleZone : fMiddleZone; }
    int GetNthForwardLane(int n) const
    {
        const int lane = fMiddleZone + n;
        return lane < fNumZones - 1 ? lane : fNumZones - 1;
    }
    int GetNthBackwardLane(int n) const { return n < fMiddleZone ? n : fMiddleZone - 1; }

    // Traffic lanes are zones of lane type 1.
    int GetNumTrafficLanes(bool forward) const;
    // The n-th traffic lane (from 0) of the direction counted from the middle
    // out, skipping lanes of no width; else the last one passed, else the
    // other direction's middle zone.
    int GetNthTrafficLane(int n, bool forward) const;
    // The same counted from the curb in; widths are not looked at.
    int GetNthTrafficLaneFromCurb(int n, bool forward) const;
};
static_assert(sizeof(WRoadProfile) == 64);

struct WRoadNode {
    UMath::Vector3 fPosition;
    short fIndex;
    short fProfileIndex;  // negative: no profile
    unsigned char fNumSegments;
    unsigned char fPad;
    unsigned short fSegmentIndex[kRoadNodeMaxSegments];
};
static_assert(sizeof(WRoadNode) == 32 && offsetof(WRoadNode, fSegmentIndex) == 18);

enum WRoadSegmentFlags : unsigned int {
    kSegDecision = 0x00000001,
    kSegNoTraffic = 0x00000002,
    kSegRaceForward = 0x00000004,
    kSegDecisionNeedsRoute = 0x00000008,
    kSegRaceEntry = 0x00000010,
    kSegCopRule = 0x00000020,
    kSegOneWay = 0x00000040,
    kSegShortcut = 0x00000080,
    kSegCurved = 0x00000100,
    kSegProfileInvertedEnd = 0x00000200,
    kSegProfileInvertedStart = 0x00000400,
    kSegChopperAvoid = 0x00000800,
    kSegCrossesBarrier = 0x00001000,
    kSegCrossesPlayerBarrier = 0x00002000,
    kSegInRace = 0x00008000,
    kSegNoRaceDirection = 0x08000000,
    kSegRestrictNav = 0x10000000,
    kSegNoResetHere = 0x20000000,
};

struct WRoadSegment {
    unsigned short fNodeIndex[2];  // start, end
    unsigned short nLength;
    short fRoadID;  // -1: none
    short fIndex;
    unsigned char fPad[2];
    unsigned int fFlags;
    unsigned short fEndHandleLength;
    unsigned short fStartHandleLength;
    signed char vEndHandle[3];
    signed char vStartHandle[3];
    signed char mLaneMappings[kRoadProfileMaxZones];
    signed char mReverseLaneMappings[kRoadProfileMaxZones];

    float GetLength() const { return static_cast<float>(nLength) * kRoadSegmentLengthUnit; }
    bool IsCurved() const { return (fFlags & kSegCurved) != 0; }
    bool IsDecision() const { return (fFlags & kSegDecision) != 0; }
    bool IsOneWay() const { return (fFlags & kSegOneWay) != 0; }
    bool IsInRace() const { return (fFlags & kSegInRace) != 0; }
    bool IsRaceForward() const { return (fFlags & kSegRaceForward) != 0; }
    bool IsShortcut() const { return (fFlags & kSegShortcut) != 0; }
    bool CrossesBarrier(bool includePlayerBarriers) const
    {
        const unsigned int mask = kSegCrossesBarrier | (includePlayerBarriers ? kSegCrossesPlayerBarrier : 0u);
        return (fFlags & mask) != 0;
    }
    // Cops consider a segment whose bits 0x2 and 0x20 agree.
    bool ShouldCopsConsider() const { return ((fFlags & kSegNoTraffic) != 0) == ((fFlags & kSegCopRule) != 0); }
    void SetRaceRouteForward(bool forward)
    {
        if (forward)
            fFlags |= kSegRaceForward;
        else
            fFlags &= ~static_cast<unsigned int>(kSegRaceForward);
    }

    // Handle vectors; the end handle points back into the segment.
    UMath::Vector3 GetStartControl() const;
    UMath::Vector3 GetEndControl() const;
    UMath::Vector3 GetStartForwardVec() const;
    UMath::Vector3 GetEndForwardVec() const;
    UMath::Vector2 GetStartForwardVec2() const;
    UMath::Vector2 GetEndForwardVec2() const;
    UMath::Vector3 GetStartRightVec() const;
    UMath::Vector3 GetEndRightVec() const;
};
static_assert(sizeof(WRoadSegment) == 56 && offsetof(WRoadSegment, mLaneMappings) == 26);

struct WRoad {
    unsigned short nScale;  // 256 = 1.0
    unsigned short nLength;
    unsigned char nShortcut;  // 0xFF: no shortcut of this race
    unsigned char nMinWidth;
    unsigned short nSpeechId;
};
static_assert(sizeof(WRoad) == 8);
