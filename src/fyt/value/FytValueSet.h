// A small set of counted values (listeners, buttons, input fields): fixed
// capacity, one reference per held value, a null slot free.
#pragma once

#include <cstdint>

#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytPool.h"

template <class T> class FytValueSet {
public:
    FytValueSet(uint16_t capacity, FytHighwaterMemoryMetrics* pMetrics) : mpMemMetrics(pMetrics)
    {
        if (capacity == 0) return;
        maElements = static_cast<T**>(gpNonGCPoolManager->Allocate(capacity * sizeof(T*)));
        if (!maElements) return;
        mnMaxElements = capacity;
        for (uint16_t i = 0; i < capacity; ++i) maElements[i] = nullptr;
    }
    ~FytValueSet()
    {
        for (uint16_t i = 0; i < mnMaxElements; ++i)
            if (maElements[i]) maElements[i]->Release();
        if (maElements) gpNonGCPoolManager->Deallocate(maElements, mnMaxElements * sizeof(T*));
    }
    FytValueSet(const FytValueSet&) = delete;
    FytValueSet& operator=(const FytValueSet&) = delete;

    // A full set reports the overflow (to no one when it has no metrics
    // record) and keeps what it holds.
    void add(T* v)
    {
        if (!v) return;
        if (mnElements >= mnMaxElements) {
            FytReportOverflow(mpMemMetrics, maElements, v);
            return;
        }
        ++mnElements;
        for (uint16_t k = 0; k < mnMaxElements; ++k) {
            const uint16_t i = static_cast<uint16_t>((mnElements + k) % mnMaxElements);
            if (maElements[i]) continue;
            v->AddRef();
            maElements[i] = v;
            return;
        }
    }
    bool has(const T* v) const
    {
        for (uint16_t i = 0; i < mnMaxElements; ++i)
            if (maElements[i] == v) return true;
        return false;
    }
    bool remove(T* v)
    {
        if (mnElements == 0 || !v) return false;
        for (uint16_t i = 0; i < mnMaxElements; ++i) {
            if (maElements[i] != v) continue;
            maElements[i] = nullptr;
            --mnElements;
            v->Release();
            return true;
        }
        return false;
    }
    // Forgets every value without releasing it.
    void clear()
    {
        mnElements = 0;
        for (uint16_t i = 0; i < mnMaxElements; ++i) maElements[i] = nullptr;
    }
    T* at(uint16_t i) const { return i < mnMaxElements ? maElements[i] : nullptr; }

    uint16_t mnElements = 0;
    uint16_t mnMaxElements = 0;
    T** maElements = nullptr;
    FytHighwaterMemoryMetrics* mpMemMetrics;
};
