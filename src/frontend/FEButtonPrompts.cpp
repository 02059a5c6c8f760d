// Button prompts: see FEButtonPrompts.h.
#include "frontend/FEButtonPrompts.h"

#include <cstdio>

#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "frontend/localization/Languages.h"
#include "frontend/localization/Localization.h"
#include "platform/input/ActionData.h"
#include "render/TexturePack.h"

namespace {
// The position is the button number, and the two device tables below share positions 0 to 16 with
// this one, so a reordering here must be made there too. For example, 5 is "CROSS" here and "RC_A"
// on the remote.
const char* const TextureStringNames[] = {
    "L1",        "LEFT_ANALOG",     "R1",         "TRIANGLE",   "CIRCLE",           "CROSS",
    "SQUARE",    "DPAD_UP",         "DPAD_LEFT",  "DPAD_RIGHT", "DPAD_DOWN",        "L2",
    "R2",        "SELECT",          "RIGHT_ANALOG_UP", "RIGHT_ANALOG_DOWN", "START", "RIGHT_ANALOG",
    "R3",        "L1_LOADING",      "R1_LOADING", "L3",         "PC_KEY_ESC",       "PC_KEY_SPC",
    "R3",        "PC_KEY_M"};
#define NUM_ELEMENTS(a) static_cast<int>(sizeof(a) / sizeof((a)[0]))
constexpr int kNumTextureNames = NUM_ELEMENTS(TextureStringNames);
static_assert(kNumTextureNames == 26);

// "NC_C" stands at 0 and 11 and "NC_Z" at 2 and 12; a search from 0 up finds the lower one, so
// "NC_C" shows as "L1", not "L2".
const char* const Button_Action_Hashes_RIZORIRERA[NUM_BUTTON_TEXTS] = {
    "NC_C", "none", "NC_Z", "RC_2", "PC_B", "RC_A", "RC_1", "RC_U", "RC_L",
    "RC_R", "RC_D", "NC_C", "NC_Z", "RC_MINUS", "none", "none", "RC_PLUS"};
const char* const Button_Action_Hashes_RIZORIRERA_Logitech_Wheel[NUM_BUTTON_TEXTS] = {
    "W_L_TRIGGER", "none", "W_R_TRIGGER", "W_2", "W_B", "W_A", "W_1", "W_DUP", "W_DLEFT",
    "W_DRIGHT", "W_DDOWN", "W_L_TRIGGER", "W_R_TRIGGER", "W_MINUS", "none", "none", "W_PLUS"};

const char* const kConfigNames[] = {"drive_analog",  "drive2_analog", "drive3_analog", "drive4_analog",
                                    "drive5_analog", "drive6_analog", "drive7_analog"};
constexpr int kNumConfigs = sizeof(kConfigNames) / sizeof(kConfigNames[0]);

// 1 or 7: the remote is held turned, and its D-pad with it.
constexpr unsigned int kTurnedRemoteKey = 0x34D61147u;

// Configurations count from 0, the names from 1: 0 is "drive_analog", 1 is "drive2_analog". Any
// number outside 0 to 6 gives key 0.
unsigned long ConfigKey(int config)
{
    return config >= 0 && config < kNumConfigs ? Attrib::StringToKey(kConfigNames[config]) : 0ul;
}

// A quarter turn anticlockwise over the numbers of TextureStringNames: up (7) becomes left (8),
// left becomes down (10), down becomes right (9) and right becomes up. Other buttons keep their
// picture.
int TurnedDpad(int button)
{
    switch (button) {
    case 7: return 8;
    case 8: return 10;
    case 9: return 7;
    case 10: return 9;
    default: return button;
    }
}

int IntAttribute(const Attrib::Instance& config, unsigned int key)
{
    const Attrib::Attribute a = config.Get(key);
    // An absent attribute reads as 0, which the caller takes as a remote that is not turned.
    return a.GetLength() > 0 ? a.Get<int>(0) : 0;
}
}  // namespace

