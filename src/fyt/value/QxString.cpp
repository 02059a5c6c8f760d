/*
 * Implements the copy-on-write text: strings share a counted buffer, and methods that edit in
 * place first call ChangeBuffer to get a buffer of their own. Buffers come from gpNonGCPoolManager
 * as an 8-byte header, the text and a terminator; the shared empty buffer and the constants in
 * StringPool stay outside the counting. Lengths are bytes held in 16 bits, so sizes pass through
 * ClampStringLength. The UTF8_ methods take character positions, turn them into byte positions for
 * the byte routines, and count back where they return an index. The buffer also caches a name
 * hash, which ChangeBuffer resets.
 */
#include "fyt/value/QxString.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "fyt/FytPool.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/value/FytStringPool.h"

namespace {

// The terminator sits right behind the header, where Text() points, so an empty string can be read
// without an allocation.
struct EmptyInternalDataT {
    StringDataC header;
    char terminator;
};
// The one buffer every empty string shares; never counted, never freed.
EmptyInternalDataT s_EmptyInternalData = {{0, 0, 0, 0}, 0};

// Stays true after the first cut; it answers WasLengthCut and keeps the message from repeating.
bool sLengthCut = false;

// Texts are limited to 65535 bytes by the 16-bit size; a longer result is cut
// there, and the first cut is reported.
unsigned long ClampStringLength(unsigned long n)
{
    if (n <= QxStringC::kMaxLength) return n;
    if (!sLengthCut) {
        sLengthCut = true;
        if (gFytFuncs.pfnDebugPrint) gFytFuncs.pfnDebugPrint("Fyt: a text longer than 65535 bytes was cut\n");
    }
    return QxStringC::kMaxLength;
}

// Saturates instead of wrapping: INT32_MIN + -1, summed in 64 bits, comes back as INT32_MIN, still
// a count that yields nothing, not as a large positive one.
long ClampToLong(int64_t v)
{
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<long>(v);
}

// Independent of the locale; bytes from 0x80 up pass unchanged, so UTF-8 sequences stay intact.
inline unsigned char LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

}  // namespace

// Returns the difference of the first unequal folded bytes: "a" against "AB" gives 0 - 98 = -98.
// Neither pointer may be null; the EqualNoCase overload for plain text replaces null with ""
// before it calls.
int FytStricmp(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        const unsigned char cx = LowerAscii(*x), cy = LowerAscii(*y);
        if (cx != cy) return int(cx) - int(cy);
        // Both bytes are equal here, so one zero means that both texts have ended.
        if (!cx) return 0;
    }
}

bool QxStringC::WasLengthCut() { return sLengthCut; }

StringDataC* QxStringC::EmptyData() { return &s_EmptyInternalData.header; }

// Decides by address alone: the empty buffer, or anything from the first to the last entry of the
// constant table. Such buffers are not counted, so their m_uRefCount says nothing about sharing.
bool QxStringC::IsStaticData(const StringDataC* d)
{
    if (d == &s_EmptyInternalData.header) return true;
    const void* first = &StringPool::saConstantData[0];
    const void* last = &StringPool::saConstantData[SC_LAST - 1] + 1;
    return d >= first && d < last;
}

bool QxStringC::IsStaticData() const { return IsStaticData(m_pData); }

StringDataC* QxStringC::AllocateBuffer(unsigned long n)
{
    n = ClampStringLength(n);
    // Rounds header, text and terminator (n + 9) up to a multiple of 4: n = 5 gives a block of 16
    // and a capacity of 16 - 9 = 7. At n = 65535 the block is 65544 and the capacity 65535, which
    // still fits 16 bits.
    const unsigned long block = (n + 12) & ~3ul;
    auto* d = static_cast<StringDataC*>(gpNonGCPoolManager->Allocate(block));
    // A failed allocation yields the empty buffer, which has no room for text, so a caller must
    // compare with EmptyData() before it writes.
    if (!d) return EmptyData();
    d->m_uRefCount = 1;
    d->m_uMaxSize = static_cast<uint16_t>(block - 9);
    d->m_uSize = 0;
    d->m_uHash = 0;
    d->Text()[0] = 0;
    return d;
}

