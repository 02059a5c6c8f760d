// A small growable wide text, and the in-place line breaker of the vector
// UI's texts.
#pragma once

class FEFont;

class WideString {
public:
    WideString() = default;
    ~WideString();
    WideString(const WideString&) = delete;
    WideString& operator=(const WideString&) = delete;

    static unsigned long GetStringLength(const short* text);
    unsigned long Length() const { return GetStringLength(mpsString); }
    // Grows the capacity to n characters (never shrinks), keeping the text.
    void SetLength(unsigned long n);
    short* AllocateString(unsigned long n);
    // Each byte widened as an unsigned value; null leaves the string as it is.
    WideString& operator=(const char* text);
    static void StrCopy(short* dst, const short* src);
    static void StrCopyN(short* dst, const short* src, int count);

    short* mpsString = nullptr;
    unsigned long mulBufferLength = 0;
};

class cMultiLineString {
public:
    virtual ~cMultiLineString();
    // Sets the font's height, turns line breaks and the spaces where a line
    // must wrap into '\r', and returns the number of lines.
    static int CreateLineMarkersInPlace(WideString* text, float boxWidth, FEFont* font, float height);

    FEFont* Font = nullptr;
    float FontHeight = 0.0f;
    float TextBoxWidth = 0.0f;
    int NumLines = 0;
    WideString** LineOffsets = nullptr;
    WideString* LineBuffer = nullptr;
};
