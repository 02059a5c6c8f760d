// The debug keyboard: binding registry, key events from the keyboard
// library, mode switching, the action message and the binding list.
#include "platform/input/KeyboardManager.h"

#include <cstdint>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "devlink/ScreenPrintf.h"
#include "host/os/OSReport.h"
#include "host/os/OSThread.h"
#include "platform/MainServices.h"

// Turns key releases reported by the keyboard library into calls of bound debug functions. The key
// callback handles mode switches, the binding list and its scrolling itself; other accepted codes
// it stores in mCurrentEventCode, and Update later finds the binding in the current mode's map,
// calls it and shows the outcome. The state is static, so the library's plain callbacks and Update
// share it, and just one code is kept: a second key before the next Update replaces the first. The
// keyboard must be enabled before Initialize, which otherwise does nothing, and Update needs both.
KeyboardManager::sMap KeyboardManager::mMaps[KeyboardManager::eKeyboardMode_Num];
bool KeyboardManager::mIsInitialized = false;
float KeyboardManager::mDisplayTimer = 0.0f;
char KeyboardManager::mMessage[200];
KeyboardManager::eKeyboardMode KeyboardManager::mCurrentKeyboardMode = KeyboardManager::eKeyboardMode_Normal;
u8 KeyboardManager::mCurrentEventCode = 0;
bool KeyboardManager::mNeedToDisplayMapping = false;
// KBDInit receives this block as its work area; being static, it outlives the call, and the
// 32-byte alignment is part of its declaration.
alignas(32) u8 KeyboardManager::__kbd_mem[KBD_MEM_SIZE];
int KeyboardManager::totalIncY = 0;
int KeyboardManager::mNbEventInMode = 0;
bool KeyboardManager::mDebugKeyboardEnabled = false;

// Indexed directly by key code, so the order must not change: index 4 is "A" and index 58 is "F1".
const char* InputKeysNames[100] = {
    "NoEvent", "OverrunError", "PostFail", "ErrorUndefined",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
    "Return", "Escape", "Backspace", "Tab", "Space", "Minus", "Plus", "CorchetOpen", "CrochetClose",
    "BackSlash", "32", "DoubleDot", "Guillemets", "Environ", "Comma", "Dot", "InterrogationMark", "CapsLock",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PrintScreen", "ScrollLock", "Pause", "Insert", "Home", "pageUp", "Delete", "End", "PageDown",
    "Right", "Left", "Down", "Up", "Numlock",
    "KeypadSlash", "KeypadStar", "KeypadMinus", "KeypadPlus", "KeypadEnter",
    "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "Keypad0", "",
};

// The first and last entries serve as exclusive bounds in IsSpecialKey, so 224 to 231 are
// accepted. The names below run parallel, found by subtracting 223: code 225 gives index 2,
// "LShift".
const unsigned int SpecialInputKeysCodes[10] = {223, 224, 225, 226, 227, 228, 229, 230, 231, 232};
const char* SpecialInputKeysNames[10] = {"Start",    "LControl", "LShift", "LAlt",     "LWindows",
                                         "RControl", "RShift",   "RAlt",   "RWindows", "Stop"};

namespace {

// Indexed by mode, like the labels below. A new mode needs an entry at its position in both
// tables, or the missing one is a null pointer.
const char* const kModeMessages[KeyboardManager::eKeyboardMode_Num] = {
    "Switch to Normal Mode", "Switch to Rendering Mode", "Switch to System Mode", "Switch to Gameplay Mode",
    "Switch to Cops Mode",   "Switch to Gameplay2",      "Switch to CTK Mode",    "Switch to Audio Mode",
};

const char* const kModeLabels[KeyboardManager::eKeyboardMode_Num] = {
    "NORMAL", "RENDERING", "SYSTEM", "GAMEPLAY", "COPS", "GAMEPLAY2", "CTK", "Audio",
};

// In the unit of Update's dt, which is subtracted from the timer until it is no longer positive.
constexpr float kMessageTime = 2000.0f;
// Marks a request whose callback has not yet run; the wait ends once the status holds anything
// else.
constexpr u32 kHidStatusSentinel = 0x12345678;

bool InRaceOrFrontEnd() { return gMainServices.IsInFrontEndOrRacing(); }

bool ValidMode(int mode) { return mode >= 0 && mode < KeyboardManager::eKeyboardMode_Num; }

// Shows "<text> - State : On|Off  -  Key : <name> " with the format given.
void ShowResult(const char* format, const char* text, bool state, const char* keyName)
{
    // As large as mMessage, so text that fits here is not cut again by the copy in SetMessage.
    char message[sizeof(KeyboardManager::mMessage)];
    bSNPrintf(message, sizeof(message), format, text, state ? "On" : "Off", keyName);
    KeyboardManager::SetMessage(message);
}

}  // namespace

