// Text lines and binary record frames of the save file.
#include "database/MemcardSavable.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "database/memcard/MemcardManager.h"

namespace {

// Formats save records and stops the program when one does not fit. For text, SaveToBuffer prints
// the key and hands over to SaveData, which chains the Write helpers: each returns the position
// where the next field starts. Binary savables get a fixed header instead, followed by raw bytes.
// Both kinds are keyed by the hash of their name, so registration must come before saving.
long SavableRoom(const char* buffer, const char* endOfBuffer) { return endOfBuffer - buffer; }

// A field printed at buffer must leave room for at least one more byte;
// formatting is bounded, so a field that does not fit stops the program
// without having written past the end.
char* StringLenIncrement(char* buffer, char* endOfBuffer, long len)
{
    // The spare byte leaves room for a terminator: "\t12" needs four bytes of room, not three.
    bAssertMsg(len >= 0 && buffer + len < endOfBuffer, "buffer + len < endOfBuffer");
    return buffer + len;
}

char* PrintField(char* buffer, char* endOfBuffer, const char* format, long long value)
{
    const long room = SavableRoom(buffer, endOfBuffer);
    // snprintf answers the full length needed even when it cuts the text, which is how an overflow
    // is noticed. Room is tested first because a negative value cast to size_t would become a huge
    // limit.
    const int len = room > 0 ? std::snprintf(buffer, static_cast<size_t>(room), format, value) : 0x7fffffff;
    return StringLenIncrement(buffer, endOfBuffer, len);
}

void PutBigEndian32(char* at, unsigned int value)
{
    // Shifts of 24, 16, 8 and 0 store 0x12345678 as 12 34 56 78, whatever the host's byte order.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(value >> (24 - 8 * i));
}

}  // namespace

void IMemcardSavable::SetNameHash(const char* name) { mNameHash = bStringHash(name); }

void IMemcardSavable::RegisterForSave(const char* name, eSaveType type, int index)
{
    SetNameHash(name);
    MemcardManager::AddSavable(this, type, static_cast<unsigned int>(index));
}

char* IMemcardSavable::SaveToBuffer(char* buffer, char* endOfBuffer)
{
    const long room = SavableRoom(buffer, endOfBuffer);
    const int len = room > 0 ? std::snprintf(buffer, static_cast<size_t>(room), "\n%u:", mNameHash) : 0x7fffffff;
    bAssertMsg(len < room, "buffer < endOfBuffer");
    // Starts on the terminator snprintf left, so the first field overwrites it.
    char* returnBuf = SaveData(buffer + len, endOfBuffer);
    bAssertMsg(returnBuf <= endOfBuffer, "returnBuf <= endOfBuffer");
    return returnBuf;
}

bool IMemcardSavable::CanLoadData(const char* command) const
{
    if (command == nullptr) return false;
    char key[36];
    std::snprintf(key, sizeof key, "%u", mNameHash);
    const size_t keyLen = std::strlen(key);
    // Comparing lengths as well keeps key 123 from accepting "1234:", which begins with the same
    // digits.
    return std::strlen(command) == keyLen + 1 && std::strncmp(command, key, keyLen) == 0;
}

char* IMemcardSavable::WriteIntToBuffer(int value, char* buffer, char* endOfBuffer)
{
    return PrintField(buffer, endOfBuffer, "\t%lld", value);
}

char* IMemcardSavable::WriteBoolToBuffer(bool value, char* buffer, char* endOfBuffer)
{
    return PrintField(buffer, endOfBuffer, "\t%lld", value ? 1 : 0);
}

