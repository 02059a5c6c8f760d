// Turning the names and paths scripts use (score, menu.item3.label,
// _root.menu:score, /menu) into values and storage places.
#include "fyt/FytActionInterpreter.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/script/FytGlobalFunctions.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytString.h"

namespace {

// A simple name has no character below '0' and no ':': no dot, slash or colon
// can make it a path.
bool FytIsSimpleName(const QxStringC& name)
{
    const char* p = name.c_str();
    for (unsigned long i = 0, n = name.Size(); i < n; ++i)
        if (static_cast<unsigned char>(p[i]) < '0' || p[i] == ':') return false;
    return true;
}

QxStringC FytSlice(const QxStringC& s, unsigned long from, unsigned long to)
{
    QxStringC out;
    if (to > from) out.Append(s.c_str() + from, to - from);
    return out;
}

bool FytIsShapeClip(const FytValue* v)
{
    return v->isCIH(false) && static_cast<const FytCIH*>(v)->GetKind() == FytCharacterType_Shape;
}

// Stores under a name in a member table; a clip-event handler name on a plain
// object keeps the table's handler mask in step.
void FytStoreInHash(FytNativeHash* hash, FytValue* owner, const QxStringC* name, FytValue* value)
{
    // A null or undefined value is passed on as a cleared handler.
    hash->Set(name, value);
    if (!owner->isCIH(false)) hash->UpdateObjectMethods(owner, name, !value || !value->getIsDefined());
}

}  // namespace

// Splits a path into the object that holds the last part and that part's name, without looking the
// last part up. "menu.item3.label" gives item3 and "label"; "_root.menu:score" gives menu and
// "score". The result tells only whether the path began with '/'; failure shows as a null context.
bool FytActionInterpreter::getContext(FytValue* pCurrentContext, FytValue* pWith, const QxStringC* pVarName,
                                      FytValue** ppContext, QxStringC& sName)
{
    *ppContext = nullptr;
    sName.Clear();
    const QxStringC& path = *pVarName;
    const char* p = path.c_str();
    const unsigned long n = path.Size();
    unsigned long i = 0;
    bool absolute = false;
    FytValue* cur = pCurrentContext;
    if (n > 0 && p[0] == '/') {
        absolute = true;
        i = 1;
        // A leading slash starts from level 0 whatever the current context is. Later slashes are
        // not separators here and stay in their component.
        cur = _FytGetAnimationAtLevel(0);
    }
    bool lookedUp = false;
    unsigned long start = i;
    while (i < n) {
        if (p[i] == '.' && i + 1 < n && p[i + 1] == '.') {  // ".." stays in the component
            i += 2;
            continue;
        }
        if (p[i] == '.' || p[i] == ':') {
            if (p[i] == '.' && i + 1 == n) return absolute;  // a trailing dot names nothing
            const QxStringC component = FytSlice(path, start, i);
            // The with object takes part only until a dotted component has been found; later ones
            // are searched from the object before them.
            FytValue* found = cur ? cur->findChild(&component, lookedUp ? nullptr : pWith, false) : nullptr;
            if (p[i] == ':') {
                if (found) {
                    *ppContext = found;
                    sName = FytSlice(path, i + 1, n);  // taken literally, dots included
                    return absolute;
                }
            } else {
                // A dotted component that is not found ends the walk with a null context and an
                // empty name. One before a colon is passed over instead, and the rest is read from
                // the same place.
                if (!found) return absolute;
                cur = found;
                lookedUp = true;
            }
            start = ++i;
            continue;
        }
        ++i;
    }
    sName = FytSlice(path, start, n);
    *ppContext = pWith && !lookedUp ? pWith : cur;
    return absolute;
}

