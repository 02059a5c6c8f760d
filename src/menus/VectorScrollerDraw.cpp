// The scroller on screen: the eased slide, each option's place, clipping and
// colour, and the scroll region's size.
#include <cmath>
#include <cstring>

#include "core/Korb.hpp"
#include "core/cubic/cPoint.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "main/TimeManager.h"
#include "menus/MenuMessages.h"
#include "menus/VectorScroller.h"

namespace {
constexpr unsigned int kGreyedAlpha = 0x96u;
constexpr unsigned int kOtherGrey = 0xFFAFAFAFu;
constexpr unsigned int kDisabledGrey = 0xFF969696u;
// Each life outlasts its curve by half a second (0.3 and 0.5 seconds), so the options are still
// being placed when the offset comes to rest.
constexpr float kSlideLife = 0.8f;
constexpr float kSettleLife = 1.0f;

float Now() { return TimeManager::RealTimer.GetSeconds(); }

// Blends one byte of two packed colours: t = 1 gives a, t = 0 gives b. The fraction is cut off and
// the result held to 0..255; t = 0.25 between 0xFF and 0 is 63.75, which gives 63.
unsigned int Channel(float t, unsigned int a, unsigned int b, int shift)
{
    const float v = t * static_cast<float>((a >> shift) & 0xFF) + (1.0f - t) * static_cast<float>((b >> shift) & 0xFF);
    const int c = static_cast<int>(v);
    return static_cast<unsigned int>(c < 0 ? 0 : c > 255 ? 255 : c);
}

// Shifts an object by dx and dy. Packages needn't contain each name the scroller tries; one that
// isn't found is skipped.
void MoveBy(const char* pkg, const char* name, float dx, float dy)
{
    FEObject* o = FE::Object::FindObject(pkg, FEHashUpper(name));
    if (o != nullptr) o->SetPosition(FEVector3(dx, dy, 0.0f), true);
}
}  // namespace

// Brightness by place: 1 at the centre, falling to 0 at the region's edges and beyond. With centre
// 100 and size 200, position 150 is 50 from the nearer edge, so the linear result is 0.5 and the
// square root about 0.71, which keeps options bright for longer on their way out.
float VectorScroller::Scale(float pos, float center, float size, bool linear)
{
    const float half = size * 0.5f;
    if (pos < center - half || pos > center + half) return 0.0f;
    // A small tolerance gives the centred option exactly full strength even if the slide stops a
    // fraction off.
    if (std::fabs(pos - center) <= 1.5f) return 1.0f;
    const float nearer = std::fmin(pos - (center - half), (center + half) - pos);
    const float f = half > 0.0f ? nearer / half : 0.0f;
    return linear ? f : std::sqrt(f);
}

unsigned int VectorScroller::GetAlpha(float t, unsigned int a, unsigned int b) { return Channel(t, a, b, 24); }

// Blends the channels separately, so none can carry into its neighbour. The alpha byte comes back
// as zero and the caller fills it in.
unsigned int VectorScroller::GetRGBColor(float t, unsigned int a, unsigned int b)
{
    return Channel(t, a, b, 16) << 16 | Channel(t, a, b, 8) << 8 | Channel(t, a, b, 0);
}

// Runs once per screen tick: it steps the load and exit fades, starts a requested slide, turns a
// finished one into the settling leg if there is inertia, then places the options.
void VectorScroller::Update()
{
    // With no selection there is no target to slide to. The fade counters stand still too, and
    // bJustScrolled stays raised for a later call.
    if (OptionsList.IsEmpty() || pCurrentNode == nullptr) return;
    if (bFadingInOnLoad) {
        fCurFadeTime += 1.0f;
        if (fCurFadeTime >= fMaxFadeTime) {
            fCurFadeTime = fMaxFadeTime;
            bFadingInOnLoad = false;
        }
    } else if (bFadingOutOnExit && fCurFadeTime > 0.0f) {
        fCurFadeTime = std::fmax(0.0f, fCurFadeTime - 1.0f);
    }
    const float now = Now();
    if (bJustScrolled) {
        bJustScrolled = false;
        m_fAnimStartTime = now;
        mSettling = false;
        AnimateCubic.duration = kSlideSeconds;
        // The bar counts from 1 while iCurSelectedIndex counts from 0, hence the added 1.
        ScrollBar.Update(1, GetNumSelectable(), iCurSelectedIndex + 1, iCurSelectedIndex + 1);
        const float overshoot = (m_nStyle & VS_INERTIA) ? m_fInertiaValue : 0.0f;
        // Negated, because the list must move back by the option's own position to bring it to the
        // centre.
        AnimateCubic.SetValDesired(-AxisPos(pCurrentNode) - overshoot);
        m_bAnimComplete = false;
    }
    // Can't fire in the call that started the slide, as the elapsed time is still 0 then.
    if (!m_bAnimComplete && now - m_fAnimStartTime >= kSlideSeconds) {
        m_bAnimComplete = true;
        if (m_nStyle & VS_INERTIA) {
            // Settle back from the overshoot.
            m_fAnimStartTime = now;
            // Must change along with the start time: it selects the longer window below, which is
            // measured from the new start.
            mSettling = true;
            AnimateCubic.duration = kSettleSeconds;
            AnimateCubic.SetValDesired(-AxisPos(pCurrentNode));
        }
    }
    // Outside this window the options are neither moved nor recoloured here, so a changed colour
    // or selection shows only after bJustScrolled is raised again.
    if (now - m_fAnimStartTime < (mSettling ? kSettleLife : kSlideLife)) {
        // Draws the present offset first and advances the curve afterwards, so each step appears
        // on the next tick.
        PositionAll(AnimateCubic.Val);
        cPoint::SplineSeek(&AnimateCubic, TimeManager::GetRealTimeElapsedInSeconds(), 0.0f, 0.0f);
    }
}

