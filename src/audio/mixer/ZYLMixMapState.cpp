/*
 * Walks the file records of one state and turns them into procs for one copy of that state,
 * drawing the elements from the map's arrays. Initialize has to come first, because it finds the
 * section headers that the create functions walk. Copy 0 makes the shared records and the other
 * copies borrow them by index through m_pFirstInstance, so copy 0 must be built before its
 * siblings. Each create function takes its elements in one go, which keeps them consecutive and
 * lets the getters work from a start pointer and a count.
 */
#include "audio/mixer/ZYLMixMapState.h"

#include "audio/mixer/DMixID.h"
#include "audio/mixer/ZYLMixMap.h"
#include "audio/mixer/ZYLMixShape.h"

using namespace Morvex;

namespace {

// The swing of a control: a negative one is used as it is; a positive one
// becomes an offset and moves the level from its negative up.
void SwingToRatio(unsigned scaleCntSwing, int& offset, int& ratio)
{
    // A swing of -602 gives offset 0 and ratio 16402, as its Q15 gain is 16365 and the ratio is
    // what that gain lacks to 32767. A swing of +602 gives the same ratio with offset 602, and a
    // swing of 0 gives 0 for both.
    int level = MixSwing(scaleCntSwing);
    offset = 0;
    if (level >= 0) {
        offset = level;
        level = -level;
    }
    ratio = 32767 - ZYLMixShape::GetQ15FromHundredthsdB(level);
}

// Raises a zero time field (bits `shift` to `shift` + 11) to one frame.
void RaiseZeroTime(unsigned& word, int shift)
{
    // Setting the field's lowest bit makes it 1 and leaves the bits around it alone: with shift 0,
    // 0x5000 becomes 0x5001.
    if (((word >> shift) & 0xFFF) == 0) word |= 1u << shift;
}

}  // namespace

// m_pFirstInstance is not set here. It must be set before a copy other than 0 creates elements,
// and the getters return null until it is.
void ZYLMixMapState::Initialize(ZYLMixMap* map, int state, int copies, int copy)
{
    m_pZYLMixMap = map;
    m_StateIndex = state;
    m_ThisStateRefCnt = copies;
    m_NumStateCopies = copies;
    m_ObjectIndex = copy;
    m_pMMStateHdr = map->StateHeader(state);
    const char* base = reinterpret_cast<const char*>(m_pMMStateHdr);
    const stMixMapStateHdr& h = *m_pMMStateHdr;
    // Offsets count bytes from the state's own header, not from the start of the image. An absent
    // section leaves its header null, which makes the matching create function return early with a
    // count of 0.
    m_pMixCtlHdr = h.OffsetMixCtlData == kMixMapAbsent ? nullptr : reinterpret_cast<const stMixCtlHdr*>(base + h.OffsetMixCtlData);
    m_p3DMixCtlHdr =
        h.Offset3DMixCtlData == kMixMapAbsent ? nullptr : reinterpret_cast<const st3DMixCtlHdr*>(base + h.Offset3DMixCtlData);
    m_pEvtCtlHdr = h.OffsetEventCtlData == kMixMapAbsent ? nullptr : reinterpret_cast<const stEvtCtlHdr*>(base + h.OffsetEventCtlData);
    m_pSubMixHdr = h.OffsetSubMixData == kMixMapAbsent ? nullptr : reinterpret_cast<const stMixChHdr*>(base + h.OffsetSubMixData);
    m_pMasterMixHdr =
        h.OffsetMasterMixData == kMixMapAbsent ? nullptr : reinterpret_cast<const stMixChHdr*>(base + h.OffsetMasterMixData);
}

void ZYLMixMapState::CreateControls()
{
    CreateMixControls();
    Create3DMixControls();
    CreateEventControls();
}

