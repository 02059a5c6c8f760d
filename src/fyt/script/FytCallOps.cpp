// The opcodes that define and call functions, construct objects and build the
// class model: extends, instanceof, casts and interfaces.
#include "fyt/movie/FytActions.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/script/FytCallStack.h"
#include "fyt/script/FytClassModel.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytStringPool.h"

using In = FytActionInterpreter;

namespace {

// Carries out the opcodes that define functions, call them, construct objects and link classes.
// Each handler reads its operands from the top of the stack, pops them and leaves at most one
// result. Calls end up in callFunction and constructions in _createObject, while the compact
// opcodes chain the plain handlers. Inheritance is a __proto__ chain between prototype objects:
// extends builds it, method calls walk it to find the right super, and instanceof and casts search
// it. Values needed after their operands are popped must hold a reference of their own first.
constexpr int kMaxClassChain = 256;  // a __proto__ cycle ends every walk
const char kNativeFile[] = "<native>";

bool IsClipHandle(const FytValue* v)
{
    return (v->getVtblIndex() == FytVFT_CharacterInstHandle && v->getIsDefined()) ||
           v->getVtblIndex() == FytVFT_CIHNone;
}

// The prototype object of a constructor, made and installed when it has none.
FytValue* EnsurePrototype(FytValue* ctor)
{
    // Returns null only for a value without a native hash or when the prototype cannot be made, so
    // callers must test the result.
    FytNativeHash* hash = ctor->GetNativeHashVirtual();
    if (!hash) return nullptr;
    if (!hash->mpPrototype) {
        if (auto* proto = new FytPrototype()) hash->SetPrototype(proto);
    }
    return hash->mpPrototype;
}

template <class Record, class Function> void DefineFunction(In& in, LocalContextT& local)
{
    auto* record = const_cast<Record*>(FytTakeRecord<Record>(local));
    // Skips the function's body, which follows its record in the stream. Without this the
    // definition would run straight into the code it defines.
    local.pInstruction += record->nCodeSize;
    // The pool in force at the definition is kept in the record, so that a later call from code
    // with another pool still finds the right constants.
    record->constantPool = in.constantPool;
    FytValue* function = new Function(in.mpCurrentFunction, record, local.pCurrentContext, true);
    if (!function) return;
    // A function without a name is an expression and goes on the stack; a named one is stored as a
    // variable and pushes nothing.
    if (!record->szName || !*record->szName) {
        in.stack.Push(function);
        return;
    }
    const QxStringC name(record->szName);
    // Holds the function across setVariable, so it stays valid up to the release below.
    function->AddRef();
    in.setVariable(FytContextValue(local), local.pCurWith, &name, function, 1, 1, 0);
    FytReleaseToResult(function);
}

// Takes a value off the stack with the stack's reference, or undefined when there is none.
FytValue* TakeOff(In& in)
{
    if (in.stack.GetCount() == 0) return gpUndefinedValue;
    FytValue* v = in.stackAt(0);
    // The reference is taken before the pop, which may drop the last other one. The caller gives
    // it back with FytReleaseToResult.
    v->AddRef();
    in.stack.Pop();
    return v;
}

}  // namespace

// --- the class model --------------------------------------------------------------

FytValue* _GetNextProto(FytValue* v)
{
    FytNativeHash* hash = v ? v->GetNativeHashVirtual() : nullptr;
    return hash ? hash->mp__proto__ : nullptr;
}

// Looks at exactly one level: a prototype is searched itself, an object or clip through its
// __proto__. A function stored directly on an instance is therefore not counted as a method
// implementation.
bool _HasMethodImplementation(FytValue* v, const QxStringC* name)
{
    if (!v) return false;
    FytValue* holder = nullptr;
    if (v->isKind(FytVFT_Prototype)) holder = v;
    else if (IsClipHandle(v) || v->isObject()) holder = _GetNextProto(v);
    FytNativeHash* hash = holder ? holder->GetNativeHashVirtual() : nullptr;
    return hash && hash->Lookup(name);
}

FytValue* _FindSuperImplementor(FytValue* v, const QxStringC* name)
{
    FytValue* p = _GetNextProto(v);
    // Starts one level above the value and returns the nearest prototype that has the method; the
    // limit of 256 steps makes a cyclic chain end with null.
    for (int i = 0; p && i < kMaxClassChain; ++i, p = _GetNextProto(p))
        if (_HasMethodImplementation(p, name)) return p;
    return nullptr;
}

