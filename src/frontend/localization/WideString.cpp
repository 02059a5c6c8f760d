// Growable wide texts and the vector UI's line markers.
#include "frontend/localization/WideString.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/fonts/FEngFont.h"

// Keeps a wide text in one owned heap buffer that grows on demand, and breaks such a text into
// lines without moving any character. Assignment goes through AllocateString and SetLength, so a
// pointer taken earlier is dead once the text has grown.
WideString::~WideString() { delete[] mpsString; }

unsigned long WideString::GetStringLength(const short* text)
{
    unsigned long n = 0;
    if (text != nullptr)
        while (text[n] != 0) ++n;
    return n;
}

void WideString::SetLength(unsigned long n)
{
    if (mpsString != nullptr && n <= mulBufferLength) return;
    const char* tag = mpsString == nullptr ? "mpsString" : "psNewString";
    // The extra element holds the terminator, which mulBufferLength does not count.
    short* buffer = new (kMemCategory_FE, tag, 0) short[n + 1];
    bAssertMsg(buffer != nullptr, "%s", tag);
    if (mpsString != nullptr) {
        StrCopy(buffer, mpsString);
        delete[] mpsString;
    } else {
        buffer[0] = 0;
    }
    mpsString = buffer;
    mulBufferLength = n;
}

short* WideString::AllocateString(unsigned long n)
{
    if (mpsString == nullptr || mulBufferLength < n) SetLength(n);
    return mpsString;
}

WideString& WideString::operator=(const char* text)
{
    if (text == nullptr) return *this;
    unsigned long length = 0;
    while (text[length] != 0) ++length;
    short* out = AllocateString(length + 1);
    // Byte 0xE9 becomes 0x00E9 here; a signed widening would give 0xFFE9.
    for (unsigned long i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(text[i]);
    out[length] = 0;
    return *this;
}

void WideString::StrCopy(short* dst, const short* src) { StrCopyN(dst, src, static_cast<int>(GetStringLength(src))); }

// Writes up to count + 1 elements, terminator included, so dst needs that much room.
void WideString::StrCopyN(short* dst, const short* src, int count)
{
    bAssert(dst != NULL);
    bAssert(src != NULL);
    bAssert(count >= 0);
    int i = 0;
    for (; i < count && src[i] != 0; ++i) dst[i] = src[i];
    dst[i] = 0;
}

cMultiLineString::~cMultiLineString()
{
    delete LineBuffer;
    // Frees the array of pointers only; the strings they point to are not deleted here.
    delete[] LineOffsets;
}

int cMultiLineString::CreateLineMarkersInPlace(WideString* text, float boxWidth, FEFont* font, float height)
{
    font->Height = height;
    int lines = 1;
    float width = 0.0f;
    short* lastSpace = nullptr;
    short* s = text->mpsString;
    if (s == nullptr) return lines;
    for (short* p = s; *p != 0; ++p) {
        if (*p == '\r' || *p == '^') {
            *p = '\r';
        } else if (p[0] == '\\' && p[1] == '\\') {
            // Two backslashes become a space and a break, so the text keeps its length and offsets
            // stay valid.
            p[0] = ' ';
            p[1] = '\r';
            ++p;
        } else {
            width += font->GetCharacterWidth(*p, p > s ? p[-1] : 0, 0);
            if (*p == ' ') lastSpace = p;
            // A word wider than the box with no space before it runs on until the next space,
            // which then becomes the break.
            if (width > boxWidth && lastSpace != nullptr) {
                *lastSpace = '\r';
                // Goes back so that the characters after the break are measured again for the new
                // line. With a box of 50 and 10 per character, "aaa bbb" passes the limit at the
                // second b; the space becomes the break and measuring restarts at the first b.
                p = lastSpace;
            } else {
                continue;
            }
        }
        ++lines;
        width = 0.0f;
        lastSpace = nullptr;
    }
    return lines;
}
