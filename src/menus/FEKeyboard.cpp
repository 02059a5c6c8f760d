// The on-screen keyboard: see FEKeyboard.h.
#include "menus/FEKeyboard.h"

#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Languages.h"
#include "menus/common/FEKeyboardInput.h"
#include "sound/ZubSound.h"

// Set at the end of the lookups in Initialize, and cleared by Dispose or the destructor.
FEKeyboard* gFEKeyboard = nullptr;

namespace {

constexpr unsigned long kPadRTrigger = 0xD9FEEC59u;
constexpr unsigned long kPadLTrigger = 0x5073EF13u;
constexpr unsigned long kButton5 = 0xC519BFC4u;
constexpr unsigned long kShiftButton = 0xD7AD0DD9u;
constexpr unsigned long kKeyPressed = 0x0C407210u;
constexpr unsigned long kBackspace = 0xDB3D597Cu;
constexpr unsigned long kPadStart = 0xB5AF2461u;
constexpr unsigned long kPadBack = 0x911AB364u;
constexpr unsigned long kExitComplete = 0xE1FDE1D1u;
constexpr unsigned int kEmptyTextRefused = 0x8CB81F09u;
// A decline hash of -1 equals this once cast to unsigned, and the Back message is then ignored.
constexpr unsigned int kNoDecline = 0xFFFFFFFFu;

constexpr int kSoundKeyTyped = 224;
constexpr int kSoundEnter = 225;
constexpr int kSoundDelete = 226;

constexpr unsigned int kHeaderLabel = 0xFD5DC341u;
constexpr unsigned int kCaseString = 0xDE045B21u;
constexpr unsigned int kUpperCaseLabel = 0xEE72A644u;
constexpr unsigned int kLowerCaseLabel = 0xD83CCAE7u;

void KeyboardSound(int trigger)
{
    if (g_pZubSound != nullptr) g_pZubSound->PlayUISoundFX(static_cast<eMenuSoundTriggers>(trigger));
}

// strchr also finds the terminator, so without the test for 0 a key with nothing on it would count
// as a member of each set.
bool IsIn(const char* set, char c) { return c != 0 && std::strchr(set, c) != nullptr; }
bool IsSymbol(char c) { return IsIn("-=/?\\;',.!@#~%`&*()_+[]|:\"<>", c); }
// Leaves out '-', '.', '@' and '_', the symbols an address may hold.
bool IsNotOkForEmail(char c) { return IsIn("=/?\\;',!#~%`&*()+[]|:\"<>", c); }
bool IsNumericSymbol(char c) { return IsIn("/\\|`~#%+*=", c); }
bool IsEmailSymbol(char c) { return IsIn(":;()", c); }

// Picks one of the rows 0 to 5 of the letter map; a language not listed types with row 0.
int LetterRowFor(eLanguages language)
{
    switch (language) {
    case eLANGUAGE_FRENCH:
    case eLANGUAGE_FRENCH_EUROPE: return 1;
    case eLANGUAGE_GERMAN: return 2;
    case eLANGUAGE_ITALIAN: return 3;
    case eLANGUAGE_SPANISH: return 4;
    case eLANGUAGE_DUTCH: return 5;
    default: return 0;
    }
}

int LastInputControllerType()
{
    FEManager* fe = FEManager::mInstance;
    // Without a manager the type is -1, which CalloutColumn turns into "no column", so the
    // textures stay as they are.
    return fe != nullptr ? fe->GetPlayerControllerConfig(fe->GetLastInputPort()) : -1;
}

void QueueToEveryPackage(const char* message)
{
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(bStringHashUpper(message), nullptr, nullptr);
}

void KeyboardRun(FEObject* object, const char* script) { FE::Object::SetScript(object, FEHashUpper(script), true); }

FEObject* FindKeyObject(const char* package, const char* format, int key)
{
    char name[32];
    // Keys count from 0 but their objects from 1, with two digits: key 0 gives "KEY_01" and key 44
    // gives "KEY_45".
    bSNPrintf(name, sizeof(name), format, "_", key + 1);
    return FE::Object::FindObject(package, FEHashUpper(name));
}

// The call-out textures by controller type: remote, nunchuk, classic, wheel, GameCube.
struct Callout {
    const char* image;
    const char* texture[5];
};
// Each row is one image of the package, and its textures follow the order of CalloutColumn.
// Controller type 3 gives column 2, so "FE_BUTTON_R2" shows "CLASSIC_MINUS".
constexpr Callout kCallouts[] = {
    {"FE_BUTTON_CROSS", {"CIRCLE", "CROSS", "CLASSIC_A", "CROSS", "GC_A"}},
    {"FE_BUTTON_TRIANGLE", {"SQUARE", "TRIANGLE", "CLASSIC_B", "WHEEL_B", "GC_B"}},
    {"FE_BUTTON_CIRCLE", {"CROSS", "CIRCLE", "CLASSIC_X", "CIRCLE", "GC_X"}},
    {"FE_BUTTON_SQUARE", {"TRIANGLE", "SQUARE", "CLASSIC_Y", "SQUARE", "GC_Y"}},
    {"FE_BUTTON_R1", {"R1", "R1", "CLASSIC_R", "R1", "GC_R"}},
    {"FE_BUTTON_R2", {"R2", "R2", "CLASSIC_MINUS", "R2", "GC_Z"}},
    {"FE_BUTTON_L1", {"L1", "L1", "CLASSIC_L", "L1", "GC_L"}},
    {"FE_BUTTON_RIGHT_ANALOG", {"RIGHT_ANALOG", "RIGHT_ANALOG", "CLASSIC_R_ANALOG", "RIGHT_ANALOG", "GC_C"}},
    {"FE_BUTTON_START", {"START", "START", "CLASSIC_PLUS", "START", "GC_START"}},
    {"FE_BUTTON_R1_B", {"R1", "R1", "CLASSIC_R", "R1", "GC_R"}},
    {"FE_BUTTON_L1_B", {"L1", "L1", "CLASSIC_L", "L1", "GC_L"}},
};
// Indexed by the same column as the textures, so the two orders must stay in step.
constexpr const char* kCalloutMessages[5] = {"SHOW_WIIMOTE", "SHOW_NUNCHUCK", "SHOW_CLASSIC", "SHOW_WHEEL", "SHOW_GAMECUBE"};

// The call-out column of a controller type; -1 for the remote with wheel and unknown types.
int CalloutColumn(int type)
{
    switch (type) {
    case 0: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return -1;
    }
}

}  // namespace

