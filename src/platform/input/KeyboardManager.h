// The debug keyboard: per-mode tables of debug functions bound to keys, run
// when the key is released; F1 to F8 switch between the eight modes, Return
// shows the bindings of the current mode. Works only while the debug
// keyboard is enabled (KeyboardManager::SetDebugKeyboardEnabled): its
// bindings include cheats.
#pragma once

#include "core/CoreTypes.h"
#include "host/input/KBD.h"

// One binding: a function without argument, or one of an int with its value.
struct sKeyboardMapping {
    bool (*func)();
    bool (*func1)(int);
    const char* desc;  // not owned: the registering code's literal
    int param1;
};

class KeyboardManager {
public:
    // USB HID keyboard usage codes 0 to 98, consecutive in this order.
    enum eKey {
        eKey_NoEvent = 0, eKey_OverrunError, eKey_PostFail, eKey_ErrorUndefined,
        eKey_A = 4, eKey_B, eKey_C, eKey_D, eKey_E, eKey_F, eKey_G, eKey_H, eKey_I, eKey_J, eKey_K, eKey_L,
        eKey_M, eKey_N, eKey_O, eKey_P, eKey_Q, eKey_R, eKey_S, eKey_T, eKey_U, eKey_V, eKey_W, eKey_X, eKey_Y,
        eKey_Z = 29,
        eKey_1 = 30, eKey_2, eKey_3, eKey_4, eKey_5, eKey_6, eKey_7, eKey_8, eKey_9 = 38, eKey_0 = 39,
        eKey_Return = 40, eKey_Escape, eKey_Backspace, eKey_Tab, eKey_Space, eKey_Minus, eKey_Plus,
        eKey_CorchetOpen, eKey_CrochetClose, eKey_BackSlash, eKey_32, eKey_DoubleDot, eKey_Guillemets,
        eKey_Environ, eKey_Comma, eKey_Dot, eKey_InterrogationMark,
        eKey_CapsLock = 57,
        eKey_F1 = 58, eKey_F2, eKey_F3, eKey_F4, eKey_F5, eKey_F6, eKey_F7, eKey_F8, eKey_F9, eKey_F10,
        eKey_F11, eKey_F12 = 69,
        eKey_PrintScreen = 70, eKey_ScrollLock, eKey_Pause, eKey_Insert, eKey_Home, eKey_pageUp, eKey_Delete,
        eKey_End, eKey_PageDown,
        eKey_Right = 79, eKey_Left = 80, eKey_Down = 81, eKey_Up = 82, eKey_Numlock = 83,
        eKey_KeypadSlash, eKey_KeypadStar, eKey_KeypadMinus, eKey_KeypadPlus, eKey_KeypadEnter,
        eKey_Keypad1 = 89, eKey_Keypad2, eKey_Keypad3, eKey_Keypad4, eKey_Keypad5, eKey_Keypad6, eKey_Keypad7,
        eKey_Keypad8, eKey_Keypad9 = 97, eKey_Keypad0 = 98,
        eKey_Num = 99,
    };

    // The eight modifier keys are HID codes 224 to 231 in this order.
    enum eSpecialKey {
        eSpecialKey_Start = 0, eSpecialKey_LControl, eSpecialKey_LShift, eSpecialKey_LAlt, eSpecialKey_LWindows,
        eSpecialKey_RControl, eSpecialKey_RShift, eSpecialKey_RAlt, eSpecialKey_RWindows,
        eSpecialKey_Stop = 9, eSpecialKey_Num = 10,
    };

    enum eKeyboardMode {
        eKeyboardMode_Normal = 0, eKeyboardMode_Rendering = 1, eKeyboardMode_System = 2,
        eKeyboardMode_Gameplay = 3, eKeyboardMode_Cops = 4, eKeyboardMode_Gameplay2 = 5, eKeyboardMode_CTK = 6,
        eKeyboardMode_Audio = 7, eKeyboardMode_Num = 8,
    };

    // An ordered map of bindings with its node storage inside the record.
    template <typename Key, int Capacity>
    struct FixedMap {
        struct Node {
            Key key;
            sKeyboardMapping value;
        };
        Node mNodes[Capacity];
        int mCount;

        const sKeyboardMapping* Find(Key key) const;
        // False when the key is present or the map is full.
        bool Insert(Key key, const sKeyboardMapping& value);
        int Size() const { return mCount; }
        const Node& At(int i) const { return mNodes[i]; }
    };

    // The bindings of one mode: normal keys and special keys (by HID code).
    struct sMap {
        FixedMap<eKey, 200> NormalMap;
        FixedMap<unsigned int, 200> SpecialMap;
    };

    static void Initialize();
    // Per-frame service; dt in milliseconds.
    static void Update(float dt);
    static bool AddFunction(eKey key, const char* desc, bool (*func)(), eKeyboardMode mode);
    static bool AddFunctionWith1Param(eKey key, const char* desc, bool (*func)(int), int param, eKeyboardMode mode);
    static bool IsEventSet(eKey key, eKeyboardMode mode);
    static bool IsSpecialEventSet(eSpecialKey code, eKeyboardMode mode);
    static bool IsRestrictedKey(eKey key);
    static bool IsSpecialKey(u8 code);
    static void TriggerEvent(eKey key);
    // `code` is the special key's HID code, 224 to 231.
    static void TriggerSpecialEvent(eSpecialKey code);
    // Shows `text` (cut to the message buffer) for 2000 ms.
    static void SetMessage(const char* text);
    static void DisplayMapping();

    // The debug keyboard acts only while enabled (off at start): while
    // disabled Initialize does not start it, key events are ignored and
    // Update runs nothing.
    static void SetDebugKeyboardEnabled(bool enabled);
    static bool IsDebugKeyboardEnabled();

    static sMap mMaps[eKeyboardMode_Num];
    static bool mIsInitialized;
    static float mDisplayTimer;
    static char mMessage[200];
    static eKeyboardMode mCurrentKeyboardMode;
    static u8 mCurrentEventCode;
    static bool mNeedToDisplayMapping;
    static u8 __kbd_mem[KBD_MEM_SIZE];

    // Layout of the binding list: position, line step, scroll offset and
    // the number of lines drawn by the last listing.
    static const int startX = -300;
    static const int startY = -220;
    static const int incY = 20;
    static int totalIncY;
    static int mNbEventInMode;

private:
    static bool mDebugKeyboardEnabled;
};

// Key names indexed by code (the enumerator without "eKey_"; the last empty).
extern const char* InputKeysNames[100];
// Special keys: bounds 223 and 232 around the modifier codes, and their names.
extern const unsigned int SpecialInputKeysCodes[10];
extern const char* SpecialInputKeysNames[10];

// Keyboard library callbacks and the USB host interface opening.
void kbdAppAttach(_KBDDevEvent* event);
void kbdAppDetach(_KBDDevEvent* event);
void kbdAppKeyEvent(_KBDKeyEvent* event);
void HidOpenAsync();
void OnOpenCloseDone(long result, unsigned long context);
