// The options of a scrolling list: each is bound to its own object of the
// package, named from the list's option prefix and its number.
#pragma once

#include "core/list/bList.hpp"

class FEObject;
class FEString;
class FEImage;

enum eScrollType {
    SCROLL_NONE = 0,
    SCROLL_ICON,
    SCROLL_TEXT,
    SCROLL_WIDGET,
    SCROLL_CARPART,
    SCROLL_BOOKEND,
};

enum eBookendPos {
    BOOKEND_NONE = 0,
    BOOKEND_TOP,
    BOOKEND_BOTTOM,
};

// Base of the list entries. The links live in the node itself, so an option can be in one list at
// a time, and copying is disabled.
class ScrollOption : public bTNode<ScrollOption> {
public:
    ScrollOption(eScrollType type, unsigned int nameHash, unsigned int descHash, bool enabled);
    // VectorScroller deletes options through this base type, so the destructor must be virtual.
    virtual ~ScrollOption() = default;
    ScrollOption(const ScrollOption&) = delete;
    ScrollOption& operator=(const ScrollOption&) = delete;

    // Binds the option to its object and returns false if there is none; VectorScroller::AddOption
    // then deletes the option.
    virtual bool SetFEngObject(const char* pPackage, const char* prefix, const int& nIndex, const int& nStyle) = 0;
    virtual void React(const char*, unsigned int, FEObject*, unsigned int, unsigned int) {}
    virtual void SetSelectedProperties() {}
    virtual void ResetFengContents() {}
    virtual void ShowImage() {}
    virtual void GetSize();
    virtual const char* GetTextString() { return nullptr; }
    virtual void Enable(const bool& enabled) { m_bEnabled = enabled; }
    virtual bool IsEnabled() { return m_bEnabled; }
    virtual void Show();
    virtual void Hide();

    bool IsVisible() const;
    eScrollType GetType() const { return ScrollType; }

    // Texture hash that a bookend applies when it is bound; 0 means none.
    unsigned int ObjHash = 0;
    FEObject* FEngObject = nullptr;
    // Place along the list, not on the screen. VectorScroller fills in only the coordinate of its
    // scroll axis.
    float XPos = 0.0f;
    float YPos = 0.0f;
    unsigned int OriginalColor = 0xFFFFFFFFu;
    bool IsGreyOut = false;
    bool IsFlashable = true;
    bool Locked = false;
    bool bClipped = false;
    // Size read when the option is bound; the scroller's layout is computed from it.
    float OrigWidth = 0.0f;
    float OrigHeight = 0.0f;
    // Hash of the localized text. For a TextOption, 0 selects m_szText instead.
    unsigned int NameHash;
    // Identifies the option in reports to FEManager, and VectorScroller can look an option up by
    // it.
    unsigned int DescHash;
    bool bIsTutorialAvailable = false;
    char* pTutorialMovieName = nullptr;
    eScrollType ScrollType;
    bool m_bEnabled;

protected:
    // The object's colour as 0xAARRGGBB.
    void KeepColor();
};

// A text label, optionally with an image.
class TextOption : public ScrollOption {
public:
    TextOption(unsigned int nameHash, unsigned int descHash, bool enabled, bool showImage);
    bool SetFEngObject(const char* pPackage, const char* prefix, const int& nIndex, const int& nStyle) override;
    void React(const char* pkg, unsigned int msg, FEObject* obj, unsigned int param1, unsigned int param2) override;
    // Plays the INIT or GREY script again on selection without changing the enabled state.
    void SetSelectedProperties() override { Enable(m_bEnabled); }
    void ResetFengContents() override;
    void ShowImage() override;
    const char* GetTextString() override;
    void Enable(const bool& enabled) override;

    FEString* m_pStringObject = nullptr;
    FEImage* m_pImgObject = nullptr;
    int m_nSytle = 0;
    // Text used when NameHash is 0; it holds 63 characters and the terminator.
    char m_szText[64];
    bool m_bShowImage;

private:
    void Print();
};

// The padding at either end of a list, so that its first and last options can reach the centre.
class FEScrollyBookEnd : public ScrollOption {
public:
    FEScrollyBookEnd(eScrollType scrollerType, unsigned int textureHash, eBookendPos pos, int posIndex);
    bool SetFEngObject(const char* pPackage, const char* prefix, const int& nIndex, const int& nStyle) override;

    eScrollType m_ScrollerType;
    eBookendPos m_BookendPos;
    // Position within its own end, counted from 1 by VectorScroller::AddBookEnds.
    int m_nPosIndex;
};
