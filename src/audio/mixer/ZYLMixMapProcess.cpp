// The mix map's frame: curves, controls, 3D roll-off and Doppler,
// envelopes, channel sums and the outputs of every master channel.
#include "audio/mixer/DMixID.h"
#include "audio/mixer/DMixIO.h"
#include "audio/mixer/ZYLMixMap.h"
#include "audio/mixer/ZYLMixShape.h"
#include "core/ConsoleArith.h"

using namespace Morvex;

namespace {

// Applied once per call and not scaled by the frame time, so the Doppler glide is counted in
// frames.
constexpr float DOPPLER_SMOOTHING_FACTOR = 0.2f;  // of the way to the target, per frame
// Envelope times are stored as whole frame counts and converted with this: 6 frames become 100 ms,
// and the 12-bit maximum of 4095 becomes about 68 seconds.
constexpr float kMsPerFrame = 16.66667f;
// Kept just below kMsPerFrame so that a one-frame time does not count as short; with whole frame
// counts only a time of zero does.
constexpr float kShortMs = 16.666f;  // less than one frame

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Game values reach these sums and products unchecked; they wrap as on the
// console (a 32-bit multiply or add, then an arithmetic shift).
int WrapAdd(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }
// Full scale is 32767, not 32768, so a product with it can lose one step: 32767 * 32767 >> 15 is
// 32766. Negative values round down, so -600 * 32767 >> 15 stays -600.
int MulQ15(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b)) >> 15; }

// The product of a control's scale values, Q15.
int ScaleProduct(int* const* scales, unsigned count)
{
    // With no scales the result is full scale, so callers need no special case. One scale of 16384
    // gives 16383.
    int g = 32767;
    for (unsigned i = 0; i < count; ++i) g = MulQ15(g, *scales[i]);
    return g;
}

// Roll-off position (Q15) of distance d between a boundary's limits.
int RolloffInput(float d, unsigned minMax)
{
    const int lo = Mix3DMinDistance(minMax), hi = Mix3DMaxDistance(minMax);
    float r;
    if (hi == lo) {
        // A boundary without a range: off at or below it, full beyond.
        r = d <= static_cast<float>(lo) ? 0.0f : 1.0f;
    } else {
        // Clamping d first keeps r within 0 to 1. With limits 10 and 50, a distance of 20 gives
        // 0.25, and a distance of 5 or the caller's -1 gives 0.
        float c = d < static_cast<float>(lo) ? static_cast<float>(lo) : d;
        if (c > static_cast<float>(hi)) c = static_cast<float>(hi);
        r = (c - static_cast<float>(lo)) / static_cast<float>(hi - lo);
    }
    return FloatToInt32Sat(32767.0f * r);
}

// Chooses the parameter entry a 3D control uses for a camera state. With entries for states 0 and
// 3, camera 3 gets its own entry and camera 5 falls back to the one for state 0.
const st3DStateParams* EntryForCamera(const st3DMixCtlParams* rec, int camState)
{
    // The entries lie directly behind the fixed record in the image, and the count is packed into
    // the record's input id.
    const st3DStateParams* entries = reinterpret_cast<const st3DStateParams*>(rec + 1);
    const unsigned n = Mix3DEntryCount(rec->nINPUTID);
    for (unsigned i = 0; i < n; ++i)
        if (static_cast<int>(Mix3DCamState(entries[i].n3DSTATEINFOID)) == camState) return &entries[i];
    // The default is searched in a second pass so that a default stored ahead of the exact match
    // cannot win over it.
    for (unsigned i = 0; i < n; ++i)
        if (Mix3DCamState(entries[i].n3DSTATEINFOID) == 0) return &entries[i];
    return entries;  // the check refuses records without a default entry
}

}  // namespace

