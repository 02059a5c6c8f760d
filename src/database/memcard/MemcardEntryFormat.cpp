// Big-endian fields of the save entry and the names of the entries.
#include "database/memcard/MemcardEntryFormat.h"

#include <cstdio>

unsigned int MemcardGetBig32(const char* at)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(at);
    return (static_cast<unsigned int>(b[0]) << 24) | (static_cast<unsigned int>(b[1]) << 16) |
           (static_cast<unsigned int>(b[2]) << 8) | b[3];
}

void MemcardPutBig32(char* at, unsigned int value)
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(value >> (24 - 8 * i));
}

void MemcardProfileHeader::Write(char* out) const
{
    MemcardPutBig32(out, static_cast<unsigned int>(mCompressedDataSize));
    MemcardPutBig32(out + 4, static_cast<unsigned int>(mBinaryDataSize));
    MemcardPutBig32(out + 8, static_cast<unsigned int>(mVersion));
    MemcardPutBig32(out + 12, mCarStableVersion);
    MemcardPutBig32(out + 16, mRaceDBVersion);
}

MemcardProfileHeader MemcardProfileHeader::Read(const char* in)
{
    MemcardProfileHeader header;
    header.mCompressedDataSize = static_cast<int>(MemcardGetBig32(in));
    header.mBinaryDataSize = static_cast<int>(MemcardGetBig32(in + 4));
    header.mVersion = static_cast<int>(MemcardGetBig32(in + 8));
    header.mCarStableVersion = MemcardGetBig32(in + 12);
    header.mRaceDBVersion = MemcardGetBig32(in + 16);
    return header;
}

const char* MemcardSaveTypePrefix(eSaveType type)
{
    switch (type) {
    case SAVETYPE_PREVIEWGLOBAL: return "GPR_";
    case SAVETYPE_PREVIEW: return "UPR_";
    case SAVETYPE_PAINTGLOBAL: return "GPA_";
    case SAVETYPE_PAINT: return "UPA_";
    case SAVETYPE_PROFILES: return "GBP_";
    default: return "";
    }
}

const char* MemcardSaveTypeName(eSaveType type)
{
    switch (type) {
    case SAVETYPE_PREVIEWGLOBAL: return "GPrData";
    case SAVETYPE_PREVIEW: return "UPrData";
    case SAVETYPE_PAINTGLOBAL: return "GPaData";
    case SAVETYPE_PAINT: return "UPaData";
    case SAVETYPE_PROFILES: return "GBPData";
    default: return nullptr;
    }
}

bool MemcardEntryName(eSaveType type, unsigned int slot, char* out, int outSize)
{
    const unsigned int slots = GetNumSavesPerType(type);
    if (slot >= slots || outSize <= 0) return false;
    const int len = slots > 1 ? std::snprintf(out, static_cast<size_t>(outSize), "%s%s%u", MemcardSaveTypePrefix(type),
                                              kMemcardNameToken, slot)
                              : std::snprintf(out, static_cast<size_t>(outSize), "%s%s", MemcardSaveTypePrefix(type),
                                              kMemcardNameToken);
    return len > 0 && len < outSize;
}
