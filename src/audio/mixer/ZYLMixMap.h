// A mix map built into its runtime network: counted for the state copies
// the game reports, allocated once, every id resolved to a pointer and every
// game object's exchange block connected. The frame processing walks the
// arrays and allocates nothing.
#pragma once

#include <cstddef>

#include "audio/mixer/MixMapFormat.h"
#include "audio/mixer/MixerMemBase.h"
#include "audio/mixer/ZYLMixMapRecords.h"

namespace Morvex {
class IDynamicMixer;
class DMixIO;
}  // namespace Morvex
class ZYLMixMaster;
class ZYLMixMapState;

class ZYLMixMap : public MixerMemBase {
public:
    ZYLMixMap() = default;
    virtual ~ZYLMixMap();
    // Takes the copy counts from the game, checks the whole image against
    // them and counts what the network needs; false (with a report naming
    // the file) when the image is refused.
    virtual bool InitMixMap(int* image, ZYLMixMap* master);
    virtual void ProcessMixMap(float dt, int camState);

    void Init(ZYLMixMaster* master);
    void AssignSFXCallbacks(Morvex::IDynamicMixer* mixer) { mpMixerInterface = mixer; }
    // The image's size in bytes and its file name, for the check.
    void SetImageInfo(size_t size, const char* fileName)
    {
        m_ImageSize = size;
        m_pImageName = fileName;
    }
    bool AllocateMixerMemory();
    int GetMapStateCopies(int state) const;
    void CreateMainMapState(int state, int copies, int copy);
    bool AllocateInputArrays();
    bool AllocateDMixIOArrays();
    bool InitMainMapStates();
    void DestroyMainMixMap();

    ZYLMixMapState* GetStateCopy(int state, int copy) const;
    stMasterMixChProc* GetMasterMixChProc(unsigned id) const;
    // The value an id names: its Q15 value, or its level (in hundredths of a
    // decibel) when `level`; a 3D control as a whole when `whole3D`.
    int* GetObjectPtr(unsigned id, bool level, bool whole3D);
    Morvex::DMixIO* FindDMixIO(unsigned id) const;

    // Unresolvable ids read this (0).
    static int DUMMYINPUT;

    // Building, counted then handed out.
    int mNumStates = 0;
    int m_StateRefCount[Morvex::kMixMapMaxStates] = {};
    Morvex::IDynamicMixer* mpMixerInterface = nullptr;
    ZYLMixMaster* m_pZYLMixMaster = nullptr;
    const Morvex::stMixMapHeader* m_pMMHdr = nullptr;
    int m_MapType = 0;
    int m_PrevCamState = 0;
    int m_CurCamState = 0;
    float m_fDeltaTime = 0.0f;
    float m_msDeltaTime = 0.0f;
    ZYLMixMap* m_pMasterMixMap = nullptr;
    int* m_pMixMap = nullptr;
    size_t m_ImageSize = 0;
    const char* m_pImageName = nullptr;

    ZYLMixMapState** m_pStateProcs = nullptr;  // per state: its first copy
    stMixArray<ZYLMixMapState> m_pStateProcMemBlock;  // every copy
    int m_nStateMapCount = 0;

    stMixArray<Morvex::DMixIO*> m_pDMixIOObj;
    stMixArray<Morvex::DMixIO> m_pDMixIOMemBlock;
    stMixArray<int> m_InputBlocks;       // sixteen slots per game object
    stMixArray<int*> m_MasterInputs;
    stMixArray<int*> m_SubInputs;
    stMixArray<int> m_OutputArrays;      // sixteen words per destination
    stMixArray<int*> m_ScalePtrs;
    stMixArray<stCurveDataProc> m_CurveProcs;
    struct stCurveCount {
        int nFirst;  // where its entries start in m_CurveProcs
        int nCount;
        int nUsed;
    } m_CurveProcsTotal[10] = {};
    stMixArray<stMixCtlSharedData> m_MixCtlShared;
    stMixArray<stMixCtlUniqueData> m_MixCtlUnique;
    stMixArray<stMixCtlProc> m_MixCtlProcs;
    stMixArray<stMixChSharedData> m_SubShared;
    stMixArray<stMixChUniqueData> m_SubUnique;
    stMixArray<stSubMixChProc> m_SubProcs;
    stMixArray<stMasterMixChSharedData> m_MasterShared;
    stMixArray<stMasterMixChUniqueData> m_MasterUnique;
    stMixArray<stMasterMixChProc> m_MasterProcs;
    stMixArray<st3DMixCtlSharedData> m_3DShared;
    stMixArray<st3DMixCtlUniqueData> m_3DUnique;
    stMixArray<st3DMixCtlProc> m_3DProcs;
    stMixArray<stEvtMixCtlSharedData> m_EvtShared;
    stMixArray<stEvtMixCtlUniqueData> m_EvtUnique;
    stMixArray<stEvtMixCtlProc> m_EvtProcs;

    // The state header of state i, null when absent.
    const Morvex::stMixMapStateHdr* StateHeader(int state) const;
    // How many ids one id of state `ownState` expands to.
    int ExpandedCount(unsigned id, int ownState) const;
    // Appends the expansion of `id` for copy `copy` of `ownState` to `out`;
    // returns how many were written (never past `room`).
    int ExpandId(unsigned id, int ownState, int copy, int** out, int room) const;
    stCurveDataProc* FindOrAddCurve(unsigned shape, unsigned inputId);

private:
    void CountPass();
    void ConnectMixMap();
    Morvex::DMixIO* AssignDMixIO(unsigned id);
    int CollectObjectIds(unsigned* ids, int room, bool withDestinations) const;
    // Distinct game objects named (and written to, with destinations).
    int CountObjects(bool withDestinations, bool& ok) const;
    void SETSFXID(unsigned id, int* outputs);

    // The frame steps.
    void UpdateCurves();
    void UpdateMixCtls();
    void Update3DMixCtls();
    void UpdateEvtMixCtls();
    void UpdateSubChannels();
    void UpdateMasterChannels();
    void MixMasterChannels();
};

// Ids are held in pointer slots until connection replaces them.
inline int* MixIdSlot(unsigned id) { return reinterpret_cast<int*>(static_cast<size_t>(id)); }
inline unsigned MixSlotId(const int* slot) { return static_cast<unsigned>(reinterpret_cast<size_t>(slot)); }
