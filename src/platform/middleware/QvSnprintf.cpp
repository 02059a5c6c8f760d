// The middleware's bounded formatted print, with its own conversion rules.
#include "platform/middleware/QvStdC.h"

namespace qv {
namespace core {
namespace stdc {

namespace {

// Output cursor: every character is counted, only those that fit are
// written; the last byte of the buffer is kept for the terminator.
struct Output {
    char* buffer;
    int size;
    int room;
    int count;
    bool overflow;  // the count went past the buffer size: stop

    void Put(char c)
    {
        if (count < room) buffer[count] = c;
        ++count;
        if (count > size) overflow = true;
    }
    void Repeat(char c, int n)
    {
        for (int i = 0; i < n && !overflow; ++i) Put(c);
    }
};

// How a right-aligned field may be padded: spaces only, zeros, or zeros
// after a leading minus sign (signed decimal).
enum Padding { kPadSpaces, kPadZeros, kPadZerosAfterSign };

struct FieldFormat {
    bool left = false;
    bool zero = false;
    int width = 0;
};

// Writes one field: `len` characters taken from `at(i)`, padded to the
// width. Zero padding puts a leading minus sign ahead of the zeros.
template <typename CharAt>
void PutField(Output& out, const FieldFormat& field, Padding padding, int len, CharAt at)
{
    const int pad = field.width > len ? field.width - len : 0;
    if (field.left) {
        for (int i = 0; i < len && !out.overflow; ++i) out.Put(at(i));
        out.Repeat(' ', pad);
        return;
    }
    if (field.zero && padding != kPadSpaces) {
        int i = 0;
        if (padding == kPadZerosAfterSign && len > 0 && at(0) == '-') {
            out.Put('-');
            i = 1;
        }
        out.Repeat('0', pad);
        for (; i < len && !out.overflow; ++i) out.Put(at(i));
        return;
    }
    out.Repeat(' ', pad);
    for (int i = 0; i < len && !out.overflow; ++i) out.Put(at(i));
}

void PutText(Output& out, const FieldFormat& field, Padding padding, const char* text)
{
    PutField(out, field, padding, static_cast<int>(StringLength(text)),
             [text](int i) { return text[i]; });
}

}  // namespace

int Vsnprintf(char* buffer, int size, const char* format, va_list args)
{
    if (size <= 0) return -1;
    Output out{buffer, size, size - 1, 0, false};
    const char* f = format;
    char text[64];

    while (*f != 0 && !out.overflow) {
        if (*f != '%') {
            out.Put(*f++);
            continue;
        }
        ++f;
        FieldFormat field;
        // At most one flag character.
        switch (*f) {
        case '-': field.left = true; ++f; break;
        case '0': field.zero = true; ++f; break;
        case ' ': case '#': case '+': ++f; break;
        default: break;
        }
        // Width: digits, or '*' taking it from the arguments (negative means
        // left-justified).
        if (*f == '*') {
            int w = va_arg(args, int);
            if (w < 0) {
                field.left = true;
                w = w == INT32_MIN ? INT32_MAX : -w;
            }
            field.width = w;
            ++f;
        } else {
            while (*f >= '0' && *f <= '9') field.width = field.width * 10 + (*f++ - '0');
        }
        int precision = 6;
        if (*f == '.') {
            ++f;
            precision = 0;
            while (*f >= '0' && *f <= '9') {
                precision = precision * 10 + (*f++ - '0');
                if (precision > 10) precision = 10;
            }
        }
        bool wide = false;
        if (f[0] == 'I' && f[1] == '6' && f[2] == '4') {
            wide = true;
            f += 3;
        }
        const char conversion = *f;
        if (conversion == 0) break;  // the format ends inside a conversion
        ++f;

        switch (conversion) {
        case 'd':
        case 'i':
            if (wide) {
                ConvertI64ToA(va_arg(args, long long), text, 10);
            } else {
                ConvertIToA(va_arg(args, int), text, 10);
            }
            PutText(out, field, kPadZerosAfterSign, text);
            break;
        case 'u':
            ConvertUI64ToA(wide ? va_arg(args, unsigned long long) : va_arg(args, unsigned), text);
            PutText(out, field, kPadZeros, text);
            break;
        case 'o': {
            // Octal is a 32-bit conversion; a 64-bit argument is still taken
            // whole so the later arguments stay in step.
            const unsigned v = wide ? static_cast<unsigned>(va_arg(args, unsigned long long))
                                    : va_arg(args, unsigned);
            ConvertIToA(static_cast<int>(v), text, 8);
            PutText(out, field, kPadZeros, text);
            break;
        }
        case 'f':
            ConvertfToA(text, precision, va_arg(args, double));
            PutText(out, field, kPadSpaces, text);
            break;
        case 'e':
            ConverteToA(text, precision, va_arg(args, double));
            PutText(out, field, kPadSpaces, text);
            break;
        case 'E':
            ConvertEToA(text, precision, va_arg(args, double));
            PutText(out, field, kPadSpaces, text);
            break;
        case 'g':
        case 'G':
            ConvertgToA(text, precision, va_arg(args, double), conversion == 'G');
            PutText(out, field, kPadSpaces, text);
            break;
        case 'c':
            text[0] = static_cast<char>(va_arg(args, int));
            PutField(out, field, kPadSpaces, 1, [&text](int) { return text[0]; });
            break;
        case 's': {
            const char* s = va_arg(args, const char*);
            PutText(out, field, kPadZeros, s != nullptr ? s : "(null)");
            break;
        }
        case 'S': {
            const u16* ws = va_arg(args, const u16*);
            if (ws == nullptr) {
                PutText(out, field, kPadZeros, "(null)");
            } else {
                PutField(out, field, kPadZeros, static_cast<int>(WStringLength(ws)),
                         [ws](int i) { return static_cast<char>(ws[i] & 0xFF); });
            }
            break;
        }
        case 'x':
        case 'X':
            if (wide) {
                ConvertX64ToA(va_arg(args, unsigned long long), text, conversion == 'x');
            } else {
                ConvertXToA(va_arg(args, unsigned), text, conversion == 'x');
            }
            PutText(out, field, kPadZeros, text);
            break;
        case 'p': {
            char digits[12];
            ConvertXToA(static_cast<unsigned>(reinterpret_cast<uintptr_t>(va_arg(args, void*))), digits, 0);
            const int len = static_cast<int>(StringLength(digits));
            int i = 0;
            for (; i < 8 - len; ++i) text[i] = '0';
            StringCopy(text + i, digits);
            PutText(out, field, kPadSpaces, text);
            break;
        }
        case 'n':
            *va_arg(args, int*) = out.count;
            break;
        case '%':
            PutText(out, field, kPadSpaces, "%");
            break;
        default:
            // Unknown conversion: its argument word is dropped.
            (void)va_arg(args, int);
            break;
        }
    }

    const bool consumed = *f == 0;
    buffer[out.count < out.room ? out.count : out.room] = 0;
    if (out.overflow || !consumed || out.count >= out.room) return -1;
    return out.count;
}

int Snprintf(char* buffer, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = Vsnprintf(buffer, size, format, args);
    va_end(args);
    return result;
}

}  // namespace stdc
}  // namespace core
}  // namespace qv
