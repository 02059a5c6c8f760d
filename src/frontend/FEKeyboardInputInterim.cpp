// The front end's text input (interim; see FEKeyboardInputInterim.h).
#include "frontend/FEKeyboardInputInterim.h"

#include "core/Korb.hpp"
#include "frontend/cFEng.h"

// Keeps one line of text and a cursor in a single shared object made on first use.
// BeginInputCapturing fills the line, NotifyChar edits it, and Finish reports the end to cFEng and
// closes the capture.
FEKeyboardInput* FEKeyboardInput::GetInterface()
{
    static FEKeyboardInput keyboard;
    return &keyboard;
}

void FEKeyboardInput::BeginInputCapturing(int maxLength, int mode, const char* package, unsigned int, unsigned int,
                                          const char* initText)
{
    bAssertMsg(!IsCapturing(), "!IsCapturing()");
    mCapturing = true;
    mMode = mode;
    // Keeps the limit within the buffer: 200 becomes 156, -3 becomes 0.
    mMaxLength = maxLength < 0 ? 0 : maxLength > kMaxText ? kMaxText : maxLength;
    // Only the pointer is kept, so the name must outlive the capture.
    mPackage = package;
    mLength = 0;
    for (; initText != nullptr && initText[mLength] != '\0' && mLength < kMaxText; ++mLength) mText[mLength] = initText[mLength];
    mText[mLength] = '\0';
    mCursor = mLength;
}

void FEKeyboardInput::Finish(unsigned int message)
{
    // A second accept or cancel queues nothing.
    if (!mCapturing) return;
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueueGameMessage(message, mPackage, 0);
    mCapturing = false;
}

void FEKeyboardInput::AcceptInput() { Finish(0xDA5B8712u); }
void FEKeyboardInput::CancelInput() { Finish(0xC9D30688u); }

void FEKeyboardInput::NotifyChar(char c)
{
    if (!mCapturing) return;
    if (c == 8) {
        if (mCursor == 0) return;
        // Moves the terminator too: "abc" with the cursor at 2 becomes "ac".
        for (int i = mCursor - 1; i < mLength; ++i) mText[i] = mText[i + 1];
        --mCursor;
        --mLength;
        return;
    }
    if (c == 0 || mLength >= mMaxLength) return;
    // Runs from the end so that no character is overwritten before it is moved.
    for (int i = mLength; i >= mCursor; --i) mText[i + 1] = mText[i];
    mText[mCursor++] = c;
    ++mLength;
}

void FEKeyboardInput::MoveCursor(int step)
{
    const int to = mCursor + step;
    mCursor = to < 0 ? 0 : to > mLength ? mLength : to;
}