void VectorScroller::PositionAll(float offset)
{
    for (ScrollOption* o = OptionsList.GetHead(); o != OptionsList.EndOfList(); o = o->GetNext()) PositionOption(o, offset);
}

// ClipEdges comes first because it may alter x; both the placing and the fade then work from the
// adjusted centre.
void VectorScroller::PositionOption(ScrollOption* option, float offset)
{
    float x = fScrollCenterX, y = fScrollCenterY;
    if (IsVertical())
        y += option->YPos + offset;
    else
        x += option->XPos + offset;
    ClipEdges(option, x, y);
    FE::Object::SetCenter(option->FEngObject, x, y);
    if (bAllowColorFadeOptions) UpdateFade(option, IsVertical() ? y : x, 1.0f);
}

// Horizontal text is cut character by character at the region's edge. Other options are shown or
// hidden whole.
void VectorScroller::ClipEdges(ScrollOption* option, float& x, float& y)
{
    FEString* text = FEObjectAs<FEString>(option->FEngObject, FE_String);
    const char* full = option->GetTextString();
    if (!IsVertical() && m_eScrollType == SCROLL_TEXT && text != nullptr && full != nullptr) {
        // The usable span is drawn in by half the spacing at each side.
        const float left = fScrollCenterX - fScrollRegionWidth * 0.5f + m_fSpacing * 0.5f;
        const float right = fScrollCenterX + fScrollRegionWidth * 0.5f - m_fSpacing * 0.5f;
        const float width = option->OrigWidth;
        const float start = x - width * 0.5f, end = x + width * 0.5f;
        // Puts the whole text back before measuring again, so a cut always starts from the full
        // string and an option returning to the middle regains its lost characters.
        if (option->bClipped) {
            FE::String::Printf(text, "%s", full);
            option->bClipped = false;
        }
        if (end <= left || start >= right) {
            option->Hide();
            return;
        }
        option->Show();
        if (start >= left && end <= right) return;
        const int length = static_cast<int>(std::strlen(full));
        char kept[256];
        const bool fromLeft = start < left;
        float w = width;
        // Drops one character at a time from the overhanging side until the rest fits. With left
        // at 100 and a text from 90 to 130, characters 8 wide shrink it from 40 to 32 (start 98,
        // still out) and then to 24 (start 106, fits); the new centre is 130 - 12 = 118.
        for (int cut = 1; cut <= length && (fromLeft ? end - w < left : start + w > right); ++cut) {
            // Keeps at most 255 bytes, leaving room for the terminator.
            const int n = length - cut < static_cast<int>(sizeof(kept)) - 1 ? length - cut : static_cast<int>(sizeof(kept)) - 1;
            std::memcpy(kept, fromLeft ? full + cut : full, static_cast<size_t>(n));
            kept[n] = 0;
            FE::String::Printf(text, "%s", kept);
            w = 0.0f;
            float h = 0.0f;
            // The width is measured afresh after each cut, since characters may differ in width.
            FE::Object::GetSize(text, w, h);
        }
        x = fromLeft ? end - w * 0.5f : start + w * 0.5f;
        option->bClipped = true;
        return;
    }
    // Here the option's centre decides, so it may overhang the edge by up to half its size before
    // it is hidden.
    const float pos = IsVertical() ? y : x;
    const float centre = IsVertical() ? fScrollCenterY : fScrollCenterX;
    const float half = (IsVertical() ? fScrollRegionHeight : fScrollRegionWidth) * 0.5f;
    // A text scroller's book-end goes as soon as any part of it leaves.
    const float reach = option->GetType() == SCROLL_BOOKEND && m_eScrollType == SCROLL_TEXT ? AxisSize(option) * 0.5f : 0.0f;
    if (pos - reach < centre - half || pos + reach > centre + half)
        option->Hide();
    else
        option->Show();
}

