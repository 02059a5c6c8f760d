/*
 * Evaluates a crossfade table in place, turning input values into gains and on/off calls.
 * Initialize points a block at the loaded table, and AttachControlData points it at a control part
 * and turns the IDs and offsets in its records into pointers. Update does nothing until that has
 * happened. It then computes the crossfade outputs, clears the output slots, and lets the tracks
 * write gains scaled by those crossfades. Control tracks interpolate between points into their own
 * slots. Finally, each output's recent on/off history decides whether TurnOn or TurnOff is called.
 */
#include "sound/tmix/TMix.h"

#include "core/Korb.hpp"
#include "sound/tmix/TMixSys.h"

namespace TMIX {

namespace {

// The table index of t; a value that is not a number reads the first entry.
int CosIndex(float t)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also lands here
    // rather than in the integer conversion.
    if (!(t > 0.0f)) return 0;
    if (t >= 1.0f) return 511;
    // Truncates rather than rounds: t = 0.5 gives 255.
    return int(511.0f * t);
}

// Offsets count bytes from the base, whatever the type of the record found there.
template <typename T>
T* At(void* base, uint32_t offset)
{
    return reinterpret_cast<T*>(static_cast<unsigned char*>(base) + offset);
}

}  // namespace

// Even curves fall from 1 to 0 as t goes from 0 to 1, and odd ones rise. Curves 0 to 7 read the
// cosine table or its complement, plain or squared; 8 and 9 are linear. Values of t outside 0 to 1
// hold the end value.
float GetXFadeOut(float t, uint32_t curve)
{
    const float* c = fCosTable;
    switch (curve) {
        case 0: return c[CosIndex(t)];
        case 1: return c[511 - CosIndex(t)];
        case 2: return c[CosIndex(t)] * c[CosIndex(t)];
        case 3: return c[511 - CosIndex(t)] * c[511 - CosIndex(t)];
        case 4: return 1.0f - c[CosIndex(1.0f - t)];
        case 5: return 1.0f - c[CosIndex(t)];
        case 6: return 1.0f - c[CosIndex(1.0f - t)] * c[CosIndex(1.0f - t)];
        case 7: return 1.0f - c[CosIndex(t)] * c[CosIndex(t)];
        case 8: return t < 0.0f ? 1.0f : t <= 1.0f ? 1.0f - t : 0.0f;
        case 9: return t < 0.0f ? 0.0f : t <= 1.0f ? t : 1.0f;
        default: return 0.0f;
    }
}

TrackBlock::~TrackBlock()
{
    if (mpSys == nullptr) return;
    // The system goes with the block whose removal returns 0.
    if (mpSys->RemoveTrackBlock(this) == 0) DestroySys();
}

// These defaults let a plain block compute gains with no voices behind it; a derived class
// overrides them to act on the outputs.
void TrackBlock::AssignInParms(float*, InParms*) {}
void TrackBlock::AssignOutParms(OutParms*) {}
void TrackBlock::SetVoiceCount(uint32_t, uint32_t, uint32_t) {}
void TrackBlock::TurnOn(OutParms*) {}
// Returning true tells CheckControl that the output is finished, so its history is cleared at the
// first silent frame.
bool TrackBlock::TurnOff(OutParms*, eCTLMASK) { return true; }
void TrackBlock::Disconnect(const void*, bool) {}
void TrackBlock::Reconnect() {}

void TrackBlock::PointInto(void* part)
{
    // Must come first, because Header() reads m_pTrackBlock for the counts used below.
    m_pTrackBlock = part;
    m_pOffsets = At<TBLKOFFSETS>(part, kOffsetsAt);
    const TBLKOFFSETS& o = *m_pOffsets;
    m_pInParms = At<InParms>(part, kInParmsAt);
    m_pXFBlocks = At<unsigned char>(part, o.xfadeblockoffset);
    m_pTrackParms = At<TrackParms>(part, o.trackblockoffset);
    m_pTrackAssets = nullptr;
    // GetTrackAsset walks from m_pTrackParms, so that pointer has to be set before this call.
    if (Header()->num_tracks > 0) m_pTrackAssets = GetTrackAsset(0, 0);
    m_pCtrlTrackParms = At<TrackParms>(part, o.controlblockoffset);
    m_pCtrlOutParms = At<OutParms>(part, o.controloutputoffset);
    m_pOutParms = At<OutParms>(part, o.sampleblockoffset);
    m_pInRange = At<InRange>(part, o.inputdatarangeoffset);
    m_pInputArray = At<float>(part, o.inputdataoffset);
    m_pOutputArray = At<float>(part, o.outputdataoffset);
    // Control outputs share the output array and start after the first num_files slots.
    m_pCtlOutpuArray = m_pOutputArray + Header()->num_files;
    // The asset data are never copied: always in the table as loaded.
    m_pSampleData = At<unsigned char>(m_pTmxBin, o.sampledataoffset);
}