// Works in two passes: the first adds up how many pointers the ids expand to, so that Take can
// reserve one unbroken run, and the second fills it. Ids expanding to 2 and 3 pointers reserve 5
// and start at 0 and 2. Returns null when the ids expand to nothing or the map's scale pointers
// run short; the count written back is then 0.
int** ZYLMixMapState::ExpandScales(const unsigned* ids, unsigned& scaleCntSwing)
{
    ZYLMixMap& map = *m_pZYLMixMap;
    const unsigned n = MixScaleCount(scaleCntSwing);
    int expanded = 0;
    for (unsigned k = 0; k < n; ++k) expanded += map.ExpandedCount(ids[k], m_StateIndex);
    int** first = map.m_ScalePtrs.Take(expanded);
    int written = 0;
    if (first != nullptr)
        for (unsigned k = 0; k < n; ++k) written += map.ExpandId(ids[k], m_StateIndex, m_ObjectIndex, first + written, expanded - written);
    // The expanded count goes into the record, where nothing that builds reads it.
    scaleCntSwing = (scaleCntSwing & 0x00FFFFFFu) | (static_cast<unsigned>(written) << 24);
    return first;
}

void ZYLMixMapState::CreateMixControls()
{
    ZYLMixMap& map = *m_pZYLMixMap;
    // Taken before the loop, because each Next moves nUsed on and this must point at the copy's
    // first proc.
    m_MixStateParams.pMixCtlProcs = map.m_MixCtlProcs.pData + map.m_MixCtlProcs.nUsed;
    if (m_pMixCtlHdr == nullptr) return;
    // Records are written to (the expanded scale count) but otherwise read in place.
    char* r = const_cast<char*>(reinterpret_cast<const char*>(m_pMixCtlHdr + 1));
    for (int i = 0; i < m_pMixCtlHdr->NumMixCtls; ++i) {
        stMixCtlParams* rec = reinterpret_cast<stMixCtlParams*>(r);
        const unsigned* scaleIds = reinterpret_cast<const unsigned*>(rec + 1);
        stMixCtlProc* proc = map.m_MixCtlProcs.Next();
        stMixCtlUniqueData* u = map.m_MixCtlUnique.Next();
        proc->pudata = u;
        u->pstCurveData = map.FindOrAddCurve(DMixSmallField(rec->nINPUTID), DMixWithCopy(rec->nINPUTID, m_ObjectIndex));
        u->CmpdBOut = 0;
        u->ppScaleRatios = ExpandScales(scaleIds, rec->nUScaleCntSwing);
        if (m_ObjectIndex == 0) {
            stMixCtlSharedData* s = map.m_MixCtlShared.Next();
            s->pstMixCtlParms = rec;
            // The index fills the low byte, the map type starts at bit 8, the top three bits of
            // the input id go to bit 13, and its bits 16 to 27 stay where they are. Index 3, map
            // type 1 and input id 0x20450000 give 0x00452103. An index above 255 would run into
            // the map type.
            s->MIXCTLOBJID = static_cast<unsigned>(i) | (((rec->nINPUTID >> 16) & 0xFFF) << 16) |
                             ((rec->nINPUTID >> 29) << 13) | (static_cast<unsigned>(map.m_MapType) << 8);
            SwingToRatio(rec->nUScaleCntSwing, s->nOffset, s->nRatio);
            proc->psdata = s;
        } else {
            // The same index finds the matching shared record because every copy walks the same
            // file records in the same order.
            proc->psdata = m_pFirstInstance->m_MixStateParams.pMixCtlProcs[i].psdata;
        }
        // The scale ids follow the fixed part, so a record's length varies and the step has to
        // come from the record itself, not from sizeof.
        r += MixCtlRecordSize(*rec);
    }
    // Set only when all procs are in place; until then the getters find no mix control in this
    // copy.
    m_NumMixCtls = m_pMixCtlHdr->NumMixCtls;
}