// The order of the steps matters. UpdateMixCtls reads the Q15Output that UpdateCurves has just
// written, and MixMasterChannels combines the channel levels from UpdateMasterChannels with the
// roll-off, azimuth and Doppler from Update3DMixCtls. Moving a step ahead of its source would make
// it work with last frame's values.
void ZYLMixMap::ProcessMixMap(float dt, int camState)
{
    if (m_pMMHdr == nullptr) return;
    // The old state must be saved before it is overwritten, since Update3DMixCtls detects a camera
    // switch by comparing the two. Both start at 0, so a first frame with camera 0 is no switch
    // and relies on pCurStateParams being set already.
    m_PrevCamState = m_CurCamState;
    m_CurCamState = camState;
    m_fDeltaTime = dt;
    m_msDeltaTime = dt * 1000.0f;
    UpdateCurves();
    UpdateMixCtls();
    Update3DMixCtls();
    UpdateEvtMixCtls();
    UpdateSubChannels();
    UpdateMasterChannels();
    MixMasterChannels();
}

void ZYLMixMap::UpdateCurves()
{
    // Entries are grouped by shape, so the loop index doubles as the curve table id.
    // MAX_SHAPE_TYPES must not exceed the ten elements of m_CurveProcsTotal.
    for (int shape = 0; shape < MAX_SHAPE_TYPES; ++shape) {
        const stCurveCount& c = m_CurveProcsTotal[shape];
        for (int i = 0; i < c.nUsed; ++i) {
            stCurveDataProc& e = m_CurveProcs.pData[c.nFirst + i];
            e.Q15Output = ZYLMixShape::GetCurveOutput(static_cast<eMIXTABLEID>(shape), *e.pInputParam);
            e.dBOutput = ZYLMixShape::GetdBFromQ15(e.Q15Output);
        }
    }
}

void ZYLMixMap::UpdateMixCtls()
{
    for (int i = 0; i < m_MixCtlProcs.nUsed; ++i) {
        const stMixCtlSharedData& s = *m_MixCtlProcs.pData[i].psdata;
        stMixCtlUniqueData& u = *m_MixCtlProcs.pData[i].pudata;
        const int v = u.pstCurveData->Q15Output;
        // The multiplication binds before the shift. A curve at 32767 gives 0, no attenuation; a
        // curve at 0 with nRatio 16384 gives 16383, which leaves 32767 - 16383 = 16384, half
        // amplitude.
        const int scaled = s.nRatio * (32767 - v) >> 15;
        const int level = ZYLMixShape::GetdBFromQ15(32767 - scaled) + s.nOffset;
        const int g = ScaleProduct(u.ppScaleRatios, MixExpandedScaleCount(s.pstMixCtlParms->nUScaleCntSwing));
        // The scales multiply the decibel figure, not the amplitude: a level of -1200 with a half
        // scale becomes -600, and a scale of 0 gives 0 dB, not silence.
        u.CmpdBOut = MulQ15(level, g);
    }
}