void QxStringC::ReleaseData(StringDataC* d)
{
    if (IsStaticData(d)) return;
    // Capacity plus 9 restores the exact block size, so m_uMaxSize must keep the value
    // AllocateBuffer gave it.
    if (--d->m_uRefCount == 0) gpNonGCPoolManager->Deallocate(d, d->m_uMaxSize + 9u);
}

// The new buffer is taken without counting. It has to be one that IsStaticData recognises, or a
// later release would count it down and hand it to the pool.
void QxStringC::SetStaticData(StringDataC* data)
{
    ReleaseData(m_pData);
    m_pData = data;
}

// Overwrites m_pData without releasing it, so the string must be under construction or still on
// the empty buffer. The text needs no terminator, and zero bytes among the n are copied too.
void QxStringC::InitFromBuffer(const char* text, unsigned long n)
{
    if (!text || n == 0) {
        m_pData = EmptyData();
        return;
    }
    n = ClampStringLength(n);
    m_pData = AllocateBuffer(n);
    if (m_pData == EmptyData()) return;
    std::memcpy(m_pData->Text(), text, n);
    m_pData->Text()[n] = 0;
    m_pData->m_uSize = static_cast<uint16_t>(n);
}

QxStringC::QxStringC(const char* text) { InitFromBuffer(text, text ? std::strlen(text) : 0); }

QxStringC::QxStringC(const QxStringC& other) : m_pData(other.m_pData)
{
    if (!IsStaticData()) m_pData->m_uRefCount++;
}

// Reserves room without text: Size() is 0, yet IsEmpty(), which compares buffers, is false once a
// block was obtained.
QxStringC::QxStringC(unsigned long n) : m_pData(n ? AllocateBuffer(n) : EmptyData()) {}

QxStringC::QxStringC(unsigned long fill, unsigned long n) : m_pData(EmptyData())
{
    if (!n) return;
    n = ClampStringLength(n);
    m_pData = AllocateBuffer(n);
    if (m_pData == EmptyData()) return;
    // memset uses the low byte of fill: 'x' with n = 3 gives "xxx".
    std::memset(m_pData->Text(), static_cast<int>(fill), n);
    m_pData->Text()[n] = 0;
    m_pData->m_uSize = static_cast<uint16_t>(n);
}

QxStringC::~QxStringC() { ReleaseData(m_pData); }

QxStringC& QxStringC::operator=(const QxStringC& other)
{
    StringDataC* old = m_pData;
    // Counting the new buffer before releasing the old one keeps a self-assignment from freeing a
    // buffer whose count is 1.
    if (!IsStaticData(other.m_pData)) other.m_pData->m_uRefCount++;
    m_pData = other.m_pData;
    ReleaseData(old);
    return *this;
}

QxStringC& QxStringC::operator=(const char* text)
{
    // The copy is made before the old buffer is released, so text may point into this string.
    QxStringC s(text);
    return *this = s;
}

void QxStringC::Clear()
{
    ReleaseData(m_pData);
    m_pData = EmptyData();
}

// A buffer that is shared (or static), or too small, is replaced by a new one
// with 12.5 % room that receives copyLength bytes from copyOffset; otherwise
// the text moves down by copyOffset in place.
void QxStringC::ChangeBuffer(unsigned long required, unsigned long copyOffset, unsigned long copyLength, int flags,
                             unsigned long newSize)
{
    required = ClampStringLength(required);
    newSize = ClampStringLength(newSize);
    if (copyLength > newSize) copyLength = newSize;
    // Writing into a buffer with another owner, or into a static one, would change the text of
    // other strings as well.
    const bool shared = IsStaticData() || m_pData->m_uRefCount != 1;
    if (shared || m_pData->m_uMaxSize < required) {
        // No block is taken for an empty result. An unshared buffer does not come this way: it is
        // kept with size 0, capacity included.
        if (required == 0) {
            Clear();
            return;
        }
        StringDataC* old = m_pData;
        // A request for 80 bytes asks for 90, which AllocateBuffer rounds to a capacity of 91, so
        // small growth can later stay in place.
        StringDataC* d = AllocateBuffer(required + required / 8);
        if (d == EmptyData()) return;
        if (copyLength) std::memcpy(d->Text(), old->Text() + copyOffset, copyLength);
        d->m_uSize = static_cast<uint16_t>(newSize);
        d->m_uHash = 0;
        // Without CBPushZero the text is left unterminated, and the caller has to write the zero
        // after filling in its bytes.
        if (flags & CBPushZero) d->Text()[newSize] = 0;
        m_pData = d;
        // Released last, because the copy above reads from the old buffer.
        ReleaseData(old);
        return;
    }
    // Source and target may overlap, hence memmove: "abcdef" with offset 2 and length 4 becomes
    // "cdef".
    if (copyOffset) std::memmove(m_pData->Text(), m_pData->Text() + copyOffset, copyLength);
    m_pData->m_uSize = static_cast<uint16_t>(newSize);
    m_pData->m_uHash = 0;
    if (flags & CBPushZero) m_pData->Text()[newSize] = 0;
}

