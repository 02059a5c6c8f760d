/*
 * Turns a mix map image and the game's copy counts into the linked arrays the mixer runs on.
 * InitMixMap checks the image and CountPass sizes the arrays; AllocateMixerMemory then reserves
 * them, CreateMainMapState sets up one state copy per call, and InitMainMapStates expands the ids
 * and links everything. Pointer slots hold packed ids until ConnectMixMap overwrites them with
 * addresses, so these steps must run in that order. Game objects are reached through DMixIO blocks
 * that are handed to the mixer interface, while mix elements are looked up in the state copies.
 */
#include "audio/mixer/ZYLMixMap.h"

#include <cstring>
#include <new>

#include "audio/mixer/DMixID.h"
#include "audio/mixer/DMixIO.h"
#include "audio/mixer/IDynamicMixer.h"
#include "audio/mixer/MixMapCheck.h"
#include "audio/mixer/ZYLMixMapState.h"
#include "audio/mixer/ZYLMixMaster.h"
#include "audio/mixer/ZYLMixShape.h"
#include "host/os/OSReport.h"

using namespace Morvex;

// GetObjectPtr returns this address for an id it can't resolve, so callers get a readable zero
// instead of null. ConnectMixMap also compares against the address to notice such an id.
int ZYLMixMap::DUMMYINPUT = 0;

namespace {

// What an id that names no element reads when more than one value is read
// through it: sixteen zero slots for a controller, a neutral 3D control.
int sDummyInputBlock[16];
st3DMixCtlUniqueData sDummy3D = {0, sDummyInputBlock, 0, 0, 0x7FFF, 0, 1.0f, 1.0f};
// FindOrAddCurve hands this out when it has no entry to give. It lies outside m_CurveProcs, so
// ConnectMixMap never visits it and its input pointer has to be set here.
stCurveDataProc sDummyCurve = {0, &ZYLMixMap::DUMMYINPUT, 0, 0x7FFF};

// Reserves a.nCount zeroed elements; the count must be set beforehand. A count of zero or less
// succeeds with pData left null. The old pData is overwritten, not freed, and no constructor runs,
// so types that need one are constructed by the caller.
template <typename T>
bool AllocArray(stMixArray<T>& a, const char* name, int perm)
{
    a.nUsed = 0;
    a.pData = nullptr;
    if (a.nCount <= 0) return true;
    a.pData = static_cast<T*>(MixerMemBase::Alloc(sizeof(T) * static_cast<size_t>(a.nCount), name, perm, false));
    if (a.pData != nullptr) std::memset(static_cast<void*>(a.pData), 0, sizeof(T) * static_cast<size_t>(a.nCount));
    return a.pData != nullptr;
}

// Free accepts null, so an array that was never filled may be passed. Resetting the whole struct
// also clears its counts, which matters because CountPass adds to them.
template <typename T>
void FreeArray(stMixArray<T>& a)
{
    MixerMemBase::Free(a.pData);
    a = stMixArray<T>{};
}

// These two kinds live in the game and are reached through a DMixIO block; the other kinds are
// looked up inside a state copy.
bool IsObjectKind(unsigned id) { return DMixKind(id) == DMIXID_SFXOBJ || DMixKind(id) == DMIXID_SFXCTL; }

}  // namespace

ZYLMixMap::~ZYLMixMap() { DestroyMainMixMap(); }

// Drops the state table pointer without freeing it, so call this only while the map holds no
// memory.
void ZYLMixMap::Init(ZYLMixMaster* master)
{
    m_pZYLMixMaster = master;
    m_pStateProcs = nullptr;
    m_nStateMapCount = 0;
    mNumStates = master != nullptr ? master->mNumStates : 0;
}

// Table entries are offsets from the start of the image. Returns null for a state out of range or
// marked absent. m_pMMHdr must be set, as it is read without a test.
const stMixMapStateHdr* ZYLMixMap::StateHeader(int state) const
{
    if (state < 0 || state >= m_pMMHdr->NumStates) return nullptr;
    const int* table = reinterpret_cast<const int*>(reinterpret_cast<const char*>(m_pMixMap) + m_pMMHdr->StateTableOffset);
    if (table[state] == kMixMapAbsent) return nullptr;
    return reinterpret_cast<const stMixMapStateHdr*>(reinterpret_cast<const char*>(m_pMixMap) + table[state]);
}

// Gives 0 for a state out of range, and for every state once an image was refused, because
// InitMixMap then clears m_pMMHdr.
int ZYLMixMap::GetMapStateCopies(int state) const
{
    return (state >= 0 && m_pMMHdr != nullptr && state < m_pMMHdr->NumStates) ? m_StateRefCount[state] : 0;
}