// A binary search, correct only because Insert keeps the keys ascending. The pointer leads into
// the node array, and a later Insert may shift another binding into that place.
template <typename Key, int Capacity>
const sKeyboardMapping* KeyboardManager::FixedMap<Key, Capacity>::Find(Key key) const
{
    int lo = 0, hi = mCount - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (mNodes[mid].key == key) return &mNodes[mid].value;
        if (mNodes[mid].key < key) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return nullptr;
}

template <typename Key, int Capacity>
bool KeyboardManager::FixedMap<Key, Capacity>::Insert(Key key, const sKeyboardMapping& value)
{
    // A full map or a key already present is refused and the map stays as it was, so the first
    // binding of a key wins.
    if (mCount >= Capacity || Find(key) != nullptr) return false;
    int i = mCount;
    // Larger keys move up one place to open the gap: inserting 6 into 4, 9 moves 9 to index 2 and
    // puts 6 at index 1.
    while (i > 0 && key < mNodes[i - 1].key) {
        mNodes[i] = mNodes[i - 1];
        --i;
    }
    mNodes[i].key = key;
    mNodes[i].value = value;
    ++mCount;
    return true;
}

// The context is the address of the status variable on which HidOpenAsync waits; the write through
// it ends that wait.
void OnOpenCloseDone(long result, unsigned long context)
{
    *reinterpret_cast<volatile long*>(context) = result;
}

// Despite the asynchronous call it makes, this returns only after the open has completed or
// failed, yielding the thread while it waits.
void HidOpenAsync()
{
    // The allow-fail flag lets the allocation return null, which is why the result is tested.
    void* area = operator new(HID_MEM_SIZE, kMemCategory_Debug, "HID Keyboard Init", kMB_ALLOW_FAIL, 32, 0);
    if (area == nullptr) {
        // The USB host interface is never handed a missing work area.
        OSReport("OpenHID: not enough MEM2");
        return;
    }
    // Only a busy answer leads to another try; success and other errors leave the loop.
    for (;;) {
        // The callback writes into this local, so the function must not return between an accepted
        // request and its completion. Volatile makes the waiting loop read it afresh each time.
        volatile long status = static_cast<long>(kHidStatusSentinel);
        const s32 result = HIDOpenAsync(area, [](s32 r, u32 ctx) { OnOpenCloseDone(r, ctx); },
                                        static_cast<u32>(reinterpret_cast<uintptr_t>(&status)));
        if (result == HID_ERR_NONE) {
            while (status == static_cast<long>(kHidStatusSentinel)) OSYieldThread();
            OSReport("OpenHID(): HIDOpenAsync completed with %d\n", static_cast<int>(status));
            return;
        }
        if (result != HID_ERR_BUSY) {
            OSReport("OpenHID(): HIDOpenAsync failed with %d\n", static_cast<int>(result));
            return;
        }
        OSReport("OpenHID(): retrying HIDOpenAsync...\n");
    }
}

void KeyboardManager::Initialize()
{
    // Without this the keyboard would stay uninitialised only by chance of call order: enabling it
    // later has no effect on Update until Initialize runs again.
    if (!mDebugKeyboardEnabled) return;
    HidOpenAsync();
    if (KBDInit(__kbd_mem, kbdAppAttach, kbdAppDetach, kbdAppKeyEvent) != KBD_SUCCESS) {
        OSReport("KBD error: calling %s @ %s:%i\n", "KBDInit(&__kbd_mem, kbdAppAttach, kbdAppDetach, kbdAppKeyEvent)",
                 "KeyboardManager", 52);
    }
    KBDInitRegionUS();
    KBDInitRegionJP();
    KBDInitRegionEU();
    mIsInitialized = true;
    mDisplayTimer = 0.0f;
}

