// The runtime records a mix map is built into. Each kind of element keeps a
// shared record per state (the file record and what is derived from it) and
// a unique record per state copy; a proc pairs the two. The map allocates
// every record in one array per kind.
#pragma once

#include "audio/mixer/MixMapFormat.h"

// One curve applied to one input (of one copy), shared by every control
// that reads the same input through the same shape.
struct stCurveDataProc {
    unsigned nINPUTID;
    int* pInputParam;
    int dBOutput;
    int Q15Output;
};

struct stMixCtlSharedData {
    const Morvex::stMixCtlParams* pstMixCtlParms;
    unsigned MIXCTLOBJID;
    int nOffset;
    int nRatio;
};
struct stMixCtlUniqueData {
    stCurveDataProc* pstCurveData;
    int** ppScaleRatios;  // the first of its scale pointers
    int CmpdBOut;
};
struct stMixCtlProc {
    stMixCtlSharedData* psdata;
    stMixCtlUniqueData* pudata;
};

struct st3DMixCtlSharedData {
    const Morvex::st3DMixCtlParams* pMapParams;
    const Morvex::st3DStateParams* pCurStateParams;  // the entry of the current camera state
    int CurCamState;
    int PrevCamState;
    int msSinceCamTrans;
};
struct st3DMixCtlUniqueData {
    unsigned nINPUTID;
    int* pInputs;  // the controller's sixteen input slots
    int azimuth;
    int dBRolloff;
    int q15Rolloff;
    int DopplerCents;
    float fPrevDist;
    float fPrevDeltaDist;
};
struct st3DMixCtlProc {
    st3DMixCtlSharedData* p3DMixCtlData_S;
    st3DMixCtlUniqueData* p3DMixCtlData_U;
};

enum eDMIXENVELOPS { DMENV_AR = 0, DMENV_ASR = 1, DMENV_ATR = 2, DMENV_ADSR = 3, DMENV_LFO = 4 };
enum eEnvelopeStage {
    eEnvelopeStage_Off = 0,
    eEnvelopeStage_Attack = 1,
    eEnvelopeStage_Decay = 2,
    eEnvelopeStage_Sustain = 3,
    eEnvelopeStage_Release = 4,
};

struct stEvtMixCtlSharedData {
    const Morvex::stMixEvtParams* pMapParms;
    int nOffset;
    int nRatio;
};
struct stEvtMixCtlUniqueData {
    int eCurrentStage;
    float msStageElapsed;
    int qStart;
    float msStart;
    int* pTriggerPtr;
    int** ppScaleRatios;
    int output;   // hundredths of a decibel
    int qoutput;  // Q15
};
struct stEvtMixCtlProc {
    stEvtMixCtlSharedData* pData_S;
    stEvtMixCtlUniqueData* pData_U;
};

struct stMixChSharedData {
    const Morvex::stSubMixChParams* pMapParams;
    unsigned MIXCHINID;
    int NumInputs;  // after expansion
};
struct stMixChUniqueData {
    int** pInputs;
    int Output;
};
struct stSubMixChProc {
    stMixChSharedData* pMixChData_S;
    stMixChUniqueData* pMixChData_U;
};

struct stMasterMixChSharedData {
    const Morvex::stMasterMixChParams* pMapParams;
    unsigned MIXCHINID;
    int NumInputs;  // low half: regular inputs after expansion; high half: 3D inputs
    const unsigned* pPRESETS;  // its preset group: the count word, then the preset words
};
struct stMasterMixChUniqueData {
    unsigned outputID;
    int** pInputs;   // regular inputs, then the 3D controls (as st3DMixCtlUniqueData*)
    int Output;
    int** p3DData;   // the 3D controls, after the regular inputs
    int* pOutputs;   // its object's sixteen output words
};
struct stMasterMixChProc {
    stMasterMixChSharedData* pMixChData_S;
    stMasterMixChUniqueData* pMixChData_U;
};

// An array the map counts, allocates once and hands out element by element.
template <typename T>
struct stMixArray {
    T* pData = nullptr;
    int nCount = 0;  // elements counted and allocated
    int nUsed = 0;   // elements handed out
    T* Next() { return nUsed < nCount ? &pData[nUsed++] : nullptr; }
    T* Take(int n)
    {
        if (n <= 0 || nUsed + n > nCount) return nullptr;
        T* p = &pData[nUsed];
        nUsed += n;
        return p;
    }
};