bool QxStringC::Equal(const QxStringC& other) const
{
    // Size and buffer identity settle many cases before any byte is read. memcmp also looks past
    // zero bytes inside the text, where a strcmp would stop.
    return Size() == other.Size() && (m_pData == other.m_pData || std::memcmp(c_str(), other.c_str(), Size()) == 0);
}

bool QxStringC::Equal(const char* text) const { return std::strcmp(c_str(), text ? text : "") == 0; }

bool QxStringC::EqualNoCase(const char* text) const { return FytStricmp(c_str(), text ? text : "") == 0; }

bool QxStringC::EqualNoCase(const QxStringC& other) const
{
    return Size() == other.Size() && (m_pData == other.m_pData || FytStricmp(c_str(), other.c_str()) == 0);
}

// Hash and comparison fold the same letters, so different hashes settle the matter. Equal hashes
// do not, since 16 bits collide, and the texts are still compared.
bool QxStringC::EqualNoCaseHash(const QxStringC& other) const
{
    if (m_pData == other.m_pData) return true;
    return GetHashValue() == other.GetHashValue() && FytStricmp(c_str(), other.c_str()) == 0;
}

int QxStringC::CompareNoCase(const QxStringC& other) const
{
    return m_pData == other.m_pData ? 0 : FytStricmp(c_str(), other.c_str());
}

QxStringC& QxStringC::operator+=(const QxStringC& other)
{
    // An empty string takes over the other's buffer; the two share it until one changes.
    if (Size() == 0) return *this = other;
    if (other.Size() == 0) return *this;
    // The extra reference also makes ChangeBuffer move to a new buffer when both are the same
    // string, while the old bytes stay readable through keep.
    const QxStringC keep(other);  // the other may be this string
    const unsigned long oldSize = Size();
    // At the limit only part of the other text fits: 65000 + 1000 bytes give a total of 65535, so
    // 535 are appended.
    const unsigned long total = ClampStringLength(oldSize + keep.Size());
    ChangeBuffer(total, 0, oldSize, 0, total);
    std::memcpy(m_pData->Text() + oldSize, keep.c_str(), total - oldSize);
    m_pData->Text()[total] = 0;
    return *this;
}

QxStringC& QxStringC::operator+=(const char* text)
{
    if (!text) return *this;
    if (Size() == 0) return *this = text;
    Append(text, std::strlen(text));
    return *this;
}

QxStringC operator+(const char* text, const QxStringC& s)
{
    QxStringC r(text);
    r += s;
    return r;
}

void QxStringC::Append(const char* p, unsigned long n)
{
    if (!p) return;
    // n is an upper limit; a zero byte before it ends the appended text.
    const unsigned long len = strnlen(p, n);
    if (len == 0) return;
    // The second reference makes the buffer shared, so ChangeBuffer moves to a new one and the
    // bytes at p live until keep is destroyed. Reserved room is therefore not reused here.
    const QxStringC keep(*this);  // p may point into this buffer
    const unsigned long oldSize = Size();
    const unsigned long total = ClampStringLength(oldSize + len);
    ChangeBuffer(total, 0, oldSize, 0, total);
    std::memmove(m_pData->Text() + oldSize, p, total - oldSize);
    m_pData->Text()[total] = 0;
}

// Unlike assignment, which shares, this copies the bytes into a separate buffer. The cached hash
// goes along because the text is the same.
void QxStringC::Duplicate(const QxStringC& other)
{
    if (other.Size() == 0) {
        Clear();
        return;
    }
    QxStringC copy;
    copy.InitFromBuffer(other.c_str(), other.Size());
    copy.m_pData->m_uHash = other.m_pData->m_uHash;
    *this = copy;
}

