// Game-side attribute support: a generated class bound to a collection key,
// falling back to the class's "default" collection.
#pragma once

#include "attrib/Class.h"
#include "attrib/Database.h"
#include "core/Korb.hpp"

template <typename T>
class AttributeStructPtr : public T {
public:
    explicit AttributeStructPtr(unsigned int collectionKey) : T(collectionKey, 0)
    {
        if (this->IsValid()) return;
        Attrib::Class* attribClass =
            Attrib::Database::sThis != nullptr ? Attrib::Database::sThis->GetClass(T::ClassKey()) : nullptr;
        Attrib::Collection* fallback =
            attribClass != nullptr ? attribClass->GetCollection(0xEEC2271A) : nullptr;  // "default"
        if (fallback == nullptr) xcoreAssert(false);
        this->Change(fallback);
        this->SetDefaultLayout(T::kLayoutSize);
    }
};