// Picks colour and alpha separately from the option's distance to the centre, then packs them into
// one value.
void VectorScroller::UpdateFade(ScrollOption* option, float pos, float)
{
    FEObject* object = option->FEngObject;
    if (object == nullptr || object->pData == nullptr) return;
    const float centre = IsVertical() ? fScrollCenterY : fScrollCenterX;
    const float size = IsVertical() ? fScrollRegionHeight : fScrollRegionWidth;
    // Three widgets of size 100 without spacing make a region of 300, with a neighbour 50 from the
    // edge: linear gives it 1/3, the square root would give about 0.58. The linear curve sets the
    // middle one off more strongly.
    const bool linear = m_nVisibleItems == 3 && m_eScrollType == SCROLL_WIDGET;
    const float f = Scale(pos, centre, size, linear);
    const bool selected = option == pCurrentNode;
    const bool enabled = option->IsEnabled();
    unsigned int rgb = IdleColor;
    if (m_eScrollType == SCROLL_TEXT) {
        // The previous selection is blended as well, so its highlight fades as it slides away from
        // the centre instead of vanishing at once.
        if ((selected || option == pPrevSelectedNode) && enabled)
            rgb = GetRGBColor(f, MasterColor, IdleColor);
        else if (!enabled)
            rgb = GetRGBColor(f, kDisabledGrey, FadeColor);
    } else if (m_nStyle & VS_HIGHLIGHT_FADE) {
        rgb = selected ? GetRGBColor(f, IdleColor, FadeColor) : kOtherGrey;
    }
    unsigned int alpha = IdleColor >> 24;
    // A greyed option keeps its fixed alpha wherever it stands; this test comes before the fade
    // and so overrides it.
    if (option->IsGreyOut)
        alpha = kGreyedAlpha;
    else if (m_nStyle & VS_ALPHA_FADE)
        alpha = GetAlpha(f, IdleColor, FadeColor);
    else if (m_eScrollType == SCROLL_TEXT && selected && enabled)
        alpha = MasterColor >> 24;
    // The mask removes the alpha that IdleColor and kOtherGrey bring along, which would otherwise
    // mix with the chosen one.
    FE::Object::SetColor(object, alpha << 24 | (rgb & 0x00FFFFFFu));
}

// Takes the first selectable option's size for all visible places: 5 items of 40 with spacing 5
// need 200 + 20 = 220. Without an option, or with no visible count, the region stays as it is.
void VectorScroller::ResetScrollRegion()
{
    bAssertMsg(m_eScrollType != SCROLL_NONE, "m_eScrollType != SCROLL_NONE");
    ScrollOption* first = GetFirstSelectable();
    if (m_nVisibleItems <= 0 || first == nullptr) return;
    const float n = static_cast<float>(m_nVisibleItems);
    ResetScrollCenter(n * AxisSize(first) + m_fSpacing * (n - 1.0f));
}

void VectorScroller::ResetScrollCenter(float size)
{
    if (m_pObjScrollRegion == nullptr) return;
    float left = 0.0f, top = 0.0f;
    // Read before the resize, so that the same corner can be restored after it.
    FE::Object::GetTopLeft(m_pObjScrollRegion, left, top);
    // Has to be worked out before the stored width or height is overwritten below.
    const float change = size - (IsVertical() ? fScrollRegionHeight : fScrollRegionWidth);
    if (IsVertical()) {
        FE::Object::SetSizeY(m_pObjScrollRegion, size);
        fScrollRegionHeight = size;
    } else {
        FE::Object::SetSizeX(m_pObjScrollRegion, size);
        fScrollRegionWidth = size;
    }
    FE::Object::SetTopLeft(m_pObjScrollRegion, left, top);
    // The region keeps its top-left edge; its centre and the objects laid out around it follow.
    const float dx = IsVertical() ? 0.0f : change * 0.5f;
    // Growing from 200 to 260 with the top edge held moves the centre by 30.
    const float dy = IsVertical() ? change * 0.5f : 0.0f;
    fScrollCenterX += dx;
    fScrollCenterY += dy;
    for (const char* name : {"CURSOR_MASTER", "LEFT_ARROW", "RIGHT_ARROW", "ACTIVE_REGION_AMOUNT", "SCROLLER_BACKGROUND"})
        MoveBy(pPackageName, name, dx, dy);
    // These two move by the full change, as the region's bottom edge does, and not by half like
    // the centre.
    if (IsVertical())
        for (const char* name : {"BOTTOM_ARROW", "X_OF_X_MASTER"}) MoveBy(pPackageName, name, 0.0f, change);
}

void VectorScroller::UpdateMouse(unsigned int msg, const FEObject* obj)
{
    // Only a left press on the bar's handle or backing reaches the scroll bar; other messages and
    // objects are dropped.
    if (msg != MenuMsg::LEFT_BUTTON_PRESSED || obj == nullptr || (obj != ScrollBar.pHandle && obj != ScrollBar.pBacking)) return;
    bAssertMsg(cFEng::mInstance != nullptr && cFEng::mInstance->FindPackage(pPackageName) != nullptr, "pkg");
    ScrollBar.UpdateMouse(msg, const_cast<FEObject*>(obj), pPackageName);
}
