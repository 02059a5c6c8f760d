// The attribute key hash (lookup2 from 0xABCDEF00) as a constant expression,
// so that generated class and field keys are compile-time constants.
#pragma once

#include "core/hash/Lookup2.h"

namespace Attrib { namespace Gen {

// Same value as Attrib::StringHash32(name): 0 for an empty name.
constexpr unsigned int ConstHash32(const char* name) { return lookup2::StringHash(name); }

// A field's key: the literal when one is given, else the hash of its name.
constexpr unsigned int FieldKey(const char* name, unsigned int literal) { return literal != 0 ? literal : ConstHash32(name); }

static_assert(ConstHash32("default") == 0xEEC2271A);
static_assert(ConstHash32("Vehicles") == 0x94E3C795);

}}  // namespace Attrib::Gen