// How many inputs one id becomes for one reading copy. An id of the reader's own state means that
// copy's own element, so 1; an id of another state means all of its copies. If state 2 has 4
// copies, an id of state 2 counts 4 when read from state 5 but 1 when read from state 2.
int ZYLMixMap::ExpandedCount(unsigned id, int ownState) const
{
    const int s = static_cast<int>(DMixState(id));
    return s == ownState ? 1 : GetMapStateCopies(s);
}

// Writes the ids that ExpandedCount counted, stored in pointer slots until ConnectMixMap resolves
// them, and returns how many were written. Copy 1 of state 5 reading an id of state 2, which has 3
// copies, writes that id with copies 0, 1 and 2; an id of state 5 is written once, with copy 1.
// The two functions must follow the same rule, or the blocks taken for the inputs have the wrong
// size.
int ZYLMixMap::ExpandId(unsigned id, int ownState, int copy, int** out, int room) const
{
    const int s = static_cast<int>(DMixState(id));
    if (s == ownState) {
        if (room < 1) return 0;
        out[0] = MixIdSlot(DMixWithCopy(id, static_cast<unsigned>(copy)));
        return 1;
    }
    int n = 0;
    for (int k = 0; k < GetMapStateCopies(s) && n < room; ++k) out[n++] = MixIdSlot(DMixWithCopy(id, static_cast<unsigned>(k)));
    return n;
}

// m_ImageSize must be set before the call, and m_pImageName if the log is to name the image. The
// image is used in place and later steps follow pointers into it, so it must outlive the map. A
// refusal returns false with m_pMMHdr null.
bool ZYLMixMap::InitMixMap(int* image, ZYLMixMap* master)
{
    m_pMixMap = image;
    m_pMasterMixMap = master;
    m_pMMHdr = reinterpret_cast<const stMixMapHeader*>(image);
    for (int& c : m_StateRefCount) c = 0;
    const char* name = m_pImageName != nullptr ? m_pImageName : "the mix map";
    MixMapFault fault;
    // The structure first (no copies yet), so that the state table can be read.
    if (image == nullptr || !CheckMixMap(image, m_ImageSize, m_StateRefCount, fault)) {
        OSReport("%s: mix map refused: %s\n", name, image == nullptr ? "no image" : fault.text);
        m_pMMHdr = nullptr;
        return false;
    }
    m_MapType = m_pMMHdr->MixMapID;
    // A state the image lacks keeps the count 0, as do all states when there is no mixer
    // interface; CountPass then reserves nothing for them.
    for (int i = 0; i < m_pMMHdr->NumStates; ++i)
        if (StateHeader(i) != nullptr && mpMixerInterface != nullptr) m_StateRefCount[i] = mpMixerInterface->GetStateCount(i);
    // Then the limits that depend on how many copies the game has.
    if (!CheckMixMap(image, m_ImageSize, m_StateRefCount, fault)) {
        OSReport("%s: mix map refused: %s\n", name, fault.text);
        m_pMMHdr = nullptr;
        return false;
    }
    // The walk follows offsets and record counts with no bounds tests of its own, so it may start
    // only after both checks have passed.
    CountPass();
    return true;
}

