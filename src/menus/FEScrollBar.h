// The scroll bar of a scrolling menu: a backing with a handle that shows the
// visible part of the list, two arrows dimmed at the list's ends, and page
// moves asked for by a press on the backing.
#pragma once

#include "core/math/bVector.h"

class FEObject;

enum eScrollDir {
    eSD_PAGE_PREV = -10000,
    eSD_PREV = -1,
    eSD_NEXT = 1,
    eSD_UP = -2,
    eSD_DOWN = 2,
    eSD_PAGE_NEXT = 10000,
    eSD_NONE = 10001,
};

class FEScrollBar {
public:
    FEScrollBar() = default;
    FEScrollBar(const char* parent_pkg, const char* name, bool vertical, bool resizeHandle, bool arrowsOnly);

    // Indices count from 1; a selected item of -1 means the head.
    void Update(int num_view_items, int num_list_items, int view_head_index, int selected_item);
    void SetPosResized(int num_view_items, int num_list_items, int view_head_index);
    void SetGroupVisible(bool visible);
    void SetArrow1Dim(bool dim);
    void SetArrow2Dim(bool dim);
    void UpdateMouse(unsigned int msg, FEObject* obj, const char* pkg);

    bool bVertical = true;
    bool bResizeHandle = false;
    bool bHandleGrabbed = false;
    bool bArrowsOnly = false;
    bool bVisible = false;
    bVector2 vGrabbedPos{0.0f, 0.0f};
    bVector2 vCurPos{0.0f, 0.0f};
    bVector2 vGrabOffset{0.0f, 0.0f};
    bVector2 vBackingPos{0.0f, 0.0f};
    bVector2 vBackingSize{0.0f, 0.0f};
    bVector2 vHandleMinSize{0.0f, 0.0f};
    float fSegSize = 0.0f;
    FEObject* pBacking = nullptr;
    FEObject* pHandle = nullptr;
    FEObject* pFirstArrow = nullptr;
    FEObject* pSecondArrow = nullptr;
    FEObject* pFirstBackingEnd = nullptr;
    FEObject* pSecondBackingEnd = nullptr;
    int WantsScroll = eSD_NONE;
};
