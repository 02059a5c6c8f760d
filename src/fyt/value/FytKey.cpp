// The Key object: key-code constants and the methods that read the input
// word being delivered.
#include <cctype>
#include <iterator>

#include "fyt/FytActionInterpreter.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytGlobalObjects.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytPrimitives.h"

// Answers script questions about the keyboard and gamepads by unpacking the one input word that
// the action interpreter holds at the time of the call. The low two bits carry the press state,
// the next eight the controller, and the bits from 17 up the input type, which KeyCodeOf turns
// into a key code. Stick and trigger positions come from stored values instead, with the word only
// choosing the controller and stick. Listeners are kept in the simulation target's set, so without
// a target there is nothing to add to or remove from.
FytNativeFunction *FytKey::psMethod_isDown, *FytKey::psMethod_isToggled, *FytKey::psMethod_getCode,
    *FytKey::psMethod_getController, *FytKey::psMethod_addListener, *FytKey::psMethod_removeListener,
    *FytKey::psMethod_getAnalogStickInfo, *FytKey::psMethod_getAscii, *FytKey::psMethod_getAnalogTriggerInfo;

namespace {

using K = FytKey;

// The codes must agree with those KeyMembersIndex gives for the same names. They start at 100 to
// stay clear of the constants' codes, 1 to 18.
const FytCachedMethod kKeyMethods[] = {
    {"isDown", 100, &K::psMethod_isDown, K::sMethod_isDown},
    {"isToggled", 101, &K::psMethod_isToggled, K::sMethod_isToggled},
    {"getCode", 102, &K::psMethod_getCode, K::sMethod_getCode},
    {"getController", 103, &K::psMethod_getController, K::sMethod_getController},
    {"addListener", 104, &K::psMethod_addListener, K::sMethod_addListener},
    {"removeListener", 105, &K::psMethod_removeListener, K::sMethod_removeListener},
    {"getAnalogStickInfo", 106, &K::psMethod_getAnalogStickInfo, K::sMethod_getAnalogStickInfo},
    {"getAscii", 107, &K::psMethod_getAscii, K::sMethod_getAscii},
    {"getAnalogTriggerInfo", 108, &K::psMethod_getAnalogTriggerInfo, K::sMethod_getAnalogTriggerInfo},
};

// The key codes of the constants 1 to 18.
constexpr int32_t kKeyConstants[] = {8, 20, 17, 46, 40, 35, 13, 27, 36, 45, 37, 34, 33, 39, 16, 32, 9, 38};

// Button action codes below 20 as key codes; -1 where a code has no key.
constexpr int32_t BUTTONACTIONCODE_TO_KEYCODE[20] = {-1, 37, 39, 36, 35, 45, 46, -1, 8,  -1,
                                                     -1, -1, -1, 13, 38, 40, 33, 34, 9,  27};

constexpr long kLeftAnalogStick = 501;   // FytInputType_LeftAnalogStick
constexpr long kRightAnalogStick = 502;  // FytInputType_RightAnalogStick

unsigned InputWord() { return gFytActionInterpreter.input; }
// Type 13 from controller 2 with state 1 is the word 13 * 131072 + 2 * 4 + 1 = 1703945. The shift
// is done on an unsigned word, so the type is never negative.
long InputType(unsigned word) { return static_cast<long>(word >> 17); }
long InputController(unsigned word) { return static_cast<long>((word >> 2) & 0xFF); }

long KeyCodeOf(long type)
{
    // Letters fold to upper case, so types 97 and 65 both give 65. A type below 20 goes through
    // the table, as 1 gives 37, and one such as 501 is returned unchanged.
    if (type >= 0x20 && type <= 0x7E) return std::toupper(static_cast<int>(type));
    if (type >= 0 && type < 20) return BUTTONACTIONCODE_TO_KEYCODE[type];
    return type;
}


void SetNumber(FytObject* obj, const char* name, FytValue* v)
{
    const QxStringC key(name);
    obj->Set(&key, v);
}

FytObject* NewPlainObject()
{
    auto* obj = new FytObject(FytVFT_Object, 8);
    if (obj && gpObjectPrototype) obj->Set__Proto__(gpObjectPrototype);
    return obj;
}

}  // namespace

FytValue* FytKey::objectMemberLookup(FytValue* context, const QxStringC* name) const
{
    // Another context gets null even for a name in the index.
    if (context != gpGlobalKeyObject) return nullptr;
    const int code = FytMemberCode<KeyMembersIndex>(name);
    // Codes count from 1 and the array from 0: LEFT has code 11 and reads entry 10, which is 37.
    if (code >= 1 && code <= static_cast<int>(std::size(kKeyConstants))) return FytInteger::Create(kKeyConstants[code - 1]);
    return code ? FytGetCachedMethodByCode(kKeyMethods, std::size(kKeyMethods), code) : nullptr;
}

