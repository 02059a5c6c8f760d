// The on-screen keyboard of "Keyboard.fng": 45 keys typed with the pointer
// into the front end's text input, in six modes that decide which keys type
// what, with caps lock and an accented layout.
#pragma once

#include "menus/MenuScreen.h"
#include "menus/common/KeyboardMode.h"

class FEObject;
class FEPackage;
class FEString;

class FEKeyboard : public MenuScreen {
public:
    static constexpr int kNumKeys = 45;
    static constexpr int kRowLength = 2 * kNumKeys;  // lower case, then upper case
    static constexpr int kNumRows = 8;               // seven language rows, then the accented layout
    static constexpr int kAccentedRow = 7;

    explicit FEKeyboard(ScreenConstructorData* data);
    ~FEKeyboard() override;
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;

    // Set by the opener before "Keyboard.fng" is pushed.
    static void Config(int acceptHash, int declineHash, int maxLength, eKEYBOARD_MODE mode, const char* initString,
                       const char* titleString);
    static const char* GetKeyboardPackageName(eKEYBOARD_MODE) { return "Keyboard.fng"; }

    // Hands the text over (or cancels it) and closes the keyboard.
    void Dispose(bool cancel);
    // Upper case when exactly one of shift and caps lock is on.
    bool GetCase() const { return mbShift != mbCaps; }
    // What key 0 to 44 types now; 0 when it is disabled.
    char GetLetterMap(int key) const;
    // The key whose button the object is; -1 for none.
    int IsKeyButton(FEObject* object) const;
    void AppendLetter(int key) { AppendChar(GetLetterMap(key)); }
    void AppendChar(char c);
    void AppendBackspace() { AppendChar(8); }
    void MoveCursor(int step);
    void ToggleCapsLock();
    void ToggleSpecialCharacters();
    void UpdateVisuals();
    void RefreshButtonCalloutTextures();
    void Initialize();

    static inline int mnAcceptHash = 0;
    static inline int mnDeclineHash = 0;
    static inline eKEYBOARD_MODE mnMode = MODE_ALL_KEYS;
    static inline int mnMaxLength = 0;
    static inline const char* msInitString = nullptr;
    static inline const char* msTitleString = nullptr;
    static inline bool mbIsConfigured = false;

    // kNumRows rows of kRowLength ISO 8859-1 characters; 0: nothing on that key.
    static const unsigned char* const mLetterMap;

    int mnLetterMapIndex = 0;
    bool mbShift = false;
    bool mbCaps = false;
    bool mbOnSpecialCharacters = false;
    FEString* mpKeyName[kNumKeys] = {};
    FEString* mpKeyNameShadow[kNumKeys] = {};
    FEObject* mpKeyButton[kNumKeys] = {};
    FEObject* mpKeyDisable[kNumKeys] = {};
    FEPackage* mThis = nullptr;
};

// The open keyboard; null while none is open.
extern FEKeyboard* gFEKeyboard;
