// The crossfade track mixer: one track block evaluates one crossfade table,
// mapping a few input values (RPM, load, throttle) through crossfade curves
// to one gain per asset. A block works on its own copy of the table's
// control part, made by the registry (TMixSys.h); the asset data stay
// shared in the table as loaded.
#pragma once

#include <cstdint>

#include "sound/tmix/TMixRecords.h"

namespace TMIX {

// Quarter cosine from 1 down to 0: entry i is cos(i·π/1024), entry 511 is 0.
extern const float fCosTable[512];

// The value of crossfade curve `curve` (0 to 9; any other gives 0) at t.
float GetXFadeOut(float t, uint32_t curve);

class TrackBlock {
public:
    TrackBlock() = default;
    virtual ~TrackBlock();
    TrackBlock(const TrackBlock&) = delete;
    TrackBlock& operator=(const TrackBlock&) = delete;

    virtual void AssignInParms(float* values, InParms* group);
    virtual void AssignOutParms(OutParms* output);
    virtual void SetVoiceCount(uint32_t type, uint32_t outputs, uint32_t controlOutputs);
    virtual void TurnOn(OutParms* output);
    virtual bool TurnOff(OutParms* output, eCTLMASK mask);
    virtual void Disconnect(const void* ids, bool flag);
    virtual void Reconnect();

    // Points the section pointers into the table (checked beforehand, see
    // TMixCheck.h); with `reg` the registry gives the block its own copy of
    // the control part and attaches it there.
    void Initialize(void* table, bool reg);
    // Points the block at a control part and resolves its records.
    void AttachControlData(void* controlPart);
    void Detach();
    // Evaluates the table once; dt is not used.
    void Update(float dt);

    InParms* GetInParms(uint32_t group) const;
    TrackParms* GetTrackParms(uint32_t n) const;
    TrackAsset* GetTrackAsset(uint32_t track, uint32_t k) const;
    XFParms* GetXFParms(uint32_t id) const;
    void CheckControl(OutParms* output);

    const TBLKHDR* Header() const { return static_cast<const TBLKHDR*>(m_pTrackBlock); }

    int mInst = 0;
    void* m_pTmxBin = nullptr;
    void* m_pTrackBlock = nullptr;
    TBLKOFFSETS* m_pOffsets = nullptr;
    InParms* m_pInParms = nullptr;
    unsigned char* m_pXFBlocks = nullptr;
    TrackParms* m_pTrackParms = nullptr;
    TrackAsset* m_pTrackAssets = nullptr;
    TrackParms* m_pCtrlTrackParms = nullptr;
    OutParms* m_pCtrlOutParms = nullptr;
    OutParms* m_pOutParms = nullptr;
    unsigned char* m_pSampleData = nullptr;
    InRange* m_pInRange = nullptr;
    float* m_pInputArray = nullptr;
    float* m_pOutputArray = nullptr;
    float* m_pCtlOutpuArray = nullptr;
    bool m_bInitialized = false;
    bool m_bAttached = false;

private:
    void PointInto(void* controlPart);
    void ParseBinary();
    void FixupInputPtrs();
    void FixupOutputPtrs();
    float* InputOf(uint32_t group, uint32_t slot) const;
    void UpdateXFades();
    void UpdateTracks();
    void UpdateControlTracks();
};

}  // namespace TMIX
