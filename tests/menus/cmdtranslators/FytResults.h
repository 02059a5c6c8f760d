// Reading the script values the translators answer with.
#pragma once

#include <string>

#include "fyt/value/FytArray.h"
#include "fyt/value/FytExtObject.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"

namespace FytResults {

// The key lives only for this lookup. BoolOf, IntOf and TextOf accept a null result, so lookups
// can be nested straight into them.
inline FytValue* Member(FytValue* object, const char* name)
{
    const QxStringC key(name);
    return FytExtObject::GetVariable(object, &key);
}
inline bool BoolOf(FytValue* v) { return v != nullptr && v->isBoolean() && v->toBool(); }
// -12345 for anything but an integer.
inline int IntOf(FytValue* v) { return v != nullptr && v->isInteger() ? v->toInteger() : -12345; }
inline std::string TextOf(FytValue* v)
{
    if (v == nullptr || !v->isString()) return "<not a string>";
    QxStringC text;
    v->toString(text);
    return text.c_str();
}
inline int Length(FytValue* array) { return array != nullptr && array->isArray() ? array->c_array()->GetLength() : -1; }
// Unlike Length, this tests neither for null nor for the type, so call it only on a value whose
// Length is not -1.
inline FytValue* At(FytValue* array, int i) { return array->c_array()->GetAt(i); }

}  // namespace FytResults
