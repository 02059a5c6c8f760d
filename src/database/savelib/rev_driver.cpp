// The flash storage driver over the console's internal-memory calls.
#include "database/savelib/rev_driver.h"

#include <cstdio>
#include <cstring>

namespace Plenkmc {

// Keeps each save as a size header followed by the user data, moved in whole blocks through one
// transfer buffer that all descriptors share. OpenFile sends the header through the same WriteFile
// and ReadFile that callers use next, so their first byte lands just past it. A file opened with
// FOM_CREATE is only written, front to back, and its last partial block goes out in CloseFile.
// FindFirst fetches a directory's names and FindNext walks them until the list is used up and
// freed. The mount flags are static, so every driver object sees the same state.
bool REVDriver::mMounted = false;
bool REVDriver::mIsCardPresent = false;
bool REVDriver::mWasCardPresent = false;

namespace {

const char kBannerName[] = "banner.bin";
// Equals the full length of "banner.bin", so a longer name that begins with it is skipped in
// listings as well.
constexpr int kBannerPrefix = 10;  // an entry whose name starts with these is the banner's
constexpr int kListingEntryBytes = 13;

// Stores the highest byte first whatever the processor's order: 0x00012345 becomes 00 01 23 45.
void PutBig32(unsigned char* p, unsigned v)
{
    p[0] = static_cast<unsigned char>(v >> 24), p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8), p[3] = static_cast<unsigned char>(v);
}

unsigned GetBig32(const unsigned char* p)
{
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

// A failed block transfer: a short one (or a damaged storage) as the console reports it.
ICardResult BlockWriteResult(s32 r) { return r == NAND_RESULT_CORRUPT ? CR_DAMAGED : CR_ERROR; }

// Called after any read that did not return a whole block. A short byte count matches none of the
// codes and ends as CR_ERROR.
ICardResult BlockReadResult(s32 r)
{
    if (r == NAND_RESULT_ECC_CRIT || r == NAND_RESULT_AUTHENTICATION) return CR_CORRUPT;
    return r == NAND_RESULT_CORRUPT ? CR_DAMAGED : CR_ERROR;
}

}  // namespace

void REVFileDescriptor::Clear()
{
    CmnFileDescriptor::Clear();
    mFileHeader = REVFileHeader{};
    fileNumber = 0;
    length = 0;
    mBufferOffset = 0, mFileSectorOffset = 0;
    mNeedFlush = 0;
    mRevFileInfo = NANDFileInfo{};
    // The transfer buffer holds nothing of this file yet, so the first read has to fetch a block.
    readNextSector = true;
}

void REVFileDescriptor::Init(const CardID& card, const FileInfo& info, FileOpenMode mode)
{
    Clear();
    CmnFileDescriptor::Init(card, info, mode);
}

REVDriver::REVDriver(const SystemInterface*)
{
    for (int i = 0; i < kNumDescriptors; ++i) mFileDescriptors[i].Clear();
    NANDInit();
    char home[NAND_HOME_DIR_MAX];
    NANDGetHomeDir(home);
    // From here on, relative names and the "." in DeleteFile refer to the title's home directory.
    NANDChangeDir(home);
    mSectorSize = MEMCARD_SECTOR_SIZE;
    mpIOBuffer = static_cast<char*>(AllocateMem("Memcard I/O Buffer", mSectorSize, 32, 0, 0));
    // When the allocation fails the pointer stays null, and OpenFile then refuses every request.
    if (mpIOBuffer) std::memset(mpIOBuffer, 0, mSectorSize);
    mMounted = mIsCardPresent = mWasCardPresent = false;
}

REVDriver::~REVDriver()
{
    FreeListing();
    if (mpIOBuffer) FreeMem(mpIOBuffer);
}

REVFileDescriptor* REVDriver::FindFreeFileDescriptor()
{
    for (REVFileDescriptor& d : mFileDescriptors) {
        if (!d.mOpen) return &d;
    }
    return nullptr;
}

// The descriptor behind a handle, or null when the handle is not one of ours
// or its file is not open.
REVFileDescriptor* REVDriver::Descriptor(OpenFileDescriptor* handle)
{
    // Compares addresses before looking at the descriptor, so a null or foreign handle is never
    // dereferenced.
    for (REVFileDescriptor& d : mFileDescriptors) {
        if (&d == handle) return d.mOpen ? &d : nullptr;
    }
    return nullptr;
}

// The file offset the next byte is read from or written to.
long REVDriver::Position(const REVFileDescriptor* f) const
{
    // A writer's sector offset is the start of the block being filled, but ReadFile has already
    // moved it past the block it loaded. With blocks of S bytes, after reading 100 bytes the
    // sector offset is S and the buffer offset 100, so the position is S - S + 100 = 100.
    const bool writing = (f->mMode & FOM_CREATE) != 0;
    if (writing || f->readNextSector) return f->mFileSectorOffset + f->mBufferOffset;
    return f->mFileSectorOffset - mSectorSize + f->mBufferOffset;
}

// Clearing mOpen frees the slot and makes Descriptor reject the handle, so a later CloseFile on it
// returns CR_ERROR.
void REVDriver::CloseAfterFailure(REVFileDescriptor* f)
{
    NANDClose(&f->mRevFileInfo);
    f->mOpen = false;
}

ICardResult REVDriver::OpenFile(const CardID& card, const FileInfo* info, FileOpenMode mode,
                                OpenFileDescriptor** handle)
{
    REVFileDescriptor* f = FindFreeFileDescriptor();
    if (!f || !info || !info->fileName || !mpIOBuffer) return CR_ERROR;
    if (handle) *handle = nullptr;
    f->Init(card, *info, mode);
    f->fileNumber = static_cast<int>(f - mFileDescriptors);
    const char* name = info->fileName;
    const bool create = (mode & FOM_CREATE) != 0;
    s32 r;
    if (create) {
        // Leaves a block of headroom below the largest int for the header size added next.
        if (info->fileByteSize < 0 || info->fileByteSize > 0x7FFFFFFF - mSectorSize) return CR_ERROR;
        // Counts the header too, because WriteFile compares it with a position measured from the
        // start of the file.
        f->mFileHeader.mFileSize = static_cast<unsigned>(info->fileByteSize) + kREVFileHeaderSize;
        f->mFileHeader.mUserDataSize = static_cast<unsigned>(info->fileByteSize);
        NANDStatus status;
        // An entry that exists already is opened as it is and overwritten from its start; only a
        // missing one is created with the permission.
        r = NANDGetStatus(name, &status);
        const unsigned char permission = ConvertNANDPermission(info->filePermission);
        if (r == NAND_RESULT_NOEXISTS) {
            // Every directory on the way first; one that exists already is no failure.
            char dir[kFileNameChars * 4];
            const size_t n = std::strlen(name);
            // Creates one directory per slash, outermost first: "a/b/c" makes "a", then "a/b". A
            // slash at index 0 is passed over because nothing stands before it.
            for (size_t i = 0; i < n && i < sizeof(dir) - 1; ++i) {
                if (name[i] != '/' || i == 0) continue;
                std::memcpy(dir, name, i);
                dir[i] = 0;
                NANDCreateDir(dir, permission, 0);
            }
            r = NANDCreate(name, permission, 0);
            if (r == NAND_RESULT_INVALID && std::strlen(name) > kFileNameChars) return CR_NAMETOOLONG;
            if (r == NAND_RESULT_CORRUPT) return CR_DAMAGED;
            if (r != NAND_RESULT_OK) return CR_ERROR;
        } else if (r == NAND_RESULT_CORRUPT) {
            return CR_DAMAGED;
        } else if (r != NAND_RESULT_OK) {
            return CR_ERROR;
        }
        r = NANDOpen(name, &f->mRevFileInfo, NAND_ACCESS_RW);
    } else {
        r = NANDOpen(name, &f->mRevFileInfo, NAND_ACCESS_READ);
    }
    if (r == NAND_RESULT_NOEXISTS) return CR_NOFILE;
    if (r == NAND_RESULT_CORRUPT) return CR_DAMAGED;
    if (r == NAND_RESULT_ECC_CRIT || r == NAND_RESULT_AUTHENTICATION) return CR_CORRUPT;
    if (r != NAND_RESULT_OK) return CR_ERROR;

    // Set only now, so each return above leaves the slot free, and set before the header transfer,
    // because WriteFile and ReadFile reject a descriptor that is not open.
    f->mOpen = true;
    u32 length = 0;
    ICardResult result = NANDGetLength(&f->mRevFileInfo, &length) == NAND_RESULT_OK ? CR_SUCCESS : CR_ERROR;
    // Reads and seeks are bounded by this stored length, while writes are bounded by the declared
    // mFileSize.
    f->length = length;
    f->mWriteSystemData = true;
    if (result == CR_SUCCESS && create) {
        // The written file starts empty: the buffer's filler is zero.
        std::memset(mpIOBuffer, 0, mSectorSize);
        // The header goes into the transfer buffer like any other data, and the caller's first
        // bytes follow directly behind it.
        result = WriteHeaderData(f);
    } else if (result == CR_SUCCESS) {
        unsigned char header[kREVFileHeaderSize];
        int got = 0;
        // Also loads the first block and leaves the position just past the header, where the user
        // data begins.
        result = ReadFile(f, header, kREVFileHeaderSize, &got);
        if (result == CR_SUCCESS) {
            f->mFileHeader.mFileSize = GetBig32(header);
            f->mFileHeader.mUserDataSize = GetBig32(header + 4);
        }
    }
    if (result != CR_SUCCESS) {
        // ReadFile closes the file itself when it fails, but the write path does not; mOpen tells
        // whether the close is still due.
        if (f->mOpen) CloseAfterFailure(f);
        return result;
    }
    if (handle) *handle = f;
    return CR_SUCCESS;
}

ICardResult REVDriver::WriteHeaderData(REVFileDescriptor* f)
{
    unsigned char header[kREVFileHeaderSize];
    PutBig32(header, f->mFileHeader.mFileSize);
    PutBig32(header + 4, f->mFileHeader.mUserDataSize);
    return WriteFile(f, header, kREVFileHeaderSize, nullptr) == CR_ERROR ? CR_ERROR : CR_SUCCESS;
}

// Writes the block in the transfer buffer at its place in the file.
ICardResult REVDriver::WriteBlock(REVFileDescriptor* f)
{
    // NANDSeek returns the position it reached, so any other value, error codes included, counts
    // as a failure.
    if (NANDSeek(&f->mRevFileInfo, static_cast<s32>(f->mFileSectorOffset), NAND_SEEK_SET) != f->mFileSectorOffset) {
        return CR_ERROR;
    }
    // A whole block goes out even when the data ends inside it. ReadFile relies on this, since it
    // takes any shorter block for an error.
    const s32 w = NANDWrite(&f->mRevFileInfo, mpIOBuffer, static_cast<u32>(mSectorSize));
    if (w != mSectorSize) return BlockWriteResult(w);
    return CR_SUCCESS;
}

ICardResult REVDriver::WriteFile(OpenFileDescriptor* handle, void* data, int size, int* written)
{
    if (written) *written = 0;
    REVFileDescriptor* f = Descriptor(handle);
    if (!f || size < 0 || (size > 0 && !data)) return CR_ERROR;
    if (!(f->mMode & FOM_CREATE)) return CR_NOPERM;
    // The file holds exactly the data declared when it was made.
    if (Position(f) + static_cast<long long>(size) > f->mFileHeader.mFileSize) return CR_RANGE_ERROR;
    const char* in = static_cast<const char*>(data);
    int done = 0;
    while (done < size) {
        // Takes what still fits in the block or what is left, whichever is less. With 10 bytes of
        // room and 25 to write, the first pass copies 10 and writes the block, and the second
        // leaves 15 in the buffer.
        int n = mSectorSize - static_cast<int>(f->mBufferOffset);
        if (n > size - done) n = size - done;
        std::memcpy(mpIOBuffer + f->mBufferOffset, in + done, n);
        f->mBufferOffset += n;
        f->mNeedFlush = 1;
        done += n;
        // Counts bytes taken into the buffer; the last of them may not be on the storage until the
        // file is flushed or closed.
        if (written) *written = done;
        if (f->mBufferOffset == mSectorSize) {
            const ICardResult r = WriteBlock(f);
            // The full block stays in the buffer with mNeedFlush still set, so the flush in
            // CloseFile tries it once more.
            if (r != CR_SUCCESS) return r;
            f->mNeedFlush = 0;
            f->mFileSectorOffset += mSectorSize;
            f->mBufferOffset = 0;
            // The next block may be filled only in part, and without this its tail would repeat
            // bytes of the block just written.
            std::memset(mpIOBuffer, 0, mSectorSize);
        }
    }
    return CR_SUCCESS;
}

ICardResult REVDriver::FlushWriteBuffer(OpenFileDescriptor* handle)
{
    REVFileDescriptor* f = Descriptor(handle);
    if (!f) return CR_ERROR;
    if (f->mBufferOffset > 0 && f->mNeedFlush) {
        // The last block's filler past the user data is zero.
        if (f->mFileSectorOffset + mSectorSize >= static_cast<long>(f->mFileHeader.mFileSize)) {
            // For a file of 2 * S + 300 bytes in blocks of S, the last block keeps its first 300
            // bytes and the rest is cleared. A remainder of 0 means the block is full and has no
            // filler.
            const long end = f->mFileHeader.mFileSize % mSectorSize;
            if (end > 0) std::memset(mpIOBuffer + end, 0, mSectorSize - end);
        }
        const ICardResult r = WriteBlock(f);
        if (r != CR_SUCCESS) return r;
    }
    // The offsets stay where they are, so further writes go on filling the same block, which is
    // then written again as a whole.
    f->mNeedFlush = 0;
    return CR_SUCCESS;
}

ICardResult REVDriver::ReadFile(OpenFileDescriptor* handle, void* data, int size, int* read)
{
    if (read) *read = 0;
    REVFileDescriptor* f = Descriptor(handle);
    if (!f || size < 0) return CR_ERROR;
    // A file being written is read back only by loading it once it is saved.
    if (f->mMode & FOM_CREATE) return CR_NOPERM;
    char* out = static_cast<char*>(data);
    int done = 0;
    while (done < size) {
        const long position = Position(f);
        // Checked before each block. A read that runs past the end closes the file, though the
        // count in read still tells how many bytes were delivered.
        if (position < 0 || position >= static_cast<long>(f->length)) {
            CloseAfterFailure(f);
            return CR_RANGE_ERROR;
        }
        // While this is false the buffer still holds the current block, and small reads in a row
        // are served without touching the storage.
        if (f->readNextSector) {
            if (NANDSeek(&f->mRevFileInfo, static_cast<s32>(f->mFileSectorOffset), NAND_SEEK_SET) !=
                f->mFileSectorOffset) {
                CloseAfterFailure(f);
                return CR_ERROR;
            }
            const s32 r = NANDRead(&f->mRevFileInfo, mpIOBuffer, static_cast<u32>(mSectorSize));
            if (r != mSectorSize) {
                CloseAfterFailure(f);
                return BlockReadResult(r);
            }
            f->readNextSector = false;
            // Now points past the loaded block, which is why Position subtracts one block while
            // the buffer is in use.
            f->mFileSectorOffset += mSectorSize;
        }
        int n = mSectorSize - static_cast<int>(f->mBufferOffset);
        if (n > size - done) n = size - done;
        // A null data pointer skips over the bytes: the position moves on but nothing is copied.
        if (out) std::memcpy(out + done, mpIOBuffer + f->mBufferOffset, n);
        f->mBufferOffset += n;
        done += n;
        if (read) *read = done;
        if (f->mBufferOffset == mSectorSize) {
            // The next block is only marked here and fetched when more is asked for, so a read
            // that ends exactly at the end of the file succeeds.
            f->readNextSector = true;
            f->mBufferOffset = 0;
        }
    }
    return CR_SUCCESS;
}

ICardResult REVDriver::Seek(OpenFileDescriptor* handle, int offset, SeekFrom from)
{
    REVFileDescriptor* f = Descriptor(handle);
    if (!f) return CR_ERROR;
    // A file being written goes straight through: a seek would let the next
    // block overwrite what was written before it.
    if (f->mMode & FOM_CREATE) return CR_ERROR;
    long long target;
    switch (from) {
    // SF_SET offsets count from the user data, so 0 lands just behind the header. SF_END counts
    // backwards: an offset of 10 lands ten bytes before the declared end.
    case SF_SET: target = static_cast<long long>(offset) + kREVFileHeaderSize; break;
    case SF_CUR: target = static_cast<long long>(offset) + Position(f); break;
    case SF_END: target = static_cast<long long>(f->mFileHeader.mFileSize) - offset; break;
    default: return CR_ERROR;
    }
    // The end itself is refused too, since there is no byte to read there.
    if (target < 0 || target >= static_cast<long long>(f->length)) return CR_RANGE_ERROR;
    // The target is split into a block start and a place within it: 2 * S + 5 gives 2 * S and 5.
    f->mFileSectorOffset = static_cast<long>(target - target % mSectorSize);
    // Forces a reload even for a target in the block already buffered, because Position and
    // ReadFile treat the sector offset as the next block to fetch.
    f->readNextSector = true;
    f->mBufferOffset = static_cast<long>(target % mSectorSize);
    if (NANDSeek(&f->mRevFileInfo, static_cast<s32>(f->mFileSectorOffset), NAND_SEEK_SET) != f->mFileSectorOffset) {
        return CR_ERROR;
    }
    return CR_SUCCESS;
}

ICardResult REVDriver::CloseFile(OpenFileDescriptor* handle)
{
    REVFileDescriptor* f = Descriptor(handle);
    if (!f) return CR_ERROR;
    // A last block that cannot be written leaves the file incomplete: the
    // storage then keeps the entry as it was (a failed write is never
    // committed) and the close reports the failure.
    ICardResult flushed = CR_SUCCESS;
    if (f->mMode & FOM_CREATE) flushed = FlushWriteBuffer(f);
    // Closes even after a failed flush, so that the slot becomes free again; the flush's error is
    // then reported ahead of the close's own.
    const s32 r = NANDClose(&f->mRevFileInfo);
    f->mOpen = false;
    if (flushed != CR_SUCCESS) return flushed;
    if (r == NAND_RESULT_CORRUPT) return CR_DAMAGED;
    // The storage went away: the save task remounts and says so.
    if (r == NAND_RESULT_FATAL_ERROR) return CR_NOCARD;
    return r == NAND_RESULT_OK ? CR_SUCCESS : CR_ERROR;
}

ICardResult REVDriver::DeleteFile(const CardID&, const FileInfo* info)
{
    if (!info || !info->fileName) return CR_ERROR;
    const s32 r = NANDDelete(info->fileName);
    const ICardResult result = r == NAND_RESULT_OK ? CR_SUCCESS
                             : r == NAND_RESULT_NOEXISTS ? CR_NOFILE
                             : r == NAND_RESULT_CORRUPT ? CR_DAMAGED : CR_ERROR;
    // The game's last save gone, its banner goes too.
    u32 left = 0;
    // With a null list NANDReadDir only counts the entries. A single one left is taken to be the
    // banner.
    if (NANDReadDir(".", nullptr, &left) == NAND_RESULT_OK && left == 1) NANDDelete(kBannerName);
    return result;
}

void REVDriver::FreeListing()
{
    if (buf) FreeMem(buf);
    buf = nullptr, mpCurrFileNamePtr = nullptr;
    // With no names left to walk, a further FindNext returns CR_NOFILE.
    currFileIndex = 0, numFiles = 0;
}

ICardResult REVDriver::FindFirst(const char* dirName, FindInfoStruct* find)
{
    FreeListing();
    mpFindInfo = find;
    if (!find) return CR_NOFILE;
    find->Clear();
    // The two extra characters are for the "./" put before a relative name.
    char dir[kFileNameChars + 2];
    if (!dirName || !*dirName) {
        std::strcpy(dir, "./");
    } else {
        if (std::strlen(dirName) >= kFileNameChars) return CR_NOFILE;
        std::strcpy(find->dirName, dirName);
        std::snprintf(dir, sizeof(dir), dirName[0] == '/' ? "%s" : "./%s", dirName);
    }
    u32 count = 0;
    // The first call asks only for the number of names, to size the buffer; the second fills it. A
    // failure in either leaves a count of 0, which FindNext turns into CR_NOFILE.
    if (NANDReadDir(dir, nullptr, &count) != NAND_RESULT_OK) count = 0;
    if (count > 0) {
        buf = static_cast<char*>(AllocateMem("NANDReadDir Buffer", static_cast<int>(count) * kListingEntryBytes, 32, 0, 0));
        if (!buf || NANDReadDir(dir, buf, &count) != NAND_RESULT_OK) count = 0;
    }
    numFiles = count;
    currFileIndex = 0;
    mpCurrFileNamePtr = buf;
    return FindNext();
}

ICardResult REVDriver::FindNext()
{
    while (mpFindInfo && currFileIndex < numFiles) {
        const char* name = mpCurrFileNamePtr;
        // The names lie one after another, each ended by a zero. Moving on before the checks lets
        // every skip below continue with the next name.
        mpCurrFileNamePtr += std::strlen(name) + 1;
        ++currFileIndex;
        if (std::strncmp(name, kBannerName, kBannerPrefix) == 0) continue;
        char path[kFileNameChars];
        const int n = mpFindInfo->dirName[0]
                          ? std::snprintf(path, sizeof(path), "%s/%s", mpFindInfo->dirName, name)
                          : std::snprintf(path, sizeof(path), "%s", name);
        if (n < 0 || n >= kFileNameChars) continue;  // a path the find record cannot hold
        NANDFileInfo file;
        // The length can only be asked of an open file, so an entry that does not open for reading
        // is left out of the listing.
        if (NANDOpen(path, &file, NAND_ACCESS_READ) != NAND_RESULT_OK) continue;
        u32 length = 0;
        NANDGetLength(&file, &length);
        NANDClose(&file);
        std::strcpy(mpFindInfo->fileName, path);
        // This is the stored length, with header and filler included, capped at the largest int.
        mpFindInfo->fileSize = static_cast<int>(length > 0x7FFFFFFFu ? 0x7FFFFFFFu : length);
        mpFindInfo->userDataOffset = 0;
        mpFindInfo->time = 0;
        return CR_SUCCESS;
    }
    FreeListing();
    return CR_NOFILE;
}

ICardResult REVDriver::GetFreeCardSpace(const CardID&, int* blocks, int* files)
{
    u32 b = 0, n = 0;
    // On failure neither output is written.
    if (NANDGetAvailableArea(&b, &n) != NAND_RESULT_OK) return CR_ERROR;
    if (blocks) *blocks = static_cast<int>(b > 0x7FFFFFFFu ? 0x7FFFFFFFu : b);
    if (files) *files = static_cast<int>(n > 0x7FFFFFFFu ? 0x7FFFFFFFu : n);
    return CR_SUCCESS;
}

bool REVDriver::IsSufficientSpace(const unsigned long blocks, const unsigned long files, bool* sysBlocks,
                                  bool* sysFiles, bool* homeBlocks, bool* homeFiles)
{
    if (blocks == 0 && files == 0) return true;
    bool* flags[4] = {sysBlocks, sysFiles, homeBlocks, homeFiles};
    // All start as sufficient, and only the bits set in the answer clear them: 0x5 clears
    // homeBlocks and sysBlocks.
    for (bool* flag : flags) {
        if (flag) *flag = true;
    }
    u32 answer = 0;
    // Returns false with every flag still true, which sets a failed check apart from a real
    // shortage.
    if (NANDCheck(static_cast<u32>(blocks), static_cast<u32>(files), &answer) != NAND_RESULT_OK) return false;
    if (answer == 0) return true;
    if ((answer & 0x1) && homeBlocks) *homeBlocks = false;
    if ((answer & 0x2) && homeFiles) *homeFiles = false;
    if ((answer & 0x4) && sysBlocks) *sysBlocks = false;
    if ((answer & 0x8) && sysFiles) *sysFiles = false;
    return false;
}

ICardResult REVDriver::SetAttributes(CardID, char* name, FileAttribute attribute)
{
    NANDStatus status;
    // Reads the whole status first, so that writing it back changes the attribute and nothing
    // else.
    if (!name || NANDGetStatus(name, &status) != NAND_RESULT_OK) return CR_ERROR;
    status.attribute = static_cast<u8>(attribute);
    return NANDSetStatus(name, &status) == NAND_RESULT_OK ? CR_SUCCESS : CR_ERROR;
}

unsigned char REVDriver::ConvertNANDPermission(REVFilePermission permission)
{
    // Each wider level keeps the bits of the narrower one: 0x3C contains 0x30, and 0x3F contains
    // both.
    switch (permission) {
    case OWNER_RW: return 0x30;
    case GROUP_RW: return 0x3C;
    case OTHER_RW: return 0x3F;
    default: return 0;
    }
}

unsigned REVDriver::GetFileBlocks(const CardID&, const FileInfo* info, unsigned* out)
{
    if (out) *out = 0;
    // Missing info or a negative size counts as no user data, which still leaves the header to be
    // stored.
    const unsigned size = info && info->fileByteSize > 0 ? static_cast<unsigned>(info->fileByteSize) : 0;
    const unsigned sector = static_cast<unsigned>(mSectorSize);
    // Counted without overflow for any size.
    return size / sector + ((size % sector) + kREVFileHeaderSize + sector - 1) / sector;
}

ICardResult REVDriver::Unmount(const CardID&)
{
    // A second call in a row changes nothing. mWasCardPresent keeps the fact that the storage had
    // been mounted.
    if (mMounted) {
        mMounted = false;
        mIsCardPresent = false;
        mWasCardPresent = true;
    }
    return CR_SUCCESS;
}

bool REVDriver::FileMissing(const char* name)
{
    NANDStatus status;
    // Only a definite "does not exist" counts as missing; any other error gives false.
    return NANDGetStatus(name, &status) == NAND_RESULT_NOEXISTS;
}

void REVDriver::Mount()
{
    // Sets flags only, makes no storage call, and leaves mWasCardPresent as it was.
    mMounted = true;
    mIsCardPresent = true;
}

}  // namespace Plenkmc
