// The system description image of a sound project, used in place: a 40-byte
// header, the function, class and global-variable tables without gaps, then
// the names. Table entries hold each name's offset from the header until
// subscription turns it into a pointer and hands out keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/trel/Trel.h"

namespace Trel { namespace TrelDef {

// The crc and the key of an entry. The key word is crc x 65536 + key,
// computed so (the console read the two big-endian halves as one word).
struct CrcAndKey {
    int16_t crc;
    int16_t key;
};
inline int32_t KeyWord(const CrcAndKey& u)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(u.crc)) << 16 |
                                static_cast<uint16_t>(u.key));
}

struct FunctionDesc {
    CListDStack clients;
    const char* pStringId;  // in the image: the name's offset from the header
    CrcAndKey u;
};
static_assert(sizeof(FunctionDesc) == 12);

struct GlobalVariableDesc {
    CListDStack clients;
    Parameter curVal;
    const char* pStringId;
    CrcAndKey u;
};
static_assert(sizeof(GlobalVariableDesc) == 16);

struct SystemDesc {
    char id[4];
    uint8_t ver;
    uint8_t verTrelxMajor;
    uint8_t verTrelxMinor;
    uint8_t verTrelxPatch;
    uint8_t platform;
    uint8_t resolved;
    uint16_t numFunctions;
    uint16_t numClasses;
    uint16_t numGlobalVariables;
    int16_t crc;
    char pad[2];
    FunctionDesc* pFunctionDesc;
    FunctionDesc* pClassDesc;
    GlobalVariableDesc* pGlobalVariableDesc;
    CListDNode linkNode;
};
static_assert(sizeof(SystemDesc) == 40);
static_assert(offsetof(SystemDesc, numFunctions) == 10 && offsetof(SystemDesc, crc) == 16 &&
              offsetof(SystemDesc, pFunctionDesc) == 20 && offsetof(SystemDesc, linkNode) == 32);

// Bytes of the header and the three tables.
inline uint32_t TablesEnd(uint32_t functions, uint32_t classes, uint32_t globals)
{
    return sizeof(SystemDesc) + sizeof(FunctionDesc) * (functions + classes) + sizeof(GlobalVariableDesc) * globals;
}

// Whether `size` bytes at `image` hold a whole image whose tables and names
// lie inside it; otherwise `why` says what is wrong.
bool CheckSystemImage(const void* image, uint32_t size, const char** why);

}}  // namespace Trel::TrelDef
