// The collection-key references of a gameplay collection: every element of
// every "GCollectionKey" attribute (except "Children") of the collection,
// then of its parent, grandparent and so on.
#pragma once

#include <cstring>

#include "attrib/Collection.h"
#include "attrib/TypeDesc.h"
#include "attrib/gen/AttribGen.h"

namespace GInstanceReferences {

// Calls visit(attributeKey, elementIndex, referencedKey) for each reference.
template <typename Visit>
void ForEach(const Attrib::Collection* collection, Visit visit)
{
    for (const Attrib::Collection* c = collection; c != nullptr; c = c->GetParent()) {
        for (Attrib::AttributeIterator it(c); it.Valid(); it.Advance()) {
            const unsigned int key = it.GetKey();
            if (key == Attrib::Hash::gameplay::key_Children) continue;
            const Attrib::Attribute attribute = c->Get(nullptr, key);
            if (!attribute.IsValid() || attribute.GetCollection() != c) continue;
            const char* type = attribute.GetTypeDesc().GetName();
            if (type == nullptr || std::strcmp(type, "GCollectionKey") != 0) continue;
            const unsigned int count = attribute.GetLength();
            for (unsigned int i = 0; i < count; ++i) visit(key, i, attribute.Get<unsigned int>(i));
        }
    }
}

}  // namespace GInstanceReferences
