/*
 * Builds the script runtime's shared values at startup and takes them down in two stages.
 * FytValueInitialize makes the undefined value first, because other code here falls back on it,
 * then the global objects, then the built-in classes, which need the global object's hash, and
 * last the global native functions. The results live in the file's global pointers, and
 * ReleaseGlobal later gives back the reference held through such a pointer. FytValueShutdown must
 * come before FytValueShutdownRemaining, which destroys the undefined and extern values.
 */
#include <cstring>

#include "fyt/FytActionInterpreter.h"
#include "fyt/script/FytGlobalFunctions.h"
#include "fyt/render/FytRenderingContext.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterHelper.h"
#include "fyt/value/FytGlobalObjects.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytValueVector.h"

FytValue* gpUndefinedCIH = nullptr;
FytRenderingContext* gpRenderingContext = nullptr;
FytValue* gpGlobalMathObject = nullptr;
FytValue* gpGlobalKeyObject = nullptr;
FytValue* gpGlobalFytUtilObject = nullptr;
FytValue* gpGlobalStageObject = nullptr;
FytValue* gpGlobalGlobalObject = nullptr;
FytValue* gpGlobalExtensionObject = nullptr;
FytValue* gpGlobalStringObject = nullptr;
FytValue* gpCBsetInterval = nullptr;
FytValue* gpCBclearInterval = nullptr;
FytValue* gpCBisNaN = nullptr;
FytValue* gpCBunescape = nullptr;
FytValue* gpCBescape = nullptr;
FytValue* gpCBboolean = nullptr;
FytValue* gpASSetPropFlags = nullptr;
FytValue* gpCBparseInt = nullptr;
FytValue* gpCBparseFloat = nullptr;
FytValue* gpObjRegistrationFunc = nullptr;
FytNativeHash* gpObjRegistrationHash = nullptr;
FytValue* gpObjectPrototype = nullptr;
FytValue* gpGlobalObjectPrototype = nullptr;
FytValue* gpGlobalMovieclipPrototype = nullptr;

namespace {

// Does nothing while there is no deferred release vector. A value waiting there with a count of 0
// is deleted, so whatever must outlive the call needs a reference first.
void DrainValues()
{
    if (gpValuesToRelease) gpValuesToRelease->ReleaseValues();
}

// A native function that is a collector root with one reference.
FytValue* MakeRootFunction(FytNativeFunctionPtr impl)
{
    FytNativeFunction* fn = new FytNativeFunction(impl);
    if (!fn) return nullptr;
    fn->setGCRoot(1);
    fn->AddRef();
    return fn;
}

// The reference taken here is the one ReleaseGlobal drops at shutdown. Unlike MakeRootFunction,
// this template sets no root mark itself.
template <class T> FytValue* MakeGlobalObject()
{
    T* object = new T();
    FytSafeAddRef(object);
    return object;
}

// Pairs the address of a global pointer with its native code, so that one loop can fill the
// pointers.
struct GlobalFunction {
    FytValue** slot;
    FytNativeFunctionPtr impl;
};

// FytValueShutdown names these pointers one by one instead of walking the table, so a new row
// needs a matching ReleaseGlobal call there.
const GlobalFunction kGlobalFunctions[] = {
    {&gpCBsetInterval, cbCallMethod_setInterval}, {&gpCBclearInterval, cbCallMethod_clearInterval},
    {&gpCBisNaN, cbCallMethod_isNaN},             {&gpCBunescape, cbCallMethod_unescape},
    {&gpCBescape, cbCallMethod_escape},           {&gpCBboolean, cbCallMethod_boolean},
    {&gpASSetPropFlags, cbCallMethod_ASSetPropFlags}, {&gpCBparseInt, cbCallMethod_parseInt},
    {&gpCBparseFloat, cbCallMethod_parseFloat},
};

struct BuiltInClass {
    StringCode constructorName;
    const char* className;
};

// Object must stay the first row: its prototype becomes gpObjectPrototype, which the later rows
// take as their parent. The two names of a row may differ, as with SC_XML and "Xml".
const BuiltInClass kBuiltInClasses[] = {
    {SC_Object, "Object"},         {SC_Array, "Array"},           {SC_Sound, "Sound"},
    {SC_Color, "Color"},           {SC_Date, "Date"},             {SC_TextFormat, "TextFormat"},
    {SC_MovieClip, "MovieClip"},   {SC_MovieClipLoader, "MovieClipLoader"}, {SC_XML, "Xml"},
    {SC_LoadVars, "LoadVars"},     {SC_Error, "Error"},           {SC_String, "String"},
};

// Takes the pointer by reference and clears it before the value is torn down, so code reached
// during the teardown finds null and not a dying value. A null global is skipped, which makes a
// repeated call harmless.
void ReleaseGlobal(FytValue*& global)
{
    FytValue* v = global;
    global = nullptr;
    if (!v) return;
    v->setGCRoot(0);
    v->DestroyGCPointers();
    v->Release();
}

}  // namespace

