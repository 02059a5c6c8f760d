// Attribute keys: lookup2 over a name's bytes, as read or lower-cased.
#include "attrib/AttribHash.h"

#include <cctype>
#include <cstring>

#include "core/hash/Lookup2.h"

namespace Attrib {

namespace {

// Turns names into 32-bit keys with lookup2; one shared seed makes the string, byte-range and
// lower-case versions agree on equal bytes.
constexpr unsigned int kInitVal = 0xABCDEF00u;

}  // namespace

unsigned int hash32(const unsigned char* data, unsigned int length, unsigned int initval)
{
    return lookup2::Hash(data, length, initval);
}

unsigned int StringHash32(const char* name)
{
    if (name == nullptr || name[0] == '\0') return 0;
    return hash32(reinterpret_cast<const unsigned char*>(name), static_cast<unsigned int>(std::strlen(name)), kInitVal);
}

unsigned int StringHash32(const void* data, unsigned int length)
{
    // The length alone bounds the input here, so a NUL inside it is hashed like other bytes.
    if (data == nullptr || length == 0) return 0;
    return hash32(static_cast<const unsigned char*>(data), length, kInitVal);
}

unsigned int StringToLowerCaseKey(const char* name)
{
    if (name == nullptr || name[0] == '\0') return 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name);
    // Each byte is lowered as the hash asks for it, so no copy is made. The bytes are read as
    // unsigned because tolower is undefined for negative values other than EOF.
    return lookup2::HashBytes([bytes](unsigned int i) { return static_cast<unsigned int>(static_cast<unsigned char>(std::tolower(bytes[i]))); },
                   static_cast<unsigned int>(std::strlen(name)), kInitVal);
}

}  // namespace Attrib
