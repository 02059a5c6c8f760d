// The front end's one text-entry service: a screen that needs a line of text
// starts a capture on a package string and cursor; characters and cursor
// moves come in through IKeyboard, filtered by the capture's mode, and the
// shown part of the text scrolls to keep the cursor in view. Accepting or
// cancelling queues a result message; the text stays for GetString().
#pragma once

#include "menus/common/KeyboardMode.h"

class FEObject;
class FEPackage;
class FEString;

class IKeyboard {
public:
    virtual ~IKeyboard() = default;
    virtual bool IsCapturing() = 0;
    virtual void NotifyChar(int ch) = 0;
    virtual void CursorLeft() = 0;
    virtual void CursorRight() = 0;
    virtual void CursorHome() = 0;
    virtual void CursorEnd() = 0;
    virtual void AcceptInput() = 0;
    virtual void CancelInput() = 0;
    virtual void Update() = 0;
};

// One capture: the edited buffer, its limit and the package objects showing it.
class FEKeyboardTextBox {
public:
    FEKeyboardTextBox(unsigned short* buffer, int size, int limit, eKEYBOARD_MODE mode, FEPackage* package,
                      unsigned int stringHash, unsigned int cursorHash);
    ~FEKeyboardTextBox();
    FEKeyboardTextBox(const FEKeyboardTextBox&) = delete;
    FEKeyboardTextBox& operator=(const FEKeyboardTextBox&) = delete;

    bool IsCharValidForCurMode(int ch) const;
    void Input(int ch);
    // Moves the cursor by `delta`, kept within the text.
    void MoveCursor(int delta);
    void Display();
    int Length() const;

    bool mIsFirstKey = true;
    eKEYBOARD_MODE mMode;
    unsigned short* mStrBufferUCS2;
    int mStrBufferSize;
    int mMaxTextLength;
    FEString* mInputString = nullptr;
    FEObject* mCursorObj = nullptr;
    int mCursorIndex = 0;
    int mWindowStartIdx = 0;
    FEPackage* mPackage;
};

class FEKeyboardInput : public IKeyboard {
public:
    static constexpr int kBufferSize = 156;
    static constexpr int kPackedSize = 320;
    static constexpr unsigned int kAccepted = 0xDA5B8712u;
    static constexpr unsigned int kCancelled = 0xC9D30688u;

    FEKeyboardInput() = default;
    ~FEKeyboardInput() override;
    FEKeyboardInput(const FEKeyboardInput&) = delete;
    FEKeyboardInput& operator=(const FEKeyboardInput&) = delete;

    static IKeyboard* GetInterface();
    void BeginInputCapturing(int limit, eKEYBOARD_MODE mode, FEPackage* package, unsigned int stringHash,
                             unsigned int cursorHash, const char* initial);
    bool IsCapturing() override { return mEditingString != nullptr; }
    void NotifyChar(int ch) override;
    void CursorLeft() override { Move(-1); }
    void CursorRight() override { Move(1); }
    void CursorHome() override { Move(-1000); }
    void CursorEnd() override { Move(1000); }
    void AcceptInput() override { End(kAccepted); }
    void CancelInput() override { End(kCancelled); }
    void Update() override;
    const char* GetString();
    eKEYBOARD_MODE GetMode() const;

    unsigned short mStringUCS2[kBufferSize] = {};
    char mPackedString[kPackedSize] = {};
    FEKeyboardTextBox* mEditingString = nullptr;
    int mFrameDelay = 0;

private:
    void Move(int delta);
    void End(unsigned int message);
};

extern FEKeyboardInput gKeyboardManager;
