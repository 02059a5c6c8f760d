// Value types of the attribute system: the compiled type table's entries and
// the handlers that copy, drop and clean values holding references.
#pragma once

#include "core/CoreTypes.h"

namespace Attrib {

class ITypeHandler {
public:
    enum : u8 {
        kConstruct = 0x01,
        kDestruct = 0x02,
        kAssign = 0x04,
        kClean = 0x08,
    };

    explicit ITypeHandler(u8 bits) : mHandlerBits(bits) {}
    virtual ~ITypeHandler() {}
    virtual void Construct(void* target, const void* source) = 0;
    virtual void Destruct(void* target) = 0;
    virtual void Assign(void* target, const void* source) = 0;
    virtual void Clean(void* target) = 0;

    u8 mHandlerBits;
};

class TypeDesc {
public:
    TypeDesc() : mType(0), mName(""), mHandler(nullptr), mSizeAndBits(0) {}
    TypeDesc(const char* name, unsigned int size);
    explicit TypeDesc(unsigned int key) : mType(key), mName(nullptr), mHandler(nullptr), mSizeAndBits(0) {}
    TypeDesc(const TypeDesc& other) = default;
    TypeDesc& operator=(const TypeDesc& other) = default;

    // The handler bound to a type key, or null.
    static ITypeHandler* Lookup(unsigned int typeKey);

    unsigned int GetKey() const { return mType; }
    const char* GetName() const { return mName; }
    unsigned int GetSize() const { return mSizeAndBits >> 8; }
    unsigned int GetHandlerBits() const { return mSizeAndBits & 0xFF; }
    ITypeHandler* GetHandler() const { return mHandler; }

    // Handler construct, or mSize zero bytes (the source is ignored).
    void Construct(void* target, const void* source) const;
    void Destruct(void* target) const;
    // Any handler assigns; otherwise mSize bytes are copied.
    void Assign(void* target, const void* source) const;
    void Clean(void* target) const;

    // Entry 0 of the database's compiled type table while the database exists.
    static TypeDesc* gTypeIndexTable;

    unsigned int mType;
    const char* mName;
    ITypeHandler* mHandler;
    unsigned int mSizeAndBits;  // size in the upper 24 bits, handler bits in the lower 8
};
static_assert(sizeof(TypeDesc) == 16);

// The one static zero block (4768 bytes) every absent value reads from,
// whatever size is asked. Nothing may write to it.
constexpr unsigned int kDefaultDataAreaSize = 4768;
void* DefaultDataArea(unsigned int size);

// Code-side static class data: none for any class of this program.
struct ClassStaticDesc {
    static void* GetStatic(unsigned int classKey);
};

}  // namespace Attrib
