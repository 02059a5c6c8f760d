// Compiled type descriptors: handler binding by type key and the
// construct, destruct, assign and clean operations on values.
#include "attrib/TypeDesc.h"

#include "attrib/AttribHash.h"
#include "attrib/TypeHandlers.h"

#include <cstring>

namespace Attrib {

// Binds a value type to its handler through a hash of its name and falls back to plain byte
// operations where there is none. The constructor looks the handler up once and folds its bits
// into mSizeAndBits, which Construct, Destruct and Clean test before they touch mHandler.
TypeDesc* TypeDesc::gTypeIndexTable = nullptr;

TypeDesc::TypeDesc(const char* name, unsigned int size)
    : mType(StringToKey(name)), mName(name), mHandler(Lookup(mType)), mSizeAndBits(size << 8)
{
    // Size 20 with handler bits 0x0E packs to 0x140E.
    if (mHandler != nullptr) mSizeAndBits |= mHandler->mHandlerBits;
}

ITypeHandler* TypeDesc::Lookup(unsigned int typeKey)
{
    unsigned int i = 0;
    while (i < kTypeHandlerCount) {
        if (kTypeHandlerIds[i] == typeKey) return kTypeHandlers[i];
        // The children of i sit at 2i + 1 and 2i + 2: key 0x57D382C9 visits 0, 1 and 4 and matches
        // there.
        i = typeKey < kTypeHandlerIds[i] ? 2 * i + 1 : 2 * i + 2;
    }
    return nullptr;
}

void TypeDesc::Construct(void* target, const void* source) const
{
    if (GetHandlerBits() & ITypeHandler::kConstruct)
        mHandler->Construct(target, source);
    else
        std::memset(target, 0, GetSize());
}

void TypeDesc::Destruct(void* target) const
{
    if (GetHandlerBits() & ITypeHandler::kDestruct) mHandler->Destruct(target);
}

void TypeDesc::Assign(void* target, const void* source) const
{
    if (mHandler != nullptr)
        mHandler->Assign(target, source);
    else
        std::memmove(target, source, GetSize());
}

void TypeDesc::Clean(void* target) const
{
    if (GetHandlerBits() & ITypeHandler::kClean) mHandler->Clean(target);
}

void* DefaultDataArea(unsigned int size)
{
    (void)size;
    alignas(16) static unsigned char sZeroes[kDefaultDataAreaSize];
    return sZeroes;
}

void* ClassStaticDesc::GetStatic(unsigned int classKey)
{
    (void)classKey;
    return nullptr;
}

}  // namespace Attrib
