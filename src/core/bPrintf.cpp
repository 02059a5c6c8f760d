// The base library's printf-style formatter: string and terminal output, locale
// grouping, fixed-point and vector conversions, bounded string forms.
#include "core/Korb.hpp"

#include <cfloat>
#include <climits>
#include <cstring>

// Expands a printf-style format into a string or the terminal channel. The string functions all
// end in bVSNPrintf, which fills a bOutputInfo for _bOutput. That loop classifies each format
// character, steps a state table and gathers flags, width and precision until a type letter
// arrives. Number conversions then build their text in a 64-character local buffer, and a shared
// tail adds sign, prefix and padding, with the Output helper keeping to the capacity. Integer and
// floating-point conversions with the $ flag take their separators from g_locale, which stays as
// last set for later calls.
bLocaleInfo g_locale = {'.', ',', 3};

void bPrintfSetLocaleInfo(char decimalPoint, char thousandsSeparator, s8 groupingSize)
{
    g_locale.DecimalPoint = decimalPoint;
    g_locale.ThousandsSeparator = thousandsSeparator;
    g_locale.GroupingSize = groupingSize;
}

namespace {

// ---- Format parsing: character classes and the state machine -----------------

enum State { ST_NORMAL, ST_PERCENT, ST_FLAG, ST_WIDTH, ST_DOT, ST_PRECISION, ST_SIZE, ST_TYPE };
// These values index the rows of kNextState and the State values its columns, so a new class or
// state needs its place in the table too. Zero has its own class because it is a flag right after
// % but a digit inside a width: %08d gives the zero flag and width 8, %10d gives width 10.
enum CharClass { CL_OTHER, CL_PERCENT, CL_DOT, CL_STAR, CL_ZERO, CL_DIGIT, CL_FLAG, CL_SIZE, CL_TYPE };

// Next state by character class (rows) and current state (columns).
constexpr u8 kNextState[9][8] = {
    //           normal      percent       flag         width        dot           precision     size     type
    /* other */ {ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_NORMAL},
    /* %     */ {ST_PERCENT, ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_PERCENT},
    /* .     */ {ST_NORMAL, ST_DOT, ST_DOT, ST_DOT, ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_NORMAL},
    /* *     */ {ST_NORMAL, ST_WIDTH, ST_WIDTH, ST_NORMAL, ST_PRECISION, ST_NORMAL, ST_NORMAL, ST_NORMAL},
    /* 0     */ {ST_NORMAL, ST_FLAG, ST_FLAG, ST_WIDTH, ST_PRECISION, ST_PRECISION, ST_NORMAL, ST_NORMAL},
    /* 1-9   */ {ST_NORMAL, ST_WIDTH, ST_WIDTH, ST_WIDTH, ST_PRECISION, ST_PRECISION, ST_NORMAL, ST_NORMAL},
    /* flag  */ {ST_NORMAL, ST_FLAG, ST_FLAG, ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_NORMAL, ST_NORMAL},
    /* size  */ {ST_NORMAL, ST_SIZE, ST_SIZE, ST_SIZE, ST_SIZE, ST_SIZE, ST_SIZE, ST_NORMAL},
    /* type  */ {ST_NORMAL, ST_TYPE, ST_TYPE, ST_TYPE, ST_TYPE, ST_TYPE, ST_TYPE, ST_NORMAL},
};

CharClass ClassOf(char c)
{
    if (c < ' ' || c > 'z') return CL_OTHER;
    switch (c) {
    case '%': return CL_PERCENT;
    case '.': return CL_DOT;
    case '*': return CL_STAR;
    case '0': return CL_ZERO;
    case ' ': case '#': case '$': case '+': case '-': return CL_FLAG;
    case 'F': case 'I': case 'L': case 'N': case 'h': case 'l': return CL_SIZE;
    case 'B': case 'C': case 'E': case 'G': case 'S': case 'X': case 'b': case 'c': case 'd': case 'e':
    case 'f': case 'g': case 'i': case 'n': case 'o': case 'p': case 's': case 't': case 'u': case 'v':
    case 'w': case 'x': case 'y': case 'z':
        return CL_TYPE;
    default:
        return (c >= '1' && c <= '9') ? CL_DIGIT : CL_OTHER;
    }
}

// All of these are cleared when a % opens a new conversion. The first six come from flag
// characters (a negative * width also sets FL_LEFT), FL_SHORT and FL_INT64 from size letters, and
// the rest are set while the type letter is handled.
enum : u32 {
    FL_LEFT = 0x1,
    FL_SIGN = 0x2,
    FL_SPACE = 0x4,
    FL_ALTERNATE = 0x8,
    FL_LEADZERO = 0x10,
    FL_LOCALE = 0x20,
    FL_NEGATIVE = 0x40,
    FL_SIGNED = 0x80,
    FL_EXPONENT = 0x100,
    FL_FORCEOCTAL = 0x200,
    FL_SHORT = 0x400,
    FL_INT64 = 0x800,
    FL_NOOUTPUT = 0x1000,
};

// ---- Output ------------------------------------------------------------------

// Stores characters into the destination string or the terminal channel.
// A string never receives more than its capacity less the terminator; the
// characters past that are dropped and not counted.
struct Output {
    bOutputInfo* info;
    int count;

