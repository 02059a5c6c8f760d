// Building a save entry from the registered savables, and checking and
// distributing a loaded one. A loaded entry is outside input: it is refused
// whole, before any savable reads from it, unless its signature, versions,
// record frames and text all hold.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Korb.hpp"
#include "core/script/VeldScript.h"
#include "database/MemcardSavable.h"
#include "database/memcard/MemcardManager.h"
#include "host/os/OSReport.h"
#include "platform/MainServices.h"

namespace {

void BlockingTaskStep()
{
    if (gMainServices.UpdateCoreLoopFromBlockingTask != nullptr) gMainServices.UpdateCoreLoopFromBlockingTask();
}


}  // namespace

void MemcardManager::GenerateSaveData(eSaveType type, int slot)
{
    if (type != SAVETYPE_PROFILES && mUsingIngameBuffer) bAssertMsg(false, "Save buffer overflow in memcard\n");
    const unsigned int size = GetSaveSize(type);
    bAssertMsg(mpSaveBuffer != nullptr && size <= mSaveBufferSize && size >= kMemcardSignatureSize,
               "Save buffer overflow in memcard\n");
    char* body = mpSaveBuffer;
    char* end = body + size;
    std::memset(body, 0, size);
    SortSavables();

    char* position = body + kMemcardSignatureSize;
    const auto& binaries = GetBinarySavables(type, static_cast<unsigned int>(slot));
    for (int i = 0; i < binaries.mCount; ++i) {
        BlockingTaskStep();
        position = binaries.mItems[i]->SaveToBuffer(position, end);
    }
    MemcardProfileHeader header;
    header.mCompressedDataSize = 0;
    header.mBinaryDataSize = static_cast<int>(position - body);
    header.mVersion = kMemcardSaveVersion;
    header.mCarStableVersion = mCarStableVersionNumber;
    header.mRaceDBVersion = mRaceDBVersionNumber;

    const auto& texts = GetSavables(type, static_cast<unsigned int>(slot));
    for (int i = 0; i < texts.mCount; ++i) {
        BlockingTaskStep();
        position = texts.mItems[i]->SaveToBuffer(position, end);
    }

    header.Write(mpHeaderBuffer);
    std::memset(mpHeaderBuffer + MemcardProfileHeader::kSize, 0, kMemcardContentNameSize);
    if (mpLastName != nullptr)
        std::strncpy(mpHeaderBuffer + MemcardProfileHeader::kSize, mpLastName, kMemcardContentNameSize - 1);

    DigitalSig signature;
    signature.Calculate(body + kMemcardSignatureSize, static_cast<int>(size - kMemcardSignatureSize));
    std::memcpy(body, signature.mBytes, kMemcardSignatureSize);
    DigitalSig& remembered = mSaveSigs[type][slot];
    mbSaveDataIdentical = signature == remembered;
    remembered = signature;
}

int MemcardManager::CheckLoadedBody(const char* body)
{
    const unsigned int size = GetSaveSize(mOperationSaveType);
    if (body == nullptr || size <= kMemcardSignatureSize) return 1;
    DigitalSig signature;
    if (!signature.Calculate(body + kMemcardSignatureSize, static_cast<int>(size - kMemcardSignatureSize))) return 1;
    return std::memcmp(signature.mBytes, body, kMemcardSignatureSize) == 0 ? 0 : 1;
}

void MemcardManager::RefuseLoad(const char* why)
{
    std::snprintf(mLoadError, sizeof mLoadError, "Save entry %s refused: %s", mpFilename ? mpFilename : "?", why);
    OSReport("%s\n", mLoadError);
}

// Walks the record frames without reading them: every frame and every
// record must lie inside the binary part, and every declared size must at
// least cover its frame. Then the savables read their records.
bool MemcardManager::LoadBinaryRecords(eSaveType type, int slot, char* body, char* end, int binarySize)
{
    char* const binaryEnd = body + binarySize;
    for (int pass = 0; pass < 2; ++pass) {
        char* position = body + kMemcardSignatureSize;
        while (position < binaryEnd) {
            if (binaryEnd - position < kMemcardRecordFrameSize) {
                RefuseLoad("a record frame is cut short");
                return false;
            }
            const unsigned int key = MemcardGetBig32(position);
            const unsigned int declared = MemcardGetBig32(position + 4);
            if (declared < static_cast<unsigned int>(kMemcardRecordFrameSize) ||
                declared > static_cast<unsigned int>(binaryEnd - position)) {
                RefuseLoad("a record's size leaves the binary part");
                return false;
            }
            char* const recordEnd = position + declared;
            if (pass == 1) {
                const auto& binaries = GetBinarySavables(type, static_cast<unsigned int>(slot));
                for (int i = 0; i < binaries.mCount; ++i) {
                    BlockingTaskStep();
                    IBinaryMemcardSavable* savable = binaries.mItems[i];
                    if (savable->mNameHash != key || savable->GetSizeOfSaveData() != declared) continue;
                    savable->LoadData(position + kMemcardRecordFrameSize, end);
                    break;
                }
            }
            // The declared size counts the frame: the next record starts there.
            position = recordEnd;
        }
    }
    return true;
}