void QxStringC::ReserveSize(unsigned long n)
{
    // A size below the current one cuts the text: 10 bytes with n = 4 keep the first 4.
    const unsigned long keep = Size() < n ? Size() : n;
    ChangeBuffer(n, 0, keep, CBPushZero, keep);
}

long QxStringC::Find(const char* pattern, long start, bool noCase) const
{
    const long size = static_cast<long>(Size());
    // This test precedes the search, so an empty text gives -1 even for an empty pattern; in other
    // texts an empty pattern matches at start.
    if (start >= size) return -1;
    if (start < 0) start = 0;
    const long plen = static_cast<long>(std::strlen(pattern));
    const char* s = c_str();
    for (long i = start; i + plen <= size; ++i) {
        long k = 0;
        if (noCase) {
            while (k < plen && LowerAscii(s[i + k]) == LowerAscii(pattern[k])) ++k;
        } else {
            while (k < plen && s[i + k] == pattern[k]) ++k;
        }
        if (k == plen) return i;
    }
    return -1;
}

long QxStringC::Find(char c, long start) const
{
    const char pattern[2] = {c, 0};
    return Find(pattern, start, false);
}

long QxStringC::LastIndexOf(const char* pattern, long from) const
{
    const long size = static_cast<long>(Size());
    const long plen = static_cast<long>(std::strlen(pattern));
    // The last place where the pattern still fits, lowered to from if that is smaller: "ababa" and
    // "aba" start at 5 - 3 = 2. A negative result skips the loop and gives -1.
    long n = size - plen;
    if (from < n) n = from;
    for (; n >= 0; --n)
        if (std::memcmp(c_str() + n, pattern, plen) == 0) return n;
    return -1;
}

long QxStringC::UTF8_LastIndexOf(const char* pattern, long fromChar) const
{
    // A match starts on a character's first byte, so the byte search serves;
    // a start past the end searches from the end.
    long fromByte = fromChar;
    if (fromChar >= 0) {
        const char* at = UTF8_GetBuffer(c_str(), fromChar);
        fromByte = at != nullptr ? static_cast<long>(at - c_str()) : static_cast<long>(Size());
    }
    const long found = LastIndexOf(pattern, fromByte);
    // Turns the byte position into a character index: a match at byte 2, behind one two-byte
    // character, returns 1.
    return found < 0 ? -1 : UTF8_GetSize(Mid(0, found).c_str());
}

long QxStringC::Delete(long start, long count)
{
    if (count <= 0 || start + count <= 0) {
        Clear();
        return 0;
    }
    const long size = static_cast<long>(Size());
    if (start < 0) start = 0;
    if (start >= size) return size;
    long end = start + count;
    if (end > size) end = size;
    if (start == 0) {
        ChangeBuffer(size - end, end, size - end, CBPushZero, size - end);
    } else if (end == size) {
        ChangeBuffer(start, 0, start, CBPushZero, start);
    } else {
        // The tail is saved first because the cut drops it: deleting 2 bytes at 2 from "abcdef"
        // saves "ef", cuts to "ab" and joins them to "abef".
        QxStringC tail(Mid(end));
        ChangeBuffer(start, 0, start, CBPushZero, start);
        *this += tail;
    }
    return static_cast<long>(Size());
}

long QxStringC::Replace(const char* pattern, const char* with, bool noCase)
{
    // An empty pattern would match without moving from forward, and the loop would not end.
    if (!pattern || !*pattern) return 0;
    const long plen = static_cast<long>(std::strlen(pattern));
    long count = 0;
    QxStringC result;
    long from = 0;
    // The search resumes behind each match in the original text, so matches do not overlap and
    // inserted text is not searched again: "aaa" with "aa" replaced by "b" gives "ba" and a count
    // of 1.
    for (long at = Find(pattern, 0, noCase); at >= 0; at = Find(pattern, from, noCase)) {
        result.Append(c_str() + from, at - from);
        // A null replacement adds nothing, which deletes the matches.
        result += with;
        from = at + plen;
        ++count;
    }
    if (count == 0) return 0;
    result.Append(c_str() + from, Size() - from);
    *this = result;
    return count;
}

