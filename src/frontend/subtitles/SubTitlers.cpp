// The kinds of subtitler: generic texts, object triggers, the boss-defeat and
// opening sequences that mix the two, and the tutorial's three-line texts.
#include "frontend/subtitles/SubTitler.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/hash/bStringHash.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "frontend/localization/Languages.h"
#include "frontend/localization/Localization.h"

namespace {

// A key frame with this hash takes the subtitle away instead of naming a text: the generic kind
// blanks its string, the tutorial hides its groups.
constexpr unsigned int kNullKeyFrame = 0x001A20BAu;  // "NULL"
constexpr unsigned int kShowScript = 0x001CA7C0u;    // "SHOW"
constexpr unsigned int kHideScript = 0x0016A259u;    // "HIDE"
// The backing panel is moved out of view rather than hidden, so showing a text only has to place
// it again.
constexpr float kOffScreenY = 6000.0f;
// The subtitle string, the panel behind it.
constexpr unsigned int kSubtitleString = 0x599B8442u, kSubtitleBacking = 0x8BD49BCCu;
// The tutorial's objects.
constexpr unsigned int kTutorialGroup = 0xC79F28F2u, kTutorialHeader = 0x2BD9F6BDu, kTutorialLine1 = 0x94AF4029u,
                       kTutorialLine2 = 0x7D7FFADAu, kTutorialLine3 = 0x7D7FFADBu, kTutorialShapes = 0x89A33D6Du,
                       kTutorialLayout = 0x6C903F63u;
// Compared with key frame hashes in the tutorial; it asks for the shapes and names no text.
constexpr unsigned int kTutorialShapesShow = 0x5A8E4EBEu;
constexpr int kTutorialTextSize = 1024;

void ClearText(FEObject* string) { FE::String::Printf(string, "%s", ""); }

}  // namespace

// Stores the two objects that the key frames work on, so it must run before the first
// OnKeyFrameUpdate. The movie's name plays no part.
void GenericSubTitler::OnLoad(const char*)
{
    m_pString = FE::String::FindString(m_PackageName, kSubtitleString);
    m_pBacking = FE::Object::FindObject(m_PackageName, kSubtitleBacking);
    ClearText(m_pString);
    FE::Object::SetScript(m_pString, FE::String::HashString("SHOWSUBS"), true);
}

void GenericSubTitler::OnKeyFrameUpdate(unsigned int hash)
{
    // A hash whose text is empty is handled like the null key frame, so no bare panel stays on
    // screen. The null hash is tested first and is never looked up.
    if (hash == kNullKeyFrame || GetLocalizedString(hash)[0] == '\0') {
        FE::Object::SetTopLeftY(m_pBacking, kOffScreenY);
        ClearText(m_pString);
        return;
    }
    FE::String::SetLanguageHash(m_pString, hash);
    // The panel follows the string, 4 units higher: a string at Y 300 puts it at 296. This also
    // brings it back from kOffScreenY.
    FE::Object::SetTopLeftY(m_pBacking, FE::Object::GetTopLeftY(m_pString) - 4.0f);
}

// Runs the script on the object first, then depth first on everything below it. A null object, as
// from a failed lookup, ends the call at once.
void ScriptTriggerSubTitler::SetScriptRecursive(FEObject* object, unsigned int script)
{
    if (object == nullptr) return;
    FE::Object::SetScript(object, script, true);
    // The cast to FEGroup below is valid only after this type check.
    if (object->Type != FE_Group) return;
    for (FEObject* child = static_cast<FEGroup*>(object)->GetFirstChild(); child != nullptr; child = child->GetNextObject())
        SetScriptRecursive(child, script);
}

void ScriptTriggerSubTitler::OnKeyFrameUpdate(unsigned int hash)
{
    // The new object replaces the remembered one, which is not hidden here.
    m_pObject = FE::Object::FindObject(m_PackageName, hash);
    SetScriptRecursive(m_pObject, kShowScript);
}

namespace {
// An object of the key frame's name is shown; else its text, but not in ENGLISH.
template <typename Self>
void ObjectOrTextKeyFrame(Self& self, unsigned int hash)
{
    // In ENGLISH a hash without an object changes nothing, not even for the null key frame; in
    // other languages it goes on to the generic text, which clears itself.
    if (FE::Object::FindObject(self.m_PackageName, hash) != nullptr) {
        // The qualified call picks the base version. A plain call would reach the override, which
        // calls this template again without end.
        self.ScriptTriggerSubTitler::OnKeyFrameUpdate(hash);
    } else if (GetCurrentLanguage() != eLANGUAGE_ENGLISH) {
        self.GenericSubTitler::OnKeyFrameUpdate(hash);
    }
}
}  // namespace