void TrackBlock::Initialize(void* table, bool reg)
{
    // Set before PointInto, which takes the sample data from this pointer even when the control
    // part lies elsewhere.
    m_pTmxBin = table;
    PointInto(table);
    for (const void* section : {static_cast<const void*>(m_pOffsets), static_cast<const void*>(m_pInParms),
                                static_cast<const void*>(m_pXFBlocks), static_cast<const void*>(m_pTrackParms),
                                static_cast<const void*>(m_pCtrlTrackParms), static_cast<const void*>(m_pCtrlOutParms),
                                static_cast<const void*>(m_pOutParms), static_cast<const void*>(m_pInRange),
                                static_cast<const void*>(m_pInputArray), static_cast<const void*>(m_pOutputArray)})
        bAssertMsg(bIsValidPointer(section, 4), "%s", "bIsValidPointer");
    m_bInitialized = true;
    // Without reg the block stays unattached, and Update returns at once until AttachControlData
    // is called.
    if (reg) GetSys()->AddTrackBlock(this);
}

void TrackBlock::AttachControlData(void* part)
{
    // Replaces the section pointers set by Initialize, so the records resolved next are those of
    // this part.
    PointInto(part);
    ParseBinary();
    m_bAttached = true;
}

void TrackBlock::Detach()
{
    if (mpSys != nullptr) mpSys->RemoveTrackBlock(this);
    m_bAttached = false;
}

InParms* TrackBlock::GetInParms(uint32_t group) const
{
    for (uint32_t i = 0; i < Header()->num_enumtypes; ++i)
        if (m_pInParms[i].enumtypeID == group) return &m_pInParms[i];
    return nullptr;
}

// Track records vary in size with their scale IDs and assets, so the nth is found by walking over
// those before it. n has to be below num_tracks for a real record.
TrackParms* TrackBlock::GetTrackParms(uint32_t n) const
{
    unsigned char* at = reinterpret_cast<unsigned char*>(m_pTrackParms);
    for (uint32_t i = 0; i < n; ++i) {
        const TrackParms* t = reinterpret_cast<const TrackParms*>(at);
        at += TrackBytes(t->numscale, t->numassets);
    }
    return reinterpret_cast<TrackParms*>(at);
}

// A track record is followed by numscale four-byte IDs and then its assets. k counts single
// assets, two for each of numassets: pair 1 is k = 2 and k = 3.
TrackAsset* TrackBlock::GetTrackAsset(uint32_t track, uint32_t k) const
{
    TrackParms* t = GetTrackParms(track);
    unsigned char* ids = reinterpret_cast<unsigned char*>(t + 1);
    return reinterpret_cast<TrackAsset*>(ids + 4 * t->numscale) + k;
}

XFParms* TrackBlock::GetXFParms(uint32_t id) const
{
    unsigned char* at = m_pXFBlocks;
    // Crossfades are stored in pairs, each followed by one scale control and its records, so
    // num_xfades = 6 means three groups of varying size.
    for (uint32_t g = 0; g < Header()->num_xfades / 2; ++g) {
        XFParms* pair = reinterpret_cast<XFParms*>(at);
        if (pair[0].RTID == id) return &pair[0];
        if (pair[1].RTID == id) return &pair[1];
        const XFScaleCtl* s = reinterpret_cast<const XFScaleCtl*>(pair + 2);
        at += XFGroupBytes(s->numVidorivs);
    }
    return nullptr;
}

// Reads pSlots, so the groups need their slot pointers before this is called. An unknown group
// gives null; slot has to be below the group's numslots.
float* TrackBlock::InputOf(uint32_t group, uint32_t slot) const
{
    const InParms* g = GetInParms(group);
    return g != nullptr ? g->pSlots + slot : nullptr;
}

