// Driving surfaces: the three fixed surfaces, key look-up and the parent chain.
#include "sim/SimSurface.h"

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/Class.h"
#include "attrib/Database.h"
#include "core/Korb.hpp"

// Binds surface handles to collections of one attribute class and climbs their parent chain.
// InitSystem looks up the class and the three fixed collections, and ShutdownSystem forgets them
// again. In between, construction from a missing collection falls back to the null surface, and
// Lookup falls back to the unknown one. Constructors share Bind, which also makes sure that a
// layout is present to read from.
Attrib::Class* TheSurfaceClass = nullptr;

const Attrib::Collection* SimSurface::mNullSpec = nullptr;
const Attrib::Collection* SimSurface::mUnknown = nullptr;
const Attrib::Collection* SimSurface::mReset = nullptr;
// Constructed while mNullSpec is still null, so it starts unbound; InitSystem binds it.
SimSurface SimSurface::kNull;

SimSurface::SimSurface() { Bind(mNullSpec); }

SimSurface::SimSurface(const Attrib::RefSpec& refSpec) { Bind(refSpec.GetCollection()); }

SimSurface::SimSurface(unsigned int collectionKey)
{
    Bind(Attrib::FindCollection(ClassKey(), collectionKey));
}

SimSurface::SimSurface(const Attrib::Collection* collection) { Bind(collection); }

void SimSurface::Bind(const Attrib::Collection* collection)
{
    // Before InitSystem and after ShutdownSystem mNullSpec is null as well, and the surface then
    // stays unbound.
    if (collection == nullptr) collection = mNullSpec;
    Change(const_cast<Attrib::Collection*>(collection));
    // A collection without a layout of its own reads the class defaults.
    if (collection == nullptr || mLayoutPtr == nullptr) {
        // Cleared for the unbound case too, so that no layout of the previous collection remains
        // in use.
        mLayoutPtr = nullptr;
        SetDefaultLayout(kLayoutSize);
    }
}

void SimSurface::InitSystem()
{
    Attrib::Database* database = Attrib::Database::sThis;
    TheSurfaceClass = database != nullptr ? database->GetClass(ClassKey()) : nullptr;
    Attrib::Class* surfaces = TheSurfaceClass;
    mNullSpec = surfaces != nullptr ? surfaces->GetCollection(Attrib::StringToKey("null")) : nullptr;
    mUnknown = surfaces != nullptr ? surfaces->GetCollection(Attrib::StringToKey("unknown")) : nullptr;
    mReset = surfaces != nullptr ? surfaces->GetCollection(Attrib::StringToKey("reset")) : nullptr;
    if (mNullSpec == nullptr) bAssertFailMsg("mNullSpec!=NULL", "SimSurface.cpp", __LINE__);
    if (mUnknown == nullptr) bAssertFailMsg("mUnknown!=NULL", "SimSurface.cpp", __LINE__);
    if (mReset == nullptr) bAssertFailMsg("mReset!=NULL", "SimSurface.cpp", __LINE__);
    // Must follow the look-up of mNullSpec. Surfaces default-constructed earlier are not rebound
    // by this.
    kNull.Bind(mNullSpec);
}

void SimSurface::ShutdownSystem()
{
    TheSurfaceClass = nullptr;
    mNullSpec = nullptr;
    mUnknown = nullptr;
    mReset = nullptr;
    // Works only after mNullSpec is cleared: Bind(nullptr) would otherwise fall back to the null
    // collection and keep the reference.
    kNull.Bind(nullptr);
}

const Attrib::Collection* SimSurface::Lookup(UCrc32 key)
{
    const Attrib::Collection* collection =
        TheSurfaceClass != nullptr ? TheSurfaceClass->GetCollection(key.GetValue()) : nullptr;
    // Before InitSystem the fallback is itself null, so callers get a usable collection only while
    // the system is up.
    return collection != nullptr ? collection : mUnknown;
}

bool SimSurface::IsTypeOf(const SimSurface& other) const
{
    if (mCollection == nullptr || other.mCollection == nullptr) return false;
    // The climb starts at the surface's own collection, so a surface is a type of itself. With A
    // derived from B and B from C, A is a type of C after two steps up, but C is not a type of A.
    for (const Attrib::Collection* c = mCollection; c != nullptr; c = Attrib::GetCollectionParent(c)) {
        if (c == other.mCollection) return true;
        // A collection that names itself as parent ends the climb.
        if (Attrib::GetCollectionParent(c) == c) break;
    }
    return false;
}

SimSurface SimSurface::GetParentSurface() const
{
    // The null surface is its own parent, so a caller climbing surfaces can stop when it reaches
    // kNull.
    if (*this == kNull) return kNull;
    const Attrib::Collection* parent = Attrib::GetCollectionParent(mCollection);
    return parent != nullptr ? SimSurface(parent) : kNull;
}
