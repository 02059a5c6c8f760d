// Every name the gameplay scripts call the game by, besides events, messages
// and attributes: the hooks in their global tables, the utility globals, the
// race status and career objects, and the methods of the boxes scripts hold.
// The scripts are written against exactly this list; the bindery's families
// bind the names, and this table says which ones there must be.
#pragma once

#include <span>

namespace LuaBindingRegistry {

enum class Place : unsigned char {
    kGlobalFunction,  // a native function stored straight in the globals
    kGlobalObject,    // a global box of a singleton; `scope` names its metatable
    kTableFunction,   // a key of the global table `scope`
    kMethod,          // a method in the metatable `scope`, called with the colon form
};

struct Name {
    Place place;
    const char* scope;
    const char* key;
    // The native function or member behind the name when it is not named
    // after its place (`scope`_`key` for a table function, `key` for a
    // method); null otherwise.
    const char* bound;
};

// All of them, the core bindings of the bindery itself included.
std::span<const Name> Names();

}  // namespace LuaBindingRegistry