void TrackBlock::FixupInputPtrs()
{
    const TBLKHDR& h = *Header();
    float* values = m_pInputArray;
    InRange* ranges = m_pInRange;
    // Groups take consecutive runs of the shared arrays: after a group of 3 slots, the next starts
    // at index 3. This loop has to run first because InputOf below depends on pSlots.
    for (uint32_t i = 0; i < h.num_enumtypes; ++i) {
        m_pInParms[i].pSlots = values;
        m_pInParms[i].pInRange = ranges;
        values += m_pInParms[i].numslots;
        ranges += m_pInParms[i].numslots;
    }
    unsigned char* at = m_pXFBlocks;
    for (uint32_t g = 0; g < h.num_xfades / 2; ++g) {
        XFParms* pair = reinterpret_cast<XFParms*>(at);
        for (int k = 0; k < 2; ++k) pair[k].pinput = InputOf(pair[k].nInputEnumType, pair[k].nInputEnum);
        at += XFGroupBytes(reinterpret_cast<XFScaleCtl*>(pair + 2)->numVidorivs);
    }
    TrackParms* t = m_pTrackParms;
    for (uint32_t n = 0; n < h.num_tracks; ++n) {
        t->pinput = InputOf(t->nInputEnumType, t->nInputEnum);
        t = reinterpret_cast<TrackParms*>(reinterpret_cast<unsigned char*>(t) + TrackBytes(t->numscale, t->numassets));
    }
    t = m_pCtrlTrackParms;
    for (uint32_t n = 0; n < h.num_ctltracks; ++n) {
        t->pinput = InputOf(t->nInputEnumType, t->nInputEnum);
        t = reinterpret_cast<TrackParms*>(reinterpret_cast<unsigned char*>(t) +
                                          CtrlTrackBytes(t->numscale, t->numassets));
    }
}

void TrackBlock::FixupOutputPtrs()
{
    const TBLKHDR& h = *Header();
    for (uint32_t i = 0; i < h.num_uniqueoutputs; ++i) {
        OutParms& o = m_pOutParms[i];
        o.pData = m_pSampleData + o.dataoffset;
        // RTID serves both as the slot index and as the key that track assets are matched against
        // below.
        o.pslot = m_pOutputArray + o.RTID;
        AssignOutParms(&o);
    }
    // Reports, for each of the three types, how many ordinary outputs and how many control outputs
    // the table has.
    for (uint32_t type : {kOutSlk, kOutSnr, kOutCtrl}) {
        uint32_t outputs = 0, controls = 0;
        for (uint32_t i = 0; i < h.num_uniqueoutputs; ++i) outputs += m_pOutParms[i].OutID == type;
        for (uint32_t i = 0; i < h.num_ctltracks; ++i) controls += m_pCtrlOutParms[i].OutID == type;
        SetVoiceCount(type, outputs, controls);
    }
    TrackParms* t = m_pTrackParms;
    for (uint32_t n = 0; n < h.num_tracks; ++n) {
        TrackAsset* a = reinterpret_cast<TrackAsset*>(reinterpret_cast<unsigned char*>(t + 1) + 4 * t->numscale);
        // Both assets of a pair are resolved, hence twice numassets. UpdateTracks writes through
        // these pointers, so each outputRTID needs an output with the same RTID.
        for (uint32_t k = 0; k < 2 * t->numassets; ++k) {
            a[k].poutput = nullptr;
            for (uint32_t i = 0; i < h.num_uniqueoutputs; ++i)
                if (m_pOutParms[i].RTID == a[k].outputRTID) a[k].poutput = m_pOutParms[i].pslot;
        }
        t = reinterpret_cast<TrackParms*>(reinterpret_cast<unsigned char*>(t) + TrackBytes(t->numscale, t->numassets));
    }
    for (uint32_t i = 0; i < h.num_ctltracks; ++i) {
        OutParms& o = m_pCtrlOutParms[i];
        // Control outputs carry no sample data, just a slot in the control section of the output
        // array.
        o.pData = nullptr;
        o.pslot = m_pCtlOutpuArray + o.RTID;
        AssignOutParms(&o);
    }
    t = m_pCtrlTrackParms;
    for (uint32_t n = 0; n < h.num_ctltracks; ++n) {
        CtrlPoint* p = reinterpret_cast<CtrlPoint*>(reinterpret_cast<unsigned char*>(t + 1) + 4 * t->numscale);
        // Control points are single records, not pairs, and each names its own output.
        for (uint32_t k = 0; k < t->numassets; ++k) {
            p[k].poutput = nullptr;
            for (uint32_t i = 0; i < h.num_ctltracks; ++i)
                if (m_pCtrlOutParms[i].RTID == p[k].outputID) p[k].poutput = m_pCtrlOutParms[i].pslot;
        }
        t = reinterpret_cast<TrackParms*>(reinterpret_cast<unsigned char*>(t) +
                                          CtrlTrackBytes(t->numscale, t->numassets));
    }
}