    // One place stays reserved for the terminator, so a capacity of 8 takes 7 characters. The
    // limit also holds for a null destination, which only counts.
    int Room() const { return info->DestStringLen - 1 - count; }

    void Char(char c)
    {
        if (info->StdOut) {
            bBufferedPutChar(c);
            ++count;
        } else if (Room() > 0) {
            if (info->DestString) *info->DestString++ = c;
            ++count;
        }
    }

    void Run(const char* text, int n)
    {
        if (info->StdOut) {
            for (int i = 0; i < n; ++i) Char(text[i]);
            return;
        }
        if (n > Room()) n = Room();
        if (n <= 0) return;
        if (info->DestString) {
            std::memcpy(info->DestString, text, n);
            info->DestString += n;
        }
        count += n;
    }

    void Repeat(char c, int n)
    {
        // Cut before the loop and not left to Char: a width can be as large as INT_MAX, and a
        // short string would otherwise spin through all of it.
        if (!info->StdOut && n > Room()) n = Room();
        for (int i = 0; i < n; ++i) Char(c);
    }
};

// ---- The conversion buffer ------------------------------------------------------

constexpr int kConvSize = 64;

// Text built left to right; whatever would pass its end is cut.
struct ConvText {
    char s[kConvSize];
    int len = 0;

    bool Full() const { return len >= kConvSize; }
    void Put(char c)
    {
        if (len < kConvSize) s[len++] = c;
    }
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Adds one to the last digit, carrying left past points and separators; a
// carry out of the first digit puts a 1 in front.
void RoundUp(ConvText& t, int end)
{
    // For 9.996 at two decimals the text arrives as 9.99; all three nines become 0, and the 1 put
    // in front makes 10.00.
    for (int i = end - 1; i >= 0; --i) {
        if (!IsDigit(t.s[i])) continue;
        if (t.s[i] != '9') {
            ++t.s[i];
            return;
        }
        t.s[i] = '0';
    }
    if (t.len == kConvSize) --t.len;
    std::memmove(t.s + 1, t.s, t.len);
    t.s[0] = '1';
    ++t.len;
}

void AppendDigitsOf(ConvText& t, u32 value)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) t.Put(digits[--n]);
}

// ---- Floating-point conversions ---------------------------------------------------