unsigned int FindButtonTextureForLanguage(int button_number)
{
    bAssert(button_number < NUM_ELEMENTS(TextureStringNames));
    // Negative numbers pass the assert above, so this test is what keeps them out of the table.
    if (button_number < 0 || button_number >= kNumTextureNames) return 0;
    const char* name = TextureStringNames[button_number];
    const eLanguages language = GetCurrentLanguage();
    if (language == eLANGUAGE_ENGLISH || language == eLANGUAGE_ENGLISH_EUROPE) return bStringHash(name);
    char localized[64];
    // Localized pictures are named by suffix, the plain name, "_" and the language's name.
    std::snprintf(localized, sizeof(localized), "%s_%s", name, GetLanguageName(language));
    const unsigned int hash = bStringHash(localized);
    // The texture is looked up on each call, so the answer follows what is loaded at that moment.
    return GetTextureInfo(hash, 0, 0) != nullptr ? hash : bStringHash(name);
}

const char* GetButtonKeyString(int string_number, bool is_wheel)
{
    bAssert(string_number >= 0 && string_number < NUM_BUTTON_TEXTS);
    // The result is never null, so callers can hash it directly.
    if (string_number < 0 || string_number >= NUM_BUTTON_TEXTS) return "none";
    return is_wheel ? Button_Action_Hashes_RIZORIRERA_Logitech_Wheel[string_number] : Button_Action_Hashes_RIZORIRERA[string_number];
}

unsigned int SearchButtonTextureByAction(const unsigned long& config_key, const unsigned long& actionKey, JoystickPort port)
{
    const Attrib::Gen::controller config(static_cast<unsigned int>(config_key), 0);
    const Attrib::Attribute records = config.Get(static_cast<unsigned int>(actionKey));
    const bool wheel = IsJoystickTypeWheel(port);
    // Records are the outer loop: the action's first record that the table knows decides, even if
    // a later record matches a lower button number.
    for (unsigned int r = 0; r < records.GetLength(); ++r) {
        const ControllerDataRecord& record = records.Get<ControllerDataRecord>(r);
        for (int b = 0; b < NUM_BUTTON_TEXTS; ++b) {
            if (Attrib::StringToKey(GetButtonKeyString(b, wheel)) != record.mDeviceID.mHash32) continue;
            const int turn = IntAttribute(config, kTurnedRemoteKey);
            // Only the picture is turned, not the binding: with turn 1, a record for "RC_U"
            // matches b = 7 and shows picture 8, "DPAD_LEFT".
            return FindButtonTextureForLanguage(turn == 1 || turn == 7 ? TurnedDpad(b) : b);
        }
    }
    return 0;
}

unsigned int FindButtonTextureHashForAction(int config, unsigned long actionKey, JoystickPort port)
{
    const unsigned long key = ConfigKey(config);
    return SearchButtonTextureByAction(key, actionKey, port);
}

unsigned int SearchControllerButtonName(const unsigned long& config_key, const unsigned long& button_key)
{
    const Attrib::Gen::controller config(static_cast<unsigned int>(config_key), 0);
    for (int id = 0; id < MAX_ACTIONID; ++id) {
        const char* name = getActionIDString(static_cast<ActionID>(id));
        if (name == nullptr) continue;
        // An action's records are filed under the key of its own name, so each named action is
        // looked up in turn.
        const Attrib::Attribute records = config.Get(Attrib::StringToKey(name));
        for (unsigned int r = 0; r < records.GetLength(); ++r)
            if (records.Get<ControllerDataRecord>(r).mDeviceID.mHash32 == button_key) return bStringHash(name, bStringHash("CTRL_"));
    }
    return 0;
}

unsigned int FindButtonNameHashForFEString(int config, int string_number, JoystickPort port)
{
    const unsigned long key = Attrib::StringToKey(GetButtonKeyString(string_number, IsJoystickTypeWheel(port)));
    const unsigned long configKey = ConfigKey(config);
    const unsigned int hash = SearchControllerButtonName(configKey, key);
    // An input bound to no action and a caption without text both lead to the "hud" configuration.
    if (hash != 0 && DoesStringExist(hash)) return hash;
    const unsigned long hudKey = Attrib::StringToKey("hud");
    return SearchControllerButtonName(hudKey, key);
}

#undef NUM_ELEMENTS
