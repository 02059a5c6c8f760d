// Player texts: argument insertion into the five rotating text buffers.
#include "database/savelib/locale.h"

#include <cstdarg>
#include <cstring>

namespace Plenkmc {

GetStrCallback gLocaleCallback = nullptr;
char16_t gTrcMsgBuffer[Locale::kBufferCount][Locale::kBufferUnits];
int gTrcMsgBufferIndex = 0;

namespace {

constexpr int kMaxArguments = 9;  // %1 to %9

struct LocaleArgument {
    char type;
    int number;
    const char16_t* text;
};

// Appends units while room is left; the last unit of the buffer is kept for
// the terminator, so a long text is cut short.
struct LocaleWriter {
    char16_t* out;
    int length;

    void Put(char16_t unit)
    {
        if (length < Locale::kBufferUnits - 1) out[length++] = unit;
    }
    void PutNumber(int value)
    {
        long long v = value;
        if (v < 0) Put(u'-'), v = -v;
        char digits[12];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (n) Put(static_cast<char16_t>(digits[--n]));
    }
};

// The callback's text is UTF-16 whatever its declared type, and may lie at
// any address.
char16_t UnitAt(const char* text, int index)
{
    char16_t unit;
    std::memcpy(&unit, text + 2 * index, 2);
    return unit;
}

}  // namespace

void Locale::SetLocaleGetStrCallback(GetStrCallback callback) { gLocaleCallback = callback; }

char16_t* Locale::GetString(int id, const char* types, ...)
{
    LocaleArgument args[kMaxArguments] = {};
    const int count = types ? static_cast<int>(std::strlen(types)) : 0;
    va_list list;
    va_start(list, types);
    for (int i = 0; i < count && i < kMaxArguments; ++i) {
        args[i].type = types[i];
        switch (types[i]) {
        case 'c':
        case 'd': args[i].number = va_arg(list, int); break;
        case 'p': va_arg(list, void*); break;
        case 's': args[i].text = va_arg(list, const char16_t*); break;
        default: break;
        }
    }
    va_end(list);

    const char* text = gLocaleCallback ? gLocaleCallback(id) : nullptr;
    if (!text) return nullptr;
    const int supplied = count < kMaxArguments ? count : kMaxArguments;
    LocaleWriter w{gTrcMsgBuffer[gTrcMsgBufferIndex], 0};
    for (int i = 0;; ++i) {
        const char16_t unit = UnitAt(text, i);
        if (unit == 0) break;
        if (unit == u'"') continue;
        if (unit == u'%') {
            const char16_t next = UnitAt(text, i + 1);
            const int position = next - u'1';
            // A % that names no supplied argument has no meaning: it stands as written.
            if (position < 0 || position >= supplied) {
                w.Put(unit);
                continue;
            }
            ++i;
            const LocaleArgument& a = args[position];
            if (a.type == 's' && a.text) {
                for (const char16_t* s = a.text; *s; ++s) w.Put(*s);
            } else if (a.type == 'd') {
                w.PutNumber(a.number);
            }
            continue;
        }
        w.Put(unit);
    }
    w.out[w.length] = 0;
    gTrcMsgBufferIndex = (gTrcMsgBufferIndex + 1) % kBufferCount;
    return w.out;
}

int Locale::GetWstrLength(const char16_t* text)
{
    int n = 0;
    if (text) while (text[n]) ++n;
    return n;
}

}  // namespace Plenkmc
