// The scratch list of a frame jump: one entry per depth, rebuilt by replaying
// the frame controls up to the target frame, then merged into the live list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fyt/movie/FytMovieFormat.h"

class FytCIH;

struct FytPseudoData2T {
    FytCharacter* pCharacter = nullptr;
    FytMatrix* matrix = nullptr;          // with FytPlaceObjectFlags_Matrix
    FytUint32CXForm* ncxform = nullptr;   // with FytPlaceObjectFlags_CXForm
    FytEventActionSet* pActions = nullptr;
    float fRatio = 0.0f;
    uint32_t eFlags = 0;
    uint32_t nFrameAndClipDepth = 0;  // frame of creation in the upper half, clip depth in the lower

    long GetFrameCreated() const { return static_cast<int16_t>(nFrameAndClipDepth >> 16); }
    long GetClipDepth() const { return static_cast<int16_t>(nFrameAndClipDepth & 0xFFFFu); }
    void SetFrameAndClipDepth(long frame, long clipDepth)
    {
        nFrameAndClipDepth = (static_cast<uint32_t>(frame) << 16) | (static_cast<uint32_t>(clipDepth) & 0xFFFFu);
    }
};

struct FytPseudoData3T : FytPseudoData2T {
    long nBlendMode = -1;
    unsigned long nNumFilters = 0;
    FytFilter** ppFilters = nullptr;
};

struct FytPseudoCIH_t {
    // A place control gets data (of the PlaceObject3 kind for its control); a remove control none.
    static FytPseudoCIH_t* Create(FytControl* control, long depth);
    static void Delete(FytPseudoCIH_t* entry);
    bool IsPlace() const;
    bool IsPlace3() const;

    FytControl* pControl = nullptr;
    union {
        FytPseudoData2T* pControlInfo2;
        FytPseudoData3T* pControlInfo3;
    };
    long nDepth = 0;
    FytPseudoCIH_t* pNext = nullptr;
    FytPseudoCIH_t* pPrev = nullptr;
};

struct FytPseudoDisplayList {
    explicit FytPseudoDisplayList(FytCIH* parent);
    ~FytPseudoDisplayList();
    FytPseudoDisplayList(const FytPseudoDisplayList&) = delete;
    FytPseudoDisplayList& operator=(const FytPseudoDisplayList&) = delete;

    // prev is the last entry below the depth (the sentinel at least), found the entry at it.
    void FindInst(long depth, FytPseudoCIH_t** prev, FytPseudoCIH_t** found) const;
    // Takes the entry in depth order, deleting one already at its depth.
    void Insert(FytPseudoCIH_t* entry);
    void Insert(FytPseudoCIH_t* prev, FytPseudoCIH_t* entry);
    // Unchains and deletes.
    void Remove(FytPseudoCIH_t* entry);
    void ClearList();
    FytPseudoCIH_t* First() const { return pHead->pNext; }

    FytPseudoCIH_t* pHead;  // the sentinel: no control, depth 0
    FytCIH* pParentCIH;
};
