// Script values of the game's small value types.
#include "menus/cmdtranslators/FytConvert.h"

#include "fyt/value/QxString.h"
#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

namespace {

// Turns small game values into script values and reads an integer or an x/y pair back. The From
// side builds a new object for a struct and nests the converters, so a pointer record carries a
// position object made by From_tVec2. The To side reads through the base translator's accessors,
// so a bad value counts as an argument fault of the current call.
void FytConvertSet(FytValue* object, const char* name, FytValue* value)
{
    const QxStringC key(name);
    FytExtObject::SetVariable(object, &key, value);
}

}  // namespace

void FytConvert::To_int(FytValue* value, int& out) { out = FytBaseCmdTranslator::GetFytInt(value, nullptr); }

FytValue* FytConvert::From_int(const int& value) { return FytValueFactory::CreateInteger(value); }

FytValue* FytConvert::From_float(const float& value) { return FytValueFactory::CreateFloat(value); }

FytValue* FytConvert::From_bool(const bool& value) { return FytValueFactory::CreateBoolean(value); }

void FytConvert::To_tVec2(FytValue* value, tVec2& out)
{
    // On null, out keeps what the caller had in it, while a mistyped x or y below writes 0. Within
    // a script call ArgumentsFailed, not out, tells whether the pair was read.
    if (value == nullptr) {
        FytBaseCmdTranslator::ReportArgumentFault("Asked to convert null %s", "tVec2");
        return;
    }
    To_int(FytBaseCmdTranslator::GetFytValue(value, "x"), out.x);
    To_int(FytBaseCmdTranslator::GetFytValue(value, "y"), out.y);
}

FytValue* FytConvert::From_tVec2(const tVec2& value)
{
    FytValue* object = FytExtObject::CreateNewFytObject();
    FytConvertSet(object, "x", From_int(value.x));
    FytConvertSet(object, "y", From_int(value.y));
    return object;
}

FytValue* FytConvert::From_tDPDObject(const tDPDObject& value)
{
    FytValue* object = FytExtObject::CreateNewFytObject();
    FytConvertSet(object, "pos", From_tVec2(value.pos));
    FytConvertSet(object, "dist", From_float(value.dist));
    FytConvertSet(object, "roll", From_int(value.roll));
    FytConvertSet(object, "isValid", From_bool(value.isValid));
    return object;
}