// Sizes the arrays by walking each state's records. Shared data are counted once per record,
// unique data once per record and copy: 10 controls in a state with 3 copies need 10 shared and 30
// unique entries. The array counts are added to, not cleared first, so they must be zero on entry.
void ZYLMixMap::CountPass()
{
    m_nStateMapCount = 0;
    for (stCurveCount& c : m_CurveProcsTotal) c = stCurveCount{};
    for (int s = 0; s < m_pMMHdr->NumStates; ++s) {
        const stMixMapStateHdr* h = StateHeader(s);
        const int k = m_StateRefCount[s];
        if (h == nullptr || k == 0) continue;
        m_nStateMapCount += k;
        const char* base = reinterpret_cast<const char*>(h);
        if (h->OffsetMixCtlData != kMixMapAbsent) {
            const stMixCtlHdr* b = reinterpret_cast<const stMixCtlHdr*>(base + h->OffsetMixCtlData);
            m_MixCtlShared.nCount += b->NumMixCtls;
            m_MixCtlUnique.nCount += b->NumMixCtls * k;
            const char* first = reinterpret_cast<const char*>(b + 1);
            const char* r = first;
            for (int i = 0; i < b->NumMixCtls; ++i) {
                const stMixCtlParams* rec = reinterpret_cast<const stMixCtlParams*>(r);
                // One curve entry per copy for each input (with its shape) the state reads.
                bool seen = false;
                // Looks back over the records already passed, stepping by size because each
                // record's length depends on its scale ids. The whole id word is compared, so one
                // input read with two shapes counts as two. Inputs A, B, A in a state with 2
                // copies add 4 entries, not 6.
                for (const char* q = first; q != r && !seen; q += MixCtlRecordSize(*reinterpret_cast<const stMixCtlParams*>(q)))
                    seen = reinterpret_cast<const stMixCtlParams*>(q)->nINPUTID == rec->nINPUTID;
                if (!seen) m_CurveProcsTotal[DMixSmallField(rec->nINPUTID)].nCount += k;
                const unsigned* ids = reinterpret_cast<const unsigned*>(rec + 1);
                // Every copy gets pointers of its own: with 2 copies, one id naming a state that
                // has 3 copies adds 2 * 3 = 6.
                for (unsigned j = 0; j < MixScaleCount(rec->nUScaleCntSwing); ++j) m_ScalePtrs.nCount += k * ExpandedCount(ids[j], s);
                r += MixCtlRecordSize(*rec);
            }
        }
        // The header alone is enough here: camera entries vary the record size but need no array
        // space, so the records aren't walked.
        if (h->Offset3DMixCtlData != kMixMapAbsent) {
            const st3DMixCtlHdr* b = reinterpret_cast<const st3DMixCtlHdr*>(base + h->Offset3DMixCtlData);
            m_3DShared.nCount += b->Num3DMixCtls;
            m_3DUnique.nCount += b->Num3DMixCtls * k;
        }
        if (h->OffsetEventCtlData != kMixMapAbsent) {
            const stEvtCtlHdr* b = reinterpret_cast<const stEvtCtlHdr*>(base + h->OffsetEventCtlData);
            m_EvtShared.nCount += b->NumEvents;
            m_EvtUnique.nCount += b->NumEvents * k;
            const char* r = reinterpret_cast<const char*>(b + 1);
            for (int i = 0; i < b->NumEvents; ++i) {
                const stMixEvtParams* rec = reinterpret_cast<const stMixEvtParams*>(r);
                const unsigned* ids = reinterpret_cast<const unsigned*>(rec + 1);
                // Event scale ids draw on the same pointer array as those of the mix controls, so
                // both loops add to one count.
                for (unsigned j = 0; j < MixScaleCount(rec->nUScaleCntSwing); ++j) m_ScalePtrs.nCount += k * ExpandedCount(ids[j], s);
                r += MixEvtRecordSize(*rec);
            }
        }
        if (h->OffsetSubMixData != kMixMapAbsent) {
            const stMixChHdr* b = reinterpret_cast<const stMixChHdr*>(base + h->OffsetSubMixData);
            m_SubShared.nCount += b->NumMixChannels;
            m_SubUnique.nCount += b->NumMixChannels * k;
            const char* r = reinterpret_cast<const char*>(b + 1);
            for (int i = 0; i < b->NumMixChannels; ++i) {
                const stSubMixChParams* rec = reinterpret_cast<const stSubMixChParams*>(r);
                const unsigned* ids = reinterpret_cast<const unsigned*>(rec + 1);
                for (unsigned j = 0; j < MixChannelInputCount(rec->MIXCHID); ++j) m_SubInputs.nCount += k * ExpandedCount(ids[j], s);
                r += MixSubChRecordSize(*rec);
            }
        }
        if (h->OffsetMasterMixData != kMixMapAbsent) {
            const stMixChHdr* b = reinterpret_cast<const stMixChHdr*>(base + h->OffsetMasterMixData);
            m_MasterShared.nCount += b->NumMixChannels;
            m_MasterUnique.nCount += b->NumMixChannels * k;
            // Sixteen output words for each distinct object and copy, not for each channel: 3
            // objects in 2 copies take 96 words.
            m_OutputArrays.nCount += 16 * b->NumUniqueSFXOBJs * k;
            const char* r = reinterpret_cast<const char*>(b + 1);
            for (int i = 0; i < b->NumMixChannels; ++i) {
                const stMasterMixChParams* rec = reinterpret_cast<const stMasterMixChParams*>(r);
                const unsigned* ids = reinterpret_cast<const unsigned*>(rec + 1);
                // A 3D input is one input of this copy, wherever its state.
                for (unsigned j = 0; j < MixChannelInputCount(rec->MIXCHID); ++j)
                    m_MasterInputs.nCount += k * (DMixKind(ids[j]) == DMIXID_3DMIXCTL ? 1 : ExpandedCount(ids[j], s));
                r += MixMasterChRecordSize(*rec);
            }
        }
    }
    // The process arrays match the unique arrays in length. ConnectMixMap relies on entry i of one
    // belonging to entry i of the other, so the two must be filled in step.
    m_MixCtlProcs.nCount = m_MixCtlUnique.nCount;
    m_3DProcs.nCount = m_3DUnique.nCount;
    m_EvtProcs.nCount = m_EvtUnique.nCount;
    m_SubProcs.nCount = m_SubUnique.nCount;
    m_MasterProcs.nCount = m_MasterUnique.nCount;
    m_pStateProcMemBlock.nCount = m_nStateMapCount;
    m_CurveProcs.nCount = 0;
    // Gives each shape a contiguous range of the curve array. Counts of 4, 0 and 6 start at 0, 4
    // and 4 and make 10 entries in all.
    for (stCurveCount& c : m_CurveProcsTotal) {
        c.nFirst = m_CurveProcs.nCount;
        m_CurveProcs.nCount += c.nCount;
    }
}