void TrackBlock::ParseBinary()
{
    FixupInputPtrs();
    FixupOutputPtrs();
    // Runs after both fixups, so an override receives resolved slot and range pointers.
    for (uint32_t i = 0; i < Header()->num_enumtypes; ++i) AssignInParms(m_pInParms[i].pSlots, &m_pInParms[i]);
}

void TrackBlock::UpdateXFades()
{
    unsigned char* at = m_pXFBlocks;
    for (uint32_t g = 0; g < Header()->num_xfades / 2; ++g) {
        XFParms* pair = reinterpret_cast<XFParms*>(at);
        XFScaleCtl& s = *reinterpret_cast<XFScaleCtl*>(pair + 2);
        const XFScaleRec* recs = reinterpret_cast<const XFScaleRec*>(&s + 1);
        // Stays 0 when the input lies in none of the records' spans; a pair with isFadeIn set then
        // evaluates its curves at 1.
        s.fscale = 0.0f;
        for (uint32_t r = 0; r < s.numVidorivs; ++r) {
            const TrackAsset& a = *GetTrackAsset(recs[r].trackA, recs[r].assetA);
            const TrackAsset& b = *GetTrackAsset(recs[r].trackB, recs[r].assetB);
            const float x = *GetTrackParms(recs[r].trackA)->pinput;
            // The span runs from the start of asset A to the end of asset B, and the first record
            // containing x wins. Between the two ramps, t for B is negative and its curve holds
            // its value at 0.
            if (!(a.inpoint < x && x < b.inpoint + b.length)) continue;
            s.fscale = x < a.inpoint + a.length ? GetXFadeOut((x - a.inpoint) / a.length, a.curveID)
                                                : GetXFadeOut((x - b.inpoint) / b.length, b.curveID);
            break;
        }
        for (int k = 0; k < 2; ++k) {
            XFParms& xf = pair[k];
            float v = (*xf.pinput - xf.start) / xf.length;
            // The limits go through the same mapping as the input, so clamping v amounts to
            // clamping the input between min and max.
            const float lo = (xf.min - xf.start) / xf.length;
            const float hi = (xf.max - xf.start) / xf.length;
            if (v < lo) v = lo;
            if (v > hi) v = hi;
            // With v = 0.5 and fscale = 0.5 the curve is read at 0.75.
            if (s.isFadeIn != 0) v = 1.0f - v * s.fscale;
            xf.output = GetXFadeOut(v, xf.curveIDs);
        }
        at += XFGroupBytes(s.numVidorivs);
    }
}

void TrackBlock::UpdateTracks()
{
    TrackParms* t = m_pTrackParms;
    for (uint32_t n = 0; n < Header()->num_tracks; ++n) {
        const uint32_t* ids = reinterpret_cast<const uint32_t*>(t + 1);
        float scale = 1.0f;
        // Crossfades multiply: outputs of 0.5 and 0.8 scale the track by 0.4. An ID with no
        // crossfade leaves the scale unchanged.
        for (uint32_t i = 0; i < t->numscale; ++i)
            if (const XFParms* xf = GetXFParms(ids[i])) scale *= xf->output;
        const TrackAsset* assets = reinterpret_cast<const TrackAsset*>(ids + t->numscale);
        const float x = *t->pinput;
        for (uint32_t k = 0; k < t->numassets; ++k) {
            const TrackAsset& a = assets[2 * k];
            const TrackAsset& b = assets[2 * k + 1];
            // Each pair is a ramp, a plateau and a second ramp. With A at 1000 for 500 and B at
            // 3000 for 1000, an input of 1250 reads A's curve at 0.5, 2000 gives A's full level,
            // and 3500 reads B's curve at 0.5. Outside the span nothing is written, so the slot
            // keeps the zero from Update.
            if (x <= a.inpoint || x >= b.inpoint + b.length) continue;
            if (x < a.inpoint + a.length)
                *a.poutput = a.level * scale * GetXFadeOut((x - a.inpoint) / a.length, a.curveID);
            else if (x < b.inpoint)
                *a.poutput = a.level * scale;
            else
                *b.poutput = b.level * scale * GetXFadeOut((x - b.inpoint) / b.length, b.curveID);
        }
        t = reinterpret_cast<TrackParms*>(reinterpret_cast<unsigned char*>(t) + TrackBytes(t->numscale, t->numassets));
    }
}

