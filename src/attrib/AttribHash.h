// Attribute keys: the lookup2 name hash and the key that keeps its name.
#pragma once

namespace Attrib {

// Bob Jenkins' lookup2 hash of `length` bytes from `initval`.
unsigned int hash32(const unsigned char* data, unsigned int length, unsigned int initval);

// lookup2 from 0xABCDEF00; 0 for a null or empty name (or a length of 0).
unsigned int StringHash32(const char* name);
unsigned int StringHash32(const void* data, unsigned int length);

inline unsigned int StringToKey(const char* name) { return StringHash32(name); }
inline unsigned int StringToKey(const void* data, unsigned int length) { return StringHash32(data, length); }
inline unsigned int StringToAssetID(const char* name) { return StringToKey(name); }
inline unsigned int StringToTypeID(const char* name) { return StringToKey(name); }

// Key of the name with every byte lower-cased (tolower); the name is hashed
// as it is read, so a name of any length gives the key of its lower-case copy.
unsigned int StringToLowerCaseKey(const char* name);

// A key that keeps its name (not owned).
class StringKey {
public:
    StringKey() : mHash32(0), mString("") {}
    StringKey(const char* name) : mHash32(StringHash32(name)), mString(name) {}
    StringKey(const StringKey& other) = default;
    StringKey& operator=(const StringKey& other) = default;

    bool IsEmpty() const { return mString == nullptr || mString[0] == '\0'; }
    bool IsNotEmpty() const { return !IsEmpty(); }
    unsigned int GetHash32() const { return mHash32; }
    const char* GetString() const { return mString; }
    operator unsigned int() const { return mHash32; }
    bool operator==(const StringKey& other) const { return mHash32 == other.mHash32; }
    bool operator!=(const StringKey& other) const { return mHash32 != other.mHash32; }

    unsigned int mHash32;
    const char* mString;
};
static_assert(sizeof(StringKey) == 8);

}  // namespace Attrib