QxStringC QxStringC::Left(long n) const
{
    if (n <= 0) return QxStringC();
    if (n < static_cast<long>(Size())) {
        QxStringC r;
        r.InitFromBuffer(c_str(), n);
        return r;
    }
    // When n covers the whole text, the result shares this buffer.
    return *this;
}

QxStringC QxStringC::Right(long n) const
{
    if (n <= 0) return QxStringC();
    const long size = static_cast<long>(Size());
    if (size - n > 0) return QxStringC(c_str() + (size - n));
    return *this;
}

QxStringC QxStringC::Mid(long start) const
{
    if (start <= 0) return *this;
    if (static_cast<long>(Size()) - start <= 0) return QxStringC();
    return QxStringC(c_str() + start);
}

QxStringC QxStringC::Mid(long start, long count) const
{
    // Script numbers reach here unchecked: widen so that no sum overflows.
    if (start < 0) {
        // The part before the text uses up count: start -2 with count 5 becomes the first 3 bytes.
        count = ClampToLong(static_cast<int64_t>(count) + start);
        start = 0;
    }
    if (count <= 0) return QxStringC();
    const long n = static_cast<long>(Size()) - start;
    if (n <= 0) return QxStringC();
    QxStringC r;
    r.InitFromBuffer(c_str() + start, count < n ? count : n);
    return r;
}

void QxStringC::MakeLower()
{
    if (Size() == 0) return;
    // The same size in and out: the call just ensures an unshared buffer and clears the hash
    // before the bytes are changed.
    ChangeBuffer(Size(), 0, Size(), CBPushZero, Size());
    for (char* p = m_pData->Text(); *p; ++p) *p = static_cast<char>(LowerAscii(*p));
}

void QxStringC::TrimLeft(const char* set)
{
    // The size bound in the loop is needed because strchr also finds the terminator, so a text
    // made up of set characters would run past its end.
    long n = 0;
    while (n < static_cast<long>(Size()) && std::strchr(set, c_str()[n])) ++n;
    if (n) ChangeBuffer(Size() - n, n, Size() - n, CBPushZero, Size() - n);
}

void QxStringC::TrimRight(const char* set)
{
    long n = static_cast<long>(Size());
    while (n > 0 && std::strchr(set, c_str()[n - 1])) --n;
    if (n != static_cast<long>(Size())) ChangeBuffer(n, 0, n, CBPushZero, n);
}

void QxStringC::Trim(const char* set)
{
    // Cutting the end first leaves TrimLeft fewer bytes to move.
    TrimRight(set);
    TrimLeft(set);
}

bool QxStringC::EndWithRemove(const char* suffix)
{
    const unsigned long n = std::strlen(suffix);
    // The length test comes first, since Size() - n would otherwise point before the text.
    if (n > Size() || std::strcmp(c_str() + Size() - n, suffix) != 0) return false;
    ChangeBuffer(Size() - n, 0, Size() - n, CBPushZero, Size() - n);
    return true;
}

bool QxStringC::EndWithRemoveIgnoreCase(const char* suffix)
{
    const unsigned long n = std::strlen(suffix);
    if (n > Size() || FytStricmp(c_str() + Size() - n, suffix) != 0) return false;
    ChangeBuffer(Size() - n, 0, Size() - n, CBPushZero, Size() - n);
    return true;
}

// No argument may point into this string's own text: vsFormat replaces or overwrites the buffer
// before the final formatting reads them.
void QxStringC::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vsFormat(fmt, args);
    va_end(args);
}

// The buffer is sized from the length the formatter reports.
void QxStringC::vsFormat(const char* fmt, va_list args)
{
    // Formatting uses up a va_list, so the measuring pass works on a copy and args remains for the
    // real one.
    va_list probe;
    va_copy(probe, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, probe);
    va_end(probe);
    // Covers a formatting error (negative) as well as an empty result.
    if (needed <= 0) {
        Clear();
        return;
    }
    const unsigned long kept = ClampStringLength(static_cast<unsigned long>(needed));
    ChangeBuffer(needed, 0, 0, 0, 0);
    if (m_pData->m_uMaxSize < kept) return;
    // The size passed includes the terminator, so a result over the limit is cut to kept bytes and
    // still ends in zero.
    std::vsnprintf(m_pData->Text(), kept + 1, fmt, args);
    m_pData->m_uSize = static_cast<uint16_t>(kept);
    m_pData->m_uHash = 0;
}