void ZYLMixMap::Update3DMixCtls()
{
    // The chosen entry is kept in the shared data across frames, so it is looked up only when the
    // camera changes. The loop below reaches it through p3DMixCtlData_S.
    if (m_CurCamState != m_PrevCamState) {
        // The switch is immediate: each control takes the entry of the new camera.
        for (int i = 0; i < m_3DShared.nUsed; ++i) {
            st3DMixCtlSharedData& s = m_3DShared.pData[i];
            s.pCurStateParams = EntryForCamera(s.pMapParams, m_CurCamState);
            s.PrevCamState = m_PrevCamState;
            s.CurCamState = m_CurCamState;
            s.msSinceCamTrans = 0;
        }
    }
    for (int i = 0; i < m_3DProcs.nUsed; ++i) {
        const st3DStateParams& e = *m_3DProcs.pData[i].p3DMixCtlData_S->pCurStateParams;
        st3DMixCtlUniqueData& u = *m_3DProcs.pData[i].p3DMixCtlData_U;
        int* in = u.pInputs;
        if ((in[15] & 1) == 0) {  // the controller's position data are off
            u.dBRolloff = kMixSilentdB;
            u.q15Rolloff = 0;
            u.azimuth = 0;
            // Clearing this makes the glide start from no shift once the position data come back.
            u.DopplerCents = 0;
            continue;
        }
        const unsigned distanceSource = Mix3DDistanceSource(e.n3DSTATEINFOID);
        // The distances arrive in hundredths. A source other than 0 or 1 yields -1, which
        // RolloffInput raises to the boundary's minimum.
        const float d = distanceSource == 0 ? static_cast<float>(in[1]) / 100.0f
                        : distanceSource == 1 ? static_cast<float>(in[0]) / 100.0f
                                              : -1.0f;
        const unsigned azimuthSource = Mix3DAzimuthSource(e.n3DSTATEINFOID);
        u.azimuth = azimuthSource == 0 ? in[3] : (azimuthSource == 1 ? in[2] : 0);
        // The low 16 bits are a full turn, so negative angles wrap. The top two bits select
        // quadrant k and the rest is the way towards the next boundary: 0x5000 gives k = 1 and t =
        // 0x1000, a quarter of the way to boundary 2. From quadrant 3 the next boundary is 0
        // again.
        const int angle = u.azimuth & 0xFFFF;
        const int k = (angle >> 14) & 3;
        const int t = angle - k * 0x4000;
        const int k1 = (k + 1) & 3;
        // Silence needs the distance to exceed both neighbouring boundaries; beyond just one of
        // them, the two curves are still blended.
        if (d > static_cast<float>(Mix3DMaxDistance(e.nQMinMax[k])) && d > static_cast<float>(Mix3DMaxDistance(e.nQMinMax[k1]))) {
            u.dBRolloff = kMixSilentdB;
            u.q15Rolloff = 0;
            u.DopplerCents = 0;
            continue;
        }
        // Same order as the curve ids below, boundary k first, because t is measured from k.
        const int x[2] = {RolloffInput(d, e.nQMinMax[k]), RolloffInput(d, e.nQMinMax[k1])};
        u.q15Rolloff = ZYLMixShape::GetAzimShapeOutput(static_cast<eMIXTABLEID>(Mix3DBoundaryCurve(e.nCURVEID_DOPPLER, k)),
                                                       static_cast<eMIXTABLEID>(Mix3DBoundaryCurve(e.nCURVEID_DOPPLER, k1)), x, t);
        u.dBRolloff = ZYLMixShape::GetdBFromQ15(u.q15Rolloff);

        // Zero means the entry has no Doppler. It must be caught here, as D / n below could
        // otherwise become 0 / 0.
        const unsigned reference = Mix3DDopplerVelocity(e.nCURVEID_DOPPLER);
        if (reference == 0) continue;
        const float v = static_cast<float>(distanceSource == 1 ? in[13] : in[14]) / 100.0f;
        // The pass-by flag is used once: it is cleared when seen, and for that frame the target
        // stays 0, so the pitch glides towards no shift. Each distance source has its own bit.
        const unsigned passBy = distanceSource == 1 ? 0x80000000u : 0x40000000u;
        int target = 0;
        if (static_cast<unsigned>(in[15]) & passBy) {
            in[15] = static_cast<int>(static_cast<unsigned>(in[15]) & ~passBy);
        } else {
            const float D = static_cast<float>(reference);
            // A positive v lowers the pitch: with D = 340 and v = 34 the multiplier is 340 / 374,
            // about -165 cents. A sum of zero or less would give no usable ratio, so n falls back
            // to D, a multiplier of 1.
            float n = D + v;
            if (n <= 0.0f) n = D;
            target = ZYLMixShape::GetCentsFromPitchMult(D / n);
        }
        // Moves a fifth of the remaining gap, so a target of -165 from rest gives -33 in the first
        // frame.
        u.DopplerCents += FloatToInt32Sat(DOPPLER_SMOOTHING_FACTOR * static_cast<float>(target - u.DopplerCents));
    }
}