// Searches in a fixed order and returns the first hit: the target of an absolute path, the
// function scope chain, the target's own members, its children, then again without the with
// object, and last the clip the running function belongs to. A miss gives undefined, not null.
FytValue* FytActionInterpreter::getVariable(FytValue* pCurrentContext, FytValue* pWith, const QxStringC* pVarName,
                                            int bGlobal, int bLookInFunctionScope, int bIsMember)
{
    if (!pVarName || pCurrentContext == gpUndefinedCIH) return gpUndefinedValue;
    // A name starting with '$' is never looked up; its own text comes back as a string.
    if (pVarName->Size() > 0 && (*pVarName)[0] == '$') {
        FytValue* s = FytStringFromText(*pVarName);
        return s ? s : gpUndefinedValue;
    }
    FytValue* target = pCurrentContext;
    const QxStringC* name = pVarName;
    QxStringC split;
    bool absolute = false;
    // Parsing is skipped for a simple name with no with object. A member name is never treated as
    // a path, so dots in it are literal.
    if (!bIsMember && (pWith || !FytIsSimpleName(*pVarName))) {
        absolute = getContext(pCurrentContext, pWith, pVarName, &target, split);
        name = &split;
    }
    // An empty name means the path led to an object itself: "/" with no with object gives level 0.
    // After a trailing dot there is no target, so the result is undefined.
    if (name->Size() == 0) return target ? target : gpUndefinedValue;
    // Tried before the function scope, so a local of the same name cannot hide what an absolute
    // path names.
    if (absolute && target) {
        if (FytValue* hit = target->findChild(name, pWith, false)) return hit;
    }
    if (bLookInFunctionScope && mpCurrentFunction) {
        if (FytValue* hit = FytScriptFunctionBase::GetInScopeChain(name)) return hit;
    }
    if (!target || !target->getIsDefined()) {
        // The retry passes a null with object, so it can recurse only once; it also turns the
        // scope search on and reads the name as a path.
        if (pWith) return getVariable(pCurrentContext, nullptr, pVarName, bGlobal, 1, 0);
        return gpUndefinedValue;
    }
    if (FytValue* hit = target->objectMemberLookup(target, name)) return hit;
    if (FytValue* hit = target->findChild(name, bGlobal && bIsMember ? target : pWith, false)) return hit;
    if (pWith) return getVariable(pCurrentContext, nullptr, pVarName, bGlobal, 1, 0);
    if (!target->isCIH(false) && mpCurrentFunction && !bIsMember) {
        if (FytValue* root = mpCurrentFunction->mpParentAnim) {
            if (FytNativeHash* hash = root->GetNativeHashVirtual()) {
                if (FytValue* hit = hash->Lookup(name)) return hit;
            }
        }
    }
    // Reached only when every search above has failed, so the host hears of names that exist
    // nowhere.
    if (gFytFuncs.pfnUninitializedVarAccess) gFytFuncs.pfnUninitializedVarAccess(pVarName->c_str());
    return gpUndefinedValue;
}

// Finds the target as getVariable does, then offers the value to the target's own member handling
// before any table. False means a null name, no target or a shape clip; a value that finds no
// table later on still returns true.
bool FytActionInterpreter::setVariable(FytValue* pCurrentContext, FytValue* pWith, const QxStringC* pVarName,
                                       FytValue* pValue, int bGlobal, int bLookInFunctionScope, int bIsMember)
{
    if (!pVarName) return false;
    FytValue* target = pCurrentContext;
    const QxStringC* name = pVarName;
    QxStringC split;
    if (!bIsMember && (pWith || !FytIsSimpleName(*pVarName))) {
        getContext(pCurrentContext, pWith, pVarName, &target, split);
        name = &split;
    }
    if (!target || FytIsShapeClip(target)) return false;
    if (target->getIsDefined() && target->objectMemberSet(target, name, pValue)) return true;

    // A non-global store inside a function goes to its local scope, even if an outer variable has
    // the same name; outside one it goes to the target's table.
    if (!bGlobal) {
        if (mpCurrentFunction) {
            FytScriptFunctionBase::SetInLocalScope(name, pValue);
        } else if (FytNativeHash* hash = target->GetNativeHashVirtual()) {
            FytStoreInHash(hash, target, name, pValue);
        }
        return true;
    }
    // Updates a variable that already exists in the scope chain; a new name falls through to the
    // target instead of becoming a local.
    if (bLookInFunctionScope && mpCurrentFunction && FytScriptFunctionBase::SetWhereExistsInScopeChain(name, pValue))
        return true;
    FytValue* owner = target;
    FytNativeHash* hash = target->GetNativeHashVirtual();
    // A null value for a name the with object does not have is stored in the current context,
    // leaving the with object untouched.
    if (hash && target == pWith && !pValue && !hash->Lookup(name) && pCurrentContext) {
        owner = pCurrentContext;
        hash = pCurrentContext->GetNativeHashVirtual();
    }
    if (hash) {
        FytStoreInHash(hash, owner, name, pValue);
        // A function stored on Object's prototype gets a prototype that leads
        // nowhere, so the two prototypes do not hold each other.
        if (owner == gpGlobalObjectPrototype && pValue && pValue->isScriptFunction())
            if (FytValue* proto = pValue->GetNativeHashVirtual()->mpPrototype)
                proto->GetNativeHashVirtual()->Set__Proto__(nullptr);
        return true;
    }
    // The target has no member table here. Inside a function the store moves to the clip the
    // function belongs to, and for a button to its parent; a member store on a plain value changes
    // nothing.
    if (!target->isCIH(false) && mpCurrentFunction && !bIsMember) {
        FytValue* root = mpCurrentFunction->mpParentAnim;
        if (FytNativeHash* rootHash = root ? root->GetNativeHashVirtual() : nullptr)
            FytStoreInHash(rootHash, root, name, pValue);
    } else if (target->isCIH(false) && static_cast<FytCIH*>(target)->GetKind() == FytCharacterType_Button) {
        FytCIH* parent = static_cast<FytCIH*>(target)->GetParent();
        if (FytNativeHash* parentHash = parent ? parent->GetNativeHashVirtual() : nullptr)
            FytStoreInHash(parentHash, parent, name, pValue);
    }
    return true;
}

