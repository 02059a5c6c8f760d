// Calling native and script functions, and building objects with `new`.
#include "fyt/FytRuntime.h"

#include <cmath>

#include "fyt/movie/FytFile.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/script/FytCallStack.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytDate.h"
#include "fyt/value/FytError.h"
#include "fyt/value/FytLoadVars.h"
#include "fyt/value/FytMovieClip.h"
#include "fyt/value/FytMovieClipLoader.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytScriptColour.h"
#include "fyt/value/FytSound.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytStringObject.h"
#include "fyt/value/FytXml.h"
#include "fyt/render/FytTextFormat.h"

namespace {

// Runs native and script functions on the interpreter's value stack and builds the objects that
// `new` yields. callFunction takes its arguments from the top of the stack, first argument
// uppermost, and saves and restores the constant pool and current function around the call.
// _createObject finds the constructor, makes an instance by class name through MakeInstance, links
// it to the constructor's prototype and then runs the constructor through callFunction. The
// arguments stay on the stack until that call, since the helpers read them in place. The shared
// state is the interpreter with its stacks, plus the optional call stack that holds names for
// diagnostics.
const char* ClassNameOf(const FytValue* v)
{
    const char* name = v ? v->GetClassName() : nullptr;
    return name && *name ? name : nullptr;
}

// The context is overwritten on every call, but a scope name that is already set wins over the
// context's class name.
void NoteScope(FytValue* pContext)
{
    FytStackItem& item = gFytOptCallStack->Top();
    item.context = pContext;
    if (!item.scope) item.scope = ClassNameOf(pContext);
}

// A function whose clip has gone, or is only a level's placeholder, is not run.
bool IsDeadClip(const FytCIH* clip)
{
    if (!clip || !clip->getIsDefined()) return true;
    const FytCIH::FytCIHState state = clip->GetCIHState();
    if (state == FytCIH::LoadPending) return true;
    return clip->IsLevelInst() && (state == FytCIH::Live || state == FytCIH::Zombie);
}

// The movie file of a clip that is the root of a loaded movie.
const char* MovieFileName(const FytCIH* clip)
{
    if (!clip || !clip->IsAnimationInst() || !clip->GetCharacterInst()) return nullptr;
    const auto* movie = static_cast<const FytCharacterAnimationInst*>(clip->GetCharacterInst());
    return movie->mpFile ? movie->mpFile->GetName().c_str() : nullptr;
}

// Argument i of the `new` in progress (0 = first); undefined past the given ones.
FytValue* NewArgument(int nParams, int i)
{
    // Reads without popping, so the same arguments are still there for the constructor call that
    // follows. The check against the stack count covers a parameter count larger than what was
    // pushed.
    FytActionInterpreter& in = gFytActionInterpreter;
    return i < nParams && i < in.stackCount() ? in.stackAt(i) : gpUndefinedValue;
}

// The fallback applies only to arguments that were not given; one passed as undefined goes through
// toInteger instead.
int IntegerArg(int nParams, int i, int missing)
{
    return i < nParams ? NewArgument(nParams, i)->toInteger() : missing;
}

FytValue* MakeArray(int nParams)
{
    auto* array = new FytArray();
    if (!array) return nullptr;
    FytValue* first = NewArgument(nParams, 0);
    const bool wholeNumber = (first->isInteger() && first->toInteger() >= 0) ||
                             (first->isFloat() && std::fmod(first->toFloat(), 1.0f) == 0.0f);
    // A single whole number is a length: new Array(3) sets element 2 to undefined so that the
    // array reaches index 2, and new Array(0) stays empty. new Array(2.5) or two or more arguments
    // become the elements themselves.
    if (nParams == 1 && wholeNumber) {
        const int n = first->toInteger();
        if (n > 0) array->set(n - 1, gpUndefinedValue);
    } else {
        for (int i = 0; i < nParams && i < gFytActionInterpreter.stackCount(); ++i) array->set(i, NewArgument(nParams, i));
    }
    return array;
}

// Color binds the clip its argument names; a text is a path from the context.
FytValue* MakeColour(FytValue* context, FytValue* with, int nParams)
{
    // Without an argument the colour is built on a null target; a value that is not a string is
    // used as the target directly.
    FytValue* target = nParams > 0 ? NewArgument(nParams, 0) : nullptr;
    if (target && target->isString()) {
        QxStringC path;
        target->toString(path);
        target = gFytActionInterpreter.getObject(context, with, &path);
    }
    return new FytScriptColour(target);
}

// Chooses by name without regard to case, and pops nothing. A name that matches none of these,
// such as a class defined in script, gets a plain object that its constructor then fills. The
// instance comes back without a reference taken here; _createObject adds it.
FytValue* MakeInstance(const QxStringC& name, FytValue* context, FytValue* with, int nParams)
{
    if (name.EqualNoCase("Sound")) return new FytSound(context);
    if (name.EqualNoCase("Array")) return MakeArray(nParams);
    if (name.EqualNoCase("String")) {
        FytValue* text = FytString::Create();
        // The text is written straight into the new string's own buffer, before the wrapper object
        // is made around it.
        if (nParams >= 1 && text) NewArgument(nParams, 0)->toString(text->c_string()->str);
        return new FytStringObject(text ? text : gpUndefinedValue);
    }
    if (name.EqualNoCase("TextFormat")) {
        return new FytTextFormat(nParams > 0 ? NewArgument(nParams, 0) : gpUndefinedValue,
                                 nParams > 1 ? NewArgument(nParams, 1)->toFloat() : -1.0f,
                                 static_cast<unsigned>(IntegerArg(nParams, 2, -1)), IntegerArg(nParams, 3, -1),
                                 IntegerArg(nParams, 4, -1), IntegerArg(nParams, 5, -1), IntegerArg(nParams, 6, 0),
                                 IntegerArg(nParams, 7, 0), nParams > 8 ? NewArgument(nParams, 8) : gpUndefinedValue,
                                 IntegerArg(nParams, 9, -1), IntegerArg(nParams, 10, -1), IntegerArg(nParams, 11, -1),
                                 IntegerArg(nParams, 12, -1));
    }
    if (name.EqualNoCase("Date")) {
        return new FytDate(IntegerArg(nParams, 0, -1), IntegerArg(nParams, 1, -1), IntegerArg(nParams, 2, -1),
                           IntegerArg(nParams, 3, -1), IntegerArg(nParams, 4, -1), IntegerArg(nParams, 5, -1),
                           IntegerArg(nParams, 6, -1));
    }
    if (name.EqualNoCase("Color")) return MakeColour(context, with, nParams);
    if (name.EqualNoCase("MovieClip")) return new FytMovieClip();
    if (name.EqualNoCase("MovieClipLoader")) return new FytMovieClipLoader();
    // Only a call with exactly one argument hands over a source; with none or with two the object
    // starts from null.
    if (name.EqualNoCase("XML")) return new FytXml(nParams == 1 ? NewArgument(nParams, 0) : nullptr);
    if (name.EqualNoCase("LoadVars")) return new FytLoadVars();
    if (name.EqualNoCase("Error")) return nParams == 1 ? new FytError(NewArgument(nParams, 0)) : new FytError();
    return new FytObject(FytVFT_Object, 8);
}

}  // namespace