void KeyboardManager::Update(float dt)
{
    if (!mIsInitialized || !mDebugKeyboardEnabled) return;
    // While the list is shown, a stored key is not triggered and the message timer stands still;
    // both go on once the list is closed.
    if (mNeedToDisplayMapping) {
        DisplayMapping();
        return;
    }
    const u8 code = mCurrentEventCode;
    // Zero means that no key is waiting, so code 0 can never trigger a binding.
    if (code != 0) {
        if (IsSpecialKey(code)) {
            TriggerSpecialEvent(static_cast<eSpecialKey>(code));
        } else {
            TriggerEvent(static_cast<eKey>(code));
        }
        mCurrentEventCode = 0;
    }
    if (mDisplayTimer > 0.0f) {
        mDisplayTimer -= dt;
        ScreenPrintf(-350, 200, "%s\n", mMessage);
    }
}

// Returns false for an invalid mode, a key from F1 to F5 or a key already bound in that mode, and
// when the map is full. The description is kept as a pointer, so its text must live as long as the
// binding.
bool KeyboardManager::AddFunction(eKey key, const char* desc, bool (*func)(), eKeyboardMode mode)
{
    if (!ValidMode(mode) || IsRestrictedKey(key) || IsEventSet(key, mode)) return false;
    return mMaps[mode].NormalMap.Insert(key, sKeyboardMapping{func, nullptr, desc, 0});
}

bool KeyboardManager::AddFunctionWith1Param(eKey key, const char* desc, bool (*func)(int), int param,
                                            eKeyboardMode mode)
{
    if (!ValidMode(mode) || IsRestrictedKey(key) || IsEventSet(key, mode)) return false;
    // Fills the one-parameter slot and leaves the plain one null; TriggerEvent tells the two kinds
    // apart by that.
    return mMaps[mode].NormalMap.Insert(key, sKeyboardMapping{nullptr, func, desc, param});
}

bool KeyboardManager::IsEventSet(eKey key, eKeyboardMode mode)
{
    return ValidMode(mode) && mMaps[mode].NormalMap.Find(key) != nullptr;
}

bool KeyboardManager::IsSpecialEventSet(eSpecialKey code, eKeyboardMode mode)
{
    return ValidMode(mode) && mMaps[mode].SpecialMap.Find(static_cast<unsigned int>(code)) != nullptr;
}

bool KeyboardManager::IsRestrictedKey(eKey key) { return key >= eKey_F1 && key <= eKey_F5; }

bool KeyboardManager::IsSpecialKey(u8 code)
{
    return code > SpecialInputKeysCodes[0] && code < SpecialInputKeysCodes[9];
}

void KeyboardManager::TriggerEvent(eKey key)
{
    const char* text = "No Action on this key yet";
    bool state = false;
    const sKeyboardMapping* binding = mMaps[mCurrentKeyboardMode].NormalMap.Find(key);
    if (binding != nullptr) {
        mCurrentEventCode = 0;
        text = binding->desc;
        // The returned bool is the state shown as On or Off, not a sign of success. A key without
        // a binding also shows Off, with the default text.
        state = binding->func1 != nullptr ? binding->func1(binding->param1)
                                          : (binding->func != nullptr && binding->func());
    }
    const int index = static_cast<int>(key);
    const char* name = index >= 0 && index < 100 ? InputKeysNames[index] : "";
    ShowResult("%s - State : %s  -  Key : %s \n", text != nullptr ? text : "", state, name);
}

void KeyboardManager::TriggerSpecialEvent(eSpecialKey code)
{
    const char* text = "No Action on this key yet";
    bool state = false;
    const sKeyboardMapping* binding = mMaps[mCurrentKeyboardMode].SpecialMap.Find(static_cast<unsigned int>(code));
    if (binding != nullptr) {
        mCurrentEventCode = 0;
        text = binding->desc;
        state = binding->func != nullptr && binding->func();
    }
    // The subtraction is unsigned, so a code below 223 wraps to a huge index and fails the range
    // test, giving an empty name.
    const unsigned int index = static_cast<unsigned int>(code) - SpecialInputKeysCodes[0];
    const char* name = index < 10 ? SpecialInputKeysNames[index] : "";
    ShowResult("%s - State : %s  -  Key : %s  \n", text != nullptr ? text : "", state, name);
}

void KeyboardManager::SetMessage(const char* text)
{
    mDisplayTimer = kMessageTime;
    // The text is copied, so callers may pass a local buffer, as ShowResult does; null becomes an
    // empty message.
    bSafeStrCpy(mMessage, text != nullptr ? text : "", sizeof(mMessage));
}

