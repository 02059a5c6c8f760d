// Tweak packets: "AttribSys.rizorirera\class\collection\key\index\label:value".
#include "attrib/AttribTweak.h"

#include "attrib/Attribute.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"

#include <cstring>

namespace Attrib {

// Formats one changed attribute value as a text packet and hands it to the installed sender.
// TweakAttribute takes the keys from the attribute and its owning collection, and BuildTweakPacket
// checks the total length before it writes anything. The text helpers each end their output with a
// NUL and, apart from ValueToText, return its position, so the next piece is written over it.
MessageSender gMessageSender = nullptr;

// Takes 0 to 15; 11 gives 'b'.
char NibbleChar(unsigned int n) { return static_cast<char>(n < 10 ? '0' + n : 'a' + (n - 10)); }

// The caller provides 2 * count + 1 characters in out.
void ValueToText(const void* bytes, unsigned int count, char* out)
{
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    for (unsigned int i = 0; i < count; ++i) {
        *out++ = NibbleChar(b[i] >> 4);
        *out++ = NibbleChar(b[i] & 0xF);
    }
    *out = '\0';
}

char* IntToString(char* out, unsigned int value)
{
    // Ten digits hold the largest 32-bit value, 4294967295.
    char digits[10];
    int n = 0;
    // Digits come out lowest first and are then copied backwards: 305 is stored as 5, 0, 3.
    // Testing after the first pass makes 0 print as "0".
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) *out++ = digits[--n];
    *out = '\0';
    return out;
}

char* CopyString(char* out, const char* text)
{
    while ((*out = *text++) != '\0') ++out;
    return out;
}

namespace {
// A key as 8 hex digits, most significant first (as the console's memory held it).
char* KeyText(char* out, unsigned int key)
{
    // Shifts, not a memory read, fix the order, so the text is the same on hosts of either byte
    // order.
    const unsigned char b[4] = {static_cast<unsigned char>(key >> 24), static_cast<unsigned char>(key >> 16),
                                static_cast<unsigned char>(key >> 8), static_cast<unsigned char>(key)};
    ValueToText(b, 4, out);
    out[8] = '\\';
    out[9] = '\0';
    return out + 9;
}
}  // namespace

bool BuildTweakPacket(char* out, unsigned int classKey, unsigned int collectionKey, unsigned int attributeKey,
                      unsigned int index, const char* label, const void* value, unsigned int bytes)
{
    // Worst case: the 21-character prefix, three keys of 8 digits and a backslash, an index of up
    // to 10 digits and its backslash, the label, the colon, two digits per value byte and the NUL.
    // The sum is 64-bit in its last term, so a huge byte count cannot wrap it.
    const size_t need = 21 + 3 * 9 + 11 + std::strlen(label) + 1 + 2ull * bytes + 1;
    if (need > 1024) return false;
    char* p = CopyString(out, "AttribSys.rizorirera\\");
    p = KeyText(p, classKey);
    p = KeyText(p, collectionKey);
    p = KeyText(p, attributeKey);
    p = IntToString(p, index);
    p = CopyString(p, "\\");
    p = CopyString(p, label);
    p = CopyString(p, ":");
    // The value's bytes in the console's (big-endian) order for 4-byte values.
    unsigned char ordered[4];
    // Values of other sizes are written in memory order. The float 1.0 is 0x3F800000 and becomes
    // "3f800000".
    if (bytes == 4) {
        unsigned int v;
        std::memcpy(&v, value, 4);
        ordered[0] = static_cast<unsigned char>(v >> 24);
        ordered[1] = static_cast<unsigned char>(v >> 16);
        ordered[2] = static_cast<unsigned char>(v >> 8);
        ordered[3] = static_cast<unsigned char>(v);
        value = ordered;
    }
    ValueToText(value, bytes, p);
    return true;
}

void TweakAttribute(const Attribute& attribute, unsigned int index, const char* label, const void* value,
                    unsigned int bytes)
{
    const Collection* owner = attribute.GetCollection();
    char packet[1024];
    // Without an owner or its class the keys are sent as 0.
    if (!BuildTweakPacket(packet, owner != nullptr && owner->GetClass() != nullptr ? owner->GetClass()->mKey : 0,
                          owner != nullptr ? owner->GetKey() : 0, attribute.GetKey(), index, label, value, bytes))
        return;
    // The packet lives on this stack frame, so a sender that defers its work must copy the text.
    if (gMessageSender != nullptr) gMessageSender(packet, "update");
}

void TweakAttribute(const Attribute& attribute, unsigned int index, const char* label, float value)
{
    TweakAttribute(attribute, index, label, &value, 4);
}

}  // namespace Attrib