// The settings are static because they are stored before the screen exists. The two strings are
// kept as pointers, not copied, so they must still be alive when the screen is constructed.
void FEKeyboard::Config(int acceptHash, int declineHash, int maxLength, eKEYBOARD_MODE mode, const char* initString,
                        const char* titleString)
{
    mnAcceptHash = acceptHash;
    mnDeclineHash = declineHash;
    mnMaxLength = maxLength;
    mnMode = mode;
    msInitString = initString;
    msTitleString = titleString;
    mbIsConfigured = true;
}

// The order matters: capturing starts first because Initialize reads the mode back from the
// manager, and UpdateVisuals needs the key objects and the letter row that Initialize finds.
FEKeyboard::FEKeyboard(ScreenConstructorData* data) : MenuScreen(data)
{
    bAssertMsg(mbIsConfigured, "mbIsConfigured");
    mThis = data->pPackage;
    gKeyboardManager.BeginInputCapturing(mnMaxLength, mnMode, mThis, FEHashUpper("MAIN_TEXT"), FEHashUpper("BLINKER"),
                                         msInitString);
    Initialize();
    UpdateVisuals();
}

FEKeyboard::~FEKeyboard()
{
    // A keyboard taken down without a Dispose leaves no pointer to itself behind.
    if (gFEKeyboard == this) gFEKeyboard = nullptr;
}

MenuScreen* CreateFEKeyboard(ScreenConstructorData* data) { return new (kMemCategory_FE, "FEKeyboard", 0) FEKeyboard(data); }

