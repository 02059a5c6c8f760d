// The language-text formatter.
#include "frontend/FETextFormat.h"

namespace {

class Writer {
public:
    Writer(char* out, int size) : mOut(out), mSize(size), mLength(0) {}
    void Put(char c)
    {
        // Keeps one place free for the terminator End writes: with size 4, "abcd" is stored as
        // "abc".
        if (mLength + 1 < mSize) mOut[mLength++] = c;
    }
    void Put(const char* text)
    {
        while (*text != '\0') Put(*text++);
    }
    void PutInteger(int value)
    {
        char digits[12];
        int n = 0;
        // Negating as unsigned keeps the lowest int valid: -2147483648 becomes 2147483648.
        unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
        // Runs at least once, so 0 prints as "0". Digits come out last first and are written in
        // reverse.
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10u);
            magnitude /= 10u;
        } while (magnitude != 0u);
        if (value < 0) Put('-');
        while (n > 0) Put(digits[--n]);
    }
    void End() { mOut[mLength] = '\0'; }

private:
    char* mOut;
    int mSize;
    int mLength;
};

}  // namespace

bool FEFormatText(char* out, int size, const char* format, const FETextArg* args, int numArgs)
{
    if (out == nullptr || size <= 0) return false;
    out[0] = '\0';
    if (format == nullptr) return false;
    Writer writer(out, size);
    int next = 0;
    bool ok = true;
    for (const char* p = format; ok && *p != '\0'; ++p) {
        if (*p != '%') {
            writer.Put(*p);
            continue;
        }
        // A lone '%' at the end moves p onto the terminator; the checks below then fail and break
        // before the loop can step past it.
        if (*++p == '%') {
            writer.Put('%');
            continue;
        }
        const bool cash = *p == '$';
        if (cash) ++p;
        // The cash mark goes only with 'd', so "%$s" is refused.
        const bool text = *p == 's' && !cash;
        ok = (text || *p == 'd') && next < numArgs &&
             args[next].mKind == (text ? FETextArg::kText : FETextArg::kInteger);
        if (!ok) break;
        const FETextArg& arg = args[next++];
        if (text) {
            writer.Put(arg.mText);
            continue;
        }
        // The sign follows the mark: -5 prints as "$-5".
        if (cash) writer.Put('$');
        writer.PutInteger(arg.mInteger);
    }
    if (!ok) {
        // Drops whatever was already written before the failure.
        out[0] = '\0';
        return false;
    }
    writer.End();
    return true;
}
