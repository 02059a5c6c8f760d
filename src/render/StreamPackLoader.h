// Streaming packs: files whose small header loads when the pack is opened and
// whose entries (one solid or one texture each) are read only when asked for,
// and freed when their last user releases them. The loader knows nothing of
// solids or textures: five callbacks find and read the header and turn each
// entry into content and back.
#pragma once

#include "core/CoreTypes.h"
#include "core/chunk/bChunk.h"
#include "core/list/bList.hpp"
#include "core/memory/MemCategory.h"

struct eSolidListHeader;
struct TexturePackHeader;
class ResourceFile;
struct eStreamingPack;

enum {
    ESTREAMENTRY_COMPRESSED = 0x01,           // decompressed into a new buffer
    ESTREAMENTRY_COMPRESSED_IN_PLACE = 0x02,  // decompressed where it is read
    ESTREAMENTRY_LOADING = 0x10,              // a read is under way
    ESTREAMENTRY_QUEUED_UNLOAD = 0x20,        // release when the read completes
    ESTREAMENTRY_FAILED = 0x40,               // the last read failed; the next request reads again
};

// A row of a pack's entry table, sorted by name hash.
struct eStreamingEntry {
    unsigned int NameHash;
    unsigned int ChunkByteOffset;
    int ChunkByteSize;
    int UncompressedSize;
    u8 UserFlags;
    u8 Flags;
    u16 RefCount;
    void* ChunkData;  // the entry's buffer while allocated
};
static_assert(sizeof(eStreamingEntry) == 24);

struct eStreamingPackHeaderLoadingInfo {
    int HeaderChunksSize;
    int HeaderChunksMemCopied;
    void (*LoadingDoneCallback)(void*);
    void* LoadingDoneCallbackParam;
};

struct eStreamingPackHeaderLoadingInfoPhase1 {
    const char* Filename;
    unsigned char* TempHeaderChunks;
    int TempHeaderChunksSize;  // bytes read into it
    int NextLoadPosition;
    int NextLoadAmount;
};

struct eStreamingPackHeaderLoadingInfoPhase2 {
    const char* Filename;
    unsigned char* HeaderChunks;
    int HeaderChunksSize;
    int HeaderChunksMemCopied;
    eStreamingPack* pStreamingPack;
    eStreamingEntry* StreamingEntryTable;
    int StreamingEntryNumEntries;
    eSolidListHeader* SolidListHeader;
    TexturePackHeader* pTexturePackHeader;
    int LoadResourceFilePosition;
    int LoadResourceFileAmount;
};

struct eStreamingPack : public bTNode<eStreamingPack> {
    char* Filename;
    eMemCategoryIndex MemCategory;
    unsigned int MemFlags;
    s8 DisabledFlag;
    eStreamingPackHeaderLoadingInfo* LoadingInfo;
    int HeaderLoaded;
    int HeaderSize;
    unsigned char* HeaderChunks;
    ResourceFile* pResourceFile;
    eStreamingEntry* StreamingEntryTable;
    int StreamingEntryNumEntries;
    int NumLoadsPending;
    int NumLoadedStreamingEntries;
    int NumLoadedBytes;
    int RefCount;
    int FileSize;
    eSolidListHeader* SolidListHeader;
    TexturePackHeader* pTexturePackHeader;
    class eStreamPackLoader* Loader;
};

class eStreamPackLoader;

// One request in flight.
struct eStreamingPackLoadTable {
    eMemCategoryIndex MemCategory;
    unsigned int Flags;
    s8 Locked;
    u8 NumLoadsPending;
    void (*Callback)(void*);
    void* Param;
    eStreamPackLoader* StreamPackLoader;
};
enum { NUM_STREAMING_LOAD_TABLES = 64 };
extern eStreamingPackLoadTable QueuedLoadingTables[NUM_STREAMING_LOAD_TABLES];
// Frees every load table (the solids' start-up does this).
void eClearStreamingLoadTables();

// The file reads and the later-pass callbacks streaming packs use: the
// queued-file service and the resource loader's delayed callbacks, unless a
// test scripts its own.
struct StreamPackFileService {
    int (*GetFileSize)(const char* filename);  // -1 when there is no such file
    void (*Read)(void* buf, const char* filename, int position, int bytes,
                 void (*done)(void* param, int error_status, void* param2), void* param, void* param2);
    void (*DelayCallback)(void (*callback)(void*), void* param);
};
extern StreamPackFileService gStreamPackFiles;
extern const StreamPackFileService kQueuedStreamPackFiles;