void ZYLMixMapState::Create3DMixControls()
{
    ZYLMixMap& map = *m_pZYLMixMap;
    m_MixStateParams.p3DMixCtlProc = map.m_3DProcs.pData + map.m_3DProcs.nUsed;
    if (m_p3DMixCtlHdr == nullptr) return;
    const char* r = reinterpret_cast<const char*>(m_p3DMixCtlHdr + 1);
    for (int i = 0; i < m_p3DMixCtlHdr->Num3DMixCtls; ++i) {
        const st3DMixCtlParams* rec = reinterpret_cast<const st3DMixCtlParams*>(r);
        st3DMixCtlProc* proc = map.m_3DProcs.Next();
        st3DMixCtlUniqueData* u = map.m_3DUnique.Next();
        proc->p3DMixCtlData_U = u;
        u->nINPUTID = DMixWithCopy(rec->nINPUTID, m_ObjectIndex);
        // The whole input block from slot 0: the control reads slots up to 15.
        u->pInputs = MixIdSlot(DMixWithKind(u->nINPUTID, DMIXID_SFXCTL) & ~0xFu);
        // Neutral start values: a level of 0 and a gain of 0x7FFF both mean full level, so change
        // the two together.
        u->azimuth = 0;
        u->dBRolloff = 0;
        u->q15Rolloff = 0x7FFF;
        u->DopplerCents = 0;
        u->fPrevDist = 1.0f;
        u->fPrevDeltaDist = 1.0f;
        if (m_ObjectIndex == 0) {
            st3DMixCtlSharedData* s = map.m_3DShared.Next();
            s->pMapParams = rec;
            // The camera state entries follow the fixed part of the record. This is entry 0 and
            // has to agree with the CurCamState of 0 set next.
            s->pCurStateParams = reinterpret_cast<const st3DStateParams*>(rec + 1);
            s->CurCamState = 0;
            s->PrevCamState = 0;
            s->msSinceCamTrans = 0;
            proc->p3DMixCtlData_S = s;
        } else {
            proc->p3DMixCtlData_S = m_pFirstInstance->m_MixStateParams.p3DMixCtlProc[i].p3DMixCtlData_S;
        }
        r += Mix3DCtlRecordSize(*rec);
    }
    m_Num3DMixCtls = m_p3DMixCtlHdr->Num3DMixCtls;
}

void ZYLMixMapState::CreateEventControls()
{
    ZYLMixMap& map = *m_pZYLMixMap;
    m_MixStateParams.pEvtMixCtlProc = map.m_EvtProcs.pData + map.m_EvtProcs.nUsed;
    if (m_pEvtCtlHdr == nullptr) return;
    char* r = const_cast<char*>(reinterpret_cast<const char*>(m_pEvtCtlHdr + 1));
    for (int i = 0; i < m_pEvtCtlHdr->NumEvents; ++i) {
        stMixEvtParams* rec = reinterpret_cast<stMixEvtParams*>(r);
        const unsigned* scaleIds = reinterpret_cast<const unsigned*>(rec + 1);
        stEvtMixCtlProc* proc = map.m_EvtProcs.Next();
        stEvtMixCtlUniqueData* u = map.m_EvtUnique.Next();
        *u = stEvtMixCtlUniqueData{};
        proc->pData_U = u;
        u->eCurrentStage = eEnvelopeStage_Off;
        u->pTriggerPtr = MixIdSlot(DMixWithCopy(rec->nTriggerID, m_ObjectIndex));
        u->ppScaleRatios = ExpandScales(scaleIds, rec->nUScaleCntSwing);
        // The times are raised in the file record itself, which the copies share, so copy 0 does
        // it once for all of them.
        if (m_ObjectIndex == 0) {
            // Zero times would stall the stage machine; one frame is the least.
            const unsigned type = MixEvtEnvelope(rec->nEVTCTLID);
            // These three types get the low twelve bits of nParam_00 and nParam_02 raised, and
            // DMENV_ASR those of nParam_01 too. DMENV_ADSR and DMENV_LFO keep their zeros.
            if (type == DMENV_AR || type == DMENV_ATR || type == DMENV_ASR) {
                RaiseZeroTime(rec->nParam_00, 0);
                RaiseZeroTime(rec->nParam_02, 0);
            }
            if (type == DMENV_ASR) RaiseZeroTime(rec->nParam_01, 0);
            stEvtMixCtlSharedData* s = map.m_EvtShared.Next();
            s->pMapParms = rec;
            SwingToRatio(rec->nUScaleCntSwing, s->nOffset, s->nRatio);
            proc->pData_S = s;
        } else {
            proc->pData_S = m_pFirstInstance->m_MixStateParams.pEvtMixCtlProc[i].pData_S;
        }
        r += MixEvtRecordSize(*rec);
    }
    m_NumEvtMixCtls = m_pEvtCtlHdr->NumEvents;
}