// Needs the counts from CountPass. The state table is sized for at least one entry, so an image
// without states still gets a table. Returns false at the first allocation that fails.
bool ZYLMixMap::AllocateMixerMemory()
{
    const size_t tableBytes = sizeof(ZYLMixMapState*) * static_cast<size_t>(m_pMMHdr->NumStates > 0 ? m_pMMHdr->NumStates : 1);
    m_pStateProcs = static_cast<ZYLMixMapState**>(Alloc(tableBytes, "Dyn Mix Proc Array", 0, false));
    if (m_pStateProcs == nullptr) return false;
    std::memset(m_pStateProcs, 0, tableBytes);
    bool ok = AllocArray(m_MasterInputs, "Master Channel Input Array Block", 1) &&
              AllocArray(m_SubInputs, "Sub Channel Input Array Block", 1) &&
              AllocArray(m_OutputArrays, "Master Channel Output Array Block", 1) &&
              AllocArray(m_pStateProcMemBlock, "ZYLMixMapState Object Memory", 1);
    if (!ok) return false;
    // Zeroed bytes are not yet objects. All nCount elements are constructed, not just those handed
    // out later, because DestroyMainMixMap runs the destructor on nCount of them.
    for (int i = 0; i < m_pStateProcMemBlock.nCount; ++i) ::new (&m_pStateProcMemBlock.pData[i]) ZYLMixMapState();
    return AllocArray(m_ScalePtrs, "Scale Input Ptr Array Block", 1) && AllocArray(m_CurveProcs, "Curve Proc Data Array", 1) &&
           AllocArray(m_MixCtlShared, "ZYLMixCtl Shared Data Array", 1) &&
           AllocArray(m_MixCtlUnique, "ZYLMixCtl Unique Data Array", 1) &&
           AllocArray(m_MixCtlProcs, "ZYLMixCtl Process Data Array", 1) &&
           AllocArray(m_SubShared, "SubMix Shared Data Block", 1) && AllocArray(m_SubUnique, "SubMix Unique Data Block", 1) &&
           AllocArray(m_SubProcs, "SubMix Proc Data Block", 1) &&
           AllocArray(m_MasterShared, "MasterMix Shared Data Block", 1) &&
           AllocArray(m_MasterUnique, "MasterMix Unique Data Block", 1) &&
           AllocArray(m_MasterProcs, "MasterMix Proc Data Block", 1) &&
           AllocArray(m_3DShared, "3DMixCtl Shared Data Block", 1) && AllocArray(m_3DUnique, "3DMixCtl Unique Data Block", 1) &&
           AllocArray(m_3DProcs, "3DMixCtl Proc Data Block", 1) && AllocArray(m_EvtShared, "EvtMixCtl Shared Data Block", 1) &&
           AllocArray(m_EvtUnique, "EvtMixCtl Unique Data Block", 1) && AllocArray(m_EvtProcs, "EvtMixCtl Proc Data Block", 1);
}

// Builds one copy of a state in the next free object. Copy 0 has to come first: it enters itself
// in the state table, and later copies take their m_pFirstInstance from there.
void ZYLMixMap::CreateMainMapState(int state, int copies, int copy)
{
    ZYLMixMapState* obj = m_pStateProcMemBlock.Next();
    if (obj == nullptr || state < 0 || state >= m_pMMHdr->NumStates) return;
    if (copy == 0) m_pStateProcs[state] = obj;
    obj->m_pFirstInstance = m_pStateProcs[state];
    obj->Initialize(this, state, copies, copy);
    obj->CreateControls();
}

// The table holds only copy 0 of each state, which finds the other copies. Null when the table
// isn't allocated, the state is out of range, or none of its copies was created.
ZYLMixMapState* ZYLMixMap::GetStateCopy(int state, int copy) const
{
    if (m_pStateProcs == nullptr || state < 0 || state >= m_pMMHdr->NumStates || m_pStateProcs[state] == nullptr) return nullptr;
    return const_cast<ZYLMixMapState*>(m_pStateProcs[state]->GetMixMapProc(copy));
}