// Shared by the constructors of all rows in kBuiltInClasses; what tells the classes apart is the
// prototype attached to each function.
FytValue* _constructorObject(FytValue*, int) { return gpUndefinedValue; }

// Takes a name and a class and returns true when the table was updated. For example, ("Ball", cls)
// stores cls under "Ball", and ("Ball", undefined) removes that entry; a wrong argument count or a
// name that is not a string gives false.
FytValue* _gObjRegistrationFunc(FytValue*, int nArgs)
{
    if (nArgs != 2) return FytBoolean::Create(false);
    FytValue* name = FytGetNativeArgument(0);
    FytValue* cls = FytGetNativeArgument(1);
    if (!name->isString() || !name->c_string()) return FytBoolean::Create(false);
    // The table is made by the first call that passes the checks, even if that call only removes a
    // name.
    if (!gpObjRegistrationHash) gpObjRegistrationHash = new FytNativeHash(8);
    if (!gpObjRegistrationHash) return FytBoolean::Create(false);
    const QxStringC& key = name->c_string()->str;
    if (cls->getVtblIndex() == FytVFT_None) {
        gpObjRegistrationHash->Unset(&key);
    } else {
        gpObjRegistrationHash->Set(&key, cls);
        // The class also takes the registered name as its class name, so a class registered under
        // two names carries the later one.
        cls->SetClassName(key.c_str());
    }
    return FytBoolean::Create(true);
}

// Works in two passes: the first puts a constructor for each class into the global hash, the
// second looks each one up and gives it a prototype. It needs gpGlobalGlobalObject to exist;
// without its hash it returns early and gpObjRegistrationFunc is not set.
void _constructBuiltInObjects()
{
    DrainValues();
    FytNativeHash* global = gpGlobalGlobalObject ? gpGlobalGlobalObject->GetNativeHashVirtual() : nullptr;
    if (!global) return;
    for (const BuiltInClass& c : kBuiltInClasses) {
        FytNativeFunction* ctor = new FytNativeFunction(_constructorObject);
        if (ctor) global->Set(&StringPool::GetString(c.constructorName), ctor);
    }
    for (const BuiltInClass& c : kBuiltInClasses) {
        FytValue* ctor = global->Lookup(&StringPool::GetString(c.constructorName));
        auto* proto = new FytPrototype();
        // A constructor or prototype that could not be made costs only its own class; the loop
        // goes on with the next.
        if (!ctor || !proto) continue;
        proto->SetClassName(c.className);
        ctor->GetNativeHashVirtual()->SetPrototype(proto);
        // Object's prototype gets no parent here and so ends the chain; Array's prototype, for
        // instance, leads to gpObjectPrototype.
        if (c.constructorName != SC_Object) proto->mNativeHash.Set__Proto__(gpObjectPrototype);
        ctor->setGCRoot(1);
        proto->setGCRoot(1);
        if (c.constructorName == SC_Object) gpObjectPrototype = gpGlobalObjectPrototype = proto;
        if (c.constructorName == SC_MovieClip) gpGlobalMovieclipPrototype = proto;
    }
    gpObjRegistrationFunc = MakeRootFunction(_gObjRegistrationFunc);
    DrainValues();
}

