// What the opcode handlers share: reading operands, reading inputs that may be
// missing, and the stack steps every handler ends with.
#pragma once

#include <cstdint>
#include <cstring>

#include "fyt/FytActionInterpreter.h"

class FytCIH;

// The next multiple of 4 at or after p: where a padded operand starts.
inline const unsigned char* FytOperandStart(const unsigned char* p)
{
    return reinterpret_cast<const unsigned char*>((reinterpret_cast<uintptr_t>(p) + 3u) & ~uintptr_t(3));
}

// Reads the padded operand record at the instruction and steps past it.
template <class Record> const Record* FytTakeRecord(LocalContextT& local)
{
    const unsigned char* p = FytOperandStart(local.pInstruction);
    local.pInstruction = p + sizeof(Record);
    return reinterpret_cast<const Record*>(p);
}

// Reads an unpadded operand byte by byte (in the image's byte order) and steps past it.
template <class T> T FytTakeUnpadded(LocalContextT& local)
{
    T v;
    std::memcpy(&v, local.pInstruction, sizeof v);
    local.pInstruction += sizeof v;
    return v;
}

// Input i places below the top; a stream that left too few reads undefined.
inline FytValue* FytInput(const FytActionInterpreter& in, long i)
{
    return i < in.stack.GetCount() ? in.stack.stackAt(i) : gpUndefinedValue;
}

// Pops k inputs, or as many as there are.
void FytPopInputs(FytActionInterpreter& in, long k);
// Pops k inputs (as many as there are) and pushes the result in their place;
// the result may be one of the inputs.
void FytReplaceInputs(FytActionInterpreter& in, long k, FytValue* result);
// Releases the deferred values once the data stack is empty.
void FytDrainWhenEmpty(const FytActionInterpreter& in);
// The text of a value, for a name: the string's own text or its conversion.
const QxStringC& FytNameOf(const FytValue* v, QxStringC& scratch);
// The version rule: from version 7 on, an operand that is not defined makes the result undefined.
bool FytVersionRuleFails(const FytValue* a, const FytValue* b);
// True when a value does not denote a number.
bool FytIsNotANumber(const FytValue* v);
// The context as a value (null stays null).
FytValue* FytContextValue(const LocalContextT& local);
// Dictionary entry n of the active dictionary; past its end, undefined.
FytValue* FytDictionaryEntry(const FytActionInterpreter& in, unsigned n);
// A defined integer or float.
inline bool FytIsNumber(const FytValue* v) { return v->isInteger() || v->isFloat(); }
// The last name the fused push-string-get-variable code looked up.
extern QxStringC gstrTempString;
// A new string: the string form of b followed by that of a.
FytValue* _concatAsStrings(const FytValue* a, const FytValue* b);
// A copy of the clip a target operand names, placed beside it in its parent at
// the depth under the name, with the init object's members set; undefined
// when the source has no parent clip.
FytValue* _doCloneSprite(FytValue* pCurrentContext, FytValue* pWith, FytValue* pTarget, FytValue* pName, int nDepthInt,
                         FytValue* pInitObject);
// A label's 0-based frame in the movie the clip plays, or -1.
long FytLabelToFrame(FytCIH* clip, const char* label);
// A new object of the class the name gives, with one reference for the
// caller, or null (the arguments popped) when the name is no constructor.
// Without running the constructor the arguments stay on the stack.
FytValue* _createObject(FytValue* pCurrentContext, FytValue* pWith, const QxStringC* szObject, int nParams,
                        bool bRunConstructor);
// Replaces the object on top (or the object a string on top names) by the
// end marker and one string per enumerable member name.
void _doEnumerate(FytValue* pCurrentContext, FytValue* pWith);