// With a native hash on both sides the test is about inheritance; otherwise it only compares the
// kinds of the two values.
bool FytActionInterpreter::isObjectOfType(FytValue* pObject, FytValue* pType)
{
    if (pObject->ContainsNativeHashVirtual() && pType->ContainsNativeHashVirtual()) {
        FytValue* P = pType->GetNativeHashVirtual()->mpPrototype;
        // Plain objects answer for themselves, which lets their interface list count. Clips and
        // functions are tested by walking their chain for the type's prototype.
        if (pObject->isObject() && !IsClipHandle(pObject)) return pObject->c_object()->DoesImplementObject(P);
        FytValue* p = _GetNextProto(pObject);
        // A type without a prototype never matches, because the walk stops at null before
        // comparing.
        for (int i = 0; p && i < kMaxClassChain; ++i, p = _GetNextProto(p))
            if (p == P) return true;
        return false;
    }
    if (pObject->isScriptFunction() || pObject->isObject()) return false;
    return pObject->getVtblIndex() == pType->getVtblIndex();
}

// --- definitions ------------------------------------------------------------------

void In::_FunctionFytActionDefineFunction(In& in, LocalContextT& local)
{
    DefineFunction<FytAction_DefineFunction, FytScriptFunction1>(in, local);
}

void In::_FunctionFytActionDefineFunction2(In& in, LocalContextT& local)
{
    DefineFunction<FytAction_DefineFunction2, FytScriptFunction2>(in, local);
}

// --- calls ------------------------------------------------------------------------

void In::_FunctionFytActionCallFunction(In& in, LocalContextT& local)
{
    // Operands from the top: the function or its name, the argument count, then the arguments,
    // which stay in place for callFunction.
    FytValue* a = FytInput(in, 0);
    const int n = FytInput(in, 1)->toInteger();
    // When an array is given, its first element is the thing to call.
    if (a->isArray()) a = a->c_array()->get(0);
    FytValue* target = nullptr;
    FytValue* function = a;
    QxStringC name;
    if (a->isString()) {
        QxStringC scratch, member;
        name = FytNameOf(a, scratch);
        // The name may be a path. getContext splits it into the object that holds the function and
        // the member name, and that object becomes the context of the call.
        in.getContext(FytContextValue(local), local.pCurWith, &name, &target, member);
        function = in.getVariable(target, local.pCurWith, &member, 1, 1, 0);
    }
    // The popped operand may have been the only owner of the function, so it is held across both
    // the pop and the call.
    function->AddRef();
    FytPopInputs(in, 2);
    gFytOptCallStack->Push(name.c_str(), kNativeFile, nullptr, nullptr);
    in.callFunction(target ? target : FytContextValue(local), function, n, nullptr, nullptr, true);
    function->Release();
    gFytOptCallStack->Pop();
}

