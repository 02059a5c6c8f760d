// Packing and unpacking the language files' texts.
#include "frontend/localization/WideCharHistogram.h"

bool WideCharHistogram::UnpackString(unsigned short* out, int max, const char* packed) const
{
    if (max <= 0) return true;
    bool ok = true;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(packed);
    int n = 0;
    // One character is kept for the terminator, so that a text cut at the
    // limit is still a text.
    while (n < max - 1) {
        const unsigned int b = *p++;
        unsigned int ch = b;
        if (b >= 0x80) {
            const unsigned int e = Entry(static_cast<int>(b));
            if (e >= 0x80) {
                ch = e;
            } else if (e != 0) {
                const unsigned int b2 = *p;
                if (b2 != 0) ++p;  // a lead byte at the end leaves the terminator to end the text
                ch = b2 < 0x80 ? 0 : Entry(static_cast<int>(e * 128 + b2 - 128));
                if (ch == 0) {
                    ch = '_';
                    ok = false;
                }
            }
        }
        out[n++] = static_cast<unsigned short>(ch);
        if (ch == 0) return ok;
    }
    out[n] = 0;
    return ok;
}

bool WideCharHistogram::PackString(char* out, int max, const unsigned short* wide) const
{
    if (max <= 0) return true;
    bool ok = true;
    int n = 0;
    for (;; ++wide) {
        unsigned int c = *wide;
        if (c == 0) break;
        if (c >= 0xFF80) c -= 0xFF00;  // a byte widened as a signed value
        if (c < 0x80) {
            if (n + 1 > max - 1) break;
            out[n++] = static_cast<char>(c);
            continue;
        }
        int g = -1;
        for (int i = 128; i < NumEntries; ++i)
            if (EntryTable[i] == c) {
                g = i;
                break;
            }
        // A Latin-1 character whose own byte has no entry unpacks as itself:
        // it packs as that byte rather than being lost.
        if (g < 0 && c <= 0xFF && Entry(static_cast<int>(c)) == 0) g = static_cast<int>(c);
        if (g < 0) {
            ok = false;
            continue;
        }
        if (g < 256) {
            if (n + 1 > max - 1) break;
            out[n++] = static_cast<char>(g);
            continue;
        }
        int lead = -1;
        for (int b = 0x80; b <= 0xFF; ++b)
            if (Entry(b) == g / 128) {
                lead = b;
                break;
            }
        if (lead < 0) {
            ok = false;
            continue;
        }
        if (n + 2 > max - 1) break;  // a code is never cut in two
        out[n++] = static_cast<char>(lead);
        out[n++] = static_cast<char>(0x80 + g % 128);
    }
    out[n] = 0;
    return ok;
}
