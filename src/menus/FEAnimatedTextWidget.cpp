// A text that scrolls sideways through a region of its package.
#include <cstring>

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "main/TimeManager.h"
#include "menus/FEWidget.h"

namespace {
constexpr unsigned int kTextObject = 0x74D409DFu;
constexpr unsigned int kScrollRegion = 0x4B9E7C57u;
constexpr unsigned int kTextString = 0xA6D27C83u;
}  // namespace

// Both buffers start as empty strings, so they are valid to read before SetTextMembers fills them.
FEAnimatedTextWidget::FEAnimatedTextWidget(float pxVel, float delay)
    : FEWidget(0u, nullptr, true, false, 0), m_fPixelVel(pxVel), m_fDelay(delay)
{
    m_szOrgText[0] = 0;
    m_szCurrentString[0] = 0;
}

void FEAnimatedTextWidget::Show()
{
    SetVisible(kWidgetTitle | kWidgetData);
    SetInVisible(kWidgetSlider | kWidgetBlinker);
}

void FEAnimatedTextWidget::Hide() { SetInVisible(kWidgetTitle | kWidgetData); }

// Binds the widget to its package: finds the text, the region and the string, then loads the text
// and draws once. A null package leaves the members as they were.
void FEAnimatedTextWidget::SetTextMembers(FEPackage* pPackage, const char* pText, unsigned int nTitleHash)
{
    if (pPackage == nullptr) return;
    m_animatedTextData = pPackage->FindObjectByHash(kTextObject);
    m_animatedScrollRegion = pPackage->FindObjectByHash(kScrollRegion);
    m_pStringObj = dynamic_cast<FEString*>(pPackage->FindObjectByHash(kTextString));
    m_nTitleHash = nTitleHash;
    // InitializeStringData prints to and measures m_pData, so this must be set before that call.
    m_pData = m_animatedTextData;
    // Takes both vertical coordinates and is then dropped, as only the left and right limits
    // matter to a sideways scroll.
    float top = 0.0f;
    FE::Object::GetTopLeft(m_animatedScrollRegion, m_fLeftLimit, top);
    FE::Object::GetBottomRight(m_animatedScrollRegion, m_fRightLimit, top);
    InitializeStringData(pPackage->pFilename, pText);
    Draw();
}

void FEAnimatedTextWidget::InitializeStringData(const char*, const char* pText)
{
    // A null text is shown as an empty one.
    if (pText == nullptr) pText = "";
    FE::String::Printf(m_pData, "%s", pText);
    std::strncpy(m_szOrgText, pText, sizeof(m_szOrgText) - 1);
    // strncpy writes no terminator when the text fills the buffer. Longer text is cut in this
    // copy, while the text object was given all of it.
    m_szOrgText[sizeof(m_szOrgText) - 1] = 0;
    std::strcpy(m_szCurrentString, m_szOrgText);
    m_nOrgStrLen = static_cast<int>(std::strlen(m_szOrgText));
    m_nPrevLeftIndex = 0;
    float height = 0.0f;
    // Measured after the Printf above, so the width is that of the new text.
    FE::Object::GetSize(m_pData, m_fOrgWidth, height);
    // The text starts off to the right by the distance it covers in the delay.
    m_fImgLeftPosX = m_fLeftLimit + m_fPixelVel * m_fDelay;
    // A left limit of -100, a velocity of 50 and a delay of 2 put the centre at 0.
    FE::Object::SetCenterX(m_pData, m_fImgLeftPosX);
    m_fPrevTime = TimeManager::RealTimer.GetSeconds();
}

void FEAnimatedTextWidget::Draw()
{
    FEWidget::Draw();
    if (m_pData != nullptr) ClipEdges();
}

void FEAnimatedTextWidget::ClipEdges()
{
    FE::Object::SetCenterX(m_pData, m_fLeftLimit);
    FE::Object::SetVisibility(m_pData, true);
}
