// Resolving a name from a value: the special object names, then the member
// tables along the __proto__ chain, the global extension object and _global.
#include <cstdlib>
#include <cstring>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytInterim.h"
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

FytValue* ResolveThis(FytValue* self)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    FytValue* t = in.thisStack.top();
    if (t == self) return t;
    FytValue* u = in.withStack.top();
    if (u && u->getIsDefined() && (u == t || OnProtoChain(u, t))) return u;
    if (t && OnProtoChain(self, t)) return self;
    return t;
}

FytValue* ResolveSuper(FytValue* self)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    FytValue* t = in.thisStack.top();
    FytValue* p = ProtoOf(t);
    if (!p) p = gpUndefinedValue;
    if (t && t != self && !IsClip(t) && t->isMCInParentChain()) {
        if (t->isObject() && static_cast<FytObject*>(t)->GetIsInMainInst()) {
            if (p->GetNativeHashVirtual()) return p->GetNativeHashVirtual()->mp__proto__;
            return p;
        }
        return p;
    }
    if (t && t->isKind(FytVFT_Prototype)) return p;
    if (p->isKind(FytVFT_Prototype) && static_cast<FytPrototype*>(p)->mp__constructor__) {
        if (in.withStack.top() == t && t) {
            // Interim: a clip inside its constructor gives p once clips exist.
            if (IsClip(t)) return ProtoOf(p);
            if (t->isObject()) return t->GetHasClass() ? ProtoOf(p) : p;
        }
        return p;
    }
    FytValue* pp = ProtoOf(p);
    return pp ? pp : gpUndefinedValue;
}

// _level0 to _level24; -1 for any other name.
int LevelNumber(const char* name)
{
    if (std::strncmp(name, "_level", 6) != 0 || !name[6]) return -1;
    int n = 0;
    for (const char* p = name + 6; *p; ++p) {
        if (*p < '0' || *p > '9') return -1;
        n = n * 10 + (*p - '0');
        if (n > 24) return -1;
    }
    return n;
}

bool IsSpecialName(const char* name, FytValue* self, FytValue* w, FytValue** result)
{
    const int level = LevelNumber(name);
    if (level >= 0) {
        *result = _FytGetAnimationAtLevel(level);
        return true;
    }
    struct Fixed {
        const char* name;
        FytValue** global;
    };
    static const Fixed fixed[] = {
        {"_global", &gpGlobalGlobalObject}, {"Key", &gpGlobalKeyObject},     {"Math", &gpGlobalMathObject},
        {"String", &gpGlobalStringObject},  {"Stage", &gpGlobalStageObject}, {"FytUtil", &gpGlobalFytUtilObject},
        {"extern", &gpExternValue},         {"Mouse", &gpUndefinedValue},
    };
    for (const Fixed& f : fixed) {
        if (std::strcmp(name, f.name) == 0) {
            *result = *f.global;
            return true;
        }
    }
    if (std::strcmp(name, "this") == 0) {
        *result = ResolveThis(self);
    } else if (std::strcmp(name, "_root") == 0) {
        if (IsClip(w) || (w && w->getVtblIndex() == FytVFT_CIHNone)) {
            *result = TopmostAncestor(w);
        } else if (FytValue* anim = FytCurrentFunctionParentAnim(); IsClip(anim)) {
            *result = TopmostAncestor(anim);
        } else {
            *result = _FytGetAnimationAtLevel(0);
        }
    } else if (std::strcmp(name, "_parent") == 0) {
        *result = IsClip(w) ? FytCIHGetParent(w) : nullptr;
    } else if (std::strcmp(name, "super") == 0) {
        *result = ResolveSuper(self);
    } else if (std::strcmp(name, "_target") == 0 || std::strcmp(name, "AlternateInput") == 0) {
        *result = nullptr;
    } else {
        return false;
    }
    return true;
}

}  // namespace

FytValue* FytValue::findChild(const QxStringC* pName, FytValue* withObject, bool)
{
    if (!pName) return nullptr;
    FytValue* w = withObject ? withObject : this;
    FytValue* special = nullptr;
    if (IsSpecialName(pName->c_str(), this, w, &special)) return special;
    if (!w->getIsDefined()) return nullptr;

    const FytValue* v = w;
    for (int i = 0; v && i < kMaxProtoChain; ++i) {
        FytNativeHash* hash = v->GetNativeHashVirtual();
        if (!hash) break;
        if (FytValue* member = hash->Lookup(pName)) return member;
        v = hash->mp__proto__;
    }
    if (gpGlobalExtensionObject) {
        if (FytValue* member = gpGlobalExtensionObject->GetNativeHashVirtual()->Lookup(pName)) return member;
    }
    if (withObject != this && gpGlobalGlobalObject)
        return gpGlobalGlobalObject->GetNativeHashVirtual()->Lookup(pName);
    return nullptr;
}
