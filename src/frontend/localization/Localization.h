// Texts by label hash from the loaded language files, kept packed and
// unpacked to wide text when shown; numbers and dates written per language.
#pragma once

#include "frontend/feng/FEHash.h"  // FEHashUpper, the label hash of a label text
#include "frontend/localization/Languages.h"

struct WideCharHistogram;

// One label of a language file: its hash and, once loaded, its packed text.
struct StringRecord {
    unsigned int Hash;
    const char* PackedString;
};
static_assert(sizeof(StringRecord) == 8, "the language files' record layout");

// The header of a language string chunk.
struct LanguageStringChunkHeader {
    int NumStringRecords;
    int StringRecordTablePos;
    int StringTablePos;
    char StringCategory[16];
};
static_assert(sizeof(LanguageStringChunkHeader) == 28, "the language files' chunk layout");

constexpr unsigned int kLanguageStringChunkId = 0x00039000u;
constexpr unsigned int kLanguageHistogramChunkId = 0x00039001u;
// The label shown in place of a missing one.
constexpr unsigned int kDefaultStringHash = 0x881F8EFAu;

extern WideCharHistogram* pWideCharHistogram;

const char* SearchForString(unsigned int hash, StringRecord* table, unsigned int count);
const char* SearchForString(unsigned int hash);
bool DoesStringExist(unsigned int hash);
// The packed text of a label; the default label's, or "FIXME", when it is missing.
const char* GetLocalizedString(unsigned int hash);
// Told of each look-up that found no text for its label and gave the default
// one (the run's road log names them); null when nobody listens.
extern void (*gMissingStringHook)(unsigned int hash);
const char* GetTranslatedString(int hash);
// False (out untouched) when the label is missing.
bool GetLocalizedWideString(short* out, int max, unsigned int hash);
bool PackedStringToWideString(unsigned short* out, int max, const char* packed);
bool WideStringToPackedString(char* out, int max, const unsigned short* wide);

void LocalizeFloat(char* buffer, int size, const char* format, float value);
// Month counted from 0; the buffer holds 16 characters.
void LocalizeDate(char* buffer, int day, int month, int year);
void LocalizeDate(char* buffer, long long ticks);
