// The flash storage driver: each file a whole number of 16 KiB blocks behind
// an 8-byte big-endian header, moved through one shared transfer buffer;
// directory searches and free-space queries.
#pragma once

#include "database/savelib/driver.h"
#include "host/nand/NAND.h"

namespace Plenkmc {

constexpr int MEMCARD_SECTOR_SIZE = 16384;
constexpr int kREVFileHeaderSize = 8;

// The header each file begins with (stored big-endian).
struct REVFileHeader {
    unsigned mFileSize;      // user data size + 8: the offset just past the user data
    unsigned mUserDataSize;
};

class REVFileDescriptor : public CmnFileDescriptor {
public:
    void Clear() override;
    void Init(const CardID& card, const FileInfo& info, FileOpenMode mode) override;

    NANDFileInfo mRevFileInfo;
    unsigned length = 0;          // the file's length on the storage, read at open
    long mBufferOffset = 0;       // position inside the transfer buffer
    long mFileSectorOffset = 0;   // writing: the block in the buffer; reading: the block after it
    REVFileHeader mFileHeader = {};
    int mNeedFlush = 0;           // the buffer holds unwritten data
    bool readNextSector = true;   // the next read fetches a block first
    bool mWriteSystemData = false;
};

class REVDriver : public DeviceDriver {
public:
    static constexpr int kNumDescriptors = 3;

    explicit REVDriver(const SystemInterface* system);
    ~REVDriver() override;

    REVFileDescriptor* FindFreeFileDescriptor();
    ICardResult OpenFile(const CardID& card, const FileInfo* info, FileOpenMode mode, OpenFileDescriptor** handle);
    ICardResult WriteFile(OpenFileDescriptor* handle, void* data, int size, int* written);
    ICardResult FlushWriteBuffer(OpenFileDescriptor* handle);
    ICardResult WriteHeaderData(REVFileDescriptor* file);
    ICardResult ReadFile(OpenFileDescriptor* handle, void* data, int size, int* read);
    ICardResult Seek(OpenFileDescriptor* handle, int offset, SeekFrom from);
    ICardResult CloseFile(OpenFileDescriptor* handle);
    ICardResult DeleteFile(const CardID& card, const FileInfo* info);
    ICardResult FindFirst(const char* dirName, FindInfoStruct* find);
    ICardResult FindNext();
    ICardResult GetFreeCardSpace(const CardID& card, int* blocks, int* files);
    bool IsSufficientSpace(const unsigned long blocks, const unsigned long files, bool* sysBlocks, bool* sysFiles,
                           bool* homeBlocks, bool* homeFiles);
    ICardResult SetAttributes(CardID card, char* name, FileAttribute attribute);
    static unsigned char ConvertNANDPermission(REVFilePermission permission);
    unsigned GetFileBlocks(const CardID& card, const FileInfo* info, unsigned* out);
    ICardResult Unmount(const CardID& card);
    // Marks the storage mounted and present (it needs no mounting).
    void Mount();
    // Whether the storage's status query answers that `name` does not exist.
    bool FileMissing(const char* name);

    // The driver-wide flags.
    static bool mMounted;
    static bool mIsCardPresent;
    static bool mWasCardPresent;

    FindInfoStruct* mpFindInfo = nullptr;
    REVFileDescriptor mFileDescriptors[kNumDescriptors];
    int mSectorSize = MEMCARD_SECTOR_SIZE;
    char* mpIOBuffer = nullptr;
    char* buf = nullptr;
    char* mpCurrFileNamePtr = nullptr;
    unsigned currFileIndex = 0;
    unsigned numFiles = 0;

private:
    REVFileDescriptor* Descriptor(OpenFileDescriptor* handle);
    long Position(const REVFileDescriptor* file) const;
    ICardResult WriteBlock(REVFileDescriptor* file);
    void CloseAfterFailure(REVFileDescriptor* file);
    void FreeListing();
};

}  // namespace Plenkmc
