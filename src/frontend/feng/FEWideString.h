// The engine's UTF-16 text holder and its zero-terminated string helpers.
#pragma once

// Characters before the terminator (0 for null).
unsigned long GetStringLength(const short* text);
// Copies and terminates; with `max`, at most max - 1 characters.
void CopyString(short* dst, const short* src);
void CopyString(short* dst, const short* src, unsigned long max);

class FEWideString {
public:
    FEWideString() : mpsString(nullptr), mulBufferLength(0) {}
    FEWideString(const FEWideString& src);
    ~FEWideString();

    // Grows the buffer to n characters (and the terminator) when the text is shorter, keeping the text.
    void SetLength(unsigned long n);
    // Grows the buffer only when it holds fewer than n characters.
    void AllocateString(unsigned long n);
    // Copy the text; a null source leaves the old text.
    FEWideString& operator=(const FEWideString& src);
    FEWideString& operator=(const short* src);
    unsigned long Length() const { return GetStringLength(mpsString); }
    const short* GetString() const { return mpsString; }

    short* mpsString;
    unsigned long mulBufferLength;
};