// Fixed (f) or exponent (e, E, g, G) form of a double, without its sign.
void FormatDouble(ConvText& t, double value, u32& flags, int precision, char exponentLetter)
{
    // The exponent field is tested before any arithmetic: all ones means infinity or NaN, and in
    // exponent form dividing infinity by ten would never get below 1.
    u64 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const u32 high = static_cast<u32>(bits >> 32);
    if (((high >> 20) & 0x7FF) == 0x7FF) {
        // Infinity only when the whole mantissa is zero; anything else is a NaN.
        const bool infinite = (bits & 0x000FFFFFFFFFFFFFull) == 0;
        const char* special = !infinite ? "1.#QNAN" : (high & 0x80000000u) ? "-1.#INF" : "1.#INF ";
        for (; *special; ++special) t.Put(*special);
        return;
    }

    if (value < 0.0) {
        // The sign leaves the number here and comes back as a prefix in _bOutput, so that zero
        // padding can go between sign and digits.
        value = -value;
        flags |= FL_NEGATIVE;
    }
    const bool exponentForm = (flags & FL_EXPONENT) != 0;

    int exponent = 0;
    double scale = 1.0;
    if (exponentForm && value != 0.0) {
        // Brings the value to at least 1 and below 10 while counting decades. For 250 the first
        // loop ends at 0.25 with exponent 3, and the second steps back to 2.5 with exponent 2.
        // Scale stays 1, so one digit is printed before the point.
        while (value >= 1.0) {
            value /= 10.0;
            ++exponent;
        }
        while (value < 1.0) {
            value *= 10.0;
            --exponent;
        }
    } else {
        // The scale stops short of overflowing for values near the top of the range.
        while (scale < value && scale < DBL_MAX / 10.0) {
            scale *= 10.0;
            ++exponent;
        }
        // For 250 the loop stops at 1000 and this steps back to 100; for 1000 it stops at exactly
        // 1000 and stays. A value below 1 leaves the scale at 0.1, so the digit loop is skipped
        // and a plain 0 is put.
        if (scale > value) {
            scale /= 10.0;
            --exponent;
        }
        // Zero in exponent form prints with the exponent +000.
        if (exponentForm) exponent = 0;
    }

    const int group = g_locale.GroupingSize;
    const bool grouping = (flags & FL_LOCALE) && group > 0;
    int remaining = 0;
    // Counts the digits before the point for grouping: 1234567 starts with scale 1000000 and 7
    // remaining, so with groups of three a separator goes in when 6 and when 3 are left.
    for (double s = scale; s >= 1.0 && remaining < kConvSize; s /= 10.0) ++remaining;

    bool anyDigit = false;
    while (scale >= 1.0 && !t.Full()) {
        if (grouping && anyDigit && remaining % group == 0) t.Put(g_locale.ThousandsSeparator);
        int digit = static_cast<int>(value / scale);
        if (digit < 0) digit = 0;
        if (digit > 9) digit = 9;
        t.Put(static_cast<char>('0' + digit));
        value -= digit * scale;
        scale /= 10.0;
        --remaining;
        anyDigit = true;
    }
    if (!anyDigit) t.Put('0');

    if (precision > 0 || (flags & FL_ALTERNATE)) t.Put((flags & FL_LOCALE) ? g_locale.DecimalPoint : '.');

    for (int i = 0; i < precision && !t.Full(); ++i) {
        value *= 10.0;
        int digit = static_cast<int>(value);
        if (digit < 0) digit = 0;
        if (digit > 9) digit = 9;
        t.Put(static_cast<char>('0' + digit));
        value -= digit;
    }

    // What is left of value lies after the last printed digit, so ten times it shows the next
    // digit. Halves round away from zero, as the sign is already gone: 2.5 with precision 0 gives
    // 3, and -2.5 gives -3. This comes before the exponent is appended, because RoundUp works from
    // the end of the text and would change the exponent instead.
    if (10.0 * value >= 5.0) RoundUp(t, t.len);

    if (exponentForm) {
        t.Put(exponentLetter);
        t.Put(exponent < 0 ? '-' : '+');
        const int e = exponent < 0 ? -exponent : exponent;
        t.Put(static_cast<char>('0' + e / 100 % 10));
        t.Put(static_cast<char>('0' + e / 10 % 10));
        t.Put(static_cast<char>('0' + e % 10));
    }
}

// ---- Fixed-point conversion -----------------------------------------------------------

// A signed 16.16 value in decimal. With precision 0 the value is rounded to
// the nearest whole number and printed without a point.
void FormatFixed(ConvText& t, s32 arg, u32& flags, int precision)
{
    u32 value = static_cast<u32>(arg);
    if (arg < 0) {
        value = 0u - value;
        flags |= FL_NEGATIVE;
    }
    u32 whole = value >> 16;
    u32 fraction = value & 0xFFFF;
    if (precision < 0) precision = 2;

    ConvText fractionText;
    if (precision > 0) {
        fractionText.Put('.');
        for (int i = 0; i < precision && !fractionText.Full(); ++i) {
            // Multiplying by ten moves the next decimal digit above bit 16: a fraction of 0x8000
            // becomes 0x50000, which is digit 5 with nothing left.
            fraction *= 10;
            const u32 digit = fraction >> 16;
            fraction -= digit << 16;
            fractionText.Put(static_cast<char>('0' + digit));
        }
    }
    if (((fraction * 10) >> 16) >= 5) {
        // Round the printed digits; a carry out of them goes to the whole part.
        int i = fractionText.len - 1;
        // Index 0 holds the point, so reaching it, or starting at -1 without a fraction, means the
        // carry leaves the decimals. 0x1FFFF with precision 2 has the digits .99 and a next digit
        // of 9, and prints 2.00.
        for (; i > 0 && fractionText.s[i] == '9'; --i) fractionText.s[i] = '0';
        if (i > 0) ++fractionText.s[i];
        else ++whole;
    }

    AppendDigitsOf(t, whole);
    for (int i = 0; i < fractionText.len; ++i) t.Put(fractionText.s[i]);
}