// Replaces nStackParams arguments by one result. A value that is neither a native nor a script
// function yields undefined instead of an error. If the call leaves a thrown value, the result is
// removed too, so a caller can compare stack heights to learn whether there is one.
void FytActionInterpreter::callFunction(FytValue* pContext, FytValue* pFuncDef, int nStackParams,
                                        FytValue* pOverrideThis, FytValue* pOverrideSuper, bool bScopeInfo)
{
    // A count past the stack takes what the stack holds.
    if (nStackParams < 0) nStackParams = 0;
    if (nStackParams > stack.GetCount()) nStackParams = static_cast<int>(stack.GetCount());
    // The height without the arguments: 5 values with 2 arguments give 3, and a normal call then
    // ends at 4.
    const long height = stack.GetCount() - nStackParams;
    const bool scopeInfo = bScopeInfo && gFytOptCallStackGetScopeInfo && gFytOptCallStack;

    if (pFuncDef && pFuncDef->isNativeFunction()) {
        // A native function may call back into script, which switches the constant pool, so the
        // caller's pool is put back afterwards.
        const FytConstantPool savedPool = constantPool;
        if (scopeInfo) NoteScope(pContext);
        // The native function reads its arguments where they lie on the stack; they are replaced
        // by the result only after it returns.
        FytValue* result = static_cast<FytNativeFunction*>(pFuncDef)->pFunc(pContext, nStackParams);
        FytReplaceInputs(*this, nStackParams, result);
        constantPool = savedPool;
    } else if (pFuncDef && pFuncDef->isScriptFunction()) {
        auto* function = static_cast<FytScriptFunctionBase*>(pFuncDef);
        const FytConstantPool savedPool = constantPool;
        FytScriptFunctionBase* savedFunction = mpCurrentFunction;
        mpCurrentFunction = function;
        constantPool = function->GetConstantPool();
        if (IsDeadClip(function->mpCIH)) {
            FytReplaceInputs(*this, nStackParams, gpUndefinedValue);
            FytCIH* clip = function->mpCIH;
            // The field is redirected before the reference is dropped, so the function never
            // points at a clip that is being freed.
            function->mpCIH = static_cast<FytCIH*>(gpUndefinedCIH);
            FytSafeRelease(clip);
        } else {
            if (scopeInfo) {
                gFytOptCallStack->Top().file = MovieFileName(function->mpCIH);
                NoteScope(pContext);
            }
            // A call nested past the stacks' depth is refused: the push stops the scripts.
            const bool pushedThis = thisStack.push(pContext);
            // The script may delete or overwrite the variable that holds this function while it
            // runs. The extra reference keeps the object and its state valid until
            // CleanupAfterExecution is done.
            function->AddRef();
            _FytScriptFunctionState state{};
            function->SetupBeforeExecution(state, pContext, pOverrideThis, pOverrideSuper);
            const int declared = function->GetNumArguments();
            // Extra arguments are dropped and absent ones are set to undefined. With 3 declared
            // and 1 given, argument 0 comes from the stack and 1 and 2 become undefined; with 1
            // declared and 3 given, one is stored and three are popped.
            const int n = declared < nStackParams ? declared : nStackParams;
            for (int i = 0; i < n; ++i) function->SetArgument(stack.stackAt(i), i);
            for (int i = n; i < declared; ++i) function->SetArgument(gpUndefinedValue, i);
            // The arguments leave the stack before the body runs, so the body starts at `height`
            // and what it leaves above that is the result.
            stack.SafePop(nStackParams);
            FytCIH* anim = function->mpParentAnim;
            runStream(function->GetByteCodeBase(), function->mpCIH, function->GetByteCodeSize(),
                      anim ? anim->GetCharacterInst() : nullptr);
            function->CleanupAfterExecution(state);
            function->Release();
            // Popped only if the push succeeded; otherwise this would remove the entry of an outer
            // call.
            if (pushedThis) thisStack.pop();
        }
        mpCurrentFunction = savedFunction;
        constantPool = savedPool;
    } else {
        FytReplaceInputs(*this, nStackParams, gpUndefinedValue);
    }
    // Cuts back to the height without arguments, so an aborted call leaves no partial result
    // behind.
    if (mpThrownValue && stack.GetCount() > height) stack.Pop(stack.GetCount() - height);
}