// Each line goes to the savable with exactly its key, whatever the order:
// a line no savable owns is skipped, and a savable without a line keeps
// what it holds.
void MemcardManager::LoadTextLines(eSaveType type, int slot, char* text, int length)
{
    const std::string copy(text, static_cast<size_t>(length));
    VeldScript script("MemcardData", copy.c_str(), 0);
    const auto& texts = GetSavables(type, static_cast<unsigned int>(slot));
    for (const char* command = script.GetNextCommand(); command != nullptr; command = script.GetNextCommand()) {
        for (int i = 0; i < texts.mCount; ++i) {
            BlockingTaskStep();
            if (!texts.mItems[i]->CanLoadData(command)) continue;
            texts.mItems[i]->LoadData(&script);
            break;
        }
    }
}

eVersionCheckState MemcardManager::LoadSaveData(eSaveType type, int slot)
{
    if (type != SAVETYPE_PROFILES && mUsingIngameBuffer) bAssertMsg(false, "Save buffer overflow in memcard\n");
    mLoadError[0] = '\0';
    const unsigned int size = GetSaveSize(type);
    if (mpSaveBuffer == nullptr || mpHeaderBuffer == nullptr || size > mSaveBufferSize ||
        size <= kMemcardSignatureSize || static_cast<unsigned int>(slot) >= GetNumSavesPerType(type)) {
        RefuseLoad("no entry of that size is loaded");
        return VERSION_CHECK_STATE_ALL_INVALID;
    }
    // Every entry is signed; one that fails is damaged and none of it is read.
    if (CheckLoadedBody(mpSaveBuffer) != 0) {
        RefuseLoad("its signature does not match its data");
        return VERSION_CHECK_STATE_ALL_INVALID;
    }
    char* body = mpSaveBuffer;
    char* end = body + size;
    mProfileSaved = false;
    mProfileLoaded = false;
    SortSavables();

    const MemcardProfileHeader header = MemcardProfileHeader::Read(mpHeaderBuffer);
    if (header.mVersion != kMemcardSaveVersion) {
        RefuseLoad("it was saved by another version of the game");
        return VERSION_CHECK_STATE_ALL_INVALID;
    }
    if (header.mCarStableVersion != mCarStableVersionNumber) {
        RefuseLoad("its car stable is of another version");
        return VERSION_CHECK_STATE_CARSTABLE_INVALID;
    }
    if (header.mRaceDBVersion != mRaceDBVersionNumber) {
        RefuseLoad("its race database is of another version");
        return VERSION_CHECK_STATE_RACEDB_INVALID;
    }
    // The text is stored as it is; a compressed one is not this build's.
    if (header.mBinaryDataSize < kMemcardSignatureSize || static_cast<unsigned int>(header.mBinaryDataSize) > size ||
        header.mCompressedDataSize != 0) {
        RefuseLoad("its header's sizes do not fit the entry");
        return VERSION_CHECK_STATE_ALL_INVALID;
    }
    // The text ends at its first zero byte, or at the end of the body.
    char* text = body + header.mBinaryDataSize;
    const int textLength = static_cast<int>(strnlen(text, static_cast<size_t>(end - text)));
    // Read as a script, the text must not have the tokenizer read another
    // file; the word alone (a profile named so) is only data.
    if (VeldScript::SplicesAFile(text, textLength)) {
        RefuseLoad("its text asks to read another file");
        return VERSION_CHECK_STATE_ALL_INVALID;
    }
    if (!LoadBinaryRecords(type, slot, body, end, header.mBinaryDataSize)) return VERSION_CHECK_STATE_ALL_INVALID;
    LoadTextLines(type, slot, text, textLength);
    mProfileSaved = true;
    mProfileLoaded = true;
    return VERSION_CHECK_STATE_OK;
}