// ---- Integer conversions --------------------------------------------------------------

// Digits of an integer conversion; the text ends at the end of the buffer.
struct IntText {
    char s[kConvSize];
    // Filled from the end because digits come out lowest first. The 64 places hold a 64-bit number
    // in binary without separators; a larger precision stops when the buffer is full.
    int pos = kConvSize;

    void Push(char c)
    {
        if (pos > 0) s[--pos] = c;
    }
    const char* Text() const { return s + pos; }
    int Len() const { return kConvSize - pos; }
};

// Reads the argument in the width the size flags ask for and widens it to 64 bits, with its sign
// only if FL_SIGNED is already set: 0xFFFF becomes -1 for %hd and 65535 for %hu. FL_INT64 wins
// over FL_SHORT. Short values are read as int, since variable arguments are promoted.
u64 FetchInteger(va_list& args, u32 flags, int& bits)
{
    const bool isSigned = (flags & FL_SIGNED) != 0;
    if (flags & FL_INT64) {
        bits = 64;
        return isSigned ? static_cast<u64>(va_arg(args, long long)) : va_arg(args, unsigned long long);
    }
    if (flags & FL_SHORT) {
        bits = 16;
        const int arg = va_arg(args, int);
        return isSigned ? static_cast<u64>(static_cast<s64>(static_cast<s16>(arg))) : static_cast<u16>(arg);
    }
    bits = 32;
    return isSigned ? static_cast<u64>(static_cast<s64>(va_arg(args, int))) : va_arg(args, unsigned int);
}

void FormatInteger(IntText& t, u64 value, int bits, u32& flags, int& precision, int width, int radix,
                   bool upperCase, bool hexadecimal, int& prefixLen)
{
    // A negative value that fits in the width's hexadecimal digits keeps only those.
    if (hexadecimal && width > 0 && width < bits / 4) {
        // For %2x with 0xFFFFFFFE the sign-extended value is -2; every bit above the low 8 is one,
        // so fe is printed. 0xFFFF0000 does not pass the test and keeps all eight digits.
        const int shift = 64 - bits;
        const s64 extended = static_cast<s64>(value << shift) >> shift;
        if ((extended >> (4 * width)) == -1) value &= (u64(1) << (4 * width)) - 1;
    }
    if ((flags & FL_SIGNED) && static_cast<s64>(value) < 0) {
        value = 0 - value;
        flags |= FL_NEGATIVE;
    }
    // Without a precision at least one digit is printed, so 0 gives 0. A given precision sets the
    // minimum number of digits and switches off zero padding: %05.3d with 7 gives two spaces and
    // 007. Precision 0 with value 0 gives no digits.
    if (precision < 0) precision = 1;
    else flags &= ~FL_LEADZERO;
    if (value == 0) prefixLen = 0;

    const int group = g_locale.GroupingSize;
    const bool grouping = (flags & FL_LOCALE) && group > 0;
    int inGroup = 0;
    const char letterBase = upperCase ? 'A' - 10 : 'a' - 10;
    while ((precision-- > 0 || value != 0) && t.pos > 0) {
        if (grouping && inGroup == group) {
            t.Push(g_locale.ThousandsSeparator);
            inGroup = 0;
        }
        const int digit = static_cast<int>(value % static_cast<u64>(radix));
        value /= static_cast<u64>(radix);
        t.Push(static_cast<char>(digit < 10 ? '0' + digit : letterBase + digit));
        ++inGroup;
    }
    // For %#o a zero goes in front unless the digits already start with one: 8 gives 010, and
    // zeros from a precision get no extra one.
    if ((flags & FL_FORCEOCTAL) && (t.Len() == 0 || t.Text()[0] != '0')) t.Push('0');
}

int AppendDecimal(int value, char c)
{
    const int digit = c - '0';
    return value <= (INT_MAX - digit) / 10 ? value * 10 + digit : INT_MAX;
}

}  // namespace

// ---- The formatter ------------------------------------------------------------------------

