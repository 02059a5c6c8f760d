// The runtime's global values and built-in objects, their construction and
// destruction, and the Object class's registerClass.
#pragma once

#include "fyt/value/FytValue.h"

class FytNativeHash;
class FytRenderingContext;

extern FytValue* gpUndefinedCIH;
extern FytRenderingContext* gpRenderingContext;
extern FytValue* gpGlobalMathObject;
extern FytValue* gpGlobalKeyObject;
extern FytValue* gpGlobalFytUtilObject;
extern FytValue* gpGlobalStageObject;
extern FytValue* gpGlobalGlobalObject;
extern FytValue* gpGlobalExtensionObject;
extern FytValue* gpGlobalStringObject;
extern FytValue* gpCBsetInterval;
extern FytValue* gpCBclearInterval;
extern FytValue* gpCBisNaN;
extern FytValue* gpCBunescape;
extern FytValue* gpCBescape;
extern FytValue* gpCBboolean;
extern FytValue* gpASSetPropFlags;
extern FytValue* gpCBparseInt;
extern FytValue* gpCBparseFloat;
extern FytValue* gpObjRegistrationFunc;
extern FytNativeHash* gpObjRegistrationHash;
extern FytValue* gpObjectPrototype;
extern FytValue* gpGlobalObjectPrototype;
extern FytValue* gpGlobalMovieclipPrototype;

void FytValueInitialize();
void _constructBuiltInObjects();
void FytValueShutdown(int quiet);
void FytValueShutdownRemaining();

FytValue* _constructorObject(FytValue* self, int nArgs);
FytValue* _gObjRegistrationFunc(FytValue* self, int nArgs);
