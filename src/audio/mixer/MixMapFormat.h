// The mix map file (".mxb"): records read in place, one 32-bit word per
// field in the platform's byte order. The loader and the map writer share
// these definitions. Offsets are in bytes; -1 marks an absent block or state.
#pragma once

#include <cstddef>

namespace Morvex {

constexpr int kMixMapMaxStates = 25;
constexpr int kMixMapAbsent = -1;

struct stMixMapHeader {
    int MixMapID;
    int NumStates;
    int StateTableOffset;  // from the start of the file
    int DynamicMapOffset;
};
static_assert(sizeof(stMixMapHeader) == 16);

// Offsets relative to the start of this header.
struct stMixMapStateHdr {
    int StateIndex;
    int OffsetMixCtlData;
    int Offset3DMixCtlData;
    int OffsetSubMixData;
    int OffsetMasterMixData;
    int OffsetPresetData;
    int OffsetEventCtlData;
    int Offset_Reserved_07;
};
static_assert(sizeof(stMixMapStateHdr) == 32);

struct stMixCtlHdr {
    int NumMixCtls;
    int NumNewMixDataProcs;
    int NumMainMixDataProcs;
    int NumMainMixCtlOut;
};
struct st3DMixCtlHdr {
    int Num3DMixCtls;
    int NumMainMap3DMixCtls;
    int Reserved_02;
    int Reserved_03;
};
struct stEvtCtlHdr {
    int NumEvents;
    int Reserved_01;
    int Reserved_02;
    int Reserved_03;
};
struct stMixChHdr {
    int NumMixChannels;
    int NumUniqueSFXOBJs;
    int NumMainIn;
    int NumSecIn;
};
static_assert(sizeof(stMixCtlHdr) == 16 && sizeof(st3DMixCtlHdr) == 16 && sizeof(stEvtCtlHdr) == 16 &&
              sizeof(stMixChHdr) == 16);

// A mix control: nINPUTID carries its curve shape in bits 24-27; the scale
// ids follow the head.
struct stMixCtlParams {
    unsigned nINPUTID;
    unsigned nUScaleCntSwing;
};
static_assert(sizeof(stMixCtlParams) == 8);

// One camera entry of a 3D mix control.
struct st3DStateParams {
    unsigned n3DSTATEINFOID;
    unsigned nCURVEID_DOPPLER;
    unsigned nQMinMax[4];  // nQ0MinMax .. nQ3MinMax
};
static_assert(sizeof(st3DStateParams) == 24);

struct st3DMixCtlParams {
    unsigned nINPUTID;  // bits 24-27: the number of camera entries that follow
};

struct stMixEvtParams {
    unsigned nEVTCTLID;
    unsigned nUScaleCntSwing;
    unsigned nTriggerID;
    unsigned nParam_00;
    unsigned nParam_01;
    unsigned nParam_02;
};
static_assert(sizeof(stMixEvtParams) == 24);

struct stSubMixChParams {
    unsigned MIXCHID;
    unsigned UpperLowerSwing;
};
struct stMasterMixChParams {
    unsigned MIXCHID;
    unsigned MixData;
    unsigned SFXOBJID;
};
static_assert(sizeof(stSubMixChParams) == 8 && sizeof(stMasterMixChParams) == 12);

// Fields packed into the words above.
inline unsigned MixScaleCount(unsigned scaleCntSwing) { return (scaleCntSwing >> 16) & 0x1F; }
inline unsigned MixExpandedScaleCount(unsigned scaleCntSwing) { return scaleCntSwing >> 24; }
inline int MixSwing(unsigned scaleCntSwing) { return static_cast<short>(scaleCntSwing & 0xFFFF); }
inline unsigned MixChannelInputCount(unsigned mixChId) { return (mixChId >> 16) & 0xFF; }
inline unsigned MixChannelState(unsigned mixChId) { return (mixChId >> 8) & 0xFF; }
inline int MixChannelUpper(unsigned upperLowerSwing) { return static_cast<int>((upperLowerSwing >> 16) & 0x7FFF); }
inline int MixChannelLower(unsigned upperLowerSwing) { return static_cast<int>(upperLowerSwing & 0xFFFF) - 65536; }
inline int MixMasterBaseLevel(unsigned mixData) { return static_cast<short>(mixData >> 16); }
inline unsigned Mix3DEntryCount(unsigned inputId) { return (inputId >> 24) & 0xF; }
inline unsigned Mix3DCamState(unsigned stateInfoId) { return (stateInfoId >> 24) & 0xF; }
inline unsigned Mix3DDistanceSource(unsigned stateInfoId) { return (stateInfoId >> 12) & 0xF; }
inline unsigned Mix3DAzimuthSource(unsigned stateInfoId) { return (stateInfoId >> 8) & 0xF; }
inline unsigned Mix3DDopplerVelocity(unsigned curveIdDoppler) { return curveIdDoppler & 0xFFFF; }
// Curve shape at azimuth boundary k (0 to 3).
inline unsigned Mix3DBoundaryCurve(unsigned curveIdDoppler, int k)
{
    static const int kShift[4] = {28, 16, 24, 20};
    return (curveIdDoppler >> kShift[k]) & 0xF;
}
inline int Mix3DMinDistance(unsigned minMax) { return static_cast<int>(minMax & 0x7FFF); }
inline int Mix3DMaxDistance(unsigned minMax) { return static_cast<int>((minMax >> 16) & 0x7FFF); }

// Preset words: a count word, then that many preset words, per master channel.
inline unsigned MixPresetWordCount(unsigned countWord) { return countWord & 0xFF; }
inline unsigned MixPresetType(unsigned countWord) { return (countWord >> 24) & 0xF; }
inline unsigned MixPresetSlot(unsigned presetWord) { return (presetWord >> 26) & 0x1F; }
inline unsigned MixPreset3DIndex(unsigned presetWord) { return (presetWord >> 21) & 0x1F; }
inline bool MixPresetAzimuthPass(unsigned presetWord) { return (presetWord >> 31) != 0; }
inline int MixPresetOffset(unsigned presetWord) { return static_cast<short>(presetWord & 0xFFFF); }
constexpr unsigned kMixMaxPresetWords = 31;
constexpr unsigned kMixMaxPresetSlot = 29;

// Event fields.
inline unsigned MixEvtEnvelope(unsigned evtCtlId) { return (evtCtlId >> 24) & 0xF; }
constexpr unsigned kMixEvtGated = 1u << 8;
constexpr unsigned kMixEvtLevelMode = 1u << 9;
constexpr unsigned kMixEvtRetrigger = 1u << 10;

// Record sizes in bytes, from their head words.
inline size_t MixCtlRecordSize(const stMixCtlParams& r) { return 8 + 4 * MixScaleCount(r.nUScaleCntSwing); }
inline size_t Mix3DCtlRecordSize(const st3DMixCtlParams& r) { return 4 + 24 * Mix3DEntryCount(r.nINPUTID); }
inline size_t MixEvtRecordSize(const stMixEvtParams& r) { return 24 + 4 * MixScaleCount(r.nUScaleCntSwing); }
inline size_t MixSubChRecordSize(const stSubMixChParams& r) { return 8 + 4 * MixChannelInputCount(r.MIXCHID); }
inline size_t MixMasterChRecordSize(const stMasterMixChParams& r) { return 12 + 4 * MixChannelInputCount(r.MIXCHID); }

}  // namespace Morvex