void KeyboardManager::DisplayMapping()
{
    // Counted anew on each drawing; the key callback reads the count to decide whether the list is
    // long enough to scroll.
    mNbEventInMode = 0;
    if (!ValidMode(mCurrentKeyboardMode)) return;
    ScreenPrintf(startX, startY, "Display Key Mapping for Mode : %s", kModeLabels[mCurrentKeyboardMode]);
    const FixedMap<eKey, 200>& map = mMaps[mCurrentKeyboardMode].NormalMap;
    // Unscrolled, the first row sits at startY + incY + 5. After one step down totalIncY is -incY,
    // so the first row's offset is 5 and the second row takes that place.
    int offset = totalIncY + incY + 5;
    for (int i = 0; i < map.Size(); ++i) {
        const auto& node = map.At(i);
        // Rows whose offset is not above incY have scrolled past the top and are all drawn at the
        // same height, startY - 20.
        const int y = offset > incY ? startY + offset : startY - 20;
        ScreenPrintf(startX, y, "%s = %s", InputKeysNames[node.key], node.value.desc != nullptr ? node.value.desc : "");
        ++mNbEventInMode;
        offset += incY;
    }
}

void KeyboardManager::SetDebugKeyboardEnabled(bool enabled) { mDebugKeyboardEnabled = enabled; }
bool KeyboardManager::IsDebugKeyboardEnabled() { return mDebugKeyboardEnabled; }

void kbdAppAttach(_KBDDevEvent* event)
{
    OSReport("kbd app: keyboard added on channel %d\n", event->channel);
    // Modifier state and LEDs are set together, so that a newly attached keyboard starts with num
    // lock on in both.
    KBDSetModState(event->channel, KBD_MS_NUM_LOCK);
    KBDSetLedsRetry(event->channel, 1);
}

void kbdAppDetach(_KBDDevEvent* event)
{
    OSReport("kbd app: keyboard removed on channel %d\n", event->channel);
    KBDSetModState(event->channel, KBD_MS_NUM_LOCK);
    KBDSetLedsRetry(event->channel, 1);
}

// Bound functions are never called from this callback; it only changes the shared state, and
// Update does the calling.
void kbdAppKeyEvent(_KBDKeyEvent* event)
{
    using KM = KeyboardManager;
    if (!KM::IsDebugKeyboardEnabled() || !InRaceOrFrontEnd()) return;
    if ((event->mode & (KBD_KM_DOWN | KBD_KM_REPEAT)) != 0) return;  // keys act when released
    if (OSGetCurrentThread() == nullptr) return;
    const u8 code = event->hid;
    // Drops codes past the last named key unless they are special keys, which keeps ordinary codes
    // within the name table.
    if (code > KM::eKey_Keypad0 && !KM::IsSpecialKey(code)) return;

    if (code >= KM::eKey_F1 && code <= KM::eKey_F8) {
        // The function keys' codes are consecutive, so the distance from F1 is the mode: F3 gives
        // 2, labelled "SYSTEM". The scroll offset goes back to 0 because the new mode has a list
        // of its own.
        KM::mCurrentKeyboardMode = static_cast<KM::eKeyboardMode>(code - KM::eKey_F1);
        KM::SetMessage(kModeMessages[KM::mCurrentKeyboardMode]);
        KM::totalIncY = 0;
    } else if (code == KM::eKey_Return) {
        if (!KM::mNeedToDisplayMapping) {
            KM::mNeedToDisplayMapping = true;
        } else {
            KM::mNeedToDisplayMapping = false;
            // Closing the list resets the scrolling, so that it opens at the top next time.
            KM::totalIncY = 0;
        }
    } else if (KM::mNeedToDisplayMapping && KM::mNbEventInMode > 20 && code == KM::eKey_Up) {
        // Up raises the offset and moves the rows down the screen; Down does the reverse. With the
        // list closed or at most 20 rows counted, both arrows fall through to the last branch as
        // ordinary keys.
        KM::totalIncY += KM::incY;
    } else if (KM::mNeedToDisplayMapping && KM::mNbEventInMode > 20 && code == KM::eKey_Down) {
        KM::totalIncY -= KM::incY;
    } else {
        KM::mCurrentEventCode = code;
    }

    // Stands apart from the chain above, so a lock key can also trigger a binding.
    if (code == KM::eKey_CapsLock || code == KM::eKey_Numlock || event->unicode == KBK_Scroll_Lock) {
        KBDModState state = 0;
        KBDGetModState(event->channel, &state);
        // Bits 8 to 10 of the modifier state become the three LED bits: a state of 0x0300 gives 3,
        // the two lowest LEDs.
        KBDSetLedsRetry(event->channel, static_cast<u8>((state >> 8) & 7));
    }
}