int _bOutput(bOutputInfo* info, const char* format, va_list args)
{
    Output out{info, 0};
    // Set before the first character, since a long text is flushed in the middle of the call and
    // each flush uses this channel.
    if (info->StdOut) bBufferedTerminalChannel = static_cast<s8>(info->TerminalChannel);

    State state = ST_NORMAL;
    u32 flags = 0;
    int width = 0;
    int precision = -1;
    char prefix[2] = {0, 0};
    int prefixLen = 0;

    for (char c; (c = *format++) != '\0';) {
        // %-5.2f runs through percent, flag, width, dot, precision and type. A character that does
        // not fit sends the state back to normal and is itself printed: %% prints one %, and %5k
        // prints only k.
        state = static_cast<State>(kNextState[ClassOf(c)][state]);
        switch (state) {
        case ST_NORMAL:
            out.Char(c);
            break;

        case ST_PERCENT:
            flags = 0;
            width = 0;
            precision = -1;
            prefixLen = 0;
            break;

        case ST_FLAG:
            switch (c) {
            case '-': flags |= FL_LEFT; break;
            case '+': flags |= FL_SIGN; break;
            case ' ': flags |= FL_SPACE; break;
            case '#': flags |= FL_ALTERNATE; break;
            case '0': flags |= FL_LEADZERO; break;
            case '$': flags |= FL_LOCALE; break;
            }
            break;

        case ST_WIDTH:
            if (c == '*') {
                width = va_arg(args, int);
                // A negative * width asks for left alignment in its magnitude. INT_MIN has no
                // positive counterpart in an int, so INT_MAX is used.
                if (width < 0) {
                    flags |= FL_LEFT;
                    width = width == INT_MIN ? INT_MAX : -width;
                }
            } else {
                width = AppendDecimal(width, c);
            }
            break;

        case ST_DOT:
            // A dot alone means precision 0, which differs from none (-1): %.f prints no decimals,
            // %f prints three.
            precision = 0;
            break;

        case ST_PRECISION:
            if (c == '*') {
                precision = va_arg(args, int);
                if (precision < 0) precision = -1;
            } else {
                precision = AppendDecimal(precision, c);
            }
            break;

        case ST_SIZE:
            // Just h and I64 change how the argument is read; the other size letters are accepted
            // without effect.
            if (c == 'h') {
                flags |= FL_SHORT;
            } else if (c == 'I' && format[0] == '6' && format[1] == '4') {
                flags |= FL_INT64;
                format += 2;
            }
            break;

        case ST_TYPE: {
            const char* text = nullptr;
            int textLen = 0;
            ConvText conv;
            IntText digits;

            switch (c) {
            case 'c':
                conv.Put(static_cast<char>(va_arg(args, int)));
                text = conv.s;
                textLen = conv.len;
                break;

            case 's': {
                const char* s = va_arg(args, const char*);
                if (s == nullptr) s = "(null)";
                // The precision is tested before the character, so a text without a terminator can
                // be printed as long as the precision stays within it.
                int n = 0;
                while ((precision < 0 || n < precision) && s[n] != '\0') ++n;
                text = s;
                textLen = n;
                break;
            }

            case 'n':
                *va_arg(args, int*) = out.count;
                flags |= FL_NOOUTPUT;
                break;

            case 'e': case 'E': case 'g': case 'G': case 'f': {
                if (c != 'f') flags |= FL_EXPONENT;
                flags |= FL_SIGNED;
                if (precision < 0) precision = 3;
                const double value = va_arg(args, double);
                FormatDouble(conv, value, flags, precision, (c == 'E' || c == 'G') ? 'E' : 'e');
                text = conv.s;
                textLen = conv.len;
                break;
            }

            case 'z':
                flags |= FL_SIGNED;
                FormatFixed(conv, va_arg(args, s32), flags, precision);
                text = conv.s;
                textLen = conv.len;
                break;

            case 'v': {
                const float* v = va_arg(args, const float*);
                // The digit after v is the component count, so %v3 reads three floats. It is
                // consumed here unless the format ends, in which case the main loop must still
                // meet the terminator.
                const char count = *format;
                if (count != '\0') ++format;
                static const char* const kVectorFormats[3] = {
                    "[%*.*f,%*.*f]",
                    "[%*.*f,%*.*f,%*.*f]",
                    "[%*.*f,%*.*f,%*.*f,%*.*f]",
                };
                if (count >= '2' && count <= '4') {
                    int w = width, p = precision;
                    if (width == 0 && precision < 0) {
                        w = 8;
                        p = 2;
                    }
                    // Unused components are passed but not formatted.
                    const float x = v[0], y = v[1];
                    const float z = count >= '3' ? v[2] : 0.0f, t = count >= '4' ? v[3] : 0.0f;
                    // A nested call formats into conv, at most 63 characters, even when the outer
                    // output is the terminal. Width and precision apply to each component, so the
                    // result goes out directly and FL_NOOUTPUT skips the shared padding below.
                    const int n = bSNPrintf(conv.s, kConvSize, kVectorFormats[count - '2'], w, p, x, w, p, y,
                                            w, p, z, w, p, t);
                    out.Run(conv.s, n);
                }
                flags |= FL_NOOUTPUT;
                break;
            }

            case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'p': case 'b': {
                int radix = 10;
                bool upperCase = false;
                bool hexadecimal = false;
                if (c == 'd' || c == 'i') flags |= FL_SIGNED;
                if (c == 'o') {
                    radix = 8;
                    if (flags & FL_ALTERNATE) flags |= FL_FORCEOCTAL;
                } else if (c == 'b') {
                    radix = 2;
                } else if (c == 'x' || c == 'X' || c == 'p') {
                    radix = 16;
                    hexadecimal = c != 'p';
                    upperCase = c != 'x';
                    if (c == 'p') {
                        precision = 8;
                        flags &= ~(FL_SHORT | FL_INT64);
                    }
                    if (flags & FL_ALTERNATE) {
                        prefix[0] = '0';
                        prefix[1] = c == 'x' ? 'x' : 'X';
                        prefixLen = 2;
                    }
                }
                int bits = 32;
                const u64 value = FetchInteger(args, flags, bits);
                FormatInteger(digits, value, bits, flags, precision, width, radix, upperCase, hexadecimal,
                              prefixLen);
                text = digits.Text();
                textLen = digits.Len();
                break;
            }

            default:  // B, C, S, t, w, y
                flags |= FL_NOOUTPUT;
                break;
            }

            if (flags & FL_NOOUTPUT) break;

            if (flags & FL_SIGNED) {
                if (flags & FL_NEGATIVE) {
                    prefix[0] = '-';
                    prefixLen = 1;
                } else if (flags & FL_SIGN) {
                    prefix[0] = '+';
                    prefixLen = 1;
                } else if (flags & FL_SPACE) {
                    prefix[0] = ' ';
                    prefixLen = 1;
                }
            }

            // The prefix goes before zeros but after spaces: -42 gives -0000042 with %08d, and
            // five spaces and -42 with %8d. Left alignment beats zero padding, and a text longer
            // than the width is not cut.
            int padding = width - textLen - prefixLen;
            if (padding < 0) padding = 0;
            if (!(flags & (FL_LEFT | FL_LEADZERO))) out.Repeat(' ', padding);
            out.Run(prefix, prefixLen);
            if ((flags & FL_LEADZERO) && !(flags & FL_LEFT)) out.Repeat('0', padding);
            out.Run(text, textLen);
            if (flags & FL_LEFT) out.Repeat(' ', padding);
            break;
        }
        }
    }

    if (info->StdOut) bFlushBufferedPutChar();
    // DestString has moved along with the output and points just past the last character; the
    // place that Room kept back takes the terminator.
    if (info->DestString != nullptr && info->DestStringLen > 0) *info->DestString = '\0';
    // For a cut string this is the number of characters stored, not the length the whole text
    // would need as with C's snprintf.
    return out.count;
}

int bVSNPrintf(char* dest, int capacity, const char* format, va_list args)
{
    if (capacity <= 0) return 0;
    bOutputInfo info = {dest, capacity, false, 0};
    return _bOutput(&info, format, args);
}

int bVSPrintf(char* dest, const char* format, va_list args)
{
    // The largest int stands for no limit, so the caller's buffer must hold the whole text and its
    // terminator.
    return bVSNPrintf(dest, 0x7FFFFFFF, format, args);
}

int bSPrintf(char* dest, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int count = bVSPrintf(dest, format, args);
    va_end(args);
    return count;
}

int bSNPrintf(char* dest, int capacity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int count = bVSNPrintf(dest, capacity, format, args);
    va_end(args);
    return count;
}
