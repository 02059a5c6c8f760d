// The credits text source: see FeCreditsScreen.h.
#include "menus/common/FeCreditsScreen.h"

#include <new>

#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/localization/Localization.h"
#include "host/os/OSReport.h"
#include "platform/gamefile/bFile.h"

namespace {
constexpr const char* FILENAME_ENG_NA = "Credits\\na_english.txt";
// One byte of the 60 is kept for the terminator, so a stored line holds at most 59 characters.
constexpr int kMaxText = tCreditEntry::MAX_LINE_SIZE - 1;

// Only a CR LF pair counts as a break; a lone CR or LF stays in the text. The test against size
// comes first, so a CR in the last byte never makes it read past the buffer.
bool IsLineBreak(const char* text, int at, int size) { return at + 1 < size && text[at] == '\r' && text[at + 1] == '\n'; }

// The text a credits line shows: the localised string of a "~" key the
// string table has, else the line as written.
const char* CreditText(const char* text)
{
    // The hash leaves out the "~". A key missing from the string table is shown with its "~",
    // since the text is returned untouched.
    if (text[0] != '~') return text;
    const unsigned int hash = bStringHash(text + 1);
    return DoesStringExist(hash) ? GetLocalizedString(hash) : text;
}
}  // namespace

tCreditEntry::tCreditEntry(bool isTitle, const char* begin, const char* end) : m_bIsTitle(isTitle), m_strText{}
{
    int n = 0;
    for (const char* c = begin; c < end && n < kMaxText; ++c) m_strText[n++] = *c;
    m_strText[n] = '\0';
}

FeCreditsScreen* FeCreditsScreen::CreateInstance()
{
    // The new object is not assigned here because the constructor stores it in sInstance. Later
    // calls return that same object until it is destroyed.
    if (sInstance == nullptr) new (kMemCategory_FE, "FECredits", 0) FeCreditsScreen;
    return sInstance;
}

const char* FeCreditsScreen::GetCreditFile() { return FILENAME_ENG_NA; }

FeCreditsScreen::FeCreditsScreen() { sInstance = this; }

FeCreditsScreen::~FeCreditsScreen()
{
    // An instance that is no longer the current one must not clear the pointer to its successor.
    if (sInstance == this) sInstance = nullptr;
    FreeEntries();
    FeCreditsString().swap(mMultiLineBuffer);
}

void FeCreditsScreen::FreeEntries()
{
    // Counts by mNumEntries, not m_iCreditsDataSize: the latter can be one less when a trailing
    // empty line is hidden, and that entry would leak.
    for (int i = 0; i < mNumEntries; ++i) {
        delete m_vCreditsData[i];
        m_vCreditsData[i] = nullptr;
    }
    mNumEntries = 0;
}

void FeCreditsScreen::Init()
{
    // ReadCredits sets this flag even for a null text, so a missing file is not looked for again.
    if (m_IsInitialized) return;
    int l_iFileSize = 0;
    // A missing file leaves the table empty: the credits show blank lines.
    char* l_fCredits = static_cast<char*>(bGetFile(GetCreditFile(), &l_iFileSize, kMB_ALLOW_FAIL, _kCategoryIndex_FE, 128, 0));
    if (l_fCredits == nullptr) OSReport("FeCreditsScreen: no credits file \"%s\"\n", GetCreditFile());
    ReadCredits(l_fCredits, l_fCredits != nullptr ? l_iFileSize : 0, GetCreditFile());
    delete[] l_fCredits;
}

void FeCreditsScreen::ReadCredits(const char* text, int size, const char* fileName)
{
    FreeEntries();
    bool lastEmpty = false;
    int begin = 0;
    while (text != nullptr && begin < size && text[begin] != '\0') {
        if (mNumEntries == kMaxEntries) {
            OSReport("FeCreditsScreen: \"%s\" has more than %d lines; the rest is not shown\n", fileName, kMaxEntries);
            break;
        }
        int end = begin;
        while (end < size && text[end] != '\0' && !IsLineBreak(text, end, size)) ++end;
        // A leading "#" marks a title and is dropped before the length is checked and the text
        // copied.
        const bool title = text[begin] == '#';
        const int first = begin + (title ? 1 : 0);
        if (end - first > kMaxText)
            OSReport("FeCreditsScreen: a line of \"%s\" is longer than %d characters and is cut\n", fileName, kMaxText);
        m_vCreditsData[mNumEntries++] =
            new (kMemCategory_FE, "Credit Screen Entry", 0) tCreditEntry(title, text + first, text + end);
        lastEmpty = end == begin;
        // Stops when nothing follows the break. With "A\r\n\r\n" (5 bytes) the second line begins
        // at 3 and is empty, and 3 + 2 reaches the size: two entries are stored, but only one is
        // counted for display.
        if (end >= size || text[end] == '\0' || end + 2 >= size) break;
        begin = end + 2;
    }
    // A file ends with a line break and an empty line, which is not shown; a
    // last line with text is.
    m_iCreditsDataSize = lastEmpty ? mNumEntries - 1 : mNumEntries;
    m_iLastGrabbedEntry = 0;
    mIsTitle = false;
    m_IsInitialized = true;
}

void FeCreditsScreen::GetNextEntry(FeCreditsString& creditLine, bool& isTitle, bool& useMultilineSpacing)
{
    if (m_iLastGrabbedEntry >= m_iCreditsDataSize) m_iLastGrabbedEntry = 0;
    // Text left in the buffer is the rest of the previous entry. It goes out before a new entry is
    // taken, with useMultilineSpacing set.
    if (mMultiLineBuffer.empty()) {
        useMultilineSpacing = false;
        if (m_iCreditsDataSize <= 0) {
            // Nothing read: an empty line.
            mIsTitle = false;
            creditLine.clear();
            isTitle = false;
            return;
        }
        const tCreditEntry* entry = m_vCreditsData[m_iLastGrabbedEntry++];
        // Kept in a member so that the continuation lines of a wrapped title are still reported as
        // title lines.
        mIsTitle = entry->m_bIsTitle;
        mMultiLineBuffer = CreditText(entry->m_strText);
    } else {
        useMultilineSpacing = true;
    }
    isTitle = mIsTitle;

    // "^" forces a break; a long entry breaks at its last space in reach.
    const size_t caret = mMultiLineBuffer.find('^');
    size_t breakAt = FeCreditsString::npos;
    if (caret != FeCreditsString::npos && caret <= static_cast<size_t>(kBreakColumn)) {
        breakAt = caret;
    } else if (caret != FeCreditsString::npos || mMultiLineBuffer.size() > static_cast<size_t>(kBreakColumn)) {
        // The search starts at index 50 and goes backwards, so a space exactly there gives a full
        // line of 50 characters. A "^" further along waits for a later call.
        breakAt = mMultiLineBuffer.rfind(' ', kBreakColumn);
    }
    // With no break point the whole remainder goes out, and the emptied buffer makes the next call
    // take a new entry.
    if (breakAt == FeCreditsString::npos) {
        creditLine = mMultiLineBuffer;
        mMultiLineBuffer.clear();
        return;
    }
    creditLine = mMultiLineBuffer.substr(0, breakAt);
    // The extra 1 drops the space or "^" itself. "A^B" gives "A" and leaves "B" for the next call.
    mMultiLineBuffer.erase(0, breakAt + 1);
}
