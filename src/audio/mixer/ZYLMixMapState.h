// One copy of one main-map state inside a built mix map: where its elements
// start in the map's arrays and how many of each it made. Copies of one
// state lie next to each other, so copy j is m_pFirstInstance + j.
#pragma once

#include "audio/mixer/MixerMemBase.h"
#include "audio/mixer/ZYLMixMapRecords.h"

class ZYLMixMap;

struct stMixStateParams {
    stMixCtlProc* pMixCtlProcs;
    stSubMixChProc* pSubMixChProcs;
    stMasterMixChProc* pMasterMixChProcs;
    st3DMixCtlProc* p3DMixCtlProc;
    stEvtMixCtlProc* pEvtMixCtlProc;
};

class ZYLMixMapState : public MixerMemBase {
public:
    ZYLMixMapState() = default;
    virtual ~ZYLMixMapState() = default;
    virtual void Initialize(ZYLMixMap* map, int state, int copies, int copy);

    // Creates this copy's mix, 3D and event controls.
    void CreateControls();
    void CreateSubMixChannels();
    void CreateMasterMixChannels();

    // Element (index & 0xFF) of copy `copy` of this state, null when absent.
    stMixCtlProc* GetMixCtlProc(int index, int copy) const;
    st3DMixCtlProc* Get3DMixCtlProc(int index, int copy) const;
    stEvtMixCtlProc* GetEvtMixCtlProc(int index, int copy) const;
    stSubMixChProc* GetSubMixChProc(int index, int copy) const;
    stMasterMixChProc* GetMasterMixChProc(int index, int copy) const;
    const ZYLMixMapState* GetMixMapProc(int copy) const;
    int GetStateRefCount() const { return m_ThisStateRefCnt; }

    ZYLMixMap* m_pZYLMixMap = nullptr;
    stMixStateParams m_MixStateParams = {};
    const Morvex::stMixMapStateHdr* m_pMMStateHdr = nullptr;
    const Morvex::stMixCtlHdr* m_pMixCtlHdr = nullptr;
    const Morvex::st3DMixCtlHdr* m_p3DMixCtlHdr = nullptr;
    const Morvex::stEvtCtlHdr* m_pEvtCtlHdr = nullptr;
    const Morvex::stMixChHdr* m_pSubMixHdr = nullptr;
    const Morvex::stMixChHdr* m_pMasterMixHdr = nullptr;
    int* m_pChOutArrays = nullptr;
    int m_StateIndex = 0;
    int m_ThisStateRefCnt = 0;
    int m_ObjectIndex = 0;  // this copy's index
    int m_NumStateCopies = 0;
    int m_NumMixCtls = 0;
    int m_Num3DMixCtls = 0;
    int m_NumEvtMixCtls = 0;
    int m_NumSubMixChs = 0;
    int m_NumMasterMixChs = 0;
    ZYLMixMapState* m_pFirstInstance = nullptr;

private:
    // Expands a control's scale ids into the map's scale pointers.
    int** ExpandScales(const unsigned* ids, unsigned& scaleCntSwing);
    void CreateMixControls();
    void Create3DMixControls();
    void CreateEventControls();
};
