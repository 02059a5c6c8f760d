// A fixed-capacity list of gameplay-owned elements, for the registries of
// markers a race lays out: each element is made in the gameplay memory
// category under its own name, and the list deletes what it holds.
#pragma once

#include <type_traits>
#include <utility>

#include "core/Korb.hpp"
#include "core/containers/UTLVector.h"
#include "core/memory/MemoryOperators.h"

template <typename T, unsigned int N>
class GOwnedList : public UTL::FixedVector<T*, N, 16> {
public:
    static constexpr unsigned int kCapacity = N;

    GOwnedList() = default;
    GOwnedList(const GOwnedList&) = delete;
    GOwnedList& operator=(const GOwnedList&) = delete;
    ~GOwnedList() override { ReleaseAll(); }

    // Makes an element and lists it. A full list asserts with `fullMessage`
    // and makes nothing: the race data laid more markers than there is room for.
    template <typename... Args>
    T* Create(const char* name, const char* fullMessage, Args&&... args)
    {
        if (this->size() >= N) {
            bAssertMsg(false, fullMessage);
            return nullptr;
        }
        T* element = nullptr;
        // Markers are plain aggregates: braces build them on every compiler.
        if constexpr (std::is_aggregate_v<T>)
            element = new (kMemCategory_Gameplay, name, 0) T{std::forward<Args>(args)...};
        else
            element = new (kMemCategory_Gameplay, name, 0) T(std::forward<Args>(args)...);
        if (element != nullptr) this->push_back(element);
        return element;
    }

    void ReleaseAll()
    {
        for (T* element : *this) delete element;
        this->make_empty();
    }
};