void BossDefeatSubTitler::OnLoad(const char* movie) { GenericSubTitler::OnLoad(movie); }
void BossDefeatSubTitler::OnKeyFrameUpdate(unsigned int hash) { ObjectOrTextKeyFrame(*this, hash); }
void OpeningSequenceSubTitler::OnKeyFrameUpdate(unsigned int hash) { ObjectOrTextKeyFrame(*this, hash); }

void TutorialSubTitler::OnLoad(const char* movie)
{
    m_pGroup = FE::Object::FindObject(m_PackageName, kTutorialGroup);
    m_pHeader = FE::String::FindString(m_PackageName, kTutorialHeader);
    m_pString1 = FE::String::FindString(m_PackageName, kTutorialLine1);
    m_pString2 = FE::String::FindString(m_PackageName, kTutorialLine2);
    m_pString3 = FE::String::FindString(m_PackageName, kTutorialLine3);
    m_pShapeGroup = FE::Object::FindObject(m_PackageName, kTutorialShapes);
    // The header is blanked with the lines, so this has to come before SetTutorialHeader fills it.
    for (FEString* s : {m_pString1, m_pString2, m_pString3, m_pHeader}) ClearText(s);
    SetTutorialHeader(movie);
    RunSubtitleLayoutScript(m_PackageName, kTutorialLayout);
}

void TutorialSubTitler::SetTutorialHeader(const char* movie)
{
    const size_t prefix = std::strlen(tutorialMoviePrefix);
    // The length test keeps the pointer inside the name. A null or too short name leaves the label
    // with no ending.
    const char* part = movie != nullptr && std::strlen(movie) >= prefix ? movie + prefix : "";
    // "TUTORIAL_HEADER_" takes 16 characters, which leaves 15 for the part and one for the
    // terminator; snprintf cuts a longer part, and the hash is then that of the cut label.
    char label[32];
    std::snprintf(label, sizeof(label), "TUTORIAL_HEADER_%s", part);
    FE::String::SetLanguageHash(m_pHeader, bStringHashUpper(label));
}

void TutorialSubTitler::OnKeyFrameUpdate(unsigned int hash)
{
    // Shows the shapes alone and returns, so the current lines stay as they are.
    if (hash == kTutorialShapesShow) {
        FE::Object::SetScript(m_pShapeGroup, kShowScript, true);
        return;
    }
    if (hash == kNullKeyFrame) {
        FE::Object::SetScript(m_pGroup, kHideScript, true);
        FE::Object::SetScript(m_pShapeGroup, kHideScript, true);
        return;
    }
    FE::Object::SetScript(m_pGroup, kShowScript, true);
    FE::Object::SetScript(m_pString1, kShowScript, true);
    // The first line's text decides how the other two sit.
    static short sText[kTutorialTextSize];
    // The key frame's hash goes in with a suffix to give each line its own text: _A here, _B and
    // _C below.
    PackedStringToWideString(reinterpret_cast<unsigned short*>(sText), kTutorialTextSize,
                             GetLocalizedString(bStringHash("_A", hash)));
    FE::String::SetString(m_pString1, sText);
    // One line is assumed when the string or its font is not found, so the other two still get a
    // layout.
    int lines = 1;
    if (m_pString1 != nullptr) {
        if (const FEngFont* font = FindFont(static_cast<unsigned int>(m_pString1->Handle)))
            lines = font->GetNumLines(sText, static_cast<int>(m_pString1->Leading), m_pString1->Flags,
                                      m_pString1->MaxWidth, true);
    }
    // The count becomes a script name: a first line that wraps onto two rows gives "2_LINE", run
    // on both remaining strings.
    const unsigned int layout = FE::String::HashString("%d_LINE", lines);
    FE::Object::SetScript(m_pString2, layout, true);
    FE::Object::SetScript(m_pString3, layout, true);
    FE::String::SetLanguageHash(m_pString2, bStringHash("_B", hash));
    FE::String::SetLanguageHash(m_pString3, bStringHash("_C", hash));
    m_StartRandomizingHeader = true;
}
