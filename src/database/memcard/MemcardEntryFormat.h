// The layout of a save entry as the game hands it to the save library: an
// 84-byte header part (the profile header, then the 64-byte content name)
// and a body part (the signature, the binary records, the text lines).
// Every number is big-endian. The disc writers read and write entries with
// these same definitions.
#pragma once

#include "database/SaveTypes.h"

// The save format; a different number is a save of another build.
constexpr int kMemcardSaveVersion = 23;
constexpr int kMemcardContentNameSize = 64;
constexpr int kMemcardSignatureSize = 16;
// Key and declared size, then eight zero bytes.
constexpr int kMemcardRecordFrameSize = 16;

struct MemcardProfileHeader {
    static constexpr int kSize = 20;

    int mCompressedDataSize = 0;   // 0: the text is stored as it is
    int mBinaryDataSize = 0;       // body start to the end of the last record, signature included
    int mVersion = kMemcardSaveVersion;
    unsigned int mCarStableVersion = 0;
    unsigned int mRaceDBVersion = 0;

    void Write(char* out) const;
    static MemcardProfileHeader Read(const char* in);
};

constexpr int kMemcardHeaderPartSize = MemcardProfileHeader::kSize + kMemcardContentNameSize;

unsigned int MemcardGetBig32(const char* at);
void MemcardPutBig32(char* at, unsigned int value);

// "GPR_", "UPR_", "GPA_", "UPA_", "GBP_" for the five types, "" otherwise.
const char* MemcardSaveTypePrefix(eSaveType type);
// "GPrData" ... "GBPData", null for other values.
const char* MemcardSaveTypeName(eSaveType type);
// The token every entry name carries after its prefix.
constexpr const char* kMemcardNameToken = "ZYLP";
// The entry name of a type and slot ("UPA_ZYLP3", "GBP_ZYLP"); false when
// the type or slot does not exist.
bool MemcardEntryName(eSaveType type, unsigned int slot, char* out, int outSize);
