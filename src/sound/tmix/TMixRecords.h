// The records of a crossfade table, as it lies in memory: one block, byte
// offsets from its first byte, 32-bit numbers in the machine's order.
// Pointer fields are empty in the file and filled when a track block
// attaches to its copy of the control part.
#pragma once

#include <cstdint>

namespace TMIX {

// A four-character asset type as the 32-bit word it is written as.
constexpr uint32_t FourCC(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}
constexpr uint32_t kOutSlk = FourCC("SLK ");   // granular engine data
constexpr uint32_t kOutSnr = FourCC("SNR ");   // a looped sample
constexpr uint32_t kOutCtrl = FourCC("CTRL");  // a control value

struct TBLKHDR {
    uint32_t BD_PROJECTID;
    uint32_t BD_GROUPID;
    uint32_t BD_TRACKBLOCK;
    uint32_t BD_VERSION;
    uint32_t num_xfades;  // crossfade records, in pairs
    uint32_t num_tracks;
    uint32_t num_ctltracks;  // also the number of control outputs
    uint32_t num_trackxfades;
    uint32_t num_trackassets;
    uint32_t num_outputtypes;
    uint32_t num_uniqueoutputs;  // outputs, that is assets
    uint32_t num_files;          // output value slots
    uint32_t num_enumtypes;      // input groups
    uint32_t num_uniqueinputs;
};
static_assert(sizeof(TBLKHDR) == 56);

struct TBLKOFFSETS {
    uint32_t enumdataoffset;
    uint32_t xfadeblockoffset;
    uint32_t trackblockoffset;
    uint32_t controlblockoffset;
    uint32_t controloutputoffset;
    uint32_t inputdatarangeoffset;
    uint32_t inputdataoffset;
    uint32_t outputdataoffset;
    uint32_t sampleblockoffset;
    uint32_t sampledataoffset;  // everything before it is the control part
};
static_assert(sizeof(TBLKOFFSETS) == 40);
constexpr uint32_t kOffsetsAt = 56;
constexpr uint32_t kInParmsAt = 96;

struct InRange {
    float min;
    float max;
};
static_assert(sizeof(InRange) == 8);

struct InParms {
    uint32_t ProjectID;
    uint32_t GroupID;
    uint32_t TrackBlockID;
    uint32_t enumtypeID;  // the group's number
    uint32_t numslots;
    uint32_t instance;
    InRange* pInRange;
    float* pSlots;
};
static_assert(sizeof(InParms) == 32);

struct XFParms {
    uint32_t RTID;
    uint32_t curveIDs;
    uint32_t nInputEnumType;
    uint32_t nInputEnum;
    uint32_t numVidorivs;
    float* pinput;
    float start;
    float length;
    float min;
    float max;
    float output;
};
static_assert(sizeof(XFParms) == 44);

struct XFScaleCtl {
    uint32_t startindex;
    uint32_t numVidorivs;  // scale records that follow
    uint32_t isFadeIn;
    float fscale;
};
static_assert(sizeof(XFScaleCtl) == 16);

// Two track assets, each named by its track's position and its index there.
struct XFScaleRec {
    uint32_t trackA;
    uint32_t assetA;
    uint32_t trackB;
    uint32_t assetB;
};
static_assert(sizeof(XFScaleRec) == 16);

struct TrackParms {
    uint32_t RTID;
    uint32_t numassets;  // asset pairs
    uint32_t offsetAssetParms;
    uint32_t numscale;  // crossfade ids that follow
    uint32_t nInputEnumType;
    uint32_t nInputEnum;
    float* pinput;
};
static_assert(sizeof(TrackParms) == 28);

struct TrackAsset {
    uint32_t RTID;
    uint32_t outputRTID;
    uint32_t outslot;
    uint32_t curveID;
    float inpoint;
    float length;
    float level;
    float* poutput;
};
static_assert(sizeof(TrackAsset) == 32);

struct CtrlPoint {
    uint32_t outputID;  // the control output it writes
    float x;
    float y;
    float* poutput;
};
static_assert(sizeof(CtrlPoint) == 16);

struct OutParms {
    uint32_t OutID;  // asset type
    uint32_t RTID;   // its output slot
    uint32_t dataoffset;
    void* pData;
    uint32_t outenumtype;
    uint32_t numoutputs;
    uint32_t control;  // on/off history, one bit a frame
    float unity;       // the RPM of a sample's natural pitch
    float* pslot;
};
static_assert(sizeof(OutParms) == 36);

// Bytes of one crossfade group: records A and B, the scale control, its records.
constexpr uint32_t XFGroupBytes(uint32_t scaleRecords)
{
    return 2 * sizeof(XFParms) + sizeof(XFScaleCtl) + scaleRecords * sizeof(XFScaleRec);
}
constexpr uint32_t TrackBytes(uint32_t numscale, uint32_t numassets)
{
    return sizeof(TrackParms) + 4 * numscale + 2 * numassets * sizeof(TrackAsset);
}
constexpr uint32_t CtrlTrackBytes(uint32_t numscale, uint32_t numpoints)
{
    return sizeof(TrackParms) + 4 * numscale + numpoints * sizeof(CtrlPoint);
}

enum eCTLMASK : uint32_t {
    FRAMEDELAY_0 = 0x3,
    FRAMEDELAY_8 = 0x1FF,
    FRAMEDELAY_16 = 0x1FFFF,
    FRAMEDELAY_24 = 0x1FFFFFF,
    FRAMEDELAY_31 = 0xFFFFFFFF,
};

}  // namespace TMIX
