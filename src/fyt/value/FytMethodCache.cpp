/*
 * Connects member names to native function objects for the built-in classes. A class's index turns
 * a name into a code, and the class's method table turns that code into a function object, created
 * at first use and kept in the static slot the row points to. Later lookups return the same object
 * until FytCleanCachedMethods empties the slots. A code means the same member in both tables, so
 * the two must be changed together.
 */
#include "fyt/value/FytMethodCache.h"

#include <cstring>
#include <iterator>

FytNativeFunction* FytGetCachedMethod(const FytCachedMethod& method)
{
    if (!*method.cache) {
        FytNativeFunction* fn = new FytNativeFunction(method.impl);
        if (!fn) return nullptr;
        // The slot keeps its function alive in two ways, as a collector root and with a counted
        // reference. FytCleanCachedMethods has to undo both.
        fn->setGCRoot(1);
        fn->AddRef();
        *method.cache = fn;
    }
    return *method.cache;
}

FytNativeFunction* FytGetCachedMethodByCode(const FytCachedMethod* table, std::size_t n, int code)
{
    // The code is searched for, not used as an index, because tables have gaps: LoadVars goes from
    // 5 to 7.
    for (std::size_t i = 0; i < n; ++i)
        if (table[i].code == code) return FytGetCachedMethod(table[i]);
    return nullptr;
}

void FytCleanCachedMethods(const FytCachedMethod* table, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        // The slot is emptied before the release, so it never points to a function that Release
        // may have freed. A second clean finds null and does nothing, and a later lookup creates a
        // new function.
        FytNativeFunction* fn = *table[i].cache;
        *table[i].cache = nullptr;
        if (fn) {
            fn->setGCRoot(0);
            // This gives up the cache's own reference only; other counted references are
            // unaffected.
            fn->Release();
        }
    }
}

unsigned FytMemberIndexHash(const char* str, std::size_t len)
{
    if (len == 0) return 0;
    // Only the length and the two end characters count: "sin" gives 3 + 115 + 110 = 228, and "sun"
    // gives the same. A single character is added twice.
    return static_cast<unsigned>(len + static_cast<unsigned char>(str[0]) + static_cast<unsigned char>(str[len - 1]));
}

const FytMemberIndexEntry* FytFindMemberIndexEntry(const FytMemberIndexEntry* table, std::size_t n, const char* str,
                                                   std::size_t len)
{
    if (!str) return nullptr;
    // Comparing lengths first keeps "atan" from matching "atan2" and keeps memcmp inside both
    // strings. The text needs no terminator, and case matters.
    for (std::size_t i = 0; i < n; ++i)
        if (std::strlen(table[i].name) == len && std::memcmp(table[i].name, str, len) == 0) return &table[i];
    return nullptr;
}

namespace {

// Codes start at 1 because the lookups treat 0 as no such member.
const FytMemberIndexEntry kMathMembers[] = {
    {"sin", 1},    {"cos", 2},  {"atan2", 3}, {"round", 4}, {"min", 5},   {"max", 6},
    {"abs", 7},    {"acos", 8}, {"asin", 9},  {"atan", 10}, {"ceil", 11}, {"exp", 12},
    {"floor", 13}, {"log", 14}, {"pow", 15},  {"random", 16}, {"sqrt", 17}, {"tan", 18},
};

// Codes 1 to 18 are positions in kKeyConstants plus one, so reordering either list would change
// which key a name stands for.
const FytMemberIndexEntry kKeyMembers[] = {
    {"BACKSPACE", 1},     {"CAPSLOCK", 2},        {"CONTROL", 3},     {"DELETEKEY", 4},
    {"DOWN", 5},          {"END", 6},             {"ENTER", 7},       {"ESCAPED", 8},
    {"HOME", 9},          {"INSERT", 10},         {"LEFT", 11},       {"PGDN", 12},
    {"PGUP", 13},         {"RIGHT", 14},          {"SHIFT", 15},      {"SPACE", 16},
    {"TAB", 17},          {"UP", 18},             {"isDown", 100},    {"isToggled", 101},
    {"getCode", 102},     {"getController", 103}, {"addListener", 104}, {"removeListener", 105},
    {"getAnalogStickInfo", 106}, {"getAscii", 107}, {"getAnalogTriggerInfo", 108},
};

// loaded and contentType are values, not methods, so their codes appear in the lookup's switch and
// not in the method table.
const FytMemberIndexEntry kLoadVarsMembers[] = {
    {"load", 1},           {"send", 2},   {"sendAndLoad", 3}, {"getBytesTotal", 4},
    {"getBytesLoaded", 5}, {"loaded", 6}, {"toString", 7},    {"contentType", 8},
};

const FytMemberIndexEntry kStageMembers[] = {
    {"align", 1}, {"height", 2}, {"width", 3}, {"scaleMode", 4}, {"addListener", 100}, {"removeListener", 101},
};

const FytMemberIndexEntry kSoundMembers[] = {{"attachSound", 1}, {"start", 2}, {"stop", 3}};

const FytMemberIndexEntry kXmlMembers[] = {
    {"appendChild", 1},     {"attributes", 2},      {"childNodes", 3},      {"cloneNode", 4},
    {"firstChild", 5},      {"hasChildNodes", 6},   {"insertBefore", 7},    {"lastChild", 8},
    {"nextSibling", 9},     {"nodeName", 10},       {"nodeType", 11},       {"nodeValue", 12},
    {"parentNode", 13},     {"previousSibling", 14}, {"removeNode", 15},    {"toString", 16},
    {"contentType", 100},   {"createElement", 101}, {"createTextNode", 102}, {"docTypeDecl", 103},
    {"getBytesTotal", 104}, {"getBytesLoaded", 105}, {"ignoreWhite", 106},  {"load", 107},
    {"loaded", 108},        {"parseXml", 109},      {"send", 110},          {"sendAndLoad", 111},
    {"status", 112},
};

}  // namespace

// The table argument must be a true array, since std::size does not accept a pointer.
#define FYT_DEFINE_MEMBER_INDEX(Name, table)                                                                         \
    const FytMemberIndexEntry* Name::in_word_set(const char* str, std::size_t len)                                   \
    {                                                                                                                \
        return FytFindMemberIndexEntry(table, std::size(table), str, len);                                           \
    }

FYT_DEFINE_MEMBER_INDEX(MathMembersIndex, kMathMembers)
FYT_DEFINE_MEMBER_INDEX(KeyMembersIndex, kKeyMembers)
FYT_DEFINE_MEMBER_INDEX(LoadVarsMembersIndex, kLoadVarsMembers)
FYT_DEFINE_MEMBER_INDEX(StageMembersIndex, kStageMembers)
FYT_DEFINE_MEMBER_INDEX(SoundMembersIndex, kSoundMembers)
FYT_DEFINE_MEMBER_INDEX(XmlMemberIndex, kXmlMembers)

FytNativeFunction* FytGetCachedMethodByName(const FytCachedMethod* table, std::size_t n, const QxStringC* name)
{
    if (!name) return nullptr;
    // This path matches the names in the method table itself and uses no codes, so it needs no
    // member index.
    for (std::size_t i = 0; i < n; ++i)
        if (*name == table[i].name) return FytGetCachedMethod(table[i]);
    return nullptr;
}
