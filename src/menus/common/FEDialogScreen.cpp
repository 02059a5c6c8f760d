// The message box: see FEDialogScreen.h.
#include "menus/common/FEDialogScreen.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "host/os/OSReport.h"
#include "frontend/localization/Localization.h"
#include "sound/SoundPause.h"

namespace {
// Shows a message box with up to three buttons, one request at a time. The Show functions widen
// the texts to 16-bit strings and place copies in the shared sConfig, then either repaint the live
// screen or queue a push of its package. Setup, run by the constructor or by ShowDialog on a live
// screen, takes its texts from sConfig, puts the cursor on the default button and deletes the
// config. Until that has happened a further request is refused, so sConfig doubles as the sign
// that a dialog is waiting.
constexpr unsigned int kDialogOkLabel = 0x417B2E01u;
constexpr unsigned int kDialogCancelLabel = 0x1A2947ADu;
constexpr unsigned int kDialogYesLabel = 0x417B2DE4u;
constexpr unsigned int kDialogNoLabel = 0x70E02D38u;
constexpr unsigned int kDialogMainString = 0x7EC0107Au;
constexpr unsigned int kDialogFirstButtonText = 0xDA473D2Fu;
constexpr unsigned int kDialogLargeButtonMaster = 0x86C5C568u;
constexpr unsigned int kDialogEnter = 0x02B7A63Du;
constexpr unsigned int kDialogEnterComplete = 0x5B481ED5u;
constexpr unsigned int kDialogButtonHighlight = 0xABC08912u;
constexpr const char* kDialogPackage = "FeDialog.fng";

int DialogWideLength(const unsigned short* text)
{
    int n = 0;
    while (text[n] != 0) ++n;
    return n;
}

// The loop runs to n inclusive so that the closing zero is copied too. The text must not be null,
// and the caller owns the new array and frees it with delete[].
unsigned short* DialogCopyWide(const unsigned short* text, const char* tag)
{
    const int n = DialogWideLength(text);
    unsigned short* copy = new (kMemCategory_FE, tag, 0) unsigned short[n + 1];
    for (int i = 0; i <= n; ++i) copy[i] = text[i];
    return copy;
}

unsigned short* DialogWiden(const char* text, const char* tag)
{
    // Null stays null, which is how an absent button is told from one with an empty text.
    if (text == nullptr) return nullptr;
    int n = 0;
    while (text[n] != '\0') ++n;
    // One unit per source byte plus the closing zero; the zero stored first leaves a valid empty
    // string if the conversion writes nothing.
    unsigned short* wide = new (kMemCategory_FE, tag, 0) unsigned short[n + 1];
    wide[0] = 0;
    PackedStringToWideString(wide, n + 1, text);
    return wide;
}

const FEngFont* DialogFontOf(const FEString* string) { return string != nullptr ? FindFont(static_cast<unsigned int>(string->Handle)) : nullptr; }
}  // namespace

// An index here is also the index of the button's text in the config and the one GetButtonHash
// takes.
const unsigned int FEDialogScreen::sLargeButtonHashes[MAX_NUM_BUTTONS] = {0xD8BAEF95u, 0x25B52C56u, 0x72AF6917u};
const unsigned int FEDialogScreen::sSmallButtonHashes[MAX_NUM_BUTTONS] = {0xD8BAEF95u, 0x25B52C56u, 0x72AF6917u};

// The config owns its texts, so they must come from new[]; a null slot is ignored by delete[].
FEDialogConfig::~FEDialogConfig()
{
    delete[] mpMsg;
    for (unsigned short*& text : mButtonTextStrings) {
        delete[] text;
        text = nullptr;
    }
}

FEDialogScreen::FEDialogScreen(ScreenConstructorData* sd) : MenuScreen(sd)
{
    zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_GENERIC_DIALOG, "FEDialogScreen()");
    sInstance = this;
    Setup();
}

FEDialogScreen::~FEDialogScreen()
{
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_GENERIC_DIALOG, "FEDialogScreen()");
    sInstance = nullptr;
    // The screen below is on top again.
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueueGameMessage(kDialogEnterComplete, nullptr, 0xFFFF);
}

MenuScreen* CreateDialogScreen(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "FEDialogScreen", 0) FEDialogScreen(sd);
}

