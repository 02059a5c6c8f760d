// The text-entry service: see FEKeyboardInput.h.
#include "menus/common/FEKeyboardInput.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"

// Edits one line of text for whichever screen starts a capture and draws it into that screen's
// package string. The manager owns the character buffer, and the FEKeyboardTextBox made by
// BeginInputCapturing edits it in place. Typed characters go through Input and cursor moves
// through MoveCursor, and both end in Display, which works out the visible part afresh. End queues
// the result message and destroys the box, while the buffer stays in the manager for GetString.
FEKeyboardInput gKeyboardManager;

namespace {
constexpr unsigned int kBlinkScript = 0x0280164Fu;
constexpr int kBackspace = 8;
constexpr int kWindowStep = 4;
constexpr float kCursorDrop = 2.0f;

bool IsLetterOrDigit(int ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'); }

// The width of `count` characters of `text` in the string's font; 0 without one.
float KeyboardTextWidth(const FEString* string, const unsigned short* text, int count)
{
    const FEngFont* font = string != nullptr ? FindFont(static_cast<unsigned int>(string->Handle)) : nullptr;
    if (font == nullptr) return 0.0f;
    short part[FEKeyboardInput::kBufferSize];
    int n = 0;
    // GetLineWidth takes a terminated string, so the measured part is copied out first, stopping
    // at `count`, the terminator or 155 characters.
    for (; n < count && n < FEKeyboardInput::kBufferSize - 1 && text[n] != 0; ++n) part[n] = static_cast<short>(text[n]);
    part[n] = 0;
    return font->GetLineWidth(part, string->Flags, 0, false);
}
}  // namespace

FEKeyboardTextBox::FEKeyboardTextBox(unsigned short* buffer, int size, int limit, eKEYBOARD_MODE mode, FEPackage* package,
                                     unsigned int stringHash, unsigned int cursorHash)
    : mMode(mode), mStrBufferUCS2(buffer), mStrBufferSize(size), mMaxTextLength(limit), mPackage(package)
{
    bAssert(mMaxTextLength < (mStrBufferSize-1));
    if (package != nullptr) {
        FEObject* string = package->FindObjectByHash(stringHash);
        mInputString = string != nullptr && string->Type == FE_String ? static_cast<FEString*>(string) : nullptr;
        mCursorObj = package->FindObjectByHash(cursorHash);
    }
    mCursorIndex = Length();
    FE::Object::SetScript(mCursorObj, kBlinkScript, false);
    mIsFirstKey = true;
    Display();
}

FEKeyboardTextBox::~FEKeyboardTextBox() { FE::Object::SetScript(mCursorObj, FEHashUpper("HIDE"), true); }

int FEKeyboardTextBox::Length() const
{
    int n = 0;
    while (n < mStrBufferSize && mStrBufferUCS2[n] != 0) ++n;
    return n;
}

bool FEKeyboardTextBox::IsCharValidForCurMode(int ch) const
{
    // These pass in each mode. The switch only adds to them, and a mode without a case gets
    // nothing more.
    if (IsLetterOrDigit(ch) || ch == kBackspace) return true;
    switch (mMode) {
    case MODE_EMAIL: return ch == '@' || ch == '.' || ch == '_';
    case MODE_ALPHANUMERIC_PASSWORD: return ch == ' ' || ch == ',' || ch == '@' || ch == '.';
    case MODE_ALL_KEYS:
    case MODE_ALPHANUMERIC: return ch >= 0xC0 && ch <= 0xFF;
    default: return false;
    }
}

void FEKeyboardTextBox::Input(int ch)
{
    if (ch == 0 || !IsCharValidForCurMode(ch)) return;
    // The first key replaces the text the capture began with.
    if (mIsFirstKey) {
        mIsFirstKey = false;
        // A backspace as the first key therefore clears the whole text and finds nothing left to
        // delete. A refused character has already returned, so the flag stays set.
        mStrBufferUCS2[0] = 0;
        mCursorIndex = 0;
    }
    int length = Length();
    if (ch == kBackspace) {
        if (mCursorIndex > 0) {
            // The last step pulls the terminator back too: in "abc" with the cursor at 2, c
            // overwrites b, the terminator follows and the cursor becomes 1.
            for (int i = mCursorIndex - 1; i < length; ++i) mStrBufferUCS2[i] = mStrBufferUCS2[i + 1];
            --mCursorIndex;
        }
    } else if (length < mMaxTextLength && length < mStrBufferSize - 1) {
        // Runs from the terminator down so that nothing is overwritten before it is copied: "ac"
        // with the cursor at 1 opens a gap for b. The length check keeps the moved terminator
        // inside the buffer.
        for (int i = length; i >= mCursorIndex; --i) mStrBufferUCS2[i + 1] = mStrBufferUCS2[i];
        mStrBufferUCS2[mCursorIndex] = static_cast<unsigned short>(ch);
        ++mCursorIndex;
    }
    MoveCursor(0);
}

void FEKeyboardTextBox::MoveCursor(int delta)
{
    const int length = Length();
    mCursorIndex += delta;
    // CursorHome and CursorEnd rely on this clamping. They pass -1000 and 1000, more than the
    // buffer can hold, so index 5 becomes -995 and then 0.
    if (mCursorIndex < 0) mCursorIndex = 0;
    if (mCursorIndex > length) mCursorIndex = length;
    Display();
}

void FEKeyboardTextBox::Display()
{
    if (mInputString == nullptr) return;
    if (mMode == MODE_ALPHANUMERIC_PASSWORD) {
        char hidden[FEKeyboardInput::kBufferSize];
        FE::String::SNMakeHidden(hidden, sizeof(hidden), mStrBufferUCS2);
        mInputString->SetString(hidden);
        return;
    }
    const int length = Length();
    const float room = static_cast<float>(mInputString->MaxWidth);
    mWindowStartIdx = 0;
    while (mWindowStartIdx < length && KeyboardTextWidth(mInputString, mStrBufferUCS2 + mWindowStartIdx, length) > room)
        mWindowStartIdx += kWindowStep;
    // Moves the window back until it starts left of the cursor, which keeps the character before
    // the cursor in view: start 8 with the cursor at 6 becomes 4. A cursor at 0 can have nothing
    // to its left, so the second condition ends the loop there.
    while (mCursorIndex <= mWindowStartIdx && !(mCursorIndex == 0 && mWindowStartIdx == 0)) {
        mWindowStartIdx -= kWindowStep;
        if (mWindowStartIdx < 0) mWindowStartIdx = 0;
    }
    if (mWindowStartIdx > length) mWindowStartIdx = length;
    // Moving the window back can make the text too wide again, so the excess is now dropped from
    // the right end.
    int shown = length - mWindowStartIdx;
    while (shown > 0 && KeyboardTextWidth(mInputString, mStrBufferUCS2 + mWindowStartIdx, shown) > room) --shown;
    short text[FEKeyboardInput::kBufferSize];
    for (int i = 0; i < shown; ++i) text[i] = static_cast<short>(mStrBufferUCS2[mWindowStartIdx + i]);
    text[shown] = 0;
    mInputString->SetString(text);

    if (mCursorObj == nullptr) return;
    const float before = KeyboardTextWidth(mInputString, mStrBufferUCS2 + mWindowStartIdx, mCursorIndex - mWindowStartIdx);
    FE::Object::SetTopLeftX(mCursorObj, FE::Object::GetTopLeftX(mInputString) + before);
    FE::Object::SetCenterY(mCursorObj, FE::Object::GetCenterY(mInputString) + kCursorDrop);
}

FEKeyboardInput::~FEKeyboardInput() { delete mEditingString; }

IKeyboard* FEKeyboardInput::GetInterface() { return &gKeyboardManager; }

void FEKeyboardInput::BeginInputCapturing(int limit, eKEYBOARD_MODE mode, FEPackage* package, unsigned int stringHash,
                                          unsigned int cursorHash, const char* initial)
{
    bAssert(!IsCapturing());
    if (IsCapturing()) return;
    // The buffer keeps its last element for the terminator.
    int n = 0;
    // The unsigned char cast prevents sign extension: byte 0xE9 is stored as 0x00E9, not 0xFFE9. A
    // null `initial` gives an empty text.
    for (; initial != nullptr && initial[n] != '\0' && n < kBufferSize - 1; ++n)
        mStringUCS2[n] = static_cast<unsigned char>(initial[n]);
    mStringUCS2[n] = 0;
    mEditingString = new (kMemCategory_FE, "FEKeyboardTextBox", 0)
        FEKeyboardTextBox(mStringUCS2, kBufferSize, limit, mode, package, stringHash, cursorHash);
}

void FEKeyboardInput::NotifyChar(int ch)
{
    if (mEditingString != nullptr) mEditingString->Input(ch);
}

void FEKeyboardInput::Move(int delta)
{
    if (mEditingString != nullptr) mEditingString->MoveCursor(delta);
}

void FEKeyboardInput::End(unsigned int message)
{
    // Without a capture nothing is queued, so each capture gives at most one result message.
    if (mEditingString == nullptr) return;
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueueGameMessage(message, nullptr, 0xFFFF);
    delete mEditingString;
    mEditingString = nullptr;
    mFrameDelay = 0;
}

void FEKeyboardInput::Update()
{
    if (mEditingString != nullptr) ++mFrameDelay;
}

const char* FEKeyboardInput::GetString()
{
    // Characters from 0x100 up do not fit a byte and become '?'. The returned pointer is to the
    // manager's own array, which the next call overwrites.
    int n = 0;
    for (; n < kBufferSize && n < kPackedSize - 1 && mStringUCS2[n] != 0; ++n)
        mPackedString[n] = static_cast<char>(mStringUCS2[n] < 0x100 ? mStringUCS2[n] : '?');
    mPackedString[n] = '\0';
    return mPackedString;
}

eKEYBOARD_MODE FEKeyboardInput::GetMode() const { return mEditingString != nullptr ? mEditingString->mMode : MODE_ALL_KEYS; }