typedef void (*StreamingEntryCallback)(bChunk* data, eStreamingEntry* entry, eStreamingPack* pack);
typedef void (*eHeaderPhase1Function)(eStreamingPackHeaderLoadingInfoPhase1* info);
typedef void (*eHeaderPhase2Function)(eStreamingPackHeaderLoadingInfoPhase2* info);
typedef void (*eUnloadingHeaderFunction)(eStreamingPack* pack);

class eStreamPackLoader {
public:
    eStreamPackLoader(int required_chunk_alignment, StreamingEntryCallback loaded_streaming_entry_callback,
                      StreamingEntryCallback unloaded_streaming_entry_callback,
                      eHeaderPhase1Function loading_header_phase1_callback,
                      eHeaderPhase2Function loading_header_phase2_callback,
                      eUnloadingHeaderFunction unloading_header_callback);
    ~eStreamPackLoader();
    eStreamPackLoader(const eStreamPackLoader&) = delete;
    eStreamPackLoader& operator=(const eStreamPackLoader&) = delete;

    eStreamingPack* CreateStreamingPack(const char* filename, void (*callback_function)(void*), void* callback_param,
                                        eMemCategoryIndex memcat, unsigned long memflags);
    int DeleteStreamingPack(const char* filename);
    // Every pack unloaded whatever its count, newest first (the game's shutdown).
    void DeleteAllStreamingPacks();
    void LoadStreamingEntry(unsigned int* name_hash_table, int num_hashes, void (*callback)(void*), void* param0,
                            eMemCategoryIndex memcat, unsigned long flags);
    void UnloadStreamingEntry(unsigned int name_hash, eStreamingPack* streaming_pack);
    void UnloadStreamingEntry(unsigned int* name_hash_table, int num_hashes);
    void UnloadAllStreamingEntries(const char* filename);
    int IsLoading(const char* filename);
    eStreamingPack* GetLoadedStreamingPack(const char* filename);
    eStreamingPack* GetLoadedStreamingPack(unsigned int name_hash);
    eStreamingEntry* GetStreamingEntry(unsigned int name_hash, eStreamingPack* pack);
    eStreamingEntry* GetStreamingEntry(unsigned int name_hash);
    unsigned char* GetAlignedChunkDataPtr(unsigned char* p);
    eStreamingPackLoadTable* GetStreamPackLoadingTable();

    int RequiredChunkAlignment;
    StreamingEntryCallback LoadedStreamingEntryCallback;
    StreamingEntryCallback UnloadedStreamingEntryCallback;
    eHeaderPhase1Function LoadingHeaderPhase1Callback;
    eHeaderPhase2Function LoadingHeaderPhase2Callback;
    eUnloadingHeaderFunction UnloadingHeaderCallback;
    bTList<eStreamingPack> LoadedStreamingPackList;  // most recently used first
    int PrintLoading;
    int PrintInventory;
    const char* (*DebugGetNameFunc)(unsigned int name_hash);
    int NumLoadedStreamingPacks;
    int NumLoadedStreamingEntries;
    int NumLoadedBytes;

    // Read completions (public for the file service's callbacks).
    static void HeaderPhase1Done(void* pack, int error_status, void*);
    static void HeaderPhase2Done(void* pack, int error_status, void*);
    static void HeaderPhase3Done(void* pack);
    static void EntryLoaded(void* entry, int error_status, void* table);

private:
    void InternalLoadStreamingEntry(eStreamingPackLoadTable* table, eStreamingPack* pack, eStreamingEntry* entry);
    void InternalUnloadStreamingEntry(eStreamingPack* pack, eStreamingEntry* entry);
    void HeaderPhase2(eStreamingPack* pack);
    void LoadedStreamingEntry(eStreamingEntry* entry, int error_status, eStreamingPackLoadTable* table);
    eStreamingPack* FindPackOfEntry(eStreamingEntry* entry);
};

extern eStreamPackLoader StreamingSolidPackLoader;
extern eStreamPackLoader StreamingTexturePackLoader;

// The name an entry's buffer is allocated under: the file name, " - Compressed"
// for a compressed entry, then " Hash " and the name hash in hexadecimal.
void eStreamingEntryBufferName(char* out, int size, const char* filename, const eStreamingEntry* entry);
