// The hardware voice layer: requests, voice starts, ramped pushes.
#include "audio/hal/WiiHal.h"

#include <cstring>
#include <new>

#include "audio/core/System.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSReport.h"

namespace qv { namespace audio { namespace core {

namespace {
// The twelve levels in the voice's mix-channel order.
constexpr uint16_t WiiHalLevels::*kLevels[AX_MIX_CHANNELS] = {
    &WiiHalLevels::vL1,  &WiiHalLevels::vR1,  &WiiHalLevels::vS1,  &WiiHalLevels::vAL1,
    &WiiHalLevels::vAR1, &WiiHalLevels::vAS1, &WiiHalLevels::vBL1, &WiiHalLevels::vBR1,
    &WiiHalLevels::vBS1, &WiiHalLevels::vCL1, &WiiHalLevels::vCR1, &WiiHalLevels::vCS1,
};
// The main bus: front left, front right, surround left, surround right.
constexpr int kMainChannels[4] = {AX_MIX_L, AX_MIX_R, AX_MIX_S, AX_MIX_CL};
// The eight wet buses: aux A's four channels, then aux B's.
constexpr int kWetChannels[8] = {AX_MIX_AL, AX_MIX_AR, AX_MIX_AS, AX_MIX_CR,
                                 AX_MIX_BL, AX_MIX_BR, AX_MIX_BS, AX_MIX_CS};
// These four channels are multiplied by the voice's dry level; the other eight carry their wet
// level unscaled.
constexpr bool IsMain(int c) { return c == AX_MIX_L || c == AX_MIX_R || c == AX_MIX_S || c == AX_MIX_CL; }

// Mixer-control bits of a non-zero level and of a non-zero delta.
constexpr uint32_t kLevelBits[AX_MIX_CHANNELS] = {0x1,      0x2,       0x8,       0x10000,   0x20000,   0x80000,
                                                  0x200000, 0x400000,  0x1000000, 0x4000000, 0x8000000, 0x20000000};
// Left and right of a bus share one delta bit, so a ramp on either of them sets it.
constexpr uint32_t kDeltaBits[AX_MIX_CHANNELS] = {0x4,      0x4,      0x10,      0x40000,    0x40000,    0x100000,
                                                  0x800000, 0x800000, 0x2000000, 0x10000000, 0x10000000, 0x40000000};
constexpr uint32_t kMixerCtrlBase = 0x80000000u;
// Covers the parameter groups StartQueuedVoice writes for every voice; the filter bits are added
// only when a filter is switched on.
constexpr uint32_t kSyncStart = AX_SYNC_USER_SRC | AX_SYNC_USER_VE | AX_SYNC_USER_MIXCTRL | AX_SYNC_USER_MIX;

// A level, volume or product as the hardware takes it: truncated, and held
// to 16 bits (a caller's level above 2 or below 0 does not wrap around).
uint16_t ToU16(float v) { return v <= 0.0f ? 0 : v >= 65535.0f ? 0xFFFF : static_cast<uint16_t>(static_cast<int32_t>(v)); }
// 1.0 becomes 32767, 0.5 becomes 16383 after truncation, and 2.0 becomes 65534; 2.5 is held at
// 65535.
uint16_t ToLevel(float v) { return ToU16(v * 32767.0f); }
// A 16.16 rate ratio; a negative ratio is 0.
uint32_t ToRatio(float ratio)
{
    // 1.5 becomes 0x18000. The upper limit is the largest float below 2^32, so the conversion
    // stays in range.
    const float r = ratio * 65536.0f;
    return r <= 0.0f ? 0u : r >= 4294967040.0f ? 0xFFFFFF00u : static_cast<uint32_t>(r);
}

// Builds the word from the current volumes and deltas, so it has to run after both are final. A
// channel that ramps up from zero gets just its delta bit.
uint32_t MixerCtrl(const AXPBMIX& mix)
{
    uint32_t ctrl = kMixerCtrlBase;
    for (int c = 0; c < int(AX_MIX_CHANNELS); ++c) {
        if (mix.vol[c]) ctrl |= kLevelBits[c];
        if (mix.delta[c]) ctrl |= kDeltaBits[c];
    }
    return ctrl;
}

void ResetBiquadHistory(AXPBBIQUAD& bq) { bq.xn1 = bq.xn2 = bq.yn1 = bq.yn2 = 0; }

// The values arrive as unsigned 16-bit patterns and are taken as signed: 0xC000 becomes -16384.
void CopyCoefficients(AXPBBIQUAD& bq, const WiiHalMix& m)
{
    bq.b0 = static_cast<int16_t>(m.b0);
    bq.b1 = static_cast<int16_t>(m.b1);
    bq.b2 = static_cast<int16_t>(m.b2);
    bq.a1 = static_cast<int16_t>(m.a1);
    bq.a2 = static_cast<int16_t>(m.a2);
}

constexpr uint32_t Align8(uint32_t v) { return (v + 7) / 8 * 8; }
constexpr uint32_t kObjectBytes = Align8(sizeof(WiiHal));
constexpr uint32_t kHalMixBytes = Align8(WiiHal::kSlots * sizeof(WiiHalMix));
constexpr uint32_t kUpdateMixBytes = Align8(WiiHal::kSlots * sizeof(WiiUpdateMix));
// One block holds the object, the two slot tables and, last, the start list, whose single bytes
// need no alignment.
constexpr uint32_t kBlockBytes = kObjectBytes + kHalMixBytes + kUpdateMixBytes + WiiHal::kSlots;
}  // namespace

// Returns the existing instance when there is one. The new one is published only after its timer
// and capture buffer both exist, so a failure leaves nothing behind.
WiiHal* WiiHal::CreateInstance()
{
    System* system = System::spInstance;
    if (!system) return nullptr;
    if (spInstance) return spInstance;
    uint8_t* mem = static_cast<uint8_t*>(system->mpAllocator->Alloc(kBlockBytes, "qv::audio::core::WiiHal", 0, 16, 0));
    if (!mem) return nullptr;
    std::memset(mem, 0, kBlockBytes);
    WiiHal* hal = new (mem) WiiHal();
    hal->mProcessHwPlugIns = 0;
    hal->mNumStartVoices = 0;
    hal->mpWiiHalMixes = reinterpret_cast<WiiHalMix*>(mem + kObjectBytes);
    hal->mpWiiUpdateMixes = reinterpret_cast<WiiUpdateMix*>(mem + kObjectBytes + kHalMixBytes);
    hal->mpStartVoices = mem + kObjectBytes + kHalMixBytes + kUpdateMixBytes;
    hal->mHwTimerManager.mTimerPeriod = 0.0f;
    hal->mHwTimerAdded = hal->AddTimer(&hal->mHwTimerHandle, HwTimerClient, hal, "WiiHal", kTimerFrames) == 0;
    if (hal->mHwTimerAdded) hal->mpWiiFxBuffer = WiiFxBuffer::CreateInstance();
    if (!hal->mHwTimerAdded || !hal->mpWiiFxBuffer) {
        // The timer handle lies inside this block, so it must leave the timer collection before
        // the memory is freed.
        if (hal->mHwTimerAdded) hal->RemoveTimer(&hal->mHwTimerHandle);
        hal->~WiiHal();
        system->mpAllocator->Free(mem, 0);
        return nullptr;
    }
    spInstance = hal;
    return hal;
}

void WiiHal::DestroyInstance()
{
    WiiHal* hal = spInstance;
    if (!hal) return;
    // Keeps the timer callback, which walks the slot tables, from running while they are being
    // taken down.
    const BOOL level = OSDisableInterrupts();
    spInstance = nullptr;
    hal->RemoveTimer(&hal->mHwTimerHandle);
    hal->mpWiiFxBuffer->Release();
    hal->~WiiHal();
    System::spInstance->mpAllocator->Free(hal, 0);
    OSRestoreInterrupts(level);
}

// Claims the slot given by the hardware voice's own index and returns it, or -1 for a null voice,
// an index out of range or a slot already taken. It only stores the parameters; StartVoice is
// needed to make the voice sound.
int WiiHal::AddVoice(AXVPB* axVoice, const float pan[4], float dry, const float wet[8], float pitch, bool paused)
{
    if (!axVoice) return -1;
    const int slot = static_cast<int>(axVoice->index);
    if (!IsIndexValid(slot) || mpWiiUpdateMixes[slot].pAxvpb) return -1;
    WiiHalMix& m = mpWiiHalMixes[slot];
    WiiUpdateMix& u = mpWiiUpdateMixes[slot];
    // Stored before SetPan, which does nothing for a slot without a voice.
    u.pAxvpb = axVoice;
    SetPan(slot, pan);
    for (int k = 0; k < 8; ++k) m.levels.*kLevels[kWetChannels[k]] = ToLevel(wet[k]);
    // Drops the dry request SetPan has just raised: the first levels are written whole when the
    // voice starts, so there is nothing to ramp.
    m.mode = 0;
    u.mode = 0;
    m.dry1 = u.dry1 = dry;
    m.scaledGain = 1.0f;
    if (paused) {
        m.gain = 0;
        m.pitch = 0;
        m.mode = WIIHAL_REQ_PAUSED;
    } else {
        m.gain = 0x7FFF;
        m.pitch = ToRatio(pitch);
    }
    return slot;
}

void WiiHal::RemoveVoice(int slot)
{
    if (!HasVoice(slot)) return;
    // Zeroing both records also clears the voice pointer, which frees the slot and makes a start
    // still in the queue do nothing.
    std::memset(&mpWiiHalMixes[slot], 0, sizeof(WiiHalMix));
    std::memset(&mpWiiUpdateMixes[slot], 0, sizeof(WiiUpdateMix));
}

// Only queues the slot; the voice is started by the next UpdateProcessHwPlugIns that does its full
// work.
void WiiHal::StartVoice(int slot)
{
    if (!HasVoice(slot)) return;
    // Each slot is queued once; the list holds every slot at most.
    for (int i = 0; i < mNumStartVoices; ++i)
        if (mpStartVoices[i] == slot) return;
    if (mNumStartVoices >= kSlots) {
        OSReport("WiiHal: the start list is full; voice %d is not started\n", slot);
        return;
    }
    mpStartVoices[mNumStartVoices++] = static_cast<uint8_t>(slot);
}

// Completes the handshake on requests. A setter raises a bit in the mix record, UpdateMix applies
// it and raises the same bit in the update record, and this call then clears the request. The next
// UpdateMix sees the request gone and drops its own bit.
void WiiHal::UpdateVoice(int slot)
{
    if (!HasVoice(slot)) return;
    const uint16_t acknowledged =
        mpWiiUpdateMixes[slot].mode & (WIIHAL_REQ_PITCH | WIIHAL_REQ_GAIN | WIIHAL_REQ_DRY | WIIHAL_REQ_WET);
    mpWiiHalMixes[slot].mode &= static_cast<uint16_t>(~acknowledged);
}

void WiiHal::SetPan(int slot, const float levels[4])
{
    if (!HasVoice(slot)) return;
    WiiHalMix& m = mpWiiHalMixes[slot];
    bool changed = false;
    for (int k = 0; k < 4; ++k) {
        uint16_t& level = m.levels.*kLevels[kMainChannels[k]];
        const uint16_t v = ToLevel(levels[k]);
        changed |= level != v;
        level = v;
    }
    // Panning shares the dry request because a main channel's volume is its level times the dry
    // level, and both ramp together.
    if (changed) m.mode |= WIIHAL_REQ_DRY;
}

void WiiHal::SetPitch(int slot, float ratio)
{
    if (!HasVoice(slot)) return;
    WiiHalMix& m = mpWiiHalMixes[slot];
    // A paused voice ignores new pitches, so its ratio stays 0 until SetPause lifts the pause.
    if (m.mode & WIIHAL_REQ_PAUSED) return;
    m.pitch = ToRatio(ratio);
    m.mode |= WIIHAL_REQ_PITCH;
}

void WiiHal::SetGain(int slot, float gain)
{
    if (!HasVoice(slot)) return;
    WiiHalMix& m = mpWiiHalMixes[slot];
    if (m.mode & WIIHAL_REQ_PAUSED) return;
    // Gains multiply until UpdateProcessHwPlugIns turns the product into a volume and resets it to
    // 1. Two calls with 0.5 give 0.25.
    m.scaledGain *= gain;
    m.mode |= WIIHAL_REQ_GAIN;
}

void WiiHal::SetDry(int slot, float dry)
{
    if (!HasVoice(slot)) return;
    WiiHalMix& m = mpWiiHalMixes[slot];
    if (m.dry1 == dry) return;
    m.dry1 = dry;
    m.mode |= WIIHAL_REQ_DRY;
}

void WiiHal::SetWet(int slot, float level, int bus)
{
    // Buses 0 to 3 are aux A and 4 to 7 are aux B.
    if (!HasVoice(slot) || bus < 0 || bus >= 8) return;
    WiiHalMix& m = mpWiiHalMixes[slot];
    uint16_t& field = m.levels.*kLevels[kWetChannels[bus]];
    const uint16_t v = ToLevel(level);
    if (field == v) return;
    field = v;
    m.mode |= WIIHAL_REQ_WET;
}

// Without switchOn only the coefficients are replaced, so a running filter keeps its history.
void WiiHal::SetFilterOn(int slot, uint16_t b0, uint16_t b1, uint16_t b2, uint16_t a1, uint16_t a2, bool switchOn)
{
    if (!HasVoice(slot)) return;
    WiiHalMix& m = mpWiiHalMixes[slot];
    if (switchOn) m.mode |= WIIHAL_REQ_FILTER_ON;
    m.b0 = b0, m.b1 = b1, m.b2 = b2, m.a1 = a1, m.a2 = a2;
    m.mode |= WIIHAL_REQ_FILTER_COEFS;
}

void WiiHal::SetFilterOff(int slot)
{
    if (HasVoice(slot)) mpWiiHalMixes[slot].mode |= WIIHAL_REQ_FILTER_OFF;
}

void WiiHal::SetPause(int slot, float gain, float pitch, bool pause)
{
    if (!HasVoice(slot)) return;
    WiiHalMix& m = mpWiiHalMixes[slot];
    const bool paused = (m.mode & WIIHAL_REQ_PAUSED) != 0;
    if (!paused && pause) {
        // Gain and pitch go first, because both setters return early once the paused bit is set.
        // Resuming clears the bit first for the same reason.
        SetGain(slot, 0.0f);
        SetPitch(slot, 0.0f);
        m.mode |= WIIHAL_REQ_PAUSED;
    } else if (paused && !pause) {
        m.mode &= static_cast<uint16_t>(~WIIHAL_REQ_PAUSED);
        SetGain(slot, gain);
        SetPitch(slot, pitch);
    }
}

void WiiHal::SetSampleStartAddr(int slot, int32_t address)
{
    if (HasVoice(slot)) mpWiiHalMixes[slot].sampleStartAddr = address;
}

// Works out the progress from the hardware address, which counts nibbles. A stopped voice is
// measured to its end address and reports done; an empty slot gives 0 and not done.
int32_t WiiHal::SamplesPlayed(int slot, bool* done) const
{
    *done = false;
    if (!HasVoice(slot)) return 0;
    const AXVPB* v = mpWiiUpdateMixes[slot].pAxvpb;
    // State and address are read with interrupts off, so both belong to the same moment.
    const BOOL level = OSDisableInterrupts();
    const bool stopped = v->pb.state == AX_PB_STATE_STOP;
    const int32_t position = static_cast<int32_t>(stopped ? v->pb.addr.endAddress : v->pb.addr.currentAddress);
    OSRestoreInterrupts(level);
    *done = stopped;
    // 14 samples in every 16 nibbles.
    return ((position - mpWiiHalMixes[slot].sampleStartAddr) * 7) >> 3;
}

// Once due, turns the gathered gains into volumes and then starts the queued voices. The gains
// come first so that a starting voice gets its new volume at once. When it is not due, only the
// counter moves.
void WiiHal::UpdateProcessHwPlugIns()
{
    if (!ProcessHwPlugIns()) {
        ++mProcessHwPlugIns;
        return;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        WiiHalMix& m = mpWiiHalMixes[slot];
        if (!mpWiiUpdateMixes[slot].pAxvpb || !(m.mode & WIIHAL_REQ_GAIN)) continue;
        // The product is held between 0 and 2, so 0.25 gives 8191 and anything above 2 gives
        // 65534.
        const float g = m.scaledGain < 0.0f ? 0.0f : m.scaledGain > 2.0f ? 2.0f : m.scaledGain;
        m.gain = ToU16(g * 32767.0f);
        m.scaledGain = 1.0f;
    }
    if (mNumStartVoices) {
        // With interrupts off, the hardware callback cannot fall between two starts, and queued
        // voices begin together.
        const BOOL level = OSDisableInterrupts();
        for (int i = 0; i < mNumStartVoices; ++i) StartQueuedVoice(mpStartVoices[i]);
        mNumStartVoices = 0;
        OSRestoreInterrupts(level);
    }
    ++mProcessHwPlugIns;
}

// Writes the complete starting state of a voice into its parameter block. Runs with interrupts
// disabled by its caller.
void WiiHal::StartQueuedVoice(int slot)
{
    WiiHalMix& m = mpWiiHalMixes[slot];
    WiiUpdateMix& u = mpWiiUpdateMixes[slot];
    AXVPB* v = u.pAxvpb;
    if (!v) return;  // removed after it was queued
    AXPB& pb = v->pb;
    // The pushed values now equal the requested ones, so the first UpdateMix finds no difference
    // to ramp.
    u.levels = m.levels;
    u.dry1 = m.dry1;
    if (m.mode & WIIHAL_REQ_FILTER_ON) {
        pb.biquad.on = AX_PB_BIQUAD_ON;
        ResetBiquadHistory(pb.biquad);
        CopyCoefficients(pb.biquad, m);
        v->sync |= AX_SYNC_USER_BIQUAD | AX_SYNC_USER_BIQUAD_ONOFF;
        m.mode &= static_cast<uint16_t>(~WIIHAL_REQ_FILTER_ON);
    }
    // The 16.16 ratio is split into its whole and fractional halves: 0x18000 becomes 1 and 0x8000.
    pb.src.ratioHi = static_cast<uint16_t>(m.pitch >> 16);
    pb.src.ratioLo = static_cast<uint16_t>(m.pitch);
    pb.src.currentAddressFrac = 0;
    // Samples left by an earlier user of the hardware voice must not leak into the first output.
    std::memset(pb.src.last_samples, 0, sizeof(pb.src.last_samples));
    pb.ve.currentVolume = m.gain;
    pb.ve.currentDelta = 0;
    for (int c = 0; c < int(AX_MIX_CHANNELS); ++c) {
        const uint16_t level = u.levels.*kLevels[c];
        // A main level of 32767 with a dry level of 0.5 gives 16383.
        pb.mix.vol[c] = IsMain(c) ? ToU16(level * u.dry1) : level;
        pb.mix.delta[c] = 0;
    }
    pb.mixerCtrl = MixerCtrl(pb.mix);
    v->sync |= kSyncStart;
    // Set last, when the parameters and their sync bits are in place.
    AXSetVoiceState(v, AX_PB_STATE_RUN);
}

void WiiHal::HwTimerClient(void* context, float)
{
    WiiHal* hal = static_cast<WiiHal*>(context);
    for (int slot = 0; slot < kSlots; ++slot) hal->UpdateMix(slot);
}

// Moves one voice's pending requests into its hardware parameter block. Main and wet levels ramp
// and are settled on the next call; pitch, gain and filter changes take effect directly. The
// update record remembers what was last pushed, which is where the next ramp begins.
void WiiHal::UpdateMix(int slot)
{
    if (!HasVoice(slot)) return;
    WiiHalMix& m = mpWiiHalMixes[slot];
    WiiUpdateMix& u = mpWiiUpdateMixes[slot];
    AXVPB* v = u.pAxvpb;
    AXPB& pb = v->pb;
    // Requests of a stopped voice are not touched and stay pending.
    if (pb.state == AX_PB_STATE_STOP) return;
    bool changed = false;

    // Steps are whole numbers, so a ramp can end slightly off its target. This writes the exact
    // volume and stops the ramp; without it the delta would go on changing the volume.
    if (u.mode & WIIHAL_ACK_DRY_RAMP) {  // the ramp reached its target: exact from now on
        u.mode &= static_cast<uint16_t>(~WIIHAL_ACK_DRY_RAMP);
        for (int c : kMainChannels) {
            pb.mix.vol[c] = ToU16(u.levels.*kLevels[c] * u.dry1);
            pb.mix.delta[c] = 0;
        }
        changed = true;
    }
    if (m.mode & WIIHAL_REQ_DRY) {
        u.mode |= WIIHAL_REQ_DRY;
        for (int c : kMainChannels) {
            const uint16_t pushed = u.levels.*kLevels[c], requested = m.levels.*kLevels[c];
            // A request stays raised until UpdateVoice clears it, so this test keeps a ramp
            // already under way from being started again.
            if (pushed == requested && u.dry1 == m.dry1) continue;
            const float start = ToU16(pushed * u.dry1);
            pb.mix.vol[c] = static_cast<uint16_t>(start);
            const float target = requested * m.dry1;
            // The target is held to the 16-bit volume range before the step is taken, as ToU16
            // will hold the final value.
            const float step = ((target < 0.0f ? 0.0f : target > 65535.0f ? 65535.0f : target) - start) / kRampSamples;
            pb.mix.delta[c] = static_cast<int16_t>(static_cast<int32_t>(step));
            u.levels.*kLevels[c] = requested;
            u.mode |= WIIHAL_ACK_DRY_RAMP;
            changed = true;
        }
    } else {
        u.mode &= static_cast<uint16_t>(~WIIHAL_REQ_DRY);
    }
    if (u.mode & WIIHAL_ACK_WET_RAMP) {
        u.mode &= static_cast<uint16_t>(~WIIHAL_ACK_WET_RAMP);
        for (int c : kWetChannels) {
            pb.mix.vol[c] = u.levels.*kLevels[c];
            pb.mix.delta[c] = 0;
        }
        changed = true;
    }
    if (m.mode & WIIHAL_REQ_WET) {
        u.mode |= WIIHAL_REQ_WET;
        for (int c : kWetChannels) {
            const uint16_t pushed = u.levels.*kLevels[c], requested = m.levels.*kLevels[c];
            if (pushed == requested) continue;
            pb.mix.vol[c] = pushed;
            // Integer division drops the remainder, so a difference smaller than the ramp length
            // gives a step of 0 and the change arrives with the exact write on the next call.
            pb.mix.delta[c] = static_cast<int16_t>((static_cast<int32_t>(requested) - pushed) / int32_t(kRampSamples));
            u.levels.*kLevels[c] = requested;
            u.mode |= WIIHAL_ACK_WET_RAMP;
            changed = true;
        }
    } else {
        u.mode &= static_cast<uint16_t>(~WIIHAL_REQ_WET);
    }
    if (changed) {
        // Updated only after the loop over the main channels: each of them compares against the
        // old dry level, and an earlier change would make the later ones skip their ramp.
        u.dry1 = m.dry1;
        pb.mixerCtrl = MixerCtrl(pb.mix);
        v->sync |= AX_SYNC_USER_MIX | AX_SYNC_USER_MIXCTRL;
    }

    if (m.mode & WIIHAL_REQ_PITCH) {
        const uint32_t ratio = (static_cast<uint32_t>(pb.src.ratioHi) << 16) | pb.src.ratioLo;
        // The sync bit is raised just for a real change, but the request is acknowledged either
        // way.
        if (ratio != m.pitch) {
            pb.src.ratioHi = static_cast<uint16_t>(m.pitch >> 16);
            pb.src.ratioLo = static_cast<uint16_t>(m.pitch);
            v->sync |= AX_SYNC_USER_SRCRATIO;
        }
        u.mode |= WIIHAL_REQ_PITCH;
    } else {
        u.mode &= static_cast<uint16_t>(~WIIHAL_REQ_PITCH);
    }
    if (m.mode & WIIHAL_REQ_GAIN) {
        if (pb.ve.currentVolume != m.gain) {
            pb.ve.currentVolume = m.gain;
            // Clears any volume slope so the new gain holds.
            pb.ve.currentDelta = 0;
            v->sync |= AX_SYNC_USER_VE;
        }
        u.mode |= WIIHAL_REQ_GAIN;
    } else {
        u.mode &= static_cast<uint16_t>(~WIIHAL_REQ_GAIN);
    }
    if (m.mode & WIIHAL_REQ_FILTER_COEFS) {
        CopyCoefficients(pb.biquad, m);
        if (!(m.mode & WIIHAL_REQ_FILTER_ON)) v->sync |= AX_SYNC_USER_BIQUAD;
        // Filter requests are cleared here at once and do not go through UpdateVoice.
        m.mode &= static_cast<uint16_t>(~WIIHAL_REQ_FILTER_COEFS);
    }
    // Off is handled before on, so when both are pending the filter ends up on with a fresh
    // history.
    if (m.mode & WIIHAL_REQ_FILTER_OFF) {
        pb.biquad.on = AX_PB_BIQUAD_OFF;
        v->sync |= AX_SYNC_USER_BIQUAD_ONOFF;
        m.mode &= static_cast<uint16_t>(~WIIHAL_REQ_FILTER_OFF);
    }
    if (m.mode & WIIHAL_REQ_FILTER_ON) {
        pb.biquad.on = AX_PB_BIQUAD_ON;
        ResetBiquadHistory(pb.biquad);
        v->sync |= AX_SYNC_USER_BIQUAD_ONOFF;
        m.mode &= static_cast<uint16_t>(~WIIHAL_REQ_FILTER_ON);
    }
}

// Claims a remote's speaker by moving its state from 0 to 1; a number out of range or a speaker
// already claimed gives false. Start then moves 1 to 2 and Update moves 2 to 3, while Reset
// returns any state to 0.
bool WiiHal::InitRemoteSpeaker(int remote)
{
    if (remote < 0 || remote >= kRemotes || mRemoteState[remote] != 0) return false;
    mRemoteState[remote] = 1;
    return true;
}

void WiiHal::ResetRemoteSpeaker(int remote)
{
    if (remote >= 0 && remote < kRemotes) mRemoteState[remote] = 0;
}

void WiiHal::StartRemoteSpeaker(int remote)
{
    if (remote >= 0 && remote < kRemotes && mRemoteState[remote] == 1) mRemoteState[remote] = 2;
}

// Goes back to 1, so the speaker stays claimed and can be started again; an unclaimed one stays at
// 0.
void WiiHal::StopRemoteSpeaker(int remote)
{
    if (remote >= 0 && remote < kRemotes && mRemoteState[remote] != 0) mRemoteState[remote] = 1;
}

void WiiHal::UpdateRemoteSpeaker(int remote)
{
    if (remote >= 0 && remote < kRemotes && mRemoteState[remote] == 2) mRemoteState[remote] = 3;
}

}}}  // namespace qv::audio::core
