// Tests of the platform package's locale string tables.
#include "platform/PlenkLocale.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a locale resource image: header chunk, optional index chunk, then
// one language chunk per language, all fields little-endian.
class LocaleImage {
public:
    // Each inner vector holds the strings of one language, and each index pair maps an id to a
    // string number. Offsets and sizes that are not known yet are written as 0 and patched once
    // the data behind them is in place.
    LocaleImage(const std::vector<std::vector<std::u16string>>& languages,
                const std::vector<std::pair<u16, u16>>& index = {})
    {
        const u32 headerSize = 16 + 4 * static_cast<u32>(languages.size());
        Put32(0x4C4F4341);  // chunk id, not checked
        Put32(headerSize);
        // The third word says whether an index chunk follows. The language count then lies at byte
        // 12 and the current language at byte 14.
        Put32(index.empty() ? 0 : 1);
        Put16(static_cast<u16>(languages.size()));
        Put16(0);
        const size_t offsetTable = bytes_.size();
        for (size_t i = 0; i < languages.size(); ++i) Put32(0);

        if (!index.empty()) {
            Put32(0x494E4458);
            Put32(16 + 4 * static_cast<u32>(index.size()));
            Put32(static_cast<u32>(index.size()));
            Put32(0);
            for (const auto& entry : index) {
                Put16(entry.first);
                Put16(entry.second);
            }
        }

        for (size_t language = 0; language < languages.size(); ++language) {
            // Language offsets count from the start of the image, whereas the string offsets below
            // count from the start of their own language chunk.
            Patch32(offsetTable + 4 * language, static_cast<u32>(bytes_.size()));
            const size_t chunk = bytes_.size();
            const auto& strings = languages[language];
            Put32(0x4C414E47);
            Put32(0);
            Put32(static_cast<u32>(language));
            Put32(static_cast<u32>(strings.size()));
            const size_t stringTable = bytes_.size();
            for (size_t i = 0; i < strings.size(); ++i) Put32(0);
            for (size_t i = 0; i < strings.size(); ++i) {
                Patch32(stringTable + 4 * i, static_cast<u32>(bytes_.size() - chunk));
                for (char16_t unit : strings[i]) Put16(unit);
                Put16(0);
            }
            Patch32(chunk + 4, static_cast<u32>(bytes_.size() - chunk));
        }
        // The size is rounded up to whole words, so 6 bytes take 2 words.
        words_.resize((bytes_.size() + 3) / 4);
        std::memcpy(words_.data(), bytes_.data(), bytes_.size());
    }

    // The pointer leads into this object, so the image must outlive its use as a resource.
    void* Data() { return words_.data(); }

private:
    void Put16(u16 v)
    {
        // The low byte goes first whatever the host's byte order: 0x0190 is stored as 90 01.
        bytes_.push_back(static_cast<u8>(v));
        bytes_.push_back(static_cast<u8>(v >> 8));
    }
    void Put32(u32 v)
    {
        Put16(static_cast<u16>(v));
        Put16(static_cast<u16>(v >> 16));
    }
    void Patch32(size_t at, u32 v)
    {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<u8>(v >> (8 * i));
    }

    std::vector<u8> bytes_;
    std::vector<u32> words_;  // word-aligned copy the reader works on
};

std::u16string Str(const unsigned short* s)
{
    std::u16string out;
    // A null string becomes readable text, so a failed lookup shows up as a failed comparison and
    // not as a crash.
    if (s == nullptr) return u"<null>";
    while (*s) out += static_cast<char16_t>(*s++);
    return out;
}

}  // namespace

TEST(Locale, StringsOfTheCurrentLanguage)
{
    // The languages have 2 and 3 strings, so the string count shows which one is current.
    LocaleImage image({{u"Start", u"Options"}, {u"Départ", u"Réglages", u"Quitter"}});
    void* resource = LOCALE_create(image.Data(), 1);
    // The resource is the image itself and not a copy. The language set later is therefore written
    // into it.
    ASSERT_EQ(resource, image.Data());

    EXPECT_EQ(LOCALE_getstate(resource, LOCALE_STATE_LANGUAGECOUNT), 2);
    EXPECT_EQ(LOCALE_getstate(resource, LOCALE_STATE_LANGUAGE), 0);
    EXPECT_EQ(LOCALE_getstate(resource, LOCALE_STATE_STRINGCOUNT), 2);
    EXPECT_EQ(LOCALE_getstate(resource, LOCALE_STATE_INDEXED), 0);
    EXPECT_EQ(LOCALE_getstate(resource, static_cast<LOCALESTATE>(9)), 0);
    EXPECT_EQ(Str(LOCALE_getstrA(resource, 1)), u"Options");

    LOCALE_setstate(resource, LOCALE_STATE_LANGUAGE, 1);
    LOCALE_setstate(resource, LOCALE_STATE_LANGUAGECOUNT, 7);  // ignored
    EXPECT_EQ(LOCALE_getstate(resource, LOCALE_STATE_LANGUAGE), 1);
    EXPECT_EQ(LOCALE_getstate(resource, LOCALE_STATE_LANGUAGECOUNT), 2);
    EXPECT_EQ(LOCALE_getstate(resource, LOCALE_STATE_STRINGCOUNT), 3);
    EXPECT_EQ(Str(LOCALE_getstrA(resource, 0)), u"Départ");
    EXPECT_EQ(Str(LOCALE_getstrA(resource, 2)), u"Quitter");
    // The ids run from 0 to 2 here, so 3 is the first beyond the end. It must give null, as must a
    // negative id.
    EXPECT_EQ(LOCALE_getstrA(resource, 3), nullptr);
    EXPECT_EQ(LOCALE_getstrA(resource, -1), nullptr);

    // The current language is stored little-endian in the header.
    EXPECT_EQ(static_cast<const u8*>(resource)[14], 1);
    EXPECT_EQ(static_cast<const u8*>(resource)[15], 0);
}

TEST(Locale, IndexedIdsAreLookedUpByKey)
{
    // Ids 30 and 400 share string 1, so several ids may name one string. 400 does not fit in one
    // byte, so both bytes of the key count.
    LocaleImage image({{u"zero", u"one", u"two"}}, {{10, 2}, {20, 0}, {30, 1}, {400, 1}});
    void* resource = LOCALE_create(image.Data(), 0);
    EXPECT_EQ(LOCALE_getstate(resource, LOCALE_STATE_INDEXED), 1);
    EXPECT_EQ(Str(LOCALE_getstrA(resource, 10)), u"two");
    EXPECT_EQ(Str(LOCALE_getstrA(resource, 20)), u"zero");
    EXPECT_EQ(Str(LOCALE_getstrA(resource, 30)), u"one");
    EXPECT_EQ(Str(LOCALE_getstrA(resource, 400)), u"one");
    // An id between two keys, below the first or above the last gives null and not the nearest
    // entry.
    EXPECT_EQ(LOCALE_getstrA(resource, 15), nullptr);
    EXPECT_EQ(LOCALE_getstrA(resource, 0), nullptr);
    EXPECT_EQ(LOCALE_getstrA(resource, 500), nullptr);
}