// 32-bit FNV-1a over the text with A..Z folded, reduced to its low 16 bits, so names differing
// only in ASCII case hash alike.
uint16_t QxStringC::CalculateHashValue(const char* text)
{
    uint32_t h = 0x811C9DC5u;
    for (const char* p = text; *p; ++p) {
        // The sign matters to the result: byte 0xE9 enters as 0xFFFFFFE9, not as 0xE9.
        int32_t b = static_cast<int8_t>(*p);  // bytes widen as signed values
        if (b >= 'A' && b <= 'Z') b += 'a' - 'A';
        h = (h ^ static_cast<uint32_t>(b)) * 0x01000193u;
    }
    const uint16_t low = static_cast<uint16_t>(h);
    // Zero marks a hash not yet computed, so a real zero is replaced by a fixed value.
    return low ? low : 0x4567;
}

// Callable on const strings because the text stays as it is; the hash is kept in the buffer, so
// strings sharing it compute it once.
void QxStringC::UpdateHashValue() const
{
    if (m_pData->m_uHash == 0) m_pData->m_uHash = CalculateHashValue(c_str());
}

// Judges by the lead byte alone. A stray continuation byte (0x80 to 0xBF) falls through to 4.
int QxStringC::UTF8_GetCharacterSize(unsigned char b)
{
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if (b >= 0xE0 && b < 0xF0) return 3;
    return 4;
}

int QxStringC::UTF8_GetCharacterSizeOfCode(int32_t code)
{
    if (code < 0x80) return 1;
    if (code < 0x800) return 2;
    if (code < 0x10000) return 3;
    return 4;
}

// Joins the lead byte's payload with 6 bits from each following byte: E2 82 AC gives 2, then 0x82,
// then 0x20AC. At the terminator it returns p unchanged, so a loop must test for the end itself.
const char* QxStringC::UTF8_ReadCharacter(const char* p, int32_t* code)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    int32_t c;
    int n = UTF8_GetCharacterSize(u[0]);
    switch (n) {
    case 1: c = u[0]; break;
    case 2: c = u[0] & 0x1F; break;
    case 3: c = u[0] & 0x0F; break;
    default: c = u[0] & 0x07; break;
    }
    for (int i = 1; i < n; ++i) {
        if (!u[i]) {  // a cut sequence ends at the terminator
            n = i;
            break;
        }
        c = (c << 6) | (u[i] & 0x3F);
    }
    if (code) *code = c;
    return p + (u[0] ? n : 0);
}

int32_t QxStringC::UTF8_GetCharacter(const char* p)
{
    int32_t code = 0;
    UTF8_ReadCharacter(p, &code);
    return code;
}