void FytKey::CleanNativeFunctions() { FytCleanCachedMethods(kKeyMethods, std::size(kKeyMethods)); }

FytValue* FytKey::sMethod_isDown(FytValue*, int nArgs)
{
    const unsigned word = InputWord();
    // This tests only the input in the current word, not whether other keys are held. The state
    // bits must be exactly 1, and the argument is compared with the converted key code, not the
    // raw type.
    const bool down = (word & 3u) == 1u && KeyCodeOf(InputType(word)) == FytGivenArgument(nArgs, 0)->toInteger();
    return FytBoolean::Create(down);
}

FytValue* FytKey::sMethod_isToggled(FytValue*, int) { return FytBoolean::Create(false); }

FytValue* FytKey::sMethod_getCode(FytValue*, int)
{
    return FytInteger::Create(static_cast<int32_t>(KeyCodeOf(InputType(InputWord()))));
}

FytValue* FytKey::sMethod_getAscii(FytValue*, int)
{
    const unsigned word = InputWord();
    const long type = InputType(word);
    // Controller 0 gets its raw type back, so 97 stays 97 here while getCode gives 65. For other
    // controllers a type below 20 is mapped: 14 gives 38.
    if (InputController(word) == 0 || type < 0 || type >= 20) return FytInteger::Create(static_cast<int32_t>(type));
    return FytInteger::Create(BUTTONACTIONCODE_TO_KEYCODE[type]);
}

// -2 the keyboard, -1 the mouse, 0 up the gamepads.
FytValue* FytKey::sMethod_getController(FytValue*, int)
{
    return FytInteger::Create(static_cast<int32_t>(InputController(InputWord()) - 2));
}

// The simulation target's key listeners, or null without a target.
static FytValueSet<FytValue>* FytKeyListeners()
{
    FytAnimationTarget* target = FytSimAnimationTarget();
    return target ? &target->mListenerSet : nullptr;
}

FytValue* FytKey::sMethod_addListener(FytValue*, int nArgs)
{
    if (nArgs != 1) return gpUndefinedValue;
    FytValue* listener = FytGivenArgument(nArgs, 0);
    if (!listener->getIsDefined()) return gpUndefinedValue;
    // A CIH that is not in the Live state is refused, so it never enters the set through this
    // call.
    if (listener->isCIH(false) && static_cast<FytCIH*>(listener)->GetCIHState() != FytCIH::Live) return gpUndefinedValue;
    FytValueSet<FytValue>* set = FytKeyListeners();
    // Adding a listener twice leaves a single entry, so one removeListener call is enough to take
    // it out.
    if (set && !set->has(listener)) set->add(listener);
    return gpUndefinedValue;
}

FytValue* FytKey::sMethod_removeListener(FytValue*, int nArgs)
{
    if (nArgs != 1) return FytBoolean::Create(false);
    FytValue* listener = FytGivenArgument(nArgs, 0);
    FytValueSet<FytValue>* set = FytKeyListeners();
    const bool removed = listener->getIsDefined() && set && set->has(listener) && set->remove(listener);
    return FytBoolean::Create(removed);
}

FytValue* FytKey::sMethod_getAnalogStickInfo(FytValue*, int)
{
    const unsigned word = InputWord();
    // A zero word names no stick, so the left stick of controller 0 is read and the script sees
    // controller -2.
    const long side = word ? InputType(word) : kLeftAnalogStick;
    const long controller = word ? InputController(word) : 0;
    FytObject* info = NewPlainObject();
    if (!info) return gpUndefinedValue;
    SetNumber(info, "controller", FytInteger::Create(static_cast<int32_t>(controller - 2)));
    // For an input type that is neither stick, the object carries the controller alone, without
    // axis fields.
    if (side == kLeftAnalogStick || side == kRightAnalogStick) {
        float x = 0.0f, y = 0.0f;
        FytStoredStickAxes(side, controller, &x, &y);
        SetNumber(info, "fXAxisValue", FytFloat::Create(x));
        SetNumber(info, "fYAxisValue", FytFloat::Create(y));
    }
    return info;
}

FytValue* FytKey::sMethod_getAnalogTriggerInfo(FytValue*, int)
{
    const unsigned word = InputWord();
    const long controller = word ? InputController(word) : 2;
    FytObject* info = NewPlainObject();
    if (!info) return gpUndefinedValue;
    float left = 0.0f, right = 0.0f;
    // The stored values are looked up by the raw controller number; only the field given to the
    // script is lowered by 2. With a zero word that is 2 here and 0 for the script.
    FytStoredTriggers(controller, &left, &right);
    SetNumber(info, "controller", FytInteger::Create(static_cast<int32_t>(controller - 2)));
    SetNumber(info, "fLeftTrigger", FytFloat::Create(left));
    SetNumber(info, "fRightTrigger", FytFloat::Create(right));
    return info;
}