void FEDialogScreen::ShowOk(const char* msg) { ShowDialog(msg, GetLocalizedString(kDialogOkLabel), nullptr, nullptr); }

// Cancel takes slot 0 and OK slot 1, so the cursor starts on Cancel unless sDefaultButton says
// otherwise.
void FEDialogScreen::ShowOkCancel(const char* msg)
{
    ShowDialog(msg, GetLocalizedString(kDialogCancelLabel), GetLocalizedString(kDialogOkLabel), nullptr);
}

void FEDialogScreen::ShowYesNo(const char* msg)
{
    ShowDialog(msg, GetLocalizedString(kDialogYesLabel), GetLocalizedString(kDialogNoLabel), nullptr);
}

void FEDialogScreen::ShowDialog(const char* msg, const char* b1, const char* b2, const char* b3)
{
    bAssertMsg(msg != nullptr, "\"ERROR: No message to display in FEDialogScreen!\"");
    if (msg == nullptr) return;
    mDialogType = (b1 != nullptr) + (b2 != nullptr) + (b3 != nullptr);
    unsigned short* wide = DialogWiden(msg, "FEDialogScreen msg");
    unsigned short* buttons[MAX_NUM_BUTTONS] = {DialogWiden(b1, "FEDialogScreen button msg"), DialogWiden(b2, "FEDialogScreen button msg"),
                                                DialogWiden(b3, "FEDialogScreen button msg")};
    ShowDialog(wide, buttons[0], buttons[1], buttons[2]);
    // The 16-bit overload has made its own copies or refused the request, so these temporaries are
    // freed in both cases.
    delete[] wide;
    for (unsigned short* b : buttons) delete[] b;
}

// Takes no ownership of its arguments; they are copied into a new config. Buttons have to be
// filled from b1 on without a gap, since Setup shows the first mNumButtons slots: for Yes and No
// those are slots 0 and 1.
void FEDialogScreen::ShowDialog(unsigned short* msg, unsigned short* b1, unsigned short* b2, unsigned short* b3)
{
    bAssertMsg(sConfig == nullptr, "\"ERROR: Overlayed FEDialogScreen configs!\"");
    if (sConfig != nullptr || msg == nullptr) return;
    FEDialogConfig* config = new (kMemCategory_FE, "FEDialogConfig", 0) FEDialogConfig;
    config->mpMsg = DialogCopyWide(msg, "FEDialogConfig msg");
    unsigned short* const buttons[MAX_NUM_BUTTONS] = {b1, b2, b3};
    mDialogType = 0;
    for (int i = 0; i < MAX_NUM_BUTTONS; ++i) {
        if (buttons[i] == nullptr) continue;
        config->mButtonTextStrings[i] = DialogCopyWide(buttons[i], "FEDialogConfig button text");
        ++config->mNumButtons;
        mDialogType = i + 1;
    }
    // Stored once the config is complete and before ShowDialog, because a live screen runs Setup,
    // and so reads and deletes it, within that call.
    sConfig = config;
    ShowDialog();
}

void FEDialogScreen::ShowDialog()
{
    if (sInstance != nullptr) {
        sInstance->Setup();
    } else if (cFEng::mInstance != nullptr) {
        cFEng::mInstance->QueuePackagePush(kDialogPackage, 0);
    }
}

unsigned int FEDialogScreen::GetButtonHash(int buttonIdx)
{
    bAssert(sInstance);
    bAssert(buttonIdx < MAX_NUM_BUTTONS);
    if (sInstance == nullptr || buttonIdx < 0 || buttonIdx >= MAX_NUM_BUTTONS || sInstance->mButtonHashes == nullptr) return 0;
    return sInstance->mButtonHashes[buttonIdx];
}

void FEDialogScreen::DeleteConfig()
{
    // Deleting null does nothing, and the null left behind is what lets the next ShowDialog
    // through.
    delete sConfig;
    sConfig = nullptr;
}

void FEDialogScreen::ShowButton(unsigned int hash)
{
    FE::Button::SetButtonState(PackageFilename, hash, true);
    FE::Object::SetVisibility(FE::Object::FindObject(PackageFilename, hash), true);
}

void FEDialogScreen::HideButton(unsigned int hash)
{
    FE::Button::SetButtonState(PackageFilename, hash, false);
    FE::Object::SetVisibility(FE::Object::FindObject(PackageFilename, hash), false);
}