// Operands from the top: method name, object, argument count, arguments. The handler resolves the
// function, unwraps call and apply, sets the scope and the super override, and then calls. The
// pushes on the with, this and call stacks are undone at the end, in an order that matches their
// nesting.
void In::_FunctionFytActionCallMethod(In& in, LocalContextT& local)
{
    FytValue* a = FytInput(in, 0);
    FytValue* b = FytInput(in, 1);
    int n = FytInput(in, 2)->toInteger();
    QxStringC scratch;
    QxStringC name = FytNameOf(a, scratch);

    // super(...) and calling an object as a function.
    FytValue* function = nullptr;
    FytValue* thisOverride = nullptr;
    // An undefined name means that the object itself is called. If it is a prototype, this is
    // super(...): its constructor runs with the object now under construction as `this`, so the
    // superclass fills the same instance.
    if (a == gpUndefinedValue) {
        name = StringPool::GetString(SC_super);
        if (b->isKind(FytVFT_Prototype)) {
            function = static_cast<FytPrototype*>(b)->mp__constructor__;
            FytValue* made = in.createdObjectsStack.top();
            if (made && made->isObject()) thisOverride = made;
        } else {
            function = b;
        }
    }
    if (!b->getIsDefined()) {
        // Pops name, object and count plus the arguments, 5 values for a count of 2, and pushes
        // undefined. It happens before the first push on the this stack, so nothing needs undoing.
        FytPopInputs(in, static_cast<long>(n > 0 ? n : 0) + 3);
        in.stack.Push(gpUndefinedValue);
        return;
    }
    const bool pushedThis = in.thisStack.push(FytContextValue(local));
    if (!function || function == gpUndefinedValue) {
        if (a->isString() && b->getVtblIndex() == FytVFT_Extension) {
            FytNativeHash* hash = b->GetNativeHashVirtual();
            function = hash ? hash->Lookup(&name) : nullptr;
        } else {
            function = in.getVariable(b, nullptr, &name, 1, 1, 0);
        }
    }
    FytPopInputs(in, 1);
    b = TakeOff(in);
    FytValue* t = TakeOff(in);

    // f.call(receiver, ...) and f.apply(receiver, [...]).
    FytValue* receiver = b;
    receiver->AddRef();
    // Taken only if the lookup found nothing, so a class's own method named call or apply has
    // precedence.
    if ((!function || !function->getIsDefined()) && (name.EqualNoCase("apply") || name.EqualNoCase("call"))) {
        function = b;
        FytValue* chosen = gpUndefinedValue;
        // Normally t is the count and the receiver is the first argument: f.call(o, 1, 2) arrives
        // with n = 3 and goes on with n = 2. If t is not a number, it is taken as the receiver and
        // the count is read from the next value.
        if (FytIsNumber(t)) {
            if (n > 0) {
                FytValue* first = FytInput(in, 0);
                if (first->getIsDefined()) chosen = first;
                chosen->AddRef();
                FytPopInputs(in, 1);
                chosen->Release();  // kept alive by `receiver` below
                --n;
            }
        } else {
            chosen = t;
            n = FytInput(in, 0)->toInteger();
            if (n > 1) {
                FytValue* below = FytInput(in, 1);
                if (below->getIsDefined()) chosen = below;
                chosen->AddRef();
                FytPopInputs(in, 1);
                chosen->Release();
                --n;
            }
            FytPopInputs(in, 1);
        }
        FytReleaseToResult(receiver);
        receiver = chosen;
        receiver->AddRef();
        FytValue* top = FytInput(in, 0);
        if (name.EqualNoCase("apply") && top->isArray() && n > 0) {
            FytArray* args = top->c_array();
            // The array must outlive its own pop, because its elements are read from it
            // afterwards.
            args->AddRef();
            FytPopInputs(in, 1);
            // A full stack stops the scripts; the rest of a long array is not pushed.
            for (int i = args->GetLength() - 1; i >= 0 && !in.mpThrownValue; --i) in.stack.Push(args->get(i));
            // The array was one argument and its elements replace it: f.apply(o, [7, 8, 9]) has n
            // = 1 here and gets 1 - 1 + 3 = 3.
            n = n - 1 + args->GetLength();
            FytReleaseToResult(args);
        }
    }

    // The receiver becomes the scope of the call, unless it is a prototype of the current one.
    bool pushedWith = false;
    if (receiver->GetHasClass()) {
        FytValue* scope = receiver;
        // For a call through super with no scope pushed yet, the instance is used as the scope
        // instead of the prototype, so names in the method resolve to the instance's members.
        if (in.withStack.empty() && receiver == local.pSuper)
            scope = in.getVariable(FytContextValue(local), nullptr, &StringPool::GetString(SC_this), 1, 1, 0);
        bool isPrototypeOfCurrent = false;
        if (FytValue* w = in.withStack.top()) {
            // The current scope itself, or a clip whose parent is the current scope, skips the
            // chain search and is pushed as a new scope.
            const bool childOrSelf = receiver == w || (receiver->isCIH(false) && FytCIHGetParent(receiver) == w);
            FytValue* p = _GetNextProto(w);
            for (int i = 0; !childOrSelf && p && i < kMaxClassChain && !isPrototypeOfCurrent; ++i, p = _GetNextProto(p))
                isPrototypeOfCurrent = p == receiver;
        }
        if (!isPrototypeOfCurrent) {
            pushedWith = in.withStack.push(scope);
            if (pushedWith && scope->isObject()) scope->c_object()->SetIsInMainInst(true);
        }
    }

    // An inherited method's super is the prototype above the one that implements it.
    FytValue* superOverride = nullptr;
    // Take obj with the chain C, B, A, where only B's prototype has the method. C lacks it, the
    // search stops at B, and super becomes A. Without the override, super inside the method would
    // be worked out from the receiver and could lead back to B.
    if (name != StringPool::GetString(SC_super) && !_HasMethodImplementation(receiver, &name)) {
        if (FytValue* implementor = _FindSuperImplementor(receiver, &name)) superOverride = _GetNextProto(implementor);
    }

    gFytOptCallStack->Push(name.c_str(), kNativeFile, nullptr, nullptr);
    if (!function) function = gpUndefinedValue;
    if (receiver->isMCInParentChain()) {
        FytValue* self = receiver;
        if (receiver == gpGlobalMovieclipPrototype && in.thisStack.GetCount() > 1) self = in.thisStack.at(1);
        FytScriptFunctionBase* rebound = nullptr;
        FytCIH* ownClip = nullptr;
        if (receiver == local.pSuper && function->isScriptFunction() && local.pCurrentContext) {
            rebound = static_cast<FytScriptFunctionBase*>(function);
            ownClip = rebound->mpCIH;
            // The inherited function runs on the current clip instead of the one it was defined
            // in. The field is lent for this call without a change of references and must be put
            // back right after it.
            rebound->mpCIH = local.pCurrentContext;
        }
        in.callFunction(self, function, n, nullptr, superOverride, true);
        if (rebound) rebound->mpCIH = ownClip;
    } else {
        in.callFunction(receiver, function, n, thisOverride, superOverride, true);
        if (gFytOptCallStackGetScopeInfo && thisOverride) {
            const char* cls = thisOverride->GetClassName();
            gFytOptCallStack->Top().scope = cls && *cls ? cls : nullptr;
        }
    }
    // The flag is cleared before the pop, while the scope can still be reached through the stack;
    // an outer scope is left alone if the push was refused.
    if (pushedWith) {
        FytValue* w = in.withStack.top();
        if (w && w->isObject()) w->c_object()->SetIsInMainInst(false);
        in.withStack.pop();
    }
    gFytOptCallStack->Pop();
    // The array's pop and shift already hand their element's reference to the stack.
    if (pushedThis) in.thisStack.pop();
    // Three separate references are given back, even where receiver and b are the same value,
    // since each was taken on its own.
    FytReleaseToResult(receiver);
    FytReleaseToResult(b);
    FytReleaseToResult(t);
}

