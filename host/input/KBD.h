// The USB keyboard library and the USB host interface it sits on: key and
// device events delivered through callbacks, modifier state and LEDs.
// Key codes are the USB HID keyboard usage codes (4 = A ... 224 to 231 the
// modifier keys), the codes SDL calls scancodes.
#pragma once

#include "host/os/OSTypes.h"

constexpr s32 KBD_MAX_CHANNELS = 4;

// Key event mode bits: a release has neither bit set.
enum _KBDKeyMode {
    KBD_KM_NULL = 0,
    KBD_KM_DOWN = 1,
    KBD_KM_REPEAT = 2,
};
typedef _KBDKeyMode KBDKeyMode;

// Modifier state bits.
typedef u32 KBDModState;
constexpr KBDModState KBD_MS_CTRL = 0x001;
constexpr KBDModState KBD_MS_SHIFT = 0x002;
constexpr KBDModState KBD_MS_ALT = 0x004;
constexpr KBDModState KBD_MS_GUI = 0x008;
constexpr KBDModState KBD_MS_NUM_LOCK = 0x100;
constexpr KBDModState KBD_MS_CAPS_LOCK = 0x200;
constexpr KBDModState KBD_MS_SCROLL_LOCK = 0x400;

// LED bits (KBDSetLedsRetry): num lock, caps lock, scroll lock.
constexpr u8 KBD_LED_NUM_LOCK = 0x1;
constexpr u8 KBD_LED_CAPS_LOCK = 0x2;
constexpr u8 KBD_LED_SCROLL_LOCK = 0x4;

// Unicode values of keys without a character start at 0xF000.
constexpr u16 KBK_Scroll_Lock = 0xF021;

// Results of the keyboard calls.
typedef s32 KBDEc;
constexpr KBDEc KBD_SUCCESS = 0;
constexpr KBDEc KBD_ERR_OTHER = -1;
constexpr KBDEc KBD_ERR_BAD_VALUE = -2;
constexpr KBDEc KBD_ERR_NOT_INITIALIZED = -3;
constexpr KBDEc KBD_ERR_NO_DEVICE = -4;

struct _KBDDevEvent {
    u8 channel;
};
typedef _KBDDevEvent KBDDevEvent;

struct _KBDKeyEvent {
    u8 channel;
    u8 hid;            // USB usage code of the key
    KBDKeyMode mode;   // KBD_KM_*
    KBDModState modState;
    u16 unicode;       // the key's character under the modifiers, 0 when none
};
typedef _KBDKeyEvent KBDKeyEvent;

typedef void (*KBDDevCallback)(KBDDevEvent* event);
typedef void (*KBDKeyCallback)(KBDKeyEvent* event);

// Size of the work area handed to KBDInit.
constexpr u32 KBD_MEM_SIZE = 0x1000;
// Size of the USB host interface's work area (HIDOpenAsync), 32-byte aligned.
constexpr u32 HID_MEM_SIZE = 15072;

// Starts the keyboard library; from here on attach, detach and key events
// arrive through the callbacks (on the thread that runs the input frame or
// injects them). A keyboard the back end already has is attached at once.
KBDEc KBDInit(void* memory, KBDDevCallback attach, KBDDevCallback detach, KBDKeyCallback key);
KBDEc KBDInitRegionUS();
KBDEc KBDInitRegionJP();
KBDEc KBDInitRegionEU();
KBDEc KBDGetModState(u8 channel, KBDModState* state);
KBDEc KBDSetModState(u8 channel, KBDModState state);
// Sets the channel's LEDs (KBD_LED_* bits).
KBDEc KBDSetLedsRetry(u8 channel, u8 leds);

typedef void (*HIDClientCallback)(s32 result, u32 context);
constexpr s32 HID_ERR_NONE = 0;
constexpr s32 HID_ERR_BUSY = -5;
// Opens the USB host interface with its work area; 0 means under way and
// `callback` then completes it (on the host, before this call returns).
s32 HIDOpenAsync(void* memory, HIDClientCallback callback, u32 context);
