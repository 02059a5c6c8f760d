// Factory defaults of the player, gameplay, video and audio settings.
#include "database/OptionsDefaults.h"

#include "frontend/localization/Languages.h"
#include "sound/ZubSound.h"

namespace {

// Answers a setting's factory default from its data id. Integer ids are looked up in a fixed
// table, except two that are worked out at each call from the current language and the sound
// system; float ids go through a switch. An id without a default answers false and leaves the
// caller's variable as it was, so a caller presets it.
struct IntDefault {
    int id;
    int value;
};

// The -1 of 5049 serves as a bit mask: GameplaySettings casts it to unsigned, giving 0xFFFFFFFF,
// so every map item starts shown.
constexpr IntDefault kIntDefaults[] = {
    {5023, 1}, {5024, 1}, {5025, 1}, {5026, 1}, {5027, 1}, {5028, 1}, {5029, 1}, {5030, 1}, {5031, 1},
    {5032, 1}, {5033, 0}, {5034, 0}, {5035, 1}, {5036, 1}, {5037, 0}, {5038, 1}, {5039, 0}, {5040, 1},
    {5041, 1}, {5042, 1}, {5043, 1}, {5044, 1}, {5047, 1}, {5048, 1}, {5049, -1}, {5051, 1}, {5052, 2},
    {5053, 0}, {5054, 0}, {5055, 0}, {5056, 1}, {5057, 1}, {5059, 1}, {5060, 1}, {5061, 1}, {5062, 1},
};

constexpr int kSpeedoUnits = 5045;
constexpr int kAudioMode = 5058;

}  // namespace

bool GetOptionsDefaultInt(int valueType, int& out)
{
    if (valueType == kSpeedoUnits) {
        // Imperial for the English languages, metric for every other.
        const eLanguages language = GetCurrentLanguage();
        out = language == eLANGUAGE_ENGLISH || language == eLANGUAGE_ENGLISH_EUROPE ? 0 : 1;
        return true;
    }
    if (valueType == kAudioMode) {
        out = ZubSound::GetDefaultPlatformAudioMode();
        return true;
    }
    // Ids the table skips, such as 5046 and 5050, end in false.
    for (const IntDefault& d : kIntDefaults) {
        if (d.id == valueType) {
            out = d.value;
            return true;
        }
    }
    return false;
}

bool GetOptionsDefaultFloat(int valueType, float& out)
{
    switch (valueType) {
    case 5000: out = 127.5f; return true;  // highlight camera
    case 5002:
    case 5003: out = 0.0f; return true;    // screen offsets
    case 5001:                             // front-end scale
    case 5006: case 5007: case 5009: case 5011: case 5013: case 5015: case 5017: case 5019: case 5021:
        out = 1.0f;  // full volume
        return true;
    default: return false;
    }
}
