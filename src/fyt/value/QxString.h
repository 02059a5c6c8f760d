// The runtime's string: one pointer to a shared, reference-counted buffer that
// is copied on write. Names hash case-insensitively into 16 bits.
#pragma once

#include <cstdarg>
#include <cstdint>

struct StringDataC {
    uint16_t m_uRefCount;
    uint16_t m_uSize;     // text bytes
    uint16_t m_uMaxSize;  // capacity, the terminator not counted
    uint16_t m_uHash;     // 0: not computed
    char* Text() { return reinterpret_cast<char*>(this + 1); }
};
static_assert(sizeof(StringDataC) == 8, "string buffer header");

struct DebugDataC {
    StringDataC header;
    char text[256];
};

// Byte comparison with 'A'..'Z' taken as lower case.
int FytStricmp(const char* a, const char* b);

class QxStringC {
public:
    enum EmptyString { kEmptyString };
    enum { CBPushZero = 1 };
    static constexpr unsigned long kMaxLength = 65535;

    enum StaticTag { kStatic };

    QxStringC() : m_pData(EmptyData()) {}
    // A string over a buffer that lives for the whole program (the constant names).
    constexpr QxStringC(StringDataC* data, StaticTag) : m_pData(data) {}
    QxStringC(EmptyString) : m_pData(EmptyData()) {}
    QxStringC(const char* text);
    QxStringC(const QxStringC& other);
    explicit QxStringC(unsigned long n);
    QxStringC(unsigned long fill, unsigned long n);
    ~QxStringC();
    QxStringC& operator=(const QxStringC& other);
    QxStringC& operator=(const char* text);

    // Points this string at a buffer that lives for the whole program.
    void SetStaticData(StringDataC* data);

    void Clear();
    const char* c_str() const { return m_pData->Text(); }
    explicit operator const char*() const { return c_str(); }
    const char* ConstRawPtr() const { return c_str(); }
    const char* GetBuffer() const { return c_str(); }
    char* GetInternalBuffer() { return m_pData->Text(); }
    unsigned long GetLength() const { return m_pData->m_uSize; }
    unsigned long Size() const { return m_pData->m_uSize; }
    unsigned long GetCapacity() const { return m_pData->m_uMaxSize; }
    char operator[](long i) const { return c_str()[i]; }
    bool IsEmpty() const { return m_pData == EmptyData(); }
    void SetInternalSize(unsigned long n) { m_pData->m_uSize = static_cast<uint16_t>(n); }
    bool SharesBufferWith(const QxStringC& other) const { return m_pData == other.m_pData; }
    uint16_t GetRefCount() const { return m_pData->m_uRefCount; }

    bool operator==(const QxStringC& other) const { return Equal(other); }
    bool operator!=(const QxStringC& other) const { return !Equal(other); }
    bool operator==(const char* text) const { return Equal(text); }
    bool operator!=(const char* text) const { return !Equal(text); }
    bool Equal(const QxStringC& other) const;
    bool Equal(const char* text) const;
    bool EqualNoCase(const char* text) const;
    bool EqualNoCase(const QxStringC& other) const;
    bool EqualNoCaseHash(const QxStringC& other) const;
    int CompareNoCase(const QxStringC& other) const;

    QxStringC& operator+=(const QxStringC& other);
    QxStringC& operator+=(const char* text);
    friend QxStringC operator+(const char* text, const QxStringC& s);
    void Append(const char* p, unsigned long n);

    void Duplicate(const QxStringC& other);
    void ReserveSize(unsigned long n);
    bool IsEnoughSize(unsigned long n) const { return n < m_pData->m_uMaxSize; }

    long Find(const char* pattern, long start, bool noCase = false) const;
    long Find(char c, long start) const;
    long LastIndexOf(const char* pattern, long from) const;
    long Delete(long start, long count);
    long Replace(const char* pattern, const char* with, bool noCase = false);
    QxStringC Left(long n) const;
    QxStringC Right(long n) const;
    QxStringC Mid(long start) const;
    QxStringC Mid(long start, long count) const;
    void MakeLower();
    void TrimLeft(const char* set);
    void TrimRight(const char* set);
    void Trim(const char* set);
    bool EndWithRemove(const char* suffix);
    bool EndWithRemoveIgnoreCase(const char* suffix);
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void vsFormat(const char* fmt, va_list args);

    static uint16_t CalculateHashValue(const char* text);
    void UpdateHashValue() const;
    void InvalidateHashValue() { if (!IsStaticData()) m_pData->m_uHash = 0; }
    uint16_t GetHashValue() const { UpdateHashValue(); return m_pData->m_uHash; }
    // Stores a hash computed by the caller (the string pool's).
    void SetHashValue(uint16_t h) { if (!IsEmpty()) m_pData->m_uHash = h; }

    // UTF-8: characters of 1 to 4 bytes, not validated.
    static int UTF8_GetCharacterSize(unsigned char lead);
    static int UTF8_GetCharacterSizeOfCode(int32_t code);
    static const char* UTF8_ReadCharacter(const char* p, int32_t* code);
    static int32_t UTF8_GetCharacter(const char* p);
    static char* UTF8_SetCharacter(char* p, int32_t code);
    static const char* UTF8_GetBuffer(const char* text, long n);
    static long UTF8_GetSize(const char* text);
    void UTF8_SetOneCharacter(int32_t code);
    void UTF8_Initialize(int32_t code);
    long UTF8_Size() const { return UTF8_GetSize(c_str()); }
    int32_t UTF8_CharAt(long i) const;
    QxStringC UTF8_Mid(long start) const;
    QxStringC UTF8_Mid(long start, long count) const;
    void UTF8_Append(const char* text, long n);
    long UTF8_Find(const char* pattern, long startChar) const;
    // The last match starting at or before character fromChar, in characters.
    long UTF8_LastIndexOf(const char* pattern, long fromChar) const;
    void UTF8_MakeLower();
    void UTF8_MakeUpper();

    // Every change of the text goes through here (see the buffer rules in the .cpp).
    void ChangeBuffer(unsigned long required, unsigned long copyOffset, unsigned long copyLength, int flags,
                      unsigned long newSize);

    // True once a text had to be cut at the 16-bit size limit.
    static bool WasLengthCut();

private:
    static StringDataC* EmptyData();
    static StringDataC* AllocateBuffer(unsigned long n);
    static void ReleaseData(StringDataC* data);
    bool IsStaticData() const;
    static bool IsStaticData(const StringDataC* data);
    void InitFromBuffer(const char* text, unsigned long n);

    StringDataC* m_pData;
};
static_assert(sizeof(QxStringC) == 4, "one pointer");
