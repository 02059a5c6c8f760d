// The reserved names of scripts ("this", "_root", "_level0" ...), each with
// its code: a perfect hash over the 39 words, matched exactly and with case.
#pragma once

#include <cstddef>

// The codes of the reserved names; _level0 to _level9 and _level10 to _level24 run on in two blocks.
enum ObjectIndexCode {
    ObjectIndex_Target = 1,
    ObjectIndex_This = 2,
    ObjectIndex_Root = 3,
    ObjectIndex_Key = 4,
    ObjectIndex_Math = 5,
    ObjectIndex_Level0 = 6,
    ObjectIndex_Level9 = 15,
    ObjectIndex_Parent = 16,
    ObjectIndex_Extern = 17,
    ObjectIndex_Super = 18,
    ObjectIndex_Global = 19,
    ObjectIndex_Mouse = 20,
    ObjectIndex_Level10 = 21,
    ObjectIndex_Level24 = 35,
    ObjectIndex_String = 36,
    ObjectIndex_Stage = 37,
    ObjectIndex_AlternateInput = 38,
    ObjectIndex_FytUtil = 39,
};

struct ObjectIndexEntry {
    const char* name;
    int code;
};

class ObjectIndex {
public:
    static constexpr std::size_t MIN_WORD_LENGTH = 3;
    static constexpr std::size_t MAX_WORD_LENGTH = 14;
    static constexpr unsigned TABLE_SIZE = 59;

    static unsigned hash(const char* str, std::size_t len);
    // The entry of a reserved name, or null.
    static const ObjectIndexEntry* in_word_set(const char* str, std::size_t len);
};