void TrackBlock::UpdateControlTracks()
{
    TrackParms* t = m_pCtrlTrackParms;
    for (uint32_t n = 0; n < Header()->num_ctltracks; ++n) {
        const CtrlPoint* p = reinterpret_cast<const CtrlPoint*>(reinterpret_cast<unsigned char*>(t + 1) + 4 * t->numscale);
        const uint32_t count = t->numassets;
        const float x = *t->pinput;
        // Interpolation needs a segment, so a track with fewer than two points writes nothing.
        if (count >= 2) {
            uint32_t k = 0;
            for (; k + 1 < count; ++k) {
                // A segment includes its left point but not its right one, so the divisor below is
                // never zero. Between (0, 0) and (10, 1), an input of 5 gives 0.5.
                if (p[k].x <= x && x < p[k + 1].x) {
                    *p[k].poutput = p[k].y + (x - p[k].x) * (p[k + 1].y - p[k].y) / (p[k + 1].x - p[k].x);
                    break;
                }
            }
            if (k + 1 == count) *p[count - 1].poutput = p[count - 1].y;
        }
        t = reinterpret_cast<TrackParms*>(reinterpret_cast<unsigned char*>(t) + CtrlTrackBytes(t->numscale, count));
    }
}

// Bit 0 of control is the current frame, and higher bits are older ones. A lowest pair of 01 means
// the output has just started, and 10 that it has just fallen silent. The longer masks match when
// the last sound lies exactly 8, 16, 24 or 31 frames back, so a refused TurnOff is offered again
// at those points.
void TrackBlock::CheckControl(OutParms* output)
{
    const uint32_t c = output->control;
    if (c == 0) return;
    if ((c & 3u) == 1u) {
        TurnOn(output);
        return;
    }
    eCTLMASK mask;
    if ((c & 3u) == 2u)
        mask = FRAMEDELAY_0;
    else if ((c & 0x1FFu) == 0x100u)
        mask = FRAMEDELAY_8;
    else if ((c & 0x1FFFFu) == 0x10000u)
        mask = FRAMEDELAY_16;
    else if ((c & 0x1FFFFFFu) == 0x1000000u)
        mask = FRAMEDELAY_24;
    else if (c == 0x80000000u)
        mask = FRAMEDELAY_31;
    else
        return;
    // Clearing the history stops further offers; the next non-zero gain then reads as a fresh
    // start and calls TurnOn.
    if (TurnOff(output, mask)) output->control = 0;
}

void TrackBlock::Update(float)
{
    if (!m_bAttached) return;
    // Comes before UpdateTracks, which multiplies by the crossfade outputs computed here.
    UpdateXFades();
    const TBLKHDR& h = *Header();
    // Tracks write just the slots that are active, so without this a gain from the last frame
    // would linger and the output would never count as silent.
    for (uint32_t i = 0; i < h.num_uniqueoutputs; ++i) m_pOutputArray[i] = 0.0f;
    UpdateTracks();
    UpdateControlTracks();
    for (uint32_t i = 0; i < h.num_uniqueoutputs; ++i) {
        OutParms& o = m_pOutParms[i];
        // Shifts in one bit per update, so the 32-bit word remembers the last 32 updates: sound,
        // sound, silence ends in binary 110.
        o.control = o.control << 1 | (*o.pslot != 0.0f ? 1u : 0u);
        CheckControl(&o);
    }
}

}  // namespace TMIX
