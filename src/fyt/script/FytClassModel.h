// Walking the prototype chains of the class model: the next prototype, and
// which prototype implements a method.
#pragma once

class FytValue;
class QxStringC;

// The __proto__ of a value's member table; null without a table.
FytValue* _GetNextProto(FytValue* v);
// Whether the prototype that holds a value's methods has the name.
bool _HasMethodImplementation(FytValue* v, const QxStringC* name);
// The first prototype above a value that implements the name, or null.
FytValue* _FindSuperImplementor(FytValue* v, const QxStringC* name);