// Returns only clips and values with a member table, so a path that ends at a number or a plain
// string gives null. An empty path means the current context.
FytValue* FytActionInterpreter::getObject(FytValue* pCurrentContext, FytValue* pWith, const QxStringC* path)
{
    if (!path || path->Size() == 0) return pCurrentContext;
    FytValue* target = nullptr;
    QxStringC name;
    getContext(pCurrentContext, pWith, path, &target, name);
    if (!target) return nullptr;
    if (name.Size() == 0) return target->ContainsNativeHashVirtual() || target->isCIH(false) ? target : nullptr;
    FytValue* hit = target->findChild(&name, pWith, false);
    return hit && (hit->ContainsNativeHashVirtual() || hit->isCIH(false)) ? hit : nullptr;
}

// An object or clip stands for itself and a string is resolved as a path; anything else gives
// null. The optional ppInst receives the same pointer as the result.
FytValue* FytActionInterpreter::valueToObject(FytValue* pCurrentContext, FytValue* pWith, FytValue* pVal,
                                              FytValue** ppInst)
{
    FytValue* obj = nullptr;
    if (pVal && (pVal->isCIH(false) || pVal->ContainsNativeHashVirtual())) {
        obj = pVal;
    } else if (pVal && pVal->isString()) {
        QxStringC scratch;
        const QxStringC& path = pVal->Get_ToString(scratch);
        obj = getObject(pCurrentContext, pWith, &path);
    }
    if (ppInst) *ppInst = obj;
    return obj;
}

void FytActionInterpreter::loadVariables(FytValue* pContext, FytValue* pWith, const QxStringC* url)
{
    FytValue* text = nullptr;
    if (url && url->Size() > 0) {
        // An empty url goes to the separate callback below. When the callback needed is not set,
        // text stays null and no variable changes.
        if (gFytFuncs.pfnLoadVariables) text = gFytFuncs.pfnLoadVariables(url->c_str());
    } else if (gFytFuncs.pfnLoadVariablesNULL) {
        text = gFytFuncs.pfnLoadVariablesNULL();
    }
    if (!text) return;
    QxStringC body;
    text->toString(body);
    // Pairs key=value joined by '&', each part URL-encoded; a part without '=' ends the decoding.
    QxStringC key, value;
    // Pairs are stored in order, so "a=1&a=2" leaves a at "2".
    for (const char* p = urlDecode(body.c_str(), key, value); p; p = urlDecode(p, key, value)) {
        // A pair such as "=5" is skipped, but decoding goes on with the next.
        if (key.Size() == 0) continue;
        if (FytValue* s = FytStringFromText(value)) {
            // Held across the store, so the string lives through it; the release then leaves only
            // the references the store took.
            s->AddRef();
            // The key is not a member name, so it may be a path: "menu.score=5" sets score in
            // menu. The value is stored as a string.
            setVariable(pContext, pWith, &key, s, 1, 1, 0);
            s->Release();
        }
    }
}