namespace {

struct Envelope {
    unsigned type;
    bool gated, retrigger;
    // Stage lengths in milliseconds. S limits the sustain of ungated envelopes only; a gated one
    // holds for as long as its trigger does.
    float A, S, Dy, R;
    int attackCurve, decayCurve, releaseCurve;
    // Q15 level where an ADSR decay ends and its sustain stays; the other types sustain at 32767.
    int L;
};

// Unpacks the record's bit fields. Each parameter word has a frame count in bits 0 to 11 and a
// curve number in bits 12 to 15, so nParam_00 = 0x3006 means an attack of 100 ms on curve 3.
Envelope ReadEnvelope(const stMixEvtParams& rec)
{
    Envelope e;
    e.type = MixEvtEnvelope(rec.nEVTCTLID);
    e.gated = (rec.nEVTCTLID & kMixEvtGated) != 0;
    e.retrigger = (rec.nEVTCTLID & kMixEvtRetrigger) != 0;
    e.A = static_cast<float>(rec.nParam_00 & 0xFFF) * kMsPerFrame;
    e.attackCurve = static_cast<int>((rec.nParam_00 >> 12) & 0xF);
    e.S = static_cast<float>(rec.nParam_01 & 0xFFF) * kMsPerFrame;
    e.decayCurve = static_cast<int>((rec.nParam_01 >> 12) & 0xF);
    e.Dy = static_cast<float>((rec.nParam_01 >> 16) & 0xFFF) * kMsPerFrame;
    e.R = static_cast<float>(rec.nParam_02 & 0xFFF) * kMsPerFrame;
    e.releaseCurve = static_cast<int>((rec.nParam_02 >> 12) & 0xF);
    e.L = static_cast<int>(rec.nParam_02 >> 16);
    return e;
}

float Curve(int shape, float y) { return ZYLMixShape::GetFloatCurveOutput(static_cast<eMIXTABLEID>(shape), y); }

// Returns the envelope to rest, so the next attack rises from 0 with a fresh clock. The output of
// 0 is 0 dB, which leaves a channel sum unchanged; level mode replaces it with silence.
void ClearEnvelope(stEvtMixCtlUniqueData& u)
{
    u.eCurrentStage = eEnvelopeStage_Off;
    u.msStageElapsed = 0.0f;
    u.qStart = 0;
    u.msStart = 0.0f;
    u.output = 0;
    u.qoutput = 0;
}

// Progress through a stage of `time` ms from msStart.
float Progress(const stEvtMixCtlUniqueData& u, float time)
{
    // Only the part of the stage after msStart counts, so a stage entered midway still runs from 0
    // to 1: with time 200, msStart 50 and 125 elapsed, the result is 0.5. An empty span is not
    // divided by.
    const float span = time - u.msStart;
    return span > 0.0f ? (u.msStageElapsed - u.msStart) / span : u.msStageElapsed - u.msStart;
}

// The clock is set to msStart, so time left over from the previous stage is dropped and the new
// stage begins at progress 0.
void EnterStage(stEvtMixCtlUniqueData& u, int stage, float msStart, int qStart)
{
    u.eCurrentStage = stage;
    u.msStart = msStart;
    u.msStageElapsed = msStart;
    u.qStart = qStart;
}

int Rising(const stEvtMixCtlUniqueData& u, int shape, float p)
{
    // Rises from wherever the stage began, so an attack that interrupts a release does not jump:
    // from 16383 a curve value of 0.5 gives 24575.
    return u.qStart + FloatToInt32Sat(static_cast<float>(32767 - u.qStart) * Curve(shape, p));
}

// Advances one envelope; stage changes continue at once with the new stage.
void AdvanceEnvelope(stEvtMixCtlUniqueData& u, const Envelope& e, int trigger)
{
    // An ungated envelope counts as held whatever the trigger does, so a short trigger still plays
    // it through.
    const bool held = !e.gated || trigger != 0;
    const bool isAR = e.type == DMENV_AR;
    // Several stages may end in one frame when their lengths are zero; the bound keeps a chain of
    // such changes from looping forever.
    for (int step = 0; step < 8; ++step) {
        switch (u.eCurrentStage) {
        // The caller lets a resting envelope through only with a nonzero trigger, and has already
        // added this frame's time to the clock.
        case eEnvelopeStage_Off: u.eCurrentStage = eEnvelopeStage_Attack; continue;
        case eEnvelopeStage_Attack:
            if (isAR || held) {
                if (u.msStageElapsed < e.A) {
                    const bool instant = e.type == DMENV_ADSR ? e.A < kShortMs : e.A == 0.0f;
                    u.qoutput = instant ? 32767 : Rising(u, e.attackCurve, Progress(u, e.A));
                    return;
                }
                // The attack ends at full level. AR goes straight to its release, ADSR decays, and
                // the remaining type sustains.
                EnterStage(u, isAR ? eEnvelopeStage_Release : (e.type == DMENV_ADSR ? eEnvelopeStage_Decay : eEnvelopeStage_Sustain),
                           0.0f, 32767);
                continue;
            }
            // An interrupted attack shortens the release to match. With A = 100, R = 200 and 25 ms
            // elapsed, the release starts at 150 ms and has 50 ms left, falling from the current
            // level.
            EnterStage(u, eEnvelopeStage_Release, e.A < kShortMs ? e.R : e.R * (e.A - u.msStageElapsed) / e.A, u.qoutput);
            continue;
        case eEnvelopeStage_Decay:
            if (held) {
                if (u.msStageElapsed <= e.Dy) {
                    // The curve is read backwards, so a rising curve makes f fall from 1 to 0 and
                    // the level move from qStart to L. From 32767 to an L of 16383, f = 0.5 gives
                    // 24575.
                    const float f = Curve(e.decayCurve, 1.0f - Progress(u, e.Dy));
                    u.qoutput = u.qStart + FloatToInt32Sat(static_cast<float>(e.L - u.qStart) * (1.0f - f));
                    return;
                }
                EnterStage(u, eEnvelopeStage_Sustain, 0.0f, e.L);
                continue;
            }
            // A decay of no length releases from the start of the release.
            EnterStage(u, eEnvelopeStage_Release, e.Dy > 0.0f ? e.R * (e.Dy - u.msStageElapsed) / e.Dy : e.R, u.qoutput);
            continue;
        case eEnvelopeStage_Sustain: {
            const int level = e.type == DMENV_ADSR ? e.L : 32767;
            if (held && (e.gated || u.msStageElapsed <= e.S)) {
                u.qoutput = level;
                // A gated hold has no time limit, so the clock is kept from growing.
                if (e.gated) u.msStageElapsed = 0.0f;
                return;
            }
            EnterStage(u, eEnvelopeStage_Release, 0.0f, level);
            continue;
        }
        case eEnvelopeStage_Release:
            // The end is tested before a retrigger. If the trigger is still nonzero at the next
            // call, a new attack starts from rest.
            if (u.msStageElapsed >= e.R) {
                ClearEnvelope(u);
                return;
            }
            if (trigger == 0 || !e.retrigger) {
                const float p = Progress(u, e.R);
                // An AR release is written for falling curves, the others for rising ones.
                u.qoutput = isAR ? u.qStart - FloatToInt32Sat(static_cast<float>(u.qStart) * Curve(e.releaseCurve, 1.0f - p))
                                 : FloatToInt32Sat(static_cast<float>(u.qStart) * Curve(e.releaseCurve, 1.0f - p));
                return;
            }
            // Mirrors the shortened release: with A = 100, R = 200 and 50 ms elapsed, the attack
            // starts at 75 ms and has 25 ms left. A retrigger at the very start of the release
            // gives msStart = A, so the attack is already over.
            EnterStage(u, eEnvelopeStage_Attack, e.R < kShortMs ? e.A : e.A * (e.R - u.msStageElapsed) / e.R, u.qoutput);
            continue;
        default: return;
        }
    }
}

}  // namespace