void FEDialogScreen::HideAllButtons()
{
    for (unsigned int hash : sLargeButtonHashes) HideButton(hash);
    for (unsigned int hash : sSmallButtonHashes) HideButton(hash);
}

// Fills the screen from sConfig and uses it up, so a second run needs a fresh request; without one
// it returns with the screen unchanged.
void FEDialogScreen::Setup()
{
    bAssertMsg(sConfig != nullptr, "\"ERROR: No config for FEDialogScreen!\"");
    if (sConfig == nullptr) return;
    const char* package = PackageFilename;

    FEObject* pMainTextGroup = FE::Object::FindObject(package, FEHashUpper("MAIN_STRING_GROUP"));
    bAssert(pMainTextGroup);
    FE::Object::SetVisibility(pMainTextGroup, true);
    FEString* mainString = FE::String::FindString(package, kDialogMainString);
    FE::String::SetString(mainString, reinterpret_cast<const short*>(sConfig->mpMsg));
    FE::Object::SetVisibility(FE::Object::FindObject(package, FEHashUpper("TEXT_ENTRY")), false);
    if (mainString != nullptr) {
        const FEngFont* pFont = DialogFontOf(mainString);
        // The font is the disc's: one its bundle did not give leaves the box
        // at its first size and its text undrawn.
        if (pFont == nullptr) OSReport("FEDialogScreen: the dialog's font 0x%08lX is not loaded\n", mainString->Handle);
        if (pFont != nullptr && cFEng::mInstance != nullptr) {
            // The package sizes its box by the number of lines.
            const int lines = pFont->GetNumLines(reinterpret_cast<const short*>(sConfig->mpMsg),
                                                 static_cast<int>(mainString->Leading), mainString->Flags,
                                                 mainString->MaxWidth, true);
            // Four lines queue SET_4, ahead of the enter message queued below.
            cFEng::mInstance->QueuePackageMessage(FE::String::HashString("SET_%d", lines), package, nullptr);
        }
    }
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(kDialogEnter, package, nullptr);

    const FEString* pString = FE::String::FindString(package, kDialogFirstButtonText);
    bAssert(pString);

    FE::Object::SetVisibility(FE::Object::FindObject(package, FEHashUpper("APPEAR_SMALL_BUTTON_MASTER")), false);
    FE::Object::SetVisibility(FE::Object::FindObject(package, kDialogLargeButtonMaster), true);
    mButtonHashes = sLargeButtonHashes;
    // A live screen may still show a third button from an earlier request, so all are hidden
    // before the wanted ones are shown.
    HideAllButtons();

    for (int i = 0; i < sConfig->mNumButtons && i < MAX_NUM_BUTTONS; ++i) {
        const unsigned int hash = mButtonHashes[i];
        FE::String::SetString(FE::Object::FindObject(package, hash), reinterpret_cast<const short*>(sConfig->mButtonTextStrings[i]));
        ShowButton(hash);
        FE::Button::SetCurrentButton(package, hash, false);
    }

    // A default chosen by the flow holds for this one request only.
    const int first = sDefaultButton >= 0 && sDefaultButton < MAX_NUM_BUTTONS ? sDefaultButton : 0;
    // The loop made a SetCurrentButton call for each button it showed, so this one comes last for
    // the default to stay current.
    FE::Button::SetCurrentButton(package, mButtonHashes[first], true);
    // Recorded here so that a highlight message for the default button is taken as no move and is
    // not passed on for a sound.
    mLastButtonHash = mButtonHashes[first];
    sDefaultButton = -1;

    DeleteConfig();
}

// Drops a highlight of the button already current and remembers a new one; other messages, and
// highlights without an object, go to the base unchanged. Moving from slot 0 to slot 1 passes
// once, and a repeat for slot 1 is dropped.
void FEDialogScreen::BaseNotifySound(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2)
{
    // Landing on the button the cursor is already on is no move.
    if (Message == kDialogButtonHighlight && pObject != nullptr) {
        if (pObject->NameHash == mLastButtonHash) return;
        mLastButtonHash = static_cast<unsigned int>(pObject->NameHash);
    }
    MenuScreen::BaseNotifySound(Message, pObject, Param1, Param2);
}