// Finds the entry for this input within the range of its shape, or adds one, so that controls
// reading the same input with the same shape share a result. Never returns null: a shape out of
// range or a full range yields the shared dummy. A new entry has no input pointer until
// ConnectMixMap sets it.
stCurveDataProc* ZYLMixMap::FindOrAddCurve(unsigned shape, unsigned inputId)
{
    if (shape >= MAX_SHAPE_TYPES) return &sDummyCurve;
    stCurveCount& c = m_CurveProcsTotal[shape];
    stCurveDataProc* first = m_CurveProcs.pData + c.nFirst;
    for (int i = 0; i < c.nUsed; ++i)
        if (first[i].nINPUTID == inputId) return &first[i];
    if (c.nUsed >= c.nCount) return &sDummyCurve;
    stCurveDataProc* e = &first[c.nUsed++];
    *e = stCurveDataProc{inputId, nullptr, 0, 0x7FFF};
    // This is a total over all shapes, not an index. Used entries sit at the front of each shape's
    // range with possible gaps between, so walk the array through m_CurveProcsTotal.
    ++m_CurveProcs.nUsed;
    return e;
}

// Runs once all state copies exist. Ids are first expanded into the channel inputs, then the game
// objects among them are counted and given memory, and only then are ids replaced by addresses.
bool ZYLMixMap::InitMainMapStates()
{
    // Channel inputs, expanded over the copies of the states they name.
    for (int n = 0; n < m_pStateProcMemBlock.nUsed; ++n) {
        ZYLMixMapState& st = m_pStateProcMemBlock.pData[n];
        for (int i = 0; i < st.m_NumSubMixChs; ++i) {
            stSubMixChProc& p = st.m_MixStateParams.pSubMixChProcs[i];
            const stSubMixChParams* rec = p.pMixChData_S->pMapParams;
            const unsigned* ids = reinterpret_cast<const unsigned*>(rec + 1);
            const unsigned m = MixChannelInputCount(rec->MIXCHID);
            int expanded = 0;
            // Counting first lets one Take reserve the channel's inputs as a single run, which
            // ExpandId then fills.
            for (unsigned j = 0; j < m; ++j) expanded += ExpandedCount(ids[j], st.m_StateIndex);
            p.pMixChData_U->pInputs = m_SubInputs.Take(expanded);
            int written = 0;
            if (p.pMixChData_U->pInputs != nullptr)
                for (unsigned j = 0; j < m; ++j)
                    written += ExpandId(ids[j], st.m_StateIndex, st.m_ObjectIndex, p.pMixChData_U->pInputs + written, expanded - written);
            // The shared record is written again by every copy. Each copy expands to the same
            // number, since an own-state id always gives 1 and other ids depend only on the other
            // state's copies.
            p.pMixChData_S->NumInputs = written;
        }
        const unsigned* presets = nullptr;
        if (st.m_pMasterMixHdr != nullptr)
            presets = reinterpret_cast<const unsigned*>(reinterpret_cast<const char*>(st.m_pMMStateHdr) +
                                                        st.m_pMMStateHdr->OffsetPresetData);
        for (int i = 0; i < st.m_NumMasterMixChs; ++i) {
            stMasterMixChProc& p = st.m_MixStateParams.pMasterMixChProcs[i];
            stMasterMixChUniqueData* u = p.pMixChData_U;
            const stMasterMixChParams* rec = p.pMixChData_S->pMapParams;
            const unsigned* ids = reinterpret_cast<const unsigned*>(rec + 1);
            const unsigned m = MixChannelInputCount(rec->MIXCHID);
            int regular = 0, inputs3D = 0;
            for (unsigned j = 0; j < m; ++j) {
                if (DMixKind(ids[j]) == DMIXID_3DMIXCTL)
                    ++inputs3D;
                else
                    regular += ExpandedCount(ids[j], st.m_StateIndex);
            }
            // One run holds both sorts of input, regular ones first, so the channel needs a single
            // pointer and a start for the 3D part.
            u->pInputs = m_MasterInputs.Take(regular + inputs3D);
            int written = 0, written3D = 0;
            if (u->pInputs != nullptr) {
                for (unsigned j = 0; j < m; ++j)
                    if (DMixKind(ids[j]) != DMIXID_3DMIXCTL)
                        written += ExpandId(ids[j], st.m_StateIndex, st.m_ObjectIndex, u->pInputs + written, regular - written);
                // The 3D controls follow the regular inputs; each is this copy's.
                for (unsigned j = 0; j < m; ++j)
                    if (DMixKind(ids[j]) == DMIXID_3DMIXCTL)
                        u->pInputs[written + written3D++] = MixIdSlot(DMixWithCopy(ids[j], static_cast<unsigned>(st.m_ObjectIndex)));
            }
            u->p3DData = u->pInputs != nullptr ? u->pInputs + written : nullptr;
            // Packs both counts into one word, regular inputs in the low half and 3D inputs in the
            // high half: 5 and 2 give 0x20005. ConnectMixMap splits it again.
            p.pMixChData_S->NumInputs = written | (written3D << 16);
            p.pMixChData_S->pPRESETS = presets;
            // The preset block has no index; each channel's words follow those of the channel
            // before. A count word whose low byte is 3 moves the pointer on by 4 words, so the
            // channels must be visited in record order and none skipped.
            presets += 1 + MixPresetWordCount(*presets);
        }
    }
    // The game objects are counted once every id is expanded.
    if (!AllocateInputArrays() || !AllocateDMixIOArrays()) return false;
    ConnectMixMap();
    return true;
}

