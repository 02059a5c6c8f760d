// The interactive rows of option screens. A widget owns no package objects:
// the menu row it occupies hands them over, and the widget shows, hides and
// recolours them with their scripts.
#pragma once

#include "core/list/bList.hpp"

class FEObject;
class FEString;
class FEImage;
class FEPackage;

// Groups of a widget's objects for SetVisible / SetInVisible.
enum : unsigned int {
    kWidgetTitle = 0x2,
    kWidgetData = 0x4,
    kWidgetSlider = 0x10,
    kWidgetBlinker = 0x20,
};

class FEWidget : public bTNode<FEWidget> {
public:
    FEWidget(const unsigned int& titleHash, FEObject* title, bool enabled, bool hidden, unsigned int desc);
    virtual ~FEWidget() = default;
    virtual void Draw();
    virtual void Show() {}
    virtual void Hide() {}
    virtual void Act(const char*, unsigned int) {}
    virtual void CheckMouse(const char*, float, float) {}
    virtual void SetFocus(const char*) {}
    virtual void UnsetFocus() {}
    virtual void Default() {}
    virtual void Enable(bool enabled) { bEnabled = enabled; }
    virtual void Disable() { bEnabled = false; }
    virtual void UpdateForSelectedProperty();

    void SetTitle(unsigned int hash);
    void SetSlider(FEImage* base, FEImage* fill, FEImage* fillEnd, FEObject* percentage, const char* prefix);
    void SetVisible(unsigned int nShow);
    void SetInVisible(unsigned int nShow);
    void EnableLeftArrow(bool enable);
    void EnableRightArrow(bool enable);

    unsigned int m_nTitleHash;
    char* m_pPackageName = nullptr;
    FEObject* m_pTitle;
    FEObject* m_pData = nullptr;
    FEString* m_pDataString = nullptr;
    FEImage* m_pDataBackground = nullptr;
    FEObject* m_pLeftArrow = nullptr;
    FEObject* m_pRightArrow = nullptr;
    FEImage* m_pSliderBase = nullptr;
    FEImage* m_pSliderFillbar = nullptr;
    FEImage* m_pSliderFillbarEnd = nullptr;
    FEImage* m_pBlinker = nullptr;
    FEObject* m_pSliderPercentage = nullptr;
    char m_szSliderPrefix[32];
    bool bEnabled;
    bool bHidden;
    unsigned int nDesc;

private:
    void ShowGroups(unsigned int groups, bool visible);
};

// Left and right step between values.
class FEToggleWidget : public FEWidget {
public:
    FEToggleWidget(const unsigned int& titleHash, FEObject* title, bool enabled, bool hidden, unsigned int desc);
    void Show() override;
    void Hide() override;
    void SetFocus(const char* pkg) override;
    void UnsetFocus() override;
    void UpdateForSelectedProperty() override;
    virtual void Enable() { FEWidget::Enable(true); }
    virtual void BlinkArrows(unsigned int) {}
    using FEWidget::Enable;
    // Runs the script on the title, the value and both arrows.
    void SetScript(unsigned int hash);

    unsigned int EnableScript;
    unsigned int DisableScript;
};

// A text that scrolls sideways through a region of its package.
class FEAnimatedTextWidget : public FEWidget {
public:
    FEAnimatedTextWidget(float pxVel, float delay);
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetTextMembers(FEPackage* pPackage, const char* pText, unsigned int nTitleHash);
    void InitializeStringData(const char* pkg, const char* pText);
    void ClipEdges();

    FEString* m_pStringObj = nullptr;
    float m_fLeftLimit = 0.0f;
    float m_fRightLimit = 0.0f;
    float m_fOrgWidth = 0.0f;
    float m_fPrevTime = 0.0f;
    float m_fImgLeftPosX = 0.0f;
    float m_fPixelVel;
    float m_fDelay;
    char m_szOrgText[512];
    int m_nPrevLeftIndex = 0;
    int m_nOrgStrLen = 0;
    char m_szCurrentString[512];
    FEObject* m_animatedTextData = nullptr;
    FEObject* m_animatedScrollRegion = nullptr;
    bool m_bRightClipped = false;
};
