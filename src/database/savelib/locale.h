// Player texts of the save library: a message id's text from the game's
// callback, with its arguments put in at %1 to %9.
#pragma once

#include "database/savelib/memcard_system.h"

namespace Plenkmc {

class Locale {
public:
    static constexpr int kBufferCount = 5;
    static constexpr int kBufferUnits = 1024;

    static void SetLocaleGetStrCallback(GetStrCallback callback);
    // The text of `id` with its arguments, one per letter of `types`: c a
    // character, d a signed integer, p a pointer, s a UTF-16 text; null when
    // the callback has none. The texts rotate through five buffers, so one
    // stays valid for five further calls.
    static char16_t* GetString(int id, const char* types, ...);
    // UTF-16 units before the terminator; 0 for null.
    static int GetWstrLength(const char16_t* text);
};

extern GetStrCallback gLocaleCallback;
extern char16_t gTrcMsgBuffer[Locale::kBufferCount][Locale::kBufferUnits];
extern int gTrcMsgBufferIndex;

}  // namespace Plenkmc
