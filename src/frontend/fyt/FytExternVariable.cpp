// The game variables of the front-end movies, in their registration order.
#include "frontend/fyt/FytExternVariable.h"

#include "core/memory/MemoryOperators.h"
#include "fyt/fytaux/IAnimationTarget.h"
#include "fyt/value/FytExtObject.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "main/VideoMode.h"
#include "render/RenderModule.h"

using Qx::fytaux::runtime::IExternValue;

// Publishes a fixed set of game values to movie scripts and takes them back again. Initialize
// makes one object per name in this table, holding the game's value of that moment, and hands them
// all to the animation target. Release walks the same table, so the names are also the keys by
// which the objects are found and deleted. The position of a name matters, because Initialize
// picks names by index.
const char* const FytExternVariable::kVariableNames[kNumVariables] = {
    "Debug",           "DemoFE",           "DemoFETrack", "DemoFEEvent", "ShowAllPresetsInFE",
    "DemoFECarPlayer1", "DemoFECarPlayer2", "DemoFECarPlayer3", "DemoFECarPlayer4", "Widescreen",
    "Overlay",         "PAL",              "Platform",    "MivoTrace",
};

FytValue* FytExternInt::GetValue() { return FytValueFactory::CreateInteger(mVar); }

void FytExternInt::SetValue(FytValue* value)
{
    // A refused assignment and a null value both leave the variable as it was; any other value
    // goes through the runtime's own integer conversion, whatever its type.
    if (mAllowSet && value != nullptr) mVar = value->toInteger();
}

FytValue* FytExternFloat::GetValue() { return FytValueFactory::CreateFloat(mVar); }

void FytExternFloat::SetValue(FytValue* value)
{
    if (!mAllowSet || value == nullptr) return;
    // Integers are tested first so that a script's 3 is stored as 3.0f.
    if (value->isInteger())
        mVar = static_cast<float>(value->toInteger());
    else if (value->isFloat())
        mVar = value->toFloat();
}

FytValue* FytExternBool::GetValue() { return FytValueFactory::CreateBoolean(mVar); }

void FytExternBool::SetValue(FytValue* value)
{
    if (mAllowSet && value != nullptr) mVar = value->toBool();
}

FytValue* FytExternString::GetValue() { return FytValueFactory::CreateString(mVar.c_str()); }

void FytExternString::SetValue(FytValue* value)
{
    if (!mAllowSet || value == nullptr) return;
    QxStringC text;
    // No type test here, unlike the float: whatever the script assigns is turned into text.
    value->toString(text);
    mVar = text.c_str();
}

namespace {

// V is deduced from a by-value parameter, so a literal such as "0" arrives as const char*, which
// the string constructor takes. The final false is allowSet, which makes SetValue ignore script
// assignments.
template <class T, class V> IExternValue* FytNewExtern(const char* name, V value)
{
    return new (kMemCategory_FE, "FytExternVariable", 0) T(name, value, false);
}

}  // namespace

void FytExternVariable::Initialize()
{
    // Without a target nothing is allocated, and Release returns early in the same way.
    if (mAnimationTarget == nullptr) return;
    const VIDEO_MODE mode = GetVideoMode();
    // Entry i must carry kVariableNames[i] and a type that suits its value; a new variable needs a
    // name, an entry here and a larger kNumVariables.
    IExternValue* const values[kNumVariables] = {
        FytNewExtern<FytExternString>(kVariableNames[0], "0"),
        FytNewExtern<FytExternBool>(kVariableNames[1], DemoFE != 0),
        FytNewExtern<FytExternInt>(kVariableNames[2], SkipFETrackNumber),
        FytNewExtern<FytExternString>(kVariableNames[3], SkipFERaceID.c_str()),
        FytNewExtern<FytExternBool>(kVariableNames[4], ShowAllPresetsInFE != 0),
        FytNewExtern<FytExternString>(kVariableNames[5], SkipFEPlayerCar.c_str()),
        FytNewExtern<FytExternString>(kVariableNames[6], SkipFEPlayer2Car.c_str()),
        FytNewExtern<FytExternString>(kVariableNames[7], SkipFEPlayer3Car.c_str()),
        FytNewExtern<FytExternString>(kVariableNames[8], SkipFEPlayer4Car.c_str()),
        FytNewExtern<FytExternBool>(kVariableNames[9], eIsWidescreen()),
        FytNewExtern<FytExternString>(kVariableNames[10], "0"),
        FytNewExtern<FytExternBool>(kVariableNames[11], mode == MODE_PAL || mode == MODE_PAL60),
        FytNewExtern<FytExternString>(kVariableNames[12], "Wii"),
        FytNewExtern<FytExternString>(kVariableNames[13], "0"),
    };
    for (IExternValue* value : values) mAnimationTarget->AddExternVariable(value);
}

void FytExternVariable::Release()
{
    if (mAnimationTarget == nullptr) return;
    // The target gives the object back and it is deleted here; deleting a null result does
    // nothing. The destructor comes through here too, so the target must still exist then.
    for (const char* name : kVariableNames) delete mAnimationTarget->RemoveExternVariable(name);
}