char* IMemcardSavable::WriteFloatToBuffer(float value, char* buffer, char* endOfBuffer)
{
    // Six decimals with a '.', whatever locale the program runs in.
    char text[64];
    text[0] = '\t';
    const auto result = std::to_chars(text + 1, text + sizeof text, static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    const long len = result.ec == std::errc() ? result.ptr - text : 0x7fffffff;
    // to_chars adds no terminator, so just the text is copied; a field that is too long is not
    // copied at all.
    if (len < SavableRoom(buffer, endOfBuffer)) std::memcpy(buffer, text, static_cast<size_t>(len));
    return StringLenIncrement(buffer, endOfBuffer, len);
}

char* IMemcardSavable::WriteStringToBuffer(const char* value, char* buffer, char* endOfBuffer)
{
    const long room = SavableRoom(buffer, endOfBuffer);
    long len = 0;
    auto put = [&](char c) {
        // Counts characters even past the end, so len finishes as the full length and the final
        // check sees the overflow.
        if (len < room) buffer[len] = c;
        ++len;
    };
    put('\t');
    put('"');
    // Quotes and control characters would cut the value short; a value
    // ending in a colon would read back as a command, not as the value.
    const char* text = value != nullptr ? value : "";
    const char* end = text + bStrLen(text);
    // Trailing colons and dropped characters are trimmed in one loop, because removing one can
    // expose the other: a value of a:" ends up as a, while a:b keeps its colon. Taking the byte as
    // unsigned keeps values from 0x80 up from counting as control characters.
    const auto dropped = [](unsigned char c) { return c == '"' || c < 0x20 || c == 0x7f; };
    while (end > text && (end[-1] == ':' || dropped(static_cast<unsigned char>(end[-1])))) --end;
    for (const char* p = text; p < end; ++p)
        if (!dropped(static_cast<unsigned char>(*p))) put(*p);
    put('"');
    // The terminator is not counted in len, so the next field starts on top of it.
    if (len < room) buffer[len] = '\0';
    return StringLenIncrement(buffer, endOfBuffer, len);
}

char* IMemcardSavable::WriteS64ToBuffer(long long value, char* buffer, char* endOfBuffer)
{
    char digits[21];
    unsigned long long rest = static_cast<unsigned long long>(value);
    // Ten to the nineteenth, the place value of the first of twenty digits. A value of 5 gives
    // nineteen zeros and a 5; -1 gives 18446744073709551615.
    unsigned long long divisor = 10000000000000000000ull;
    for (int i = 0; i < 20; ++i) {
        const unsigned long long digit = rest / divisor;
        digits[i] = static_cast<char>('0' + digit);
        rest -= digit * divisor;
        divisor /= 10;
    }
    digits[20] = '\0';
    const long room = SavableRoom(buffer, endOfBuffer);
    const int len = room > 0 ? std::snprintf(buffer, static_cast<size_t>(room), "\t%s", digits) : 0x7fffffff;
    return StringLenIncrement(buffer, endOfBuffer, len);
}

void IBinaryMemcardSavable::RegisterForSave(const char* name, eSaveType type, int index)
{
    mNameHash = bStringHash(name);
    MemcardManager::AddBinarySavable(this, type, static_cast<unsigned int>(index));
}

// Not virtual: a call through an IMemcardSavable pointer would run the text version, so a binary
// savable must be saved through its own type.
char* IBinaryMemcardSavable::SaveToBuffer(char* buffer, char* endOfBuffer)
{
    bAssertMsg(SavableRoom(buffer, endOfBuffer) >= 4, "buffer <= endOfBuffer");
    PutBigEndian32(buffer, mNameHash);
    bAssertMsg(SavableRoom(buffer, endOfBuffer) >= 8, "buffer <= endOfBuffer");
    PutBigEndian32(buffer + 4, GetSizeOfSaveData());
    bAssertMsg(SavableRoom(buffer, endOfBuffer) >= kRecordHeaderSize, "buffer <= endOfBuffer");
    std::memset(buffer + 8, 0, 8);
    char* returnBuf = SaveData(buffer + kRecordHeaderSize, endOfBuffer);
    // Equality is allowed here, so a binary record may fill the buffer to its last byte.
    bAssertMsg(returnBuf <= endOfBuffer, "returnBuf <= endOfBuffer");
    return returnBuf;
}