void FEKeyboard::Initialize()
{
    const char* package = PackageFilename;
    mnMode = gKeyboardManager.GetMode();
    mnLetterMapIndex = LetterRowFor(GetCurrentLanguage());
    FE::Image::SetButtonTexture(FE::Image::FindImage(package, "L1"), bStringHash("L1"));
    FE::Image::SetButtonTexture(FE::Image::FindImage(package, "R1"), bStringHash("R1"));
    mbShift = mbCaps = mbOnSpecialCharacters = false;
    // These two modes start in upper case, and ToggleCapsLock keeps them there.
    if (mnMode == MODE_FILENAME || mnMode == MODE_PROFILE_ENTRY) mbCaps = true;
    for (int key = 0; key < kNumKeys; ++key) {
        // Four objects are found per key: for key 0 the label "KEYNUM_01", its shadow
        // "KEYNUM_SHADOW_01", the button "KEY_01" and the overlay "KEY_01 DISABLE".
        char name[40];
        bSNPrintf(name, sizeof(name), "KEYNUM%s%.2d", "_", key + 1);
        mpKeyName[key] = FE::String::FindString(package, FEHashUpper(name));
        bSNPrintf(name, sizeof(name), "KEYNUM%sSHADOW%s%.2d", "_", "_", key + 1);
        mpKeyNameShadow[key] = FE::String::FindString(package, FEHashUpper(name));
        mpKeyButton[key] = FindKeyObject(package, "KEY%s%.2d", key);
        mpKeyDisable[key] = FindKeyObject(package, "KEY%s%.2d DISABLE", key);
    }
    FE::String::SetLanguageHash(package, FEHashUpper("HEADER_TEXT"), kHeaderLabel);
    // Without a title, neither the title text nor its show script is touched.
    if (msTitleString != nullptr) {
        FE::String::Printf(package, FEHashUpper("TITLE_GROUP"), "%s", msTitleString);
        FE::Object::SetScript(package, FEHashUpper("SHOW_HIDE_TITLE"), FEHashUpper("SHOW"), true);
    }
    FE::String::SetLanguageHash(package, 0xDE045B3Au, 0x1CC5C9FAu);
    FE::String::SetLanguageHash(package, 0xDE045B3Bu, 0x8CD6BD6Du);
    gFEKeyboard = this;
    if (FEManager::mInstance != nullptr) {
        const int type = LastInputControllerType();
        FEObject* group = FE::Object::FindObject("Keyboard.fng", FEHashUpper("WIIMOTE_SHOW_GROUP"));
        // A controller type in neither list leaves the group's script alone and queues no message.
        if (type == eFE_CC_RIZORIRERA_NUNCHUCK || type == eFE_CC_RIZORIRERA_CLASSIC || type == eFE_CC_GAMECUBE) {
            KeyboardRun(group, "SHOW");
            QueueToEveryPackage("SHOW_NUNCHUCK");
        } else if (type == eFE_CC_RIZORIRERA_WIIMOTE || type == eFE_CC_RIZORIRERA_WHEEL) {
            KeyboardRun(group, "HIDE");
            QueueToEveryPackage("SHOW_WIIMOTE");
        }
    }
    RefreshButtonCalloutTextures();
}

void FEKeyboard::RefreshButtonCalloutTextures()
{
    const int column = CalloutColumn(LastInputControllerType());
    // An unknown controller keeps the textures it finds rather than falling back to some column.
    if (column < 0) return;
    // The flag holds back only the message; the textures below are set either way.
    if (bNunchuckMessageShown) QueueToEveryPackage(kCalloutMessages[column]);
    for (const Callout& c : kCallouts)
        FE::Image::SetTextureHash(FE::Image::FindImage(PackageFilename, static_cast<int>(bStringHash(c.image))),
                                  bStringHash(c.texture[column]));
}

// A character sits at row * 90, plus 45 for upper case, plus the key. In row 3, key 15 in upper
// case is at 270 + 45 + 15 = 330, which holds 'A'. The mode then decides whether the key types
// that character, the lower-case one under it, or nothing.
char FEKeyboard::GetLetterMap(int key) const
{
    // Lets a caller pass the -1 of IsKeyButton: it reads as a disabled key.
    if (key < 0 || key >= kNumKeys) return 0;
    const int caseOffset = GetCase() ? kNumKeys : 0;
    const char* row = reinterpret_cast<const char*>(mLetterMap) + mnLetterMapIndex * kRowLength;
    const char c = row[caseOffset + key];
    // The digit under a key, for the modes that swap a symbol back to it.
    const char lower = row[key];
    switch (mnMode) {
    case MODE_ALL_KEYS:
        // The accented layout replaces the language row but keeps the case, and only this mode
        // reaches it.
        if (mbOnSpecialCharacters)
            return static_cast<char>(mLetterMap[kAccentedRow * kRowLength + caseOffset + key]);
        return c;
    case MODE_ALPHANUMERIC:
    case MODE_ALPHANUMERIC_PASSWORD:
    case MODE_FILENAME: return IsSymbol(c) ? 0 : c;
    case MODE_EMAIL: {
        // Swaps before filtering, so digits and address symbols stay within reach in upper case:
        // key 0 turns '/' into '1' and key 14 turns ')' into '@'. Key 10 keeps its '"', which the
        // filter then refuses.
        const char typed = IsEmailSymbol(c) || IsNumericSymbol(c) ? lower : c;
        return IsNotOkForEmail(typed) ? 0 : typed;
    }
    case MODE_PROFILE_ENTRY:
        // Caps lock cannot be turned off in this mode, so the top row would give symbols. The swap
        // makes its first ten keys type the digits: key 9 turns '=' into '0'.
        if (IsNumericSymbol(c)) return lower;
        return IsSymbol(c) ? 0 : c;
    }
    return c;
}

int FEKeyboard::IsKeyButton(FEObject* object) const
{
    // The table's entries start as null, so a null object could otherwise match a key that has no
    // button.
    if (object == nullptr) return -1;
    for (int key = 0; key < kNumKeys; ++key)
        if (mpKeyButton[key] == object) return key;
    return -1;
}

