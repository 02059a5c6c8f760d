/*
 * Appends saved-input records to one growing byte buffer. Each record opens with its tick,
 * followed by a word whose lowest byte is the kind, then any payload. Records of variable length
 * are padded at their end, so the next one starts on a word boundary.
 */
#include "lib/FytSavedInputWriter.h"

#include <cstring>

#include "fyt/FytSavedInputs.h"

void FytSavedInputWriter::Word(uint32_t w)
{
    const size_t at = mBytes.size();
    mBytes.resize(at + 4);
    std::memcpy(mBytes.data() + at, &w, 4);
}

void FytSavedInputWriter::Pad()
{
    while (mBytes.size() % 4) mBytes.push_back(0);
}

// Stored natively, so the word's lowest byte is the record's kind byte.
void FytSavedInputWriter::Input(uint32_t tick, uint32_t word)
{
    Word(tick);
    Word(word);
}

void FytSavedInputWriter::Stick(uint32_t tick, uint32_t word, const FytAnalogStickInfo& sample)
{
    Input(tick, word);
    const size_t at = mBytes.size();
    mBytes.resize(at + sizeof(sample));
    std::memcpy(mBytes.data() + at, &sample, sizeof(sample));
}

bool FytSavedInputWriter::Checkpoint(uint32_t tick, const std::string& movieName)
{
    // The 2 covers the kind byte and the terminating zero. A zero inside the name would end it
    // early for a reader. Both checks precede the first write.
    if (movieName.size() + 2 > kFytSavedInputMaxCheckpointBody || movieName.find('\0') != std::string::npos)
        return false;
    Word(tick);
    mBytes.push_back(kFytSavedInputKindCheckpoint);
    mBytes.insert(mBytes.end(), movieName.begin(), movieName.end());
    mBytes.push_back(0);
    Pad();
    return true;
}

void FytSavedInputWriter::ScreenGrab(uint32_t tick)
{
    Word(tick);
    Word(kFytSavedInputKindScreenGrab);
}

bool FytSavedInputWriter::Custom(uint32_t tick, const std::vector<uint8_t>& data)
{
    if (data.size() > 0xFFFF) return false;
    Word(tick);
    const uint16_t size = static_cast<uint16_t>(data.size());
    // The header word is kind, a zero byte and the 16-bit size. For 5 data bytes the record is 4 +
    // 4 + 5 = 13 bytes, padded to 16.
    mBytes.push_back(kFytSavedInputKindCustom);
    mBytes.push_back(0);
    const size_t at = mBytes.size();
    mBytes.resize(at + 2);
    std::memcpy(mBytes.data() + at, &size, 2);
    mBytes.insert(mBytes.end(), data.begin(), data.end());
    Pad();
    return true;
}

void FytSavedInputWriter::AnalogSample(uint32_t tick, const FytAnalogStickInfo& sample)
{
    Word(tick);
    Word(kFytSavedInputKindAnalogSample);
    const size_t at = mBytes.size();
    mBytes.resize(at + sizeof(sample));
    std::memcpy(mBytes.data() + at, &sample, sizeof(sample));
}