void ZYLMixMap::UpdateEvtMixCtls()
{
    for (int i = 0; i < m_EvtProcs.nUsed; ++i) {
        const stEvtMixCtlSharedData& s = *m_EvtProcs.pData[i].pData_S;
        stEvtMixCtlUniqueData& u = *m_EvtProcs.pData[i].pData_U;
        const stMixEvtParams& rec = *s.pMapParms;
        const bool levelMode = (rec.nEVTCTLID & kMixEvtLevelMode) != 0;
        const int trigger = *u.pTriggerPtr;
        // Resting envelopes are skipped here, before the clock advances, so the first frame of an
        // attack counts just its own time.
        if (u.eCurrentStage == eEnvelopeStage_Off && trigger == 0) {
            ClearEnvelope(u);
            if (levelMode) u.output = kMixSilentdB;
            continue;
        }
        u.msStageElapsed += m_msDeltaTime;
        const Envelope e = ReadEnvelope(rec);
        if (e.type == DMENV_AR || e.type == DMENV_ASR || e.type == DMENV_ADSR) AdvanceEnvelope(u, e, trigger);

        if (levelMode) {
            u.output = ZYLMixShape::GetdBFromQ15(u.qoutput);
        } else if (MixSwing(rec.nUScaleCntSwing) <= 0) {
            // Without a positive swing the envelope attenuates: nRatio 16384 at a full envelope
            // gives 32767 - 16383 = 16384, about half amplitude.
            u.output = ZYLMixShape::GetdBFromQ15(32767 - (s.nRatio * u.qoutput >> 15));
        } else {
            // With a positive swing the envelope lifts the level instead: for nRatio 16384 it runs
            // from 16383 at rest to 32766 at full, before the offset is added.
            u.output = ZYLMixShape::GetdBFromQ15((s.nRatio * u.qoutput >> 15) - s.nRatio + 32767) + s.nOffset;
        }
        const unsigned scales = MixExpandedScaleCount(rec.nUScaleCntSwing);
        if (scales != 0) {
            // In level mode the product scales the amplitude, so a scale of 0 silences; otherwise
            // it scales the decibel figure, and 0 means no change.
            const int g = ScaleProduct(u.ppScaleRatios, scales);
            u.output = levelMode ? ZYLMixShape::GetdBFromQ15(MulQ15(g, ZYLMixShape::GetQ15FromHundredthsdB(u.output)))
                                 : MulQ15(g, u.output);
        }
    }
}