// Lists the distinct game objects among the ids. Ids equal under kDMixObjectMask are one object,
// so several inputs from it add a single entry. Destinations are taken whatever their kind. The
// slots must still hold ids, so this can't run after ConnectMixMap.
int ZYLMixMap::CollectObjectIds(unsigned* ids, int room, bool withDestinations) const
{
    int n = 0;
    auto add = [&](unsigned id, bool any) {
        if (!any && !IsObjectKind(id)) return;
        const unsigned masked = id & kDMixObjectMask;
        for (int i = 0; i < n; ++i)
            if (ids[i] == masked) return;
        if (n < room) ids[n++] = masked;
    };
    for (const stCurveCount& c : m_CurveProcsTotal)
        for (int i = 0; i < c.nUsed; ++i) add(m_CurveProcs.pData[c.nFirst + i].nINPUTID, false);
    for (int i = 0; i < m_ScalePtrs.nUsed; ++i) add(MixSlotId(m_ScalePtrs.pData[i]), false);
    for (int i = 0; i < m_3DUnique.nUsed; ++i) add(MixSlotId(m_3DUnique.pData[i].pInputs), false);
    for (int i = 0; i < m_EvtUnique.nUsed; ++i) add(MixSlotId(m_EvtUnique.pData[i].pTriggerPtr), false);
    for (int i = 0; i < m_SubInputs.nUsed; ++i) add(MixSlotId(m_SubInputs.pData[i]), false);
    for (int i = 0; i < m_MasterInputs.nUsed; ++i) add(MixSlotId(m_MasterInputs.pData[i]), false);
    if (withDestinations)
        for (int i = 0; i < m_MasterUnique.nUsed; ++i) add(m_MasterUnique.pData[i].outputID, true);
    return n;
}

// The room is the sum of all lists CollectObjectIds visits, enough even if no id repeats, so
// nothing is cut off. A result of 0 is a valid answer; `ok` turns false only when the temporary
// list can't be allocated.
int ZYLMixMap::CountObjects(bool withDestinations, bool& ok) const
{
    const int room = m_CurveProcs.nUsed + m_ScalePtrs.nUsed + m_3DUnique.nUsed + m_EvtUnique.nUsed + m_SubInputs.nUsed +
                     m_MasterInputs.nUsed + m_MasterUnique.nUsed;
    ok = true;
    if (room == 0) return 0;
    unsigned* ids = static_cast<unsigned*>(Alloc(sizeof(unsigned) * static_cast<size_t>(room), "Temp MIXMAP ALLOC", 0, false));
    if (ids == nullptr) {
        ok = false;
        return 0;
    }
    const int n = CollectObjectIds(ids, room, withDestinations);
    Free(ids);
    return n;
}

bool ZYLMixMap::AllocateInputArrays()
{
    // Every game object the map reads takes an input block.
    bool ok;
    // Sixteen words per object, the same size GetObjectPtr takes for each one; 5 objects need 80
    // words.
    m_InputBlocks.nCount = 16 * CountObjects(false, ok);
    return ok && AllocArray(m_InputBlocks, "DMIX SFXOBJ, SFXCTL Input Block", 0);
}

bool ZYLMixMap::AllocateDMixIOArrays()
{
    // Every game object the map reads or writes takes an exchange block.
    bool ok;
    m_pDMixIOObj.nCount = CountObjects(true, ok);
    m_pDMixIOMemBlock.nCount = m_pDMixIOObj.nCount;
    if (!ok || !AllocArray(m_pDMixIOObj, "DMixIO Ptr Array", 0) || !AllocArray(m_pDMixIOMemBlock, "DMixIO Object Memory", 0))
        return false;
    // All blocks are constructed now but stay unassigned; AssignDMixIO hands out the pointers in
    // order, and FindDMixIO searches only those handed out.
    for (int i = 0; i < m_pDMixIOMemBlock.nCount; ++i) m_pDMixIOObj.pData[i] = ::new (&m_pDMixIOMemBlock.pData[i]) DMixIO();
    return true;
}

// The mask is applied before comparing, so any id of an object finds its one block. Null when the
// object has no block yet.
DMixIO* ZYLMixMap::FindDMixIO(unsigned id) const
{
    const unsigned masked = id & kDMixObjectMask;
    for (int i = 0; i < m_pDMixIOObj.nUsed; ++i)
        if (m_pDMixIOObj.pData[i]->GetDMixID() == masked) return m_pDMixIOObj.pData[i];
    return nullptr;
}

