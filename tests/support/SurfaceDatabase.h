// A small surface class for the tests: "null", "unknown", "reset",
// "asphalt" (with its own layout), "road" and "cobbles" (derived from
// "road"); made once per database.
#pragma once

#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "sim/SimSurface.h"

#include <set>

struct SurfaceDatabase {
    static constexpr char kTypeNames[] = "float\0";
    struct {
        Attrib::DatabaseLoadData header;
        unsigned int sizes[1];
    } db{{1, Attrib::kDefaultDataAreaSize, 1, kTypeNames}, {4}};
    Attrib::ClassLoadData classData{};
    alignas(16) unsigned char asphaltLayout[Attrib::Gen::simsurface::kLayoutSize]{};
    Attrib::Class* surfaces = nullptr;

    SurfaceDatabase()
    {
        using namespace Attrib;
        if (Database::sThis == nullptr) Database::sThis = new DatabasePrivate(db.header);
        classData = {Gen::simsurface::ClassKey(), 8, 0, nullptr, 0, nullptr, Gen::simsurface::kLayoutSize, 0, 0};
        surfaces = new ClassPrivate(classData, nullptr, nullptr);
        Made().insert(surfaces);
        asphaltLayout[364] = 7;  // WheelEffectMagnitude
        for (const char* name : {"null", "unknown", "reset", "road"}) Add(name, 0, nullptr);
        Add("asphalt", 0, asphaltLayout);
        Add("cobbles", Attrib::StringToKey("road"), nullptr);
    }

    static SurfaceDatabase*& Instance()
    {
        static SurfaceDatabase* instance = nullptr;
        return instance;
    }
    // Whether the surface class is one this fixture made.
    static bool instance_made_it(const Attrib::Class* surfaces) { return surfaces != nullptr && Made().count(surfaces) != 0; }
    static std::set<const Attrib::Class*>& Made()
    {
        static std::set<const Attrib::Class*> made;
        return made;
    }

    void Add(const char* name, unsigned int parent, void* layout)
    {
        using namespace Attrib;
        CollectionLoadData* data =
            new CollectionLoadData{StringToKey(name), Gen::simsurface::ClassKey(), parent, 8, 0, 0, 0, 0, layout};
        new Collection(*data, nullptr);
    }

    // Made again when the database it was made in has gone (a test's vault
    // unloaded it); the old one is left behind on purpose.
    static SurfaceDatabase& Get()
    {
        SurfaceDatabase*& instance = Instance();
        if (instance == nullptr || Attrib::Database::sThis == nullptr ||
            Attrib::Database::sThis->GetClass(Attrib::Gen::simsurface::ClassKey()) != instance->surfaces)
            instance = new SurfaceDatabase();
        return *instance;
    }
    // Lets go of the database made here, left behind as Get leaves it, so a
    // test can load a disc's own database; nothing when another one is loaded.
    static void Release()
    {
        SurfaceDatabase*& instance = Instance();
        if (instance == nullptr || Attrib::Database::sThis == nullptr ||
            Attrib::Database::sThis->GetClass(Attrib::Gen::simsurface::ClassKey()) != instance->surfaces ||
            !instance_made_it(instance->surfaces))
            return;
        Attrib::Database::sThis = nullptr;
        instance = nullptr;
    }
    // The surface collection of the name, or null.
    const Attrib::Collection* Find(const char* name) const { return surfaces->GetCollection(Attrib::StringToKey(name)); }
};