void ZYLMixMap::UpdateSubChannels()
{
    for (int i = 0; i < m_SubProcs.nUsed; ++i) {
        const stMixChSharedData& s = *m_SubProcs.pData[i].pMixChData_S;
        stMixChUniqueData& u = *m_SubProcs.pData[i].pMixChData_U;
        const int n = s.NumInputs & 0xFF;
        // A channel without inputs keeps the Output it already has.
        if (n == 0) continue;
        int sum = 0;
        for (int j = 0; j < n; ++j) sum = WrapAdd(sum, *u.pInputs[j]);
        const unsigned limits = s.pMapParams->UpperLowerSwing;
        // The limits apply to the finished sum, so intermediate sums may pass them. The lower
        // limit is tested last.
        if (sum > MixChannelUpper(limits)) sum = MixChannelUpper(limits);
        if (sum < MixChannelLower(limits)) sum = MixChannelLower(limits);
        u.Output = sum;
    }
}

void ZYLMixMap::UpdateMasterChannels()
{
    for (int i = 0; i < m_MasterProcs.nUsed; ++i) {
        const stMasterMixChSharedData& s = *m_MasterProcs.pData[i].pMixChData_S;
        stMasterMixChUniqueData& u = *m_MasterProcs.pData[i].pMixChData_U;
        // Bit 0 of word 15 tells whether the destination is on. MixMasterChannels tests the same
        // bit.
        if ((u.pOutputs[15] & 1) == 0) {
            u.Output = kMixSilentdB;
            continue;
        }
        int level = MixMasterBaseLevel(s.pMapParams->MixData);
        const int n = s.NumInputs & 0xFF;
        for (int j = 0; j < n; ++j) {
            // One silent input silences the channel.
            if (*u.pInputs[j] == kMixSilentdB) {
                // Silence is a finite number, so adding it like any other level would let positive
                // inputs lift the channel back up. It is matched by exact value.
                level = kMixSilentdB;
                break;
            }
            level = WrapAdd(level, *u.pInputs[j]);
        }
        u.Output = level;
    }
}

