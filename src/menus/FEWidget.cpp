/*
 * Shows and updates the objects of a menu row: title text, visibility by group, and the scripts
 * that mark a row as selected, greyed or focused. SetVisible and SetInVisible both go through
 * ShowGroups, and text changes go through SetTitle, which also remembers the hash for later
 * redraws. FEToggleWidget builds on these for a row with a value and two arrows. The state that
 * drives the selection look is bEnabled.
 */
#include "menus/FEWidget.h"

#include <cstring>

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Localization.h"
#include "menus/MenuMessages.h"

namespace {
constexpr unsigned int kScriptBlink = 0x0280164Fu;

// The first script the object has of the two.
void ScriptOr(FEObject* object, const char* wanted, const char* fallback)
{
    // FindScript is called on the object below, so a row without this object has to stop here.
    if (object == nullptr) return;
    const unsigned int id = FEHashUpper(wanted);
    // Only the wanted script is looked up. With "HIGHLIGHT" and "INIT", an object lacking
    // HIGHLIGHT is given INIT, whether or not it has that one.
    FE::Object::SetScript(object, object->FindScript(id) != nullptr ? id : FEHashUpper(fallback), false);
}
}  // namespace

FEWidget::FEWidget(const unsigned int& titleHash, FEObject* title, bool enabled, bool hidden, unsigned int desc)
    : m_nTitleHash(titleHash), m_pTitle(title), bEnabled(enabled), bHidden(hidden), nDesc(desc)
{
    m_szSliderPrefix[0] = 0;
}

void FEWidget::Draw() { SetTitle(m_nTitleHash); }

void FEWidget::SetTitle(unsigned int hash)
{
    // Zero means keep the present title, so SetTitle(0) only writes the stored text again.
    if (hash != 0) m_nTitleHash = hash;
    // The text goes through "%s" so that a percent sign in a translation is not read as a format.
    if (m_pTitle != nullptr && m_nTitleHash != 0) FE::String::Printf(m_pTitle, "%s", GetLocalizedString(m_nTitleHash));
}

void FEWidget::SetSlider(FEImage* base, FEImage* fill, FEImage* fillEnd, FEObject* percentage, const char* prefix)
{
    m_pSliderBase = base;
    m_pSliderFillbar = fill;
    m_pSliderFillbarEnd = fillEnd;
    m_pSliderPercentage = percentage;
    // strncpy must not be given a null source, so no prefix becomes an empty one.
    if (prefix == nullptr) prefix = "";
    std::strncpy(m_szSliderPrefix, prefix, sizeof(m_szSliderPrefix) - 1);
    // strncpy adds no terminator when the source fills the space: of a 40-character prefix the
    // first 31 are kept and this byte ends them.
    m_szSliderPrefix[sizeof(m_szSliderPrefix) - 1] = 0;
}

// The groups are bits and can be combined: kWidgetTitle | kWidgetData is 0x6 and reaches the first
// two branches only. Groups not named keep their state.
void FEWidget::ShowGroups(unsigned int groups, bool visible)
{
    if (groups & kWidgetTitle) FE::Object::SetVisibility(m_pTitle, visible);
    if (groups & kWidgetData) {
        FE::Object::SetVisibility(m_pData, visible);
        FE::Object::SetVisibility(m_pDataBackground, visible);
    }
    if (groups & kWidgetSlider)
        for (FEObject* o : {static_cast<FEObject*>(m_pSliderBase), static_cast<FEObject*>(m_pSliderFillbar),
                            static_cast<FEObject*>(m_pSliderFillbarEnd), m_pSliderPercentage})
            FE::Object::SetVisibility(o, visible);
    // The blinker is shown by starting its script, not by the visibility call. Its flags are read
    // directly, hence the null test.
    if ((groups & kWidgetBlinker) && m_pBlinker != nullptr) {
        if (visible)
            FE::Object::SetScript(m_pBlinker, kScriptBlink, true);
        else if (!(m_pBlinker->Flags & FF_Hidden))
            FE::Object::SetVisibility(m_pBlinker, false);
    }
}

void FEWidget::SetVisible(unsigned int nShow) { ShowGroups(nShow, true); }
void FEWidget::SetInVisible(unsigned int nShow) { ShowGroups(nShow, false); }

void FEWidget::UpdateForSelectedProperty()
{
    ScriptOr(m_pTitle, bEnabled ? "HIGHLIGHT" : "UNHIGHLIGHT", bEnabled ? "INIT" : "GREY");
    // An enabled row with a title puts its value in INIT while the title is highlighted; the other
    // cases treat the value like the title.
    if (bEnabled && m_pTitle != nullptr)
        FE::Object::SetScript(m_pData, FEHashUpper("INIT"), false);
    else
        ScriptOr(m_pData, bEnabled ? "HIGHLIGHT" : "UNHIGHLIGHT", bEnabled ? "INIT" : "GREY");
    FE::Object::SetVisibility(m_pSliderPercentage, false);
}

void FEWidget::EnableLeftArrow(bool enable)
{
    const unsigned int script = enable ? MenuScript::NORMAL : MenuScript::INACTIVE;
    // The script goes to the widget's own arrow object and also to the package's object of that
    // name.
    FE::Object::SetScript(m_pLeftArrow, script, false);
    FE::Object::SetScript(m_pPackageName, FEHashUpper("LEFT_ARROW"), script, false);
}

void FEWidget::EnableRightArrow(bool enable)
{
    const unsigned int script = enable ? MenuScript::NORMAL : MenuScript::INACTIVE;
    FE::Object::SetScript(m_pRightArrow, script, false);
    FE::Object::SetScript(m_pPackageName, FEHashUpper("RIGHT_ARROW"), script, false);
}

FEToggleWidget::FEToggleWidget(const unsigned int& titleHash, FEObject* title, bool enabled, bool hidden, unsigned int desc)
    : FEWidget(titleHash, title, enabled, hidden, desc), EnableScript(FEHashUpper("UNHIGHLIGHT")), DisableScript(0x36819D93u)
{
}

void FEToggleWidget::Show()
{
    SetVisible(kWidgetTitle | kWidgetData);
    // A toggle row uses neither slider nor blinker, so both are hidden whatever state they were
    // in.
    SetInVisible(kWidgetSlider | kWidgetBlinker);
    SetTitle(m_nTitleHash);
}

void FEToggleWidget::Hide() { SetInVisible(kWidgetTitle | kWidgetData); }

void FEToggleWidget::SetScript(unsigned int hash)
{
    for (FEObject* o : {m_pTitle, m_pData, m_pLeftArrow, m_pRightArrow}) FE::Object::SetScript(o, hash, false);
}

void FEToggleWidget::SetFocus(const char* pkg)
{
    // The title stands for the whole row as the package's current button. UnsetFocus changes the
    // scripts only and leaves the current button alone.
    FE::Button::SetCurrentButton(pkg, m_pTitle, true);
    SetScript(FEHashUpper("HIGHLIGHT"));
}

void FEToggleWidget::UnsetFocus() { SetScript(FEHashUpper("UNHIGHLIGHT")); }

void FEToggleWidget::UpdateForSelectedProperty()
{
    FEWidget::UpdateForSelectedProperty();
    // The arrows follow the enabled state, so a disabled row gets INACTIVE on both sides.
    EnableLeftArrow(bEnabled);
    EnableRightArrow(bEnabled);
}