// --- construction -----------------------------------------------------------------

void In::_FunctionFytActionNewObject(In& in, LocalContextT& local)
{
    // Operands from the top: class name, argument count, arguments. Only the first two are popped
    // here; _createObject deals with the arguments.
    QxStringC scratch;
    const QxStringC name = FytNameOf(FytInput(in, 0), scratch);
    const int n = FytInput(in, 1)->toInteger();
    FytPopInputs(in, 2);
    FytValue* obj = _createObject(FytContextValue(local), local.pCurWith, &name, n, true);
    in.stack.Push(obj ? obj : gpUndefinedValue);
    // The stack holds its own reference after the push, so the one returned by _createObject is
    // dropped. A failed construction pushes undefined, which keeps the stack balanced.
    if (obj) obj->Release();
}

void In::_FunctionFytActionNewMethod(In& in, LocalContextT& local)
{
    QxStringC scratch;
    const QxStringC name = FytNameOf(FytInput(in, 0), scratch);
    // The count lies below the name and the object, so it is read before the pops move the
    // positions.
    const int n = FytInput(in, 2)->toInteger();
    FytPopInputs(in, 1);
    FytValue* b = TakeOff(in);
    FytPopInputs(in, 1);
    // The object serves as the context in which the class name is looked up, so the constructor is
    // found as its member.
    FytValue* obj = _createObject(b, local.pCurWith, &name, n, true);
    FytReleaseToResult(b);
    in.stack.Push(obj ? obj : gpUndefinedValue);
    if (obj) obj->Release();
}

// --- compact call codes -----------------------------------------------------------

void In::_FunctionFytActionCallFuncAndPop(In& in, LocalContextT& local)
{
    _FunctionFytActionCallFunction(in, local);
    // The call used as a statement: its one result is discarded.
    FytPopInputs(in, 1);
    FytDrainWhenEmpty(in);
}

void In::_FunctionFytActionCallFuncSetVar(In& in, LocalContextT& local)
{
    _FunctionFytActionCallFunction(in, local);
    // The variable's name was pushed before the call's operands, so the result now lies directly
    // above it, the order in which the assignment takes its two inputs.
    _FunctionFytActionSetVariable(in, local);
    FytDrainWhenEmpty(in);
}

void In::_FunctionFytActionCallMethodPop(In& in, LocalContextT& local)
{
    _FunctionFytActionCallMethod(in, local);
    FytPopInputs(in, 1);
    FytDrainWhenEmpty(in);
}

void In::_FunctionFytActionCallMethodSetVar(In& in, LocalContextT& local)
{
    _FunctionFytActionCallMethod(in, local);
    _FunctionFytActionSetVariable(in, local);
    FytDrainWhenEmpty(in);
}

void In::_FunctionFytActionDictCallFuncPop(In& in, LocalContextT& local)
{
    // A one-byte index from the code stream picks the constant, so entries 0 to 255 can be
    // reached. Once it is pushed, the stack looks as it would for the plain opcode.
    in.stack.Push(FytDictionaryEntry(in, FytTakeUnpadded<uint8_t>(local)));
    _FunctionFytActionCallFuncAndPop(in, local);
}