namespace {

void WriteOutputSlot(int* outputs, unsigned slot, int value)
{
    // Each word holds two 16-bit slots, the even one in the low half, and the neighbour must
    // survive the write. Slot 5 is the high half of word 2.
    unsigned& word = reinterpret_cast<unsigned&>(outputs[slot / 2]);
    const unsigned v = static_cast<unsigned>(value) & 0xFFFF;
    word = (slot & 1) ? (word & 0x0000FFFFu) | (v << 16) : (word & 0xFFFF0000u) | v;
}

// For a frequency 25000 is the top of the range the mix below produces, so an off channel is left
// unfiltered; other types go to 0.
int OffValue(unsigned type) { return type == DMixIO::DMX_FREQ ? 25000 : 0; }

}  // namespace

void ZYLMixMap::MixMasterChannels()
{
    for (int i = 0; i < m_MasterProcs.nUsed; ++i) {
        const stMasterMixChSharedData& s = *m_MasterProcs.pData[i].pMixChData_S;
        const stMasterMixChUniqueData& u = *m_MasterProcs.pData[i].pMixChData_U;
        // The first word of a group is its header, with the type and, in the low five bits, the
        // number of preset words behind it. Hence the loop below starts at 1.
        const unsigned* group = s.pPRESETS;
        const unsigned type = MixPresetType(group[0]);
        const unsigned words = group[0] & 0x1F;
        if ((u.pOutputs[15] & 1) == 0) {
            // Off writes the first preset's slot only; the group's other slots keep their
            // contents.
            if (words > 0) WriteOutputSlot(u.pOutputs, MixPresetSlot(group[1]), OffValue(type));
            continue;
        }
        // NumInputs packs two counts: summed inputs in the low byte, 3D controls from bit 16. A
        // preset whose 3D index is not below this count is mixed without 3D data.
        const unsigned inputs3D = (static_cast<unsigned>(s.NumInputs) >> 16) & 0x1F;
        for (unsigned w = 1; w <= words; ++w) {
            const unsigned preset = group[w];
            const int o = MixPresetOffset(preset);
            const unsigned j = MixPreset3DIndex(preset);
            const int g = WrapAdd(u.Output, o);
            int value;
            if (j < inputs3D) {
                const st3DMixCtlUniqueData& c = *reinterpret_cast<const st3DMixCtlUniqueData*>(u.p3DData[j]);
                if (MixPresetAzimuthPass(preset)) {
                    value = c.azimuth;
                } else {
                    switch (type) {
                    // Doppler is added before the clamp, so the total stays between four octaves
                    // down and two up.
                    case DMixIO::DMX_PITCH: value = ClampInt(WrapAdd(g, c.DopplerCents), -4800, 2400); break;
                    case DMixIO::DMX_FREQ:
                        // The level is read as cents below the 25000 ceiling: -1200 halves it to
                        // 12500.
                        value = FloatToInt32Sat(25000.0f * ZYLMixShape::GetPitchMultFromCents(ClampInt(g, kMixSilentdB, 0)));
                        break;
                    case DMixIO::DMX_AZIM: value = u.Output; break;
                    // Roll-off and level add because both are in hundredths of a decibel. The
                    // clamp keeps the result at or below full scale, and a silent channel at
                    // silence.
                    default: value = ZYLMixShape::GetQ15FromHundredthsdB(ClampInt(WrapAdd(g, c.dBRolloff), kMixSilentdB, 0)); break;
                    }
                }
            } else {
                switch (type) {
                case DMixIO::DMX_PITCH: value = ClampInt(g, -4800, 2400); break;
                case DMixIO::DMX_FREQ:
                    value = FloatToInt32Sat(25000.0f * ZYLMixShape::GetPitchMultFromCents(ClampInt(g, kMixSilentdB, 0)));
                    break;
                case DMixIO::DMX_AZIM: value = ClampInt(g, 0, 25000); break;
                default: value = ZYLMixShape::GetQ15FromHundredthsdB(ClampInt(g, kMixSilentdB, 0)); break;
                }
            }
            WriteOutputSlot(u.pOutputs, MixPresetSlot(preset), value);
        }
    }
}
