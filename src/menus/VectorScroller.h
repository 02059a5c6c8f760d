// The list engine of the one-dimensional scrolling menus: options laid out
// along one axis of a package's scroll region, the selected one slid to the
// region's centre with an eased (optionally overshooting) move, faded towards
// the edges, with index texts and a scroll bar.
#pragma once

#include "core/cubic/tCubic.h"
#include "core/list/bList.hpp"
#include "menus/FEScrollBar.h"
#include "menus/ScrollOption.h"

// Named ahead only, because the class below holds pointers to these types and needs no more of
// them here.
class FEObject;
class FEString;

enum eScrollerAlignment {
    eSA_MIDDLE = 0,
    eSA_TOP,
    eSA_BOTTOM,
};

// Style bits.
enum : int {
    VS_VERTICAL = 0x2,
    VS_ALPHA_FADE = 0x8,
    VS_HIGHLIGHT_FADE = 0x10,
    VS_INERTIA = 0x20,
};

// An option's XPos or YPos is its fixed place along the axis, and scrolling leaves it alone. What
// moves is one shared offset, AnimateCubic.Val, which PositionOption adds to the region's centre
// and the option's place. A new selection therefore only needs pCurrentNode set and bJustScrolled
// raised; the next Update starts the slide.
class VectorScroller {
public:
    // Serves both as the curve's duration and as the time Update waits before it calls the slide
    // complete.
    static constexpr float kSlideSeconds = 0.3f;
    // Duration of the second leg, used only with VS_INERTIA.
    static constexpr float kSettleSeconds = 0.5f;

    VectorScroller(const char* pkg_name, const char* master, const char* fe_button, const char* pszScrollRegionName,
                   eScrollType ScrollType, int ScrollSytle, int nNumBookends, int nNumExtraWrappedOptions);
    VectorScroller(const VectorScroller&) = delete;
    VectorScroller& operator=(const VectorScroller&) = delete;
    virtual ~VectorScroller() = default;
    virtual void Update();
    virtual void Act(unsigned int msg, FEObject* obj, unsigned int param1, unsigned int param2);
    virtual bool SetSelection(ScrollOption* option);
    virtual void RemoveAll();
    virtual void UpdateMouse(unsigned int msg, const FEObject* obj);
    virtual void Scroll(eScrollDir dir);

    void Initialize();
    ScrollOption* AddOption(ScrollOption* option);
    void AddInitialBookEnds(unsigned int hash);
    void AddFinalBookEnds(unsigned int hash);
    void SetInitialOption(int index);
    ScrollOption* GetOption(int index);
    int GetOptionIndex(ScrollOption* option);
    int GetOptionIndex(int descHash);
    // Gives 0 both for the first option and for no selection, so test pCurrentNode where the
    // difference matters.
    int GetCurrentIndex() const { return pCurrentNode != nullptr ? iCurSelectedIndex : 0; }
    int GetNumSelectable();
    void ScrollNext() { Scroll(eSD_NEXT); }
    void ScrollPrev() { Scroll(eSD_PREV); }
    bool AtHead();
    bool AtTail();
    // Three visible items give two book-ends. The region isn't resized here; ResetScrollRegion
    // reads the count when it is next called.
    void SetVisibleItemsCount(int n)
    {
        m_nVisibleItems = n;
        iNumBookEnds = n - 1;
    }
    void ResetScrollRegion();
    void ResetScrollCenter(float size);
    void StartFadeInOnLoad();
    static float Scale(float pos, float center, float size, bool linear);
    static unsigned int GetAlpha(float t, unsigned int a, unsigned int b);
    static unsigned int GetRGBColor(float t, unsigned int a, unsigned int b);

    bool IsVertical() const { return (m_nStyle & VS_VERTICAL) != 0; }
    eScrollType GetScrollType() const { return m_eScrollType; }
    // A selectable option exists once fewer book-ends than nodes were added.
    bool HasSelectable() const { return m_nBookendIndexToAdd < m_nOptionIndexToAdd; }
    ScrollOption* GetFirstSelectable();
    ScrollOption* GetLastSelectable();
    bool IsSelectable(ScrollOption* option);

