// The credits text source: reads the credits file once into a table of short
// lines and hands them out one display line at a time, wrapping long entries
// and starting again from the top after the last. The credits movie pulls
// its lines through the "Credits" script object.
#pragma once

#include "core/containers/XVector.h"
#include "core/memory/MemCategory.h"

using FeCreditsString = xcore::xstring<_kCategoryIndex_FE, 0>;

// One line of the credits file.
struct tCreditEntry {
    static constexpr int MAX_LINE_SIZE = 60;
    // Copies [begin, end), at most MAX_LINE_SIZE - 1 characters, and terminates it.
    tCreditEntry(bool isTitle, const char* begin, const char* end);

    bool m_bIsTitle;
    char m_strText[MAX_LINE_SIZE];
};
static_assert(sizeof(tCreditEntry) == 61);

class FeCreditsScreen {
public:
    static constexpr int kMaxEntries = 780;
    // A display line breaks at the last space at or before this position.
    static constexpr int kBreakColumn = 50;

    static FeCreditsScreen* CreateInstance();
    static const char* GetCreditFile();

    FeCreditsScreen();
    virtual ~FeCreditsScreen();
    FeCreditsScreen(const FeCreditsScreen&) = delete;
    FeCreditsScreen& operator=(const FeCreditsScreen&) = delete;

    // Reads the file, the first time only.
    void Init();
    void GetNextEntry(FeCreditsString& creditLine, bool& isTitle, bool& useMultilineSpacing);
    // Reads the credits from text already in memory (Init's reading, for any source).
    void ReadCredits(const char* text, int size, const char* fileName);

    tCreditEntry* m_vCreditsData[kMaxEntries] = {};
    int m_iCreditsDataSize = 0;
    int m_iLastGrabbedEntry = 0;
    bool m_IsInitialized = false;
    FeCreditsString mMultiLineBuffer;
    bool mIsTitle = false;

    static inline FeCreditsScreen* sInstance = nullptr;

private:
    void FreeEntries();
    int mNumEntries = 0;
};