// Returns an instance with one reference that the caller must release, or null when the name
// cannot be constructed. The arguments are consumed on the failure paths that find enough of them,
// and by the constructor call. When bRunConstructor is false, a successful call leaves them on the
// stack.
FytValue* _createObject(FytValue* pCurrentContext, FytValue* pWith, const QxStringC* szObject, int nParams,
                        bool bRunConstructor)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    FytValue* ctor = in.getVariable(pCurrentContext, pWith, szObject, 1, 1, 0);

    if (ctor->getVtblIndex() == FytVFT_Extension && ctor->getIsDefined()) {
        FytValue* make = nullptr;
        {
            // The lock covers only the lookup; it ends with this block, before the factory
            // function is called.
            FytSimLock lock;
            const QxStringC newName("__New__");
            if (FytNativeHash* hash = ctor->GetNativeHashVirtual()) make = hash->Lookup(&newName);
        }
        if (make) {
            gFytOptCallStack->Push("<constructor>", nullptr, nullptr, szObject->c_str());
            const long height = in.stackCount() - (nParams < in.stackCount() ? nParams : in.stackCount());
            in.callFunction(ctor, make, nParams, nullptr, nullptr, true);
            FytValue* made = nullptr;
            // After a throw callFunction leaves nothing above the height, so `made` stays null
            // instead of picking up an unrelated value.
            if (in.stackCount() > height) {
                made = in.stackAt(0);
                in.stack.m_nElements--;  // the stack's reference becomes the caller's
            }
            if (made) made->SetClassName(szObject->c_str());
            gFytOptCallStack->Pop();
            return made;
        }
    }
    if (!ctor->getIsDefined() || !ctor->CanCreateScriptObject()) {
        if (in.stackCount() >= nParams) in.stackSafePop(nParams);
        return nullptr;
    }

    // Built before anything is popped, because MakeInstance reads the arguments from the stack.
    FytValue* instance = MakeInstance(*szObject, pCurrentContext, pWith, nParams);
    if (!instance) {
        if (in.stackCount() >= nParams) in.stackSafePop(nParams);
        return nullptr;
    }
    instance->AddRef();

    // For String the constructor is swapped for the global entry named "string", when there is
    // one. The prototype, interfaces and constructor call below then come from that entry.
    if (szObject->EqualNoCase("String") && gpGlobalGlobalObject) {
        const QxStringC stringName("string");
        if (FytValue* global = gpGlobalGlobalObject->GetNativeHashVirtual()->Lookup(&stringName)) ctor = global;
    }
    FytNativeHash* ctorHash = ctor->GetNativeHashVirtual();
    // A prototype is made only when the constructor has none, so one already installed by extends
    // keeps its chain.
    if (ctorHash && !ctorHash->mpPrototype) {
        if (auto* proto = new FytPrototype()) {
            proto->SetSuperConstructor(ctor);
            ctorHash->SetPrototype(proto);
        }
    }
    ctor->SetClassName(szObject->c_str());
    instance->SetHasClass(1);
    // Clip handles are left out because they have a native hash but are not treated as an
    // FytObject here; the steps guarded by `object` do not apply to them.
    FytObject* object = instance->ContainsNativeHashVirtual() && instance->getVtblIndex() != FytVFT_CharacterInstHandle
                            ? instance->c_object()
                            : nullptr;
    if (object) object->SetIsInMainInst(true);
    // The link must exist before the constructor runs, since its body may already call inherited
    // methods.
    if (FytNativeHash* hash = instance->GetNativeHashVirtual()) hash->Set__Proto__(ctorHash ? ctorHash->mpPrototype : nullptr);
    instance->SetClassName(szObject->c_str());
    if (object && (ctor->isObject() || ctor->isScriptFunction() || ctor->isNativeFunction())) {
        int count = 0;
        // The interface list recorded on the class goes to the instance, so type tests can ask the
        // instance itself.
        if (FytArray* interfaces = ctor->c_object()->GetImplementedObjects(&count)) object->SetImplementedObjects(interfaces, count);
    }

    if (bRunConstructor) {
        const bool pushedThis = in.thisStack.push(instance);
        gFytOptCallStack->Push("<constructor>", nullptr, nullptr, szObject->c_str());
        // A super(...) call inside the constructor takes the object under construction from the
        // top of this stack.
        const bool pushedMade = in.createdObjectsStack.push(instance);
        const long height = in.stackCount() - (nParams < in.stackCount() ? nParams : in.stackCount());
        in.callFunction(instance, ctor, nParams, nullptr, nullptr, false);
        if (pushedMade) in.createdObjectsStack.pop();
        // Whatever the constructor returned is thrown away; the value of `new` is the instance.
        if (in.stackCount() > height) in.stackSafePop(in.stackCount() - height);
        if (pushedThis) in.thisStack.pop();
        gFytOptCallStack->Pop();
    }
    if (object) object->SetIsInMainInst(false);
    return instance;
}