    bTList<ScrollOption> OptionsList;
    ScrollOption* pCurrentNode = nullptr;
    ScrollOption* pPrevSelectedNode = nullptr;
    unsigned int MasterHash;
    const char* pPackageName;
    const char* pButtonName;
    const char* pScrollRegionName;
    int m_nOptionIndexToAdd = 0;
    int m_nBookendIndexToAdd = 0;
    int iNumBookEnds;
    int iCurSelectedIndex = 0;
    ScrollOption* HeadBookEnd = nullptr;
    ScrollOption* TailBookEnd = nullptr;
    FEScrollBar ScrollBar;
    // Holds the shared offset. An option at position 120 is centred when the value reaches -120,
    // since the two cancel out.
    tCubic1D AnimateCubic;
    eScrollerAlignment AlignmentToSelected = eSA_MIDDLE;
    float fScrollRegionWidth = 0.0f;
    float fScrollRegionHeight = 0.0f;
    float fScrollCenterX = 0.0f;
    float fScrollCenterY = 0.0f;
    float fCurrentAddPos = 0.0f;
    // Counts calls of Update, not seconds: with the default maximum of 9, a fade-in from 0 ends on
    // the ninth call.
    float fCurFadeTime = 0.0f;
    float fMaxFadeTime = 9.0f;
    bool bAllowColorFadeOptions = true;
    bool bFadingInOnLoad = false;
    bool bFadingOutOnExit = false;
    // Asks Update for a new slide. Update clears it and reads its target from pCurrentNode at that
    // moment, so the selection must already be set.
    bool bJustScrolled = true;
    bool bReactToInput = true;
    // Colours carry alpha in the top byte, then red, green and blue. IdleColor also supplies the
    // alpha when no other rule in UpdateFade applies.
    unsigned int IdleColor = 0xFFFFFFFFu;
    // The default is IdleColor's white with zero alpha, so an alpha fade between the two changes
    // opacity alone.
    unsigned int FadeColor = 0x00FFFFFFu;
    unsigned int MasterColor = 0xFFFFFFFFu;
    FEObject* m_pObjScrollRegion = nullptr;
    int m_nStyle;
    FEString* m_pIndexString = nullptr;
    FEString* m_pTotalItemsString = nullptr;
    FEString* m_pIndexStringShadow = nullptr;
    FEString* m_pTotalItemsStringShadow = nullptr;
    int m_nVisibleItems = 0;
    float m_fSpacing = 5.0f;
    eScrollType m_eScrollType;
    float m_fAnimStartTime = 0.0f;
    // Distance the slide runs past its target, read only with VS_INERTIA. With the option at 120
    // and a value of 10, the offset heads for -130 and then returns to -120.
    float m_fInertiaValue = 0.0f;
    bool m_bAnimComplete = true;

private:
    // The index of the first selectable option the test (option, index) accepts, or -1.
    template <class Test> int FindSelectable(Test test);
    bool SetFEngPosition(ScrollOption* option);
    void AddBookEnds(unsigned int hash, eBookendPos pos);
    void PositionOption(ScrollOption* option, float offset);
    void PositionAll(float offset);
    // May change x: a text cut at one side gets a new centre so that its uncut edge stays put.
    // Call it before the object is placed.
    void ClipEdges(ScrollOption* option, float& x, float& y);
    void UpdateFade(ScrollOption* option, float pos, float scale);
    float AxisPos(const ScrollOption* option) const { return IsVertical() ? option->YPos : option->XPos; }
    // Uses the original size, because ClipEdges can leave the displayed text shorter than the
    // whole one.
    float AxisSize(const ScrollOption* option) const { return IsVertical() ? option->OrigHeight : option->OrigWidth; }

    bool mSettling = false;  // the slide is settling back from its overshoot
};