void In::_FunctionFytActionDictCallFuncSetVar(In& in, LocalContextT& local)
{
    in.stack.Push(FytDictionaryEntry(in, FytTakeUnpadded<uint8_t>(local)));
    _FunctionFytActionCallFuncSetVar(in, local);
}

void In::_FunctionFytActionDictCallMethodPop(In& in, LocalContextT& local)
{
    // Here the constant takes the place of the method name, above the object and the count that
    // are already on the stack.
    in.stack.Push(FytDictionaryEntry(in, FytTakeUnpadded<uint8_t>(local)));
    _FunctionFytActionCallMethodPop(in, local);
}

void In::_FunctionFytActionDictCallMethodSetVar(In& in, LocalContextT& local)
{
    in.stack.Push(FytDictionaryEntry(in, FytTakeUnpadded<uint8_t>(local)));
    _FunctionFytActionCallMethodSetVar(in, local);
}

// --- class operators --------------------------------------------------------------

void In::_FunctionFytActionExtends(In& in, LocalContextT&)
{
    // The superclass is on top and the subclass below it. If either is unsuitable, both are popped
    // and nothing is linked.
    FytValue* superclass = FytInput(in, 0);
    FytValue* subclass = FytInput(in, 1);
    if (superclass->ContainsNativeHashVirtual() && subclass->isScriptFunction()) {
        // Both prototypes are made now if absent, so the link has two ends and a later
        // _createObject finds this prototype instead of making a fresh one.
        FytValue* superProto = EnsurePrototype(superclass);
        FytValue* subProto = EnsurePrototype(subclass);
        if (superProto && subProto) {
            superProto->SetClassName(superclass->GetClassName());
            subProto->SetClassName(subclass->GetClassName());
            static_cast<FytPrototype*>(subProto)->SetSuperConstructor(superclass);
            superclass->SetHasClass(1);
            subclass->SetHasClass(1);
            // This link is what the chain walks follow: from an instance to the subclass prototype
            // and on to the superclass prototype.
            subProto->GetNativeHashVirtual()->Set__Proto__(superProto);
        }
    }
    FytPopInputs(in, 2);
}

void In::_FunctionFytActionInstanceOf(In& in, LocalContextT&)
{
    if (in.stack.GetCount() < 2) {
        // With too few operands, those present are consumed and undefined is the result, so one
        // value is still left for the code that follows.
        FytReplaceInputs(in, in.stack.GetCount(), gpUndefinedValue);
        return;
    }
    // The type is on top and the object below it, the reverse of the parameter order of
    // isObjectOfType.
    FytReplaceInputs(in, 2, FytBoolean::Create(in.isObjectOfType(FytInput(in, 1), FytInput(in, 0))));
}

void In::_FunctionFytActionCastOp(In& in, LocalContextT&)
{
    if (in.stack.GetCount() < 2) {
        FytReplaceInputs(in, in.stack.GetCount(), gpUndefinedValue);
        return;
    }
    FytValue* object = FytInput(in, 1);
    // A cast never converts: it gives back the same object, or undefined when the type does not
    // match.
    FytReplaceInputs(in, 2, in.isObjectOfType(object, FytInput(in, 0)) ? object : gpUndefinedValue);
}

void In::_FunctionFytActionImplementsOp(In& in, LocalContextT&)
{
    FytValue* cls = FytInput(in, 0);
    const int n = FytInput(in, 1)->toInteger();
    // The class, the count and the interfaces are popped together on both paths. A count of 2
    // means 4 operands, with the interfaces at positions 2 and 3; a negative count is treated as
    // 0.
    const long operands = static_cast<long>(n > 0 ? n : 0) + 2;
    if (!cls->isScriptFunction() && !cls->isNativeFunction()) {
        FytPopInputs(in, operands);
        return;
    }
    auto* interfaces = new FytArray();
    int stored = 0;
    for (int i = 0; interfaces && i < n; ++i) {
        FytValue* face = FytInput(in, i + 2);
        if (face == gpUndefinedValue || !face->ContainsNativeHashVirtual()) continue;
        // The prototype is stored, not the interface's constructor, because type tests compare
        // prototypes. The index grows only for entries that are kept, so skipped ones leave no
        // holes and `stored` is the true length.
        if (FytValue* proto = EnsurePrototype(face)) interfaces->set(stored++, proto);
    }
    // The list is kept on the class; _createObject passes it to instances made later.
    if (interfaces && cls->ContainsNativeHashVirtual()) cls->c_object()->SetImplementedObjects(interfaces, stored);
    FytPopInputs(in, operands);
}