// The keys type ISO 8859-1 characters, handed over as 0 to 255.
void FEKeyboard::AppendChar(char c) { gKeyboardManager.NotifyChar(static_cast<unsigned char>(c)); }
// The sign gives the direction and the size the number of moves. The first loop ends at 0, so the
// second runs only for a step that came in negative; 0 moves nothing.
void FEKeyboard::MoveCursor(int step)
{
    for (; step > 0; --step) gKeyboardManager.CursorRight();
    for (; step < 0; ++step) gKeyboardManager.CursorLeft();
}

// Ends the text input, but does not delete the screen. Clearing mbIsConfigured means Config must
// be called again before the next keyboard is constructed.
void FEKeyboard::Dispose(bool cancel)
{
    if (cancel)
        gKeyboardManager.CancelInput();
    else
        gKeyboardManager.AcceptInput();
    mbIsConfigured = false;
    gFEKeyboard = nullptr;
}

void FEKeyboard::ToggleCapsLock()
{
    // Profile entry stays in the upper case it started with.
    if (mnMode == MODE_PROFILE_ENTRY) return;
    // With shift cleared, GetCase depends on caps lock alone.
    mbShift = false;
    mbCaps = !mbCaps;
    // Undoes the toggle for file names, so the case never changes in that mode.
    if (mnMode == MODE_FILENAME) mbCaps = true;
    UpdateVisuals();
}

void FEKeyboard::ToggleSpecialCharacters()
{
    mbOnSpecialCharacters = !mbOnSpecialCharacters;
    if (mnMode == MODE_ALL_KEYS)
        KeyboardSound(kSoundKeyTyped);
    else
        mbOnSpecialCharacters = false;
    UpdateVisuals();
}

// Must run after any change of case, layout or mode, because the labels and overlays are worked
// out from GetLetterMap only here.
void FEKeyboard::UpdateVisuals()
{
    RefreshButtonCalloutTextures();
    for (int key = 0; key < kNumKeys; ++key) {
        const char c = GetLetterMap(key);
        // A disabled key gives 0, so the text is empty and the old label is wiped.
        char text[2] = {c, '\0'};
        FE::String::Printf(mpKeyName[key], "%s", text);
        FE::String::Printf(mpKeyNameShadow[key], "%s", text);
        KeyboardRun(mpKeyDisable[key], c == 0 ? "SHOW" : "HIDE");
    }
    FE::String::SetLanguageHash(PackageFilename, kCaseString, GetCase() ? kUpperCaseLabel : kLowerCaseLabel);
}

// Turns the package's messages into edits and closes the keyboard on Start, Back and exit.
// Messages that are not listed end here and do not reach MenuScreen.
void FEKeyboard::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2)
{
    // Read before the message is handled, so the cases below judge the text as it was on arrival.
    const bool empty = gKeyboardManager.GetString()[0] == '\0';
    switch (Message) {
    case kPadRTrigger: MoveCursor(1); break;
    case kPadLTrigger: MoveCursor(-1); break;
    case kButton5:
        KeyboardSound(kSoundDelete);
        ToggleSpecialCharacters();
        break;
    case kShiftButton:
        ToggleCapsLock();
        KeyboardSound(kSoundDelete);
        break;
    case kKeyPressed: {
        if (pObject == nullptr) break;
        const int key = IsKeyButton(pObject);
        // A button that is no key and a key with nothing to type in this mode are refused alike,
        // before the length is looked at.
        if (key < 0 || GetLetterMap(key) == 0) {
            KeyboardSound(UISND_COMMON_WRONG);
        } else if (static_cast<int>(std::strlen(gKeyboardManager.GetString())) < mnMaxLength) {
            // With a maximum of 8, a text of 7 characters takes one more and a text of 8 is
            // refused.
            KeyboardSound(kSoundKeyTyped);
            AppendLetter(key);
        } else {
            KeyboardSound(UISND_COMMON_WRONG);
        }
        break;
    }
    case kBackspace:
        if (empty) {
            KeyboardSound(UISND_COMMON_WRONG);
        } else {
            KeyboardSound(kSoundDelete);
            // The deletion travels the same path as typing, as character 8.
            AppendBackspace();
        }
        break;
    case kPadStart:
        if (empty) {
            KeyboardSound(UISND_COMMON_WRONG);
            // The screen stays open on an empty text, and the package is told of the refusal.
            if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(kEmptyTextRefused, PackageFilename, nullptr);
        } else {
            KeyboardSound(kSoundEnter);
            // MenuScreen handles the message while the keyboard is still registered and its input
            // not yet accepted; Dispose ends both.
            MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
            Dispose(false);
        }
        break;
    case kPadBack:
        // A keyboard opened without a decline hash cannot be cancelled: Back does nothing, not
        // even a sound.
        if (static_cast<unsigned int>(mnDeclineHash) != kNoDecline) {
            MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
            Dispose(true);
        }
        break;
    case kExitComplete:
        if (!empty) Dispose(false);
        MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
        break;
    default: break;
    }
}
