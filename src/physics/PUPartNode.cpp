// Installed part collections: the blend between two level collections and
// the option scaling, for float, integer and axle-pair values.
#include "physics/PUPartNode.h"

#include "attrib/Array.h"
#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/HashMap.h"
#include "attrib/gen/AttribGen.h"
#include "core/ConsoleArith.h"
#include "core/Korb.hpp"
#include "core/containers/XVector.h"
#include "core/memory/MemCategory.h"

#include <cmath>

namespace {

float Blend(float lo, float hi, float f) { return lo * (1.0f - f) + hi * f; }
int Blend(int lo, int hi, float f) { return FloatToInt32Sat(Blend(static_cast<float>(lo), static_cast<float>(hi), f)); }
AxlePair Blend(const AxlePair& lo, const AxlePair& hi, float f)
{
    return AxlePair{Blend(lo.Front, hi.Front, f), Blend(lo.Rear, hi.Rear, f)};
}

float Scale(float v, const BrevnakMod& mod, float s) { return v * (1.0f + mod.ScaleF * s); }
int Scale(int v, const BrevnakMod& mod, float s) { return FloatToInt32Sat(Scale(static_cast<float>(v), mod, s)); }
AxlePair Scale(const AxlePair& v, const BrevnakMod& mod, float s)
{
    return AxlePair{v.Front * (1.0f + mod.ScaleF * s), v.Rear * (1.0f + mod.ScaleR * s)};
}

// Runs fn with a null pointer of the value type of the blendable types;
// other types are left alone.
template <typename Fn>
void ForBlendableType(unsigned int typeKey, Fn fn)
{
    switch (typeKey) {
    case Attrib::TypeName::Float: fn(static_cast<float*>(nullptr)); break;
    case Attrib::TypeName::Int: fn(static_cast<int*>(nullptr)); break;
    case Attrib::TypeName::AxlePair: fn(static_cast<AxlePair*>(nullptr)); break;
    default: break;
    }
}

// An array of the class's fixed layout is not added anew: the node's copy
// of the layout holds it, with the count it was copied with. It takes n
// elements as far as its room goes (the smaller of its header's capacity and
// the class's own, which the layout was checked against).
void GrowLayoutArray(const Attrib::Instance& node, const Attrib::Attribute& attribute, unsigned int n)
{
    if (!attribute.IsMutable() || !attribute.mInternal->IsArray() || !attribute.mInternal->IsLayout()) return;
    const Attrib::Collection* owner = attribute.GetCollection();
    Attrib::Array* array = attribute.mInternal->GetArray(node.GetLayoutPointer(), owner);
    const Attrib::Definition* def = owner->GetClass()->GetDefinition(attribute.GetKey());
    if (array == nullptr || def == nullptr || array->mCount >= n) return;
    const unsigned int room = array->mAlloc < def->mMaxCount ? array->mAlloc : def->mMaxCount;
    array->mCount = static_cast<u16>(n < room ? n : room);
}

// Writes value(i) into elements 0..n-1 of the node's own copy of key. The
// values are worked out first: adding the key to the node's table hides the
// values it inherits.
template <typename T, typename Value>
void Rewrite(Attrib::Instance& node, unsigned int key, unsigned int n, Value value)
{
    xcore::xvector<T, _kCategoryIndex_Physics, 0> values;
    for (unsigned int i = 0; i < n; ++i) values.push_back(value(i));
    node.Add(key, n);  // nothing when the node already owns the key
    Attrib::Attribute attribute = node.Get(key);
    GrowLayoutArray(node, attribute, n);
    for (unsigned int i = 0; i < n; ++i) attribute.Set<T>(i, values[i]);
}

}  // namespace

PUPartNode::PUPartNode(const Attrib::RefSpec& low, const Attrib::RefSpec& high, float fraction) : Instance(low, 0)
{
    if (fraction >= 1.0f) {
        Change(high);
        return;
    }
    if (fraction <= 0.0f || !MakeRuntime()) return;
    const Attrib::Instance lo(low, 0);
    const Attrib::Instance hi(high, 0);
    for (Attrib::AttributeIterator it = hi.Iterator(); it.Valid(); it.Advance()) {
        const unsigned int key = it.GetKey();
        const Attrib::Attribute hiValue = hi.Get(key);
        const Attrib::Attribute loValue = lo.Get(key);
        if (!loValue.IsValid() || loValue.GetType() != hiValue.GetType()) continue;
        const unsigned int n = loValue.GetLength() > hiValue.GetLength() ? loValue.GetLength() : hiValue.GetLength();
        ForBlendableType(hiValue.GetType(), [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            Rewrite<T>(*this, key, n,
                       [&](unsigned int i) { return Blend(loValue.Get<T>(i), hiValue.Get<T>(i), fraction); });
        });
    }
}

bool PUPartNode::MakeRuntime()
{
    if (IsDynamic()) return true;
    return Modify(GenerateUniqueKey("part_upgrade"), 0);
}

void PUPartNode::SetOptions(const Physics::Upgrades::Part& part)
{
    if (part.Options == 0) return;
    const float w = part.GetWeight();
    const char* name = w < 0.0f ? "low" : (w > 0.0f ? "high" : "default");
    const float s = std::fabs(w);
    if (!MakeRuntime()) return;
    const Attrib::Gen::partoptions modifiers(Attrib::StringHash32(name), 0);
    const Attrib::Attribute mod_attribute = modifiers.Get(GetClass());
    if (!mod_attribute.IsValid()) return;  // nothing to scale in this part class
    if (!(mod_attribute.GetType()== Attrib::TypeName::BrevnakMod))
        bAssertFail("mod_attribute.GetType()== Attrib::TypeName::BrevnakMod", KORB_FILE, __LINE__);
    for (unsigned int j = 0; j < mod_attribute.GetLength(); ++j) {
        const BrevnakMod mod = mod_attribute.Get<BrevnakMod>(j);
        const Attrib::Attribute target = Get(mod.DefinitionKey);
        const unsigned int n = target.GetLength();
        if (n == 0) continue;
        ForBlendableType(target.GetType(), [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            Rewrite<T>(*this, mod.DefinitionKey, n, [&](unsigned int i) { return Scale(target.Get<T>(i), mod, s); });
        });
    }
}