// Doesn't look for an existing block, so call FindDMixIO first or the object ends up with two.
// Null when all the counted blocks are in use.
DMixIO* ZYLMixMap::AssignDMixIO(unsigned id)
{
    DMixIO** slot = m_pDMixIOObj.Next();
    if (slot == nullptr) return nullptr;
    (*slot)->SetDMixID(static_cast<int>(id));
    return *slot;
}

// Gives a game object its output words. The first channel to name the object wins; later ones
// leave the pointer alone. A new block is announced to the game only after its outputs are set,
// and a block that already exists isn't announced again.
void ZYLMixMap::SETSFXID(unsigned id, int* outputs)
{
    DMixIO* io = FindDMixIO(id);
    if (io != nullptr) {
        if (io->GetDMixOutputPtr() == nullptr) io->SetDMixOutputPtr(outputs);
        return;
    }
    io = AssignDMixIO(id);
    if (io == nullptr) return;
    io->SetDMixOutputPtr(outputs);
    if (mpMixerInterface != nullptr) mpMixerInterface->ConnectDMixIO(io);
}

// Turns an id into the address its reader will use. `level` picks the level value of an element
// and otherwise its Q15 one; `whole3D`, together with `level`, picks the whole 3D control instead
// of a single value. The result is never null.
int* ZYLMixMap::GetObjectPtr(unsigned id, bool level, bool whole3D)
{
    // The fallback has to match how the caller reads it: a whole 3D control is read as a struct,
    // which a single zero word couldn't stand in for.
    int* const none = whole3D ? reinterpret_cast<int*>(&sDummy3D) : &DUMMYINPUT;
    const unsigned kind = DMixKind(id);
    if (kind == DMIXID_SFXOBJ || kind == DMIXID_SFXCTL) {
        DMixIO* io = FindDMixIO(id);
        const bool fresh = io == nullptr;
        if (fresh) io = AssignDMixIO(id);
        if (io == nullptr) return none;
        if (io->GetDMixInputPtr() == nullptr) {
            int* block = m_InputBlocks.Take(16);
            if (block == nullptr) return none;
            io->SetDMixInputPtr(block);
        }
        // Only a block created by this call is announced, and by now its input pointer is in
        // place.
        if (fresh && mpMixerInterface != nullptr) mpMixerInterface->ConnectDMixIO(io);
        // One object's sixteen words serve all its inputs, the id's slot choosing the word: slot 3
        // is the fourth.
        return io->GetDMixInputPtr() + DMixSlot(id);
    }
    // Fetches the state's first copy only; the id's copy number goes to the element lookup below.
    const ZYLMixMapState* st = GetStateCopy(static_cast<int>(DMixState(id)), 0);
    if (st == nullptr) return none;
    const int index = static_cast<int>(DMixElementIndex(id));
    const int copy = static_cast<int>(DMixCopy(id));
    switch (kind) {
    case DMIXID_MIXCTL:
        if (stMixCtlProc* p = st->GetMixCtlProc(index, copy))
            return level ? &p->pudata->CmpdBOut : &p->pudata->pstCurveData->Q15Output;
        break;
    case DMIXID_MIXCH:
        // A channel has a single output, so `level` makes no difference for this kind.
        if (DMixIsSubChannel(id)) {
            if (stSubMixChProc* p = st->GetSubMixChProc(index, copy)) return &p->pMixChData_U->Output;
        } else if (stMasterMixChProc* p = st->GetMasterMixChProc(index, copy)) {
            return &p->pMixChData_U->Output;
        }
        break;
    case DMIXID_3DMIXCTL:
        if (st3DMixCtlProc* p = st->Get3DMixCtlProc(index, copy)) {
            if (!level) return &p->p3DMixCtlData_U->q15Rolloff;
            return whole3D ? reinterpret_cast<int*>(p->p3DMixCtlData_U) : &p->p3DMixCtlData_U->dBRolloff;
        }
        break;
    case DMIXID_EVTCTL:
        if (stEvtMixCtlProc* p = st->GetEvtMixCtlProc(index, copy)) return level ? &p->pData_U->output : &p->pData_U->qoutput;
        break;
    default: break;
    }
    return none;
}

// The kind of the id isn't tested, so pass only ids of master channels. Null when the state has no
// copies.
stMasterMixChProc* ZYLMixMap::GetMasterMixChProc(unsigned id) const
{
    const ZYLMixMapState* st = GetStateCopy(static_cast<int>(DMixState(id)), 0);
    return st != nullptr ? st->GetMasterMixChProc(static_cast<int>(DMixElementIndex(id)), static_cast<int>(DMixCopy(id))) : nullptr;
}

