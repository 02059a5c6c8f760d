// The front end's text input: the line the on-screen keyboard types into,
// its cursor, and the accept or cancel report to the game.
// Interim: the on-screen text box is not built; the text and its cursor are
// kept here and nothing is drawn.
#pragma once

class FEKeyboardInput {
public:
    static constexpr int kMaxText = 156;

    static FEKeyboardInput* GetInterface();
    // Starts a capture of at most maxLength characters from initText.
    void BeginInputCapturing(int maxLength, int mode, const char* package, unsigned int textObjectHash,
                             unsigned int cursorObjectHash, const char* initText);
    // While capturing: queue the accept (0xDA5B8712) or cancel (0xC9D30688) game message and stop.
    void AcceptInput();
    void CancelInput();
    // While capturing: types a character at the cursor; 8 deletes the one before it.
    void NotifyChar(char c);
    void MoveCursor(int step);
    const char* GetString() const { return mText; }
    int GetMode() const { return mMode; }
    bool IsCapturing() const { return mCapturing; }

private:
    void Finish(unsigned int message);

    bool mCapturing = false;
    int mMode = 0;
    int mMaxLength = 0;
    int mLength = 0;
    int mCursor = 0;
    const char* mPackage = nullptr;
    char mText[kMaxText + 1] = {};
};

#define gKeyboardManager (*FEKeyboardInput::GetInterface())