void ZYLMixMapState::CreateSubMixChannels()
{
    ZYLMixMap& map = *m_pZYLMixMap;
    m_MixStateParams.pSubMixChProcs = map.m_SubProcs.pData + map.m_SubProcs.nUsed;
    if (m_pSubMixHdr == nullptr) return;
    const char* r = reinterpret_cast<const char*>(m_pSubMixHdr + 1);
    for (int i = 0; i < m_pSubMixHdr->NumMixChannels; ++i) {
        const stSubMixChParams* rec = reinterpret_cast<const stSubMixChParams*>(r);
        stSubMixChProc* proc = map.m_SubProcs.Next();
        stMixChUniqueData* u = map.m_SubUnique.Next();
        // No input is connected yet, although the shared NumInputs already holds the file's count.
        // Code that walks the inputs has to wait until this pointer is set.
        u->pInputs = nullptr;
        u->Output = 0;
        proc->pMixChData_U = u;
        if (m_ObjectIndex == 0) {
            stMixChSharedData* s = map.m_SubShared.Next();
            s->pMapParams = rec;
            // The first argument is true here and false for master channels; it is all that
            // separates the ids of a sub mix and a master channel with the same state and index.
            s->MIXCHINID = MakeDMixChannelID(true, MixChannelState(rec->MIXCHID), static_cast<unsigned>(i));
            s->NumInputs = static_cast<int>(MixChannelInputCount(rec->MIXCHID));
            proc->pMixChData_S = s;
        } else {
            proc->pMixChData_S = m_pFirstInstance->m_MixStateParams.pSubMixChProcs[i].pMixChData_S;
        }
        r += MixSubChRecordSize(*rec);
    }
    m_NumSubMixChs = m_pSubMixHdr->NumMixChannels;
}

