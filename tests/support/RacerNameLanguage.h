// Language tables for the racer-name tests, loaded into the localisation
// while the object lives: none of the racer names ("RACERNAME_000" missing),
// all 162 "RACERNAME_000" .. "RACERNAME_161" with distinct texts, all of
// them with one and the same text, or only "RACERNAME_000".
#pragma once

#include <cstdio>
#include <string>
#include <deque>

#include "core/hash/bStringHash.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"

class RacerNameLanguage {
public:
    enum Kind { kNoRacerNames, kAllRacerNames, kOneTextForAll, kOnlyTheFirst };
    static constexpr int kNumNames = 162;

    explicit RacerNameLanguage(Kind kind)
    {
        ClearLanguageStrings();
        const int count = kind == kNoRacerNames ? 0 : kind == kOnlyTheFirst ? 1 : kNumNames;
        for (int i = 0; i < count; ++i) {
            char key[32];
            std::snprintf(key, sizeof(key), "RACERNAME_%03d", i);
            mTexts.push_back(kind == kOneTextForAll ? std::string("Same Name") : "Racer " + std::to_string(i));
            AddLanguageString(bStringHash(key), mTexts.back().c_str());
        }
    }
    ~RacerNameLanguage() { ClearLanguageStrings(); }
    RacerNameLanguage(const RacerNameLanguage&) = delete;
    RacerNameLanguage& operator=(const RacerNameLanguage&) = delete;

    // Another string, kept while the table lives.
    void Add(const char* key, const char* text)
    {
        mTexts.push_back(text);
        AddLanguageString(bStringHash(key), mTexts.back().c_str());
    }

private:
    std::deque<std::string> mTexts;  // texts never move while listed
};