// Writes up to 4 bytes without a terminator and returns the position behind them; the caller
// provides the room. 0xE9 becomes C3 A9.
char* QxStringC::UTF8_SetCharacter(char* p, int32_t code)
{
    unsigned char* u = reinterpret_cast<unsigned char*>(p);
    switch (UTF8_GetCharacterSizeOfCode(code)) {
    case 1: u[0] = static_cast<unsigned char>(code); return p + 1;
    case 2:
        u[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
        u[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        return p + 2;
    case 3:
        u[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
        u[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        u[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        return p + 3;
    default:
        u[0] = static_cast<unsigned char>(0xF0 | ((code >> 18) & 0x07));
        u[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
        u[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        u[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        return p + 4;
    }
}

// An index equal to the character count yields the terminator's address; null means that the text
// ended earlier.
const char* QxStringC::UTF8_GetBuffer(const char* text, long n)
{
    const char* p = text;
    for (long i = 0; i < n; ++i) {
        if (!*p) return nullptr;
        p = UTF8_ReadCharacter(p, nullptr);
    }
    return p;
}

long QxStringC::UTF8_GetSize(const char* text)
{
    long n = 0;
    for (const char* p = text; *p; p = UTF8_ReadCharacter(p, nullptr)) ++n;
    return n;
}

void QxStringC::UTF8_SetOneCharacter(int32_t code)
{
    char bytes[5] = {};
    char* end = UTF8_SetCharacter(bytes, code);
    QxStringC s;
    s.InitFromBuffer(bytes, end - bytes);
    *this = s;
}

void QxStringC::UTF8_Initialize(int32_t code)
{
    Clear();
    ReserveSize(UTF8_GetCharacterSizeOfCode(code));
    UTF8_SetOneCharacter(code);
}

// For "abc", index 3 reads the terminator and returns 0, while 4 or a negative index returns -1.
int32_t QxStringC::UTF8_CharAt(long i) const
{
    if (i < 0) return -1;
    const char* p = UTF8_GetBuffer(c_str(), i);
    return p ? UTF8_GetCharacter(p) : -1;
}

QxStringC QxStringC::UTF8_Mid(long start) const
{
    const char* p = UTF8_GetBuffer(c_str(), start > 0 ? start : 0);
    return p ? QxStringC(p) : QxStringC();
}

QxStringC QxStringC::UTF8_Mid(long start, long count) const
{
    if (start < 0) {
        count = ClampToLong(static_cast<int64_t>(count) - start);
        start = 0;
    }
    if (count <= 0) return QxStringC();
    const char* from = UTF8_GetBuffer(c_str(), start);
    if (!from || !*from) return QxStringC();
    const char* to = UTF8_GetBuffer(from, count);
    // Fewer than count characters remain, so the rest of the text is the result.
    if (!to) return QxStringC(from);
    QxStringC r;
    r.InitFromBuffer(from, to - from);
    return r;
}

void QxStringC::UTF8_Append(const char* text, long n)
{
    if (!text || n <= 0) return;
    const char* end = text;
    // n counts characters here, while Append takes bytes, so the loop finds the byte end first.
    for (long i = 0; i < n && *end; ++i) end = UTF8_ReadCharacter(end, nullptr);
    Append(text, end - text);
}

long QxStringC::UTF8_Find(const char* pattern, long startChar) const
{
    const char* start = UTF8_GetBuffer(c_str(), startChar > 0 ? startChar : 0);
    if (!start) return -1;
    const long at = Find(pattern, start - c_str(), false);
    if (at < 0) return -1;
    long chars = 0;
    // Counts from the start to the match: with one two-byte character and "a", repeated twice, a
    // search for "a" from character 2 begins at byte 3, hits byte 5 and returns 2 + 1 = 3.
    for (const char* p = start; p < c_str() + at; p = UTF8_ReadCharacter(p, nullptr)) ++chars;
    return startChar + chars;
}

namespace {

int32_t Latin1Lower(int32_t c)
{
    if (c < 128) return std::tolower(c);
    // 0xD7, the multiplication sign, lies between the two letter ranges and has no lower case.
    if ((c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE)) return c + 0x20;
    return c;
}

int32_t Latin1Upper(int32_t c)
{
    if (c < 128) return std::toupper(c);
    // Leaves out 0xF7, the division sign, and 0xFF, whose capital lies outside Latin-1.
    if ((c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE)) return c - 0x20;
    return c;
}

// Both mappings keep each character's encoded size, so the text changes in place.
void MapUtf8InPlace(char* text, int32_t (*map)(int32_t))
{
    for (char* p = text; *p;) {
        int32_t code = 0;
        const char* next = QxStringC::UTF8_ReadCharacter(p, &code);
        const int32_t mapped = (code >= 0 && code < 256) ? map(code) : code;
        // Writes only when the new code takes as many bytes as were read. The overlong pair C1 81
        // reads as 'A', but 'a' needs one byte, so the pair stays.
        if (mapped != code && QxStringC::UTF8_GetCharacterSizeOfCode(mapped) == next - p)
            QxStringC::UTF8_SetCharacter(p, mapped);
        p = const_cast<char*>(next);
    }
}

}  // namespace

void QxStringC::UTF8_MakeLower()
{
    if (Size() == 0) return;
    // Gives this string its own buffer before MapUtf8InPlace writes into it.
    ChangeBuffer(Size(), 0, Size(), CBPushZero, Size());
    MapUtf8InPlace(m_pData->Text(), Latin1Lower);
}

void QxStringC::UTF8_MakeUpper()
{
    if (Size() == 0) return;
    ChangeBuffer(Size(), 0, Size(), CBPushZero, Size());
    MapUtf8InPlace(m_pData->Text(), Latin1Upper);
}