// Replaces every stored id by an address, in the same slot. It must run exactly once for each
// expansion, since a second run would read addresses as ids.
void ZYLMixMap::ConnectMixMap()
{
    for (int i = 0; i < m_MasterUnique.nUsed; ++i) {
        stMasterMixChUniqueData& u = m_MasterUnique.pData[i];
        if (u.pOutputs == nullptr) continue;
        SETSFXID(u.outputID, u.pOutputs);
        // Clears the words after the object has its pointer, leaving only the last one set.
        // Channels that share an output block simply write the same start values again.
        for (int w = 0; w < 15; ++w) u.pOutputs[w] = 0;
        u.pOutputs[15] = 1;  // output on
    }
    for (const stCurveCount& c : m_CurveProcsTotal)
        for (int i = 0; i < c.nUsed; ++i) {
            stCurveDataProc& e = m_CurveProcs.pData[c.nFirst + i];
            e.pInputParam = GetObjectPtr(e.nINPUTID, false, false);
        }
    for (int i = 0; i < m_ScalePtrs.nUsed; ++i) m_ScalePtrs.pData[i] = GetObjectPtr(MixSlotId(m_ScalePtrs.pData[i]), false, false);
    for (int i = 0; i < m_3DUnique.nUsed; ++i) {
        st3DMixCtlUniqueData& u = m_3DUnique.pData[i];
        u.pInputs = GetObjectPtr(MixSlotId(u.pInputs), false, false);
        // DUMMYINPUT is a single word, but a 3D control reads several values through this pointer,
        // so an unresolved id is moved to the sixteen-word block.
        if (u.pInputs == &DUMMYINPUT) u.pInputs = sDummyInputBlock;
    }
    for (int i = 0; i < m_EvtUnique.nUsed; ++i)
        m_EvtUnique.pData[i].pTriggerPtr = GetObjectPtr(MixSlotId(m_EvtUnique.pData[i].pTriggerPtr), false, false);
    for (int i = 0; i < m_SubUnique.nUsed; ++i) {
        stSubMixChProc& p = m_SubProcs.pData[i];
        for (int j = 0; j < p.pMixChData_S->NumInputs; ++j)
            p.pMixChData_U->pInputs[j] = GetObjectPtr(MixSlotId(p.pMixChData_U->pInputs[j]), true, false);
    }
    for (int i = 0; i < m_MasterUnique.nUsed; ++i) {
        stMasterMixChProc& p = m_MasterProcs.pData[i];
        // Splits the count packed by InitMainMapStates. Inputs from index `regular` on resolve to
        // whole 3D controls, those before it to single level values.
        const int regular = p.pMixChData_S->NumInputs & 0xFFFF;
        const int all = regular + (p.pMixChData_S->NumInputs >> 16);
        for (int j = 0; j < all; ++j)
            p.pMixChData_U->pInputs[j] = GetObjectPtr(MixSlotId(p.pMixChData_U->pInputs[j]), true, j >= regular);
    }
}

// Destructors are called by hand, before the memory goes, because the objects were built in place
// and Free only returns the block. Everything is reset afterwards, so the destructor may follow an
// explicit call and find nothing left to release.
void ZYLMixMap::DestroyMainMixMap()
{
    for (int i = 0; i < m_pDMixIOMemBlock.nCount; ++i) m_pDMixIOMemBlock.pData[i].~DMixIO();
    for (int i = 0; i < m_pStateProcMemBlock.nCount; ++i) m_pStateProcMemBlock.pData[i].~ZYLMixMapState();
    FreeArray(m_pDMixIOObj);
    FreeArray(m_pDMixIOMemBlock);
    FreeArray(m_InputBlocks);
    FreeArray(m_MasterInputs);
    FreeArray(m_SubInputs);
    FreeArray(m_OutputArrays);
    FreeArray(m_pStateProcMemBlock);
    FreeArray(m_ScalePtrs);
    FreeArray(m_CurveProcs);
    FreeArray(m_MixCtlShared);
    FreeArray(m_MixCtlUnique);
    FreeArray(m_MixCtlProcs);
    FreeArray(m_SubShared);
    FreeArray(m_SubUnique);
    FreeArray(m_SubProcs);
    FreeArray(m_MasterShared);
    FreeArray(m_MasterUnique);
    FreeArray(m_MasterProcs);
    FreeArray(m_3DShared);
    FreeArray(m_3DUnique);
    FreeArray(m_3DProcs);
    FreeArray(m_EvtShared);
    FreeArray(m_EvtUnique);
    FreeArray(m_EvtProcs);
    Free(m_pStateProcs);
    m_pStateProcs = nullptr;
    for (stCurveCount& c : m_CurveProcsTotal) c = stCurveCount{};
    m_nStateMapCount = 0;
}
