// Resolving a name from a value: the special object names, then the member
// tables along the __proto__ chain, the global extension object and _global.
#include <cstdlib>
#include <cstring>

#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/FytActionInterpreter.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/script/FytObjectIndex.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytObject.h"

namespace {

constexpr int kMaxProtoChain = 256;  // a __proto__ cycle ends the walk

FytValue* ProtoOf(const FytValue* v)
{
    if (!v) return nullptr;
    FytNativeHash* hash = v->GetNativeHashVirtual();
    return hash ? hash->mp__proto__ : nullptr;
}

// True when `target` is met following __proto__ links from `from`.
bool OnProtoChain(const FytValue* from, const FytValue* target)
{
    // The walk starts one link up, so a value does not count as being on its own chain.
    const FytValue* p = ProtoOf(from);
    for (int i = 0; p && i < kMaxProtoChain; ++i, p = ProtoOf(p))
        if (p == target) return true;
    return false;
}

bool IsClip(const FytValue* v) { return v && v->isCIH(false); }

FytValue* TopmostAncestor(FytValue* clip)
{
    for (int i = 0; i < kMaxProtoChain; ++i) {
        FytValue* parent = FytCIHGetParent(clip);
        if (!parent) break;
        clip = parent;
    }
    return clip;
}

// Chooses between the top of the this stack, the top of the with stack and the value the search
// began from. One of the latter two is used only if it is the current this or inherits from it;
// otherwise the current this stands.
FytValue* ResolveThis(FytValue* self)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    FytValue* t = in.thisStack.top();
    if (t == self) return t;
    FytValue* u = in.withStack.top();
    // The with object is tested before self, so it wins when both inherit from the current this.
    if (u && u->getIsDefined() && (u == t || OnProtoChain(u, t))) return u;
    if (t && OnProtoChain(self, t)) return self;
    return t;
}

FytValue* ResolveSuper(FytValue* self)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    FytValue* t = in.thisStack.top();
    FytValue* p = ProtoOf(t);
    // From here on p can be used without a null test; a this without a prototype is treated as
    // having undefined.
    if (!p) p = gpUndefinedValue;
    // This branch covers a lookup that began from some other value than this, where this is not a
    // clip itself but has one in its parent chain.
    if (t && t != self && !IsClip(t) && t->isMCInParentChain()) {
        if (t->isObject() && static_cast<FytObject*>(t)->GetIsInMainInst()) {
            // For an object flagged as in its main instance, the search moves one link further up;
            // otherwise p itself is the answer.
            if (p->GetNativeHashVirtual()) return p->GetNativeHashVirtual()->mp__proto__;
            return p;
        }
        return p;
    }
    if (t && t->isKind(FytVFT_Prototype)) return p;
    if (p->isKind(FytVFT_Prototype) && static_cast<FytPrototype*>(p)->mp__constructor__) {
        if (in.withStack.top() == t && t) {
            // While a clip's constructor runs, its direct prototype is the answer; at other times
            // it is the next one up. An object makes the same choice by GetHasClass.
            if (IsClip(t)) return (static_cast<FytCIH*>(t)->mnBits & FytCIH::kInCtor) ? p : ProtoOf(p);
            if (t->isObject()) return t->GetHasClass() ? ProtoOf(p) : p;
        }
        return p;
    }
    FytValue* pp = ProtoOf(p);
    return pp ? pp : gpUndefinedValue;
}

// True means that the name is reserved, not that it has a value: *result may be null, and
// findChild then returns null without searching any table.
bool IsSpecialName(const QxStringC& name, FytValue* self, FytValue* w, FytValue** result)
{
    const ObjectIndexEntry* entry = ObjectIndex::in_word_set(name.c_str(), name.Size());
    if (!entry) return false;
    const int code = entry->code;
    if (code >= ObjectIndex_Level0 && code <= ObjectIndex_Level9) {
        *result = _FytGetAnimationAtLevel(code - ObjectIndex_Level0);
        return true;
    }
    // The level codes form two ranges, so the second adds its own base: the code two past Level10
    // gives 10 + 2, level 12.
    if (code >= ObjectIndex_Level10 && code <= ObjectIndex_Level24) {
        *result = _FytGetAnimationAtLevel(10 + code - ObjectIndex_Level10);
        return true;
    }
    switch (code) {
    case ObjectIndex_Global: *result = gpGlobalGlobalObject; break;
    case ObjectIndex_Key: *result = gpGlobalKeyObject; break;
    case ObjectIndex_Math: *result = gpGlobalMathObject; break;
    case ObjectIndex_String: *result = gpGlobalStringObject; break;
    case ObjectIndex_Stage: *result = gpGlobalStageObject; break;
    case ObjectIndex_FytUtil: *result = gpGlobalFytUtilObject; break;
    case ObjectIndex_Extern: *result = gpExternValue; break;
    case ObjectIndex_Mouse: *result = gpUndefinedValue; break;
    case ObjectIndex_This: *result = ResolveThis(self); break;
    // Climbs from the searched value if it is a clip, else from the root clip of the running
    // function, and falls back to level 0 when neither is a clip.
    case ObjectIndex_Root:
        if (IsClip(w) || (w && w->getVtblIndex() == FytVFT_CIHNone)) {
            *result = TopmostAncestor(w);
        } else if (FytValue* anim = FytCurrentFunctionParentAnim(); IsClip(anim)) {
            *result = TopmostAncestor(anim);
        } else {
            *result = _FytGetAnimationAtLevel(0);
        }
        break;
    case ObjectIndex_Parent: *result = IsClip(w) ? FytCIHGetParent(w) : nullptr; break;
    case ObjectIndex_Super: *result = ResolveSuper(self); break;
    default: *result = nullptr; break;  // _target and AlternateInput are not found
    }
    return true;
}

}  // namespace

FytValue* FytValue::findChild(const QxStringC* pName, FytValue* withObject, bool)
{
    if (!pName) return nullptr;
    FytValue* w = withObject ? withObject : this;
    FytValue* special = nullptr;
    // Reserved names come before the test for undefined, so _global or a level resolves even from
    // an undefined value, and a member with the same name cannot hide them.
    if (IsSpecialName(*pName, this, w, &special)) return special;
    if (!w->getIsDefined()) return nullptr;

    const FytValue* v = w;
    for (int i = 0; v && i < kMaxProtoChain; ++i) {
        FytNativeHash* hash = v->GetNativeHashVirtual();
        if (!hash) break;
        // The first table that has the name wins, so an object's own member hides one from its
        // prototype.
        if (FytValue* member = hash->Lookup(pName)) return member;
        v = hash->mp__proto__;
    }
    if (gpGlobalExtensionObject) {
        if (FytValue* member = gpGlobalExtensionObject->GetNativeHashVirtual()->Lookup(pName)) return member;
    }
    // _global is left out when the caller passes this very value as withObject. A null withObject
    // differs from this, so _global is searched then.
    if (withObject != this && gpGlobalGlobalObject)
        return gpGlobalGlobalObject->GetNativeHashVirtual()->Lookup(pName);
    return nullptr;
}