void ZYLMixMapState::CreateMasterMixChannels()
{
    ZYLMixMap& map = *m_pZYLMixMap;
    m_MixStateParams.pMasterMixChProcs = map.m_MasterProcs.pData + map.m_MasterProcs.nUsed;
    if (m_pMasterMixHdr == nullptr) return;
    // Reserves sixteen ints for each object the header counts. The loop uses up one block per run
    // of equal SFXOBJIDs, so the file must keep an object's channels together, or the runs
    // outnumber the blocks. Channels for objects 7, 7 and 9 use ints 0 to 15 twice and then 16 to
    // 31.
    m_pChOutArrays = map.m_OutputArrays.Take(16 * m_pMasterMixHdr->NumUniqueSFXOBJs);
    int* nextArray = m_pChOutArrays;
    const char* r = reinterpret_cast<const char*>(m_pMasterMixHdr + 1);
    const stMasterMixChParams* previous = nullptr;
    int* previousArray = nullptr;
    for (int i = 0; i < m_pMasterMixHdr->NumMixChannels; ++i) {
        const stMasterMixChParams* rec = reinterpret_cast<const stMasterMixChParams*>(r);
        stMasterMixChProc* proc = map.m_MasterProcs.Next();
        stMasterMixChUniqueData* u = map.m_MasterUnique.Next();
        *u = stMasterMixChUniqueData{};
        u->outputID = DMixWithCopy(rec->SFXOBJID, m_ObjectIndex);
        // Zero would mean full level here, so a channel starts at the silent level instead.
        u->Output = kMixSilentdB;
        // Channels sending to one object in succession share its output array.
        if (previous != nullptr && previous->SFXOBJID == rec->SFXOBJID) {
            u->pOutputs = previousArray;
        } else {
            u->pOutputs = nextArray;
            nextArray += 16;
        }
        previous = rec;
        previousArray = u->pOutputs;
        proc->pMixChData_U = u;
        if (m_ObjectIndex == 0) {
            stMasterMixChSharedData* s = map.m_MasterShared.Next();
            s->pMapParams = rec;
            s->MIXCHINID = MakeDMixChannelID(false, MixChannelState(rec->MIXCHID), static_cast<unsigned>(i));
            s->NumInputs = static_cast<int>(MixChannelInputCount(rec->MIXCHID));
            s->pPRESETS = nullptr;
            proc->pMixChData_S = s;
        } else {
            proc->pMixChData_S = m_pFirstInstance->m_MixStateParams.pMasterMixChProcs[i].pMixChData_S;
        }
        r += MixMasterChRecordSize(*rec);
    }
    m_NumMasterMixChs = m_pMasterMixHdr->NumMixChannels;
}

const ZYLMixMapState* ZYLMixMapState::GetMixMapProc(int copy) const
{
    // Any copy can be asked, since the sum starts from copy 0. With 3 copies, an index of 3 gives
    // null.
    if (m_pFirstInstance == nullptr || copy < 0 || copy >= m_ThisStateRefCnt) return nullptr;
    return m_pFirstInstance + copy;
}

namespace {
// Element (index & 0xFF) of one kind in a state copy, null past its count.
template <typename Proc>
Proc* ElementOf(const ZYLMixMapState* c, Proc* stMixStateParams::*first, int ZYLMixMapState::*count, int index)
{
    if (c == nullptr) return nullptr;
    // Lets callers pass a packed id as well as a bare index: 0x00452103 leaves 3. The result can't
    // be negative, so the test against the count is the only bound needed.
    index &= 0xFF;
    return index < c->*count ? c->m_MixStateParams.*first + index : nullptr;
}
}  // namespace

// The five getters differ only in the members they hand to ElementOf. Start pointer and count must
// belong to the same kind, or the bound would be that of another array.
stMixCtlProc* ZYLMixMapState::GetMixCtlProc(int index, int copy) const
{
    return ElementOf(GetMixMapProc(copy), &stMixStateParams::pMixCtlProcs, &ZYLMixMapState::m_NumMixCtls, index);
}

st3DMixCtlProc* ZYLMixMapState::Get3DMixCtlProc(int index, int copy) const
{
    return ElementOf(GetMixMapProc(copy), &stMixStateParams::p3DMixCtlProc, &ZYLMixMapState::m_Num3DMixCtls, index);
}

stEvtMixCtlProc* ZYLMixMapState::GetEvtMixCtlProc(int index, int copy) const
{
    return ElementOf(GetMixMapProc(copy), &stMixStateParams::pEvtMixCtlProc, &ZYLMixMapState::m_NumEvtMixCtls, index);
}

stSubMixChProc* ZYLMixMapState::GetSubMixChProc(int index, int copy) const
{
    return ElementOf(GetMixMapProc(copy), &stMixStateParams::pSubMixChProcs, &ZYLMixMapState::m_NumSubMixChs, index);
}

stMasterMixChProc* ZYLMixMapState::GetMasterMixChProc(int index, int copy) const
{
    return ElementOf(GetMixMapProc(copy), &stMixStateParams::pMasterMixChProcs, &ZYLMixMapState::m_NumMasterMixChs, index);
}
