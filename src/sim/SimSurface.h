// A driving surface: a typed handle on one collection of the attribute class
// simsurface, comparable, with its kind-of test and its parent surface.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/hash/UCrc32.h"

namespace Attrib {
class Class;
class Collection;
class RefSpec;
}  // namespace Attrib

// The attribute class simsurface; null until SimSurface::InitSystem.
extern Attrib::Class* TheSurfaceClass;

class SimSurface : public Attrib::Gen::simsurface {
public:
    // Bound to the null surface once the system is up, else unbound.
    SimSurface();
    // Bound to that collection, or to the null surface when there is none.
    explicit SimSurface(const Attrib::RefSpec& refSpec);
    explicit SimSurface(unsigned int collectionKey);
    explicit SimSurface(const Attrib::Collection* collection);
    SimSurface(const SimSurface& other) : Attrib::Gen::simsurface(other) {}
    SimSurface& operator=(const SimSurface& other)
    {
        Attrib::Gen::simsurface::operator=(other);
        return *this;
    }

    // Same collection.
    bool operator==(const SimSurface& other) const { return mCollection == other.mCollection; }
    bool operator!=(const SimSurface& other) const { return mCollection != other.mCollection; }

    // True when this surface's collection, or one it derives from, is other's;
    // false when either surface is unbound.
    bool IsTypeOf(const SimSurface& other) const;
    // The surface this one derives from; the null surface when there is none.
    SimSurface GetParentSurface() const;

    // Finds the null, unknown and reset surfaces and binds kNull; all three must exist.
    static void InitSystem();
    static void UpdateSystem() {}
    // Lets go of the database's surfaces before it unloads: kNull holds a
    // reference on its collection, and a rebind after the unload would
    // release it in freed memory.
    static void ShutdownSystem();
    // The surface collection with that key, or the unknown surface.
    static const Attrib::Collection* Lookup(UCrc32 key);

    static const Attrib::Collection* mNullSpec;
    static const Attrib::Collection* mUnknown;
    static const Attrib::Collection* mReset;
    static SimSurface kNull;

private:
    // Binds to the collection, falling back to the null surface.
    void Bind(const Attrib::Collection* collection);
};
