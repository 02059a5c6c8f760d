// The console's internal memory, as the save library calls it. On this host
// it is a folder (`--save DIR`): one home directory maps onto it, names are
// relative to it with components of at most 12 characters, and nothing
// outside it opens. A file opened for writing is written to a temporary file
// that replaces the entry whole when it is closed, so an entry is always its
// old or its new contents; a file whose writing failed (an error or a short
// write) is dropped at its close, which answers the failure.
#pragma once

#include "host/os/OSTypes.h"

// Results of the calls; a positive result of NANDRead, NANDWrite and
// NANDSeek is a count or a position.
enum : s32 {
    NAND_RESULT_OK = 0,
    NAND_RESULT_ACCESS = -1,
    NAND_RESULT_CORRUPT = -4,         // the storage is damaged
    NAND_RESULT_ECC_CRIT = -5,        // a block could not be read back
    NAND_RESULT_EXISTS = -6,
    NAND_RESULT_INVALID = -8,         // a bad name or argument
    NAND_RESULT_MAXFD = -10,          // too many files open
    NAND_RESULT_NOEXISTS = -12,
    NAND_RESULT_AUTHENTICATION = -15, // a file failed its check
    NAND_RESULT_UNKNOWN = -64,
    NAND_RESULT_FATAL_ERROR = -128,   // the storage cannot be reached
};

// Access of NANDOpen.
enum : u8 { NAND_ACCESS_READ = 1, NAND_ACCESS_WRITE = 2, NAND_ACCESS_RW = 3 };
// Origins of NANDSeek.
enum : s32 { NAND_SEEK_SET = 0, NAND_SEEK_CUR = 1, NAND_SEEK_END = 2 };

constexpr u32 NAND_MAX_NAME = 12;        // characters of one name component
constexpr u32 NAND_BLOCK_SIZE = 16384;   // the storage's blocks, as space is counted
constexpr u32 NAND_HOME_DIR_MAX = 64;    // room NANDGetHomeDir needs

// An open file: a slot of the host's table of open files.
struct NANDFileInfo {
    s32 handle = -1;
};

// Status of an entry: its owner, permission and attribute bytes.
struct NANDStatus {
    u32 ownerId;
    u16 groupId;
    u8 attribute;
    u8 permission;
};

s32 NANDInit();
s32 NANDGetHomeDir(char* path);
s32 NANDChangeDir(const char* path);
s32 NANDGetStatus(const char* path, NANDStatus* status);
s32 NANDSetStatus(const char* path, const NANDStatus* status);
s32 NANDCreateDir(const char* path, u8 permission, u8 attribute);
s32 NANDCreate(const char* path, u8 permission, u8 attribute);
s32 NANDOpen(const char* path, NANDFileInfo* info, u8 access);
s32 NANDClose(NANDFileInfo* info);
s32 NANDGetLength(NANDFileInfo* info, u32* length);
s32 NANDSeek(NANDFileInfo* info, s32 offset, s32 origin);
s32 NANDRead(NANDFileInfo* info, void* buffer, u32 length);
s32 NANDWrite(NANDFileInfo* info, const void* buffer, u32 length);
s32 NANDDelete(const char* path);
// Names of a directory, each ended by a 0 byte, in name order. With a null
// list, *count := the number of names; otherwise at most *count names are
// written and *count := how many.
s32 NANDReadDir(const char* path, char* nameList, u32* count);
// Whether the home area and the whole storage can take `blocks` more blocks
// and `files` more entries; *answer holds a bit per shortage: 0x1 home
// blocks, 0x2 home entries, 0x4 storage blocks, 0x8 storage entries.
s32 NANDCheck(u32 blocks, u32 files, u32* answer);
// Free blocks and free entries of the storage.
s32 NANDGetAvailableArea(u32* blocks, u32* files);

// The save banner file's layout: a 160-byte head, the banner picture and up
// to eight icon frames; numbers are stored big-endian.
constexpr u32 NAND_BANNER_TEXTURE_SIZE = 24576;
constexpr u32 NAND_BANNER_ICON_SIZE = 4608;
constexpr u32 NAND_BANNER_ICON_MAX = 8;
constexpr u32 NAND_BANNER_COMMENT_MAX = 32;
constexpr u32 NAND_BANNER_SIGNATURE = 0x5749424E;
constexpr u32 NAND_BANNER_FLAG_ANIM_BOUNCE = 0x10;  // the icon plays back and forth

struct NANDBanner {
    u32 signature;
    u32 flag;
    u16 iconSpeed;  // two bits a frame, frame i at bits 2i and 2i+1
    u8 reserved[22];
    u16 comment[2][NAND_BANNER_COMMENT_MAX];
    u8 bannerTexture[NAND_BANNER_TEXTURE_SIZE];
    u8 iconTexture[NAND_BANNER_ICON_MAX][NAND_BANNER_ICON_SIZE];
};
static_assert(sizeof(NANDBanner) == 61600);

// Clears the head and sets the signature, the flag and the two comment
// lines (UTF-16, cut to 31 characters).
void NANDInitBanner(NANDBanner* banner, u32 flag, const char16_t* title, const char16_t* comment);

// ---- Host controls -------------------------------------------------------------

// The folder that stands in for the storage (made on first use).
void NANDHostSetRoot(const char* dir);
const char* NANDHostGetRoot();

// The calls, for forced results and the call hook.
enum NANDHostCall {
    NAND_CALL_INIT, NAND_CALL_CHANGE_DIR, NAND_CALL_GET_STATUS, NAND_CALL_SET_STATUS, NAND_CALL_CREATE_DIR,
    NAND_CALL_CREATE, NAND_CALL_OPEN, NAND_CALL_CLOSE, NAND_CALL_GET_LENGTH, NAND_CALL_SEEK, NAND_CALL_READ,
    NAND_CALL_WRITE, NAND_CALL_DELETE, NAND_CALL_READ_DIR, NAND_CALL_CHECK, NAND_CALL_GET_AVAILABLE_AREA,
    NAND_CALL_COUNT
};

// Forced in place of a result: a read or write that moves half of what was
// asked (at least one byte less).
constexpr s32 NAND_HOST_SHORT_TRANSFER = 1;

// The next `times` calls of a kind answer `result` (a NAND_RESULT_* code or
// NAND_HOST_SHORT_TRANSFER) without touching the folder (a short transfer
// moves its part).
void NANDHostForceResult(NANDHostCall call, s32 result, int times = 1);
// While set, every call answers NAND_RESULT_FATAL_ERROR: the storage is missing.
void NANDHostSetStorageMissing(bool missing);

// Limits of the home area and of the whole storage, in blocks and entries.
struct NANDHostQuotas {
    u64 homeBlocks, homeFiles, storageBlocks, storageFiles;
};
NANDHostQuotas NANDHostDefaultQuotas();
void NANDHostSetQuotas(const NANDHostQuotas& quotas);

// Called at the start of every call, before it acts.
typedef void (*NANDHostCallHook)(NANDHostCall call);
void NANDHostSetCallHook(NANDHostCallHook hook);
// Counts of each kind of call since the last reset.
u32 NANDHostCallCount(NANDHostCall call);

// Calls that changed the folder since the last reset: entries and folders
// made or deleted, status records set, written files opened, written to and
// closed (committed or dropped).
u32 NANDHostFolderChanges();

// Forgets forced results, quotas, the hook, the counts and open files.
void NANDHostReset();
