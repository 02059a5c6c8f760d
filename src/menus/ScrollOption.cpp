/*
 * Binds the options of a scrolling list to objects in a package and drives those objects. A
 * scroller calls SetFEngObject first; it looks the object up by a name built from prefix and
 * number, records its size and leaves it hidden until Show. TextOption adds a label, an image and
 * a report to FEManager when it is pressed, while FEScrollyBookEnd only fills space at the ends.
 * The helpers after that work on the stored FEngObject, so they depend on a successful bind.
 */
#include "menus/ScrollOption.h"

#include <cstring>

#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Localization.h"
#include "menus/MenuMessages.h"

namespace {
constexpr unsigned int kScriptAppear = 0x5079C8F8u;
}  // namespace

// The format must take the prefix first and the number second: "%s%d_text" with "OPT_" and 3 looks
// up "OPT_3_text".
FEObject* FindMenuObject(const char* pkg, const char* format, const char* prefix, int n)
{
    char name[128];
    FE::String::SNPrintf(name, sizeof(name), format, prefix, n);
    return FE::Object::FindObject(pkg, FEHashUpper(name));
}

ScrollOption::ScrollOption(eScrollType type, unsigned int nameHash, unsigned int descHash, bool enabled)
    : NameHash(nameHash), DescHash(descHash), ScrollType(type), m_bEnabled(enabled)
{
}

void ScrollOption::GetSize() { FE::Object::GetSize(FEngObject, OrigWidth, OrigHeight); }
void ScrollOption::Show() { FE::Object::SetVisibility(FEngObject, true); }
void ScrollOption::Hide() { FE::Object::SetVisibility(FEngObject, false); }
// An option that isn't bound yet counts as not visible.
bool ScrollOption::IsVisible() const { return FEngObject != nullptr && !(FEngObject->Flags & FF_Hidden); }

void ScrollOption::KeepColor()
{
    // Each component is cut to 8 bits so that it can't spill into its neighbour: a 255, r 16, g
    // 32, b 48 become 0xFF102030.
    const FEColor c = FE::Object::GetObjectColor(FEngObject);
    OriginalColor = (static_cast<unsigned int>(c.a) & 0xFF) << 24 | (static_cast<unsigned int>(c.r) & 0xFF) << 16 |
                    (static_cast<unsigned int>(c.g) & 0xFF) << 8 | (static_cast<unsigned int>(c.b) & 0xFF);
}

TextOption::TextOption(unsigned int nameHash, unsigned int descHash, bool enabled, bool showImage)
    : ScrollOption(SCROLL_TEXT, nameHash, descHash, enabled), m_bShowImage(showImage)
{
    // An option with NameHash 0 prints this buffer, so it must be a valid empty string until
    // someone fills it.
    m_szText[0] = 0;
}

const char* TextOption::GetTextString() { return NameHash != 0 ? GetLocalizedString(NameHash) : m_szText; }

void TextOption::Print()
{
    // Without a label of its own, the option's main object is used, provided that it is a string.
    // The "%s" keeps percent signs in the text from being read as formats.
    FEObject* target = m_pStringObject != nullptr ? static_cast<FEObject*>(m_pStringObject) : FEngObject;
    if (target != nullptr && target->Type == FE_String) FE::String::Printf(target, "%s", GetTextString());
}

// Only the numbered object is required. The label and the image may be missing, and each is tried
// under two naming patterns.
bool TextOption::SetFEngObject(const char* pPackage, const char* prefix, const int& nIndex, const int& nStyle)
{
    FEngObject = FindMenuObject(pPackage, "%s%d", prefix, nIndex);
    if (FEngObject == nullptr) return false;
    m_nSytle = nStyle;
    FEObject* label = FindMenuObject(pPackage, "%s%d_text", prefix, nIndex);
    if (label == nullptr) label = FindMenuObject(pPackage, "%stext_%d", prefix, nIndex);
    m_pStringObject = FEObjectAs<FEString>(label, FE_String);
    FEObject* image = FindMenuObject(pPackage, "%s%d_image", prefix, nIndex);
    if (image == nullptr) image = FindMenuObject(pPackage, "%simage_%d", prefix, nIndex);
    m_pImgObject = dynamic_cast<FEImage*>(image);
    Print();
    GetSize();
    KeepColor();
    // The option stays hidden until VectorScroller::Initialize or other code shows it.
    Hide();
    Enable(m_bEnabled);
    return true;
}

void TextOption::React(const char*, unsigned int msg, FEObject*, unsigned int, unsigned int)
{
    if (m_bEnabled && msg == MenuMsg::BUTTON_PRESSED && FEManager::mInstance != nullptr)
        FEManager::mInstance->OnOptionSelected(DescHash, PAD_BUTTON_PRESSED);
}

// The argument may be a reference to m_bEnabled itself, as in SetSelectedProperties, which then
// merely replays the script for the current state.
void TextOption::Enable(const bool& enabled)
{
    ScrollOption::Enable(enabled);
    FE::Object::SetScript(FEngObject, enabled ? MenuScript::INIT : MenuScript::GREY, false);
}

void TextOption::ShowImage()
{
    if (m_bShowImage) FE::Object::SetScript(m_pImgObject, kScriptAppear, false);
}

void TextOption::ResetFengContents()
{
    Print();
    Hide();
}

// Bookends are created disabled, with no name and a DescHash of 0xFFFFFFFF.
FEScrollyBookEnd::FEScrollyBookEnd(eScrollType scrollerType, unsigned int textureHash, eBookendPos pos, int posIndex)
    : ScrollOption(SCROLL_BOOKEND, 0, 0xFFFFFFFFu, false), m_ScrollerType(scrollerType), m_BookendPos(pos), m_nPosIndex(posIndex)
{
    ObjHash = textureHash;
}

bool FEScrollyBookEnd::SetFEngObject(const char* pPackage, const char* prefix, const int& nIndex, const int&)
{
    // Named objects are numbered per end by m_nPosIndex, while the fallback uses the running
    // nIndex. With two bookends at each end, the first bottom one is "bookend_bottom_1" or else
    // "bookend_3".
    if (m_BookendPos == BOOKEND_TOP)
        FEngObject = FindMenuObject(pPackage, "%sbookend_top_%d", prefix, m_nPosIndex);
    else if (m_BookendPos == BOOKEND_BOTTOM)
        FEngObject = FindMenuObject(pPackage, "%sbookend_bottom_%d", prefix, m_nPosIndex);
    if (FEngObject == nullptr) FEngObject = FindMenuObject(pPackage, "%sbookend_%d", prefix, nIndex);
    if (FEngObject == nullptr) return false;
    // A hash of 0 keeps the texture the package already has.
    if (ObjHash != 0) FE::Image::SetTextureHash(dynamic_cast<FEImage*>(FEngObject), ObjHash);
    GetSize();
    Hide();
    return true;
}
