// Native methods made on their first lookup and kept, each a collector root
// with one reference, until the runtime stops.
#pragma once

#include <cstddef>

#include "fyt/value/FytObject.h"

struct FytCachedMethod {
    const char* name;
    int code;
    FytNativeFunction** cache;
    FytNativeFunctionPtr impl;
};

// The method's value, made now when it is not cached yet (null when memory is out).
FytNativeFunction* FytGetCachedMethod(const FytCachedMethod& method);
// The method of a table with the code, or null.
FytNativeFunction* FytGetCachedMethodByCode(const FytCachedMethod* table, std::size_t n, int code);
// Releases and clears every cached value of a table.
void FytCleanCachedMethods(const FytCachedMethod* table, std::size_t n);

// Perfect-hash style member tables: exact, case-sensitive names with their codes.
struct FytMemberIndexEntry {
    const char* name;
    int code;
};

const FytMemberIndexEntry* FytFindMemberIndexEntry(const FytMemberIndexEntry* table, std::size_t n, const char* str,
                                                   std::size_t len);
unsigned FytMemberIndexHash(const char* str, std::size_t len);

#define FYT_DECLARE_MEMBER_INDEX(Name)                                                                               \
    class Name {                                                                                                     \
    public:                                                                                                          \
        static unsigned hash(const char* str, std::size_t len) { return FytMemberIndexHash(str, len); }              \
        static const FytMemberIndexEntry* in_word_set(const char* str, std::size_t len);                             \
    };

FYT_DECLARE_MEMBER_INDEX(MathMembersIndex)
FYT_DECLARE_MEMBER_INDEX(KeyMembersIndex)
FYT_DECLARE_MEMBER_INDEX(LoadVarsMembersIndex)
FYT_DECLARE_MEMBER_INDEX(StageMembersIndex)
FYT_DECLARE_MEMBER_INDEX(SoundMembersIndex)
FYT_DECLARE_MEMBER_INDEX(XmlMemberIndex)

// The code of a name in an index, 0 when it is no member.
template <class Index> int FytMemberCode(const QxStringC* name)
{
    const FytMemberIndexEntry* e = name ? Index::in_word_set(name->c_str(), name->Size()) : nullptr;
    return e ? e->code : 0;
}

// The method of a table with exactly that name (case-sensitive), made on
// first use; null when the table has no such name.
FytNativeFunction* FytGetCachedMethodByName(const FytCachedMethod* table, std::size_t n, const QxStringC* name);