void FytValueInitialize()
{
    gpUndefinedValue = new FytNone();
    FytBoolean::Initialize();
    FytLookup::Initialize();
    FytRegister::Initialize();

    FytArray::ClearSortState();

    gpUndefinedCIH = new FytCIHNone();
    gpRenderingContext = new FytRenderingContext();
    gpExternValue = new FytExtern();

    gpGlobalMathObject = MakeGlobalObject<FytMathObj>();
    gpGlobalKeyObject = MakeGlobalObject<FytKey>();
    gpGlobalFytUtilObject = MakeGlobalObject<FytUtil>();
    gpGlobalStageObject = MakeGlobalObject<FytStage>();
    gpGlobalGlobalObject = MakeGlobalObject<FytGlobal>();
    gpGlobalExtensionObject = MakeGlobalObject<FytGlobalExtensionObject>();

    // The string comes from Create and not from MakeGlobalObject, so its root mark and reference
    // are added by hand.
    gpGlobalStringObject = FytString::Create();
    if (gpGlobalStringObject) {
        gpGlobalStringObject->setGCRoot(1);
        gpGlobalStringObject->AddRef();
    }

    // Null makes the first registration create the table.
    gpObjRegistrationHash = nullptr;
    _constructBuiltInObjects();

    gIdentityCXForm.scale.mnVal = 0xFFFFFFFFu;
    gIdentityCXForm.translate.mnVal = 0;
    gIdentityMatrix = {1, 0, 0, 1, 0, 0};

    for (const GlobalFunction& f : kGlobalFunctions) *f.slot = MakeRootFunction(f.impl);

    std::memset(gFytActionInterpreter.apRegisters, 0, sizeof(gFytActionInterpreter.apRegisters));
    DrainValues();
}

// Clears each pointer it releases, so a second call finds nulls and does nothing more.
// gpUndefinedValue is left in place for the second stage.
void FytValueShutdown(int)
{
    if (gpObjRegistrationHash) {
        delete gpObjRegistrationHash;
        gpObjRegistrationHash = nullptr;
    }
    ReleaseGlobal(gpGlobalExtensionObject);
    ReleaseGlobal(gpGlobalGlobalObject);
    ReleaseGlobal(gpGlobalMathObject);
    ReleaseGlobal(gpGlobalKeyObject);
    ReleaseGlobal(gpGlobalFytUtilObject);
    ReleaseGlobal(gpGlobalStageObject);
    ReleaseGlobal(gpGlobalStringObject);
    delete gpRenderingContext;
    gpRenderingContext = nullptr;
    ReleaseGlobal(gpCBsetInterval);
    ReleaseGlobal(gpCBclearInterval);
    ReleaseGlobal(gpCBisNaN);
    ReleaseGlobal(gpCBunescape);
    ReleaseGlobal(gpCBescape);
    ReleaseGlobal(gpCBboolean);
    ReleaseGlobal(gpASSetPropFlags);
    ReleaseGlobal(gpObjRegistrationFunc);
    ReleaseGlobal(gpCBparseInt);
    ReleaseGlobal(gpCBparseFloat);
    // These pointers took no reference of their own when they were set, so they are only forgotten
    // and not released.
    gpObjectPrototype = gpGlobalObjectPrototype = gpGlobalMovieclipPrototype = nullptr;
}

// The undefined and extern values go through ForceDelete instead of giving up a reference, so
// nothing may use them afterwards.
void FytValueShutdownRemaining()
{
    if (gpUndefinedValue) gpUndefinedValue->ForceDelete();
    gpUndefinedValue = nullptr;
    FytBoolean::Shutdown();
    FytLookup::Shutdown();
    FytRegister::Shutdown();
    FytCharacterHelper::Shutdown();
    if (gpExternValue) gpExternValue->ForceDelete();
    gpExternValue = nullptr;
}
