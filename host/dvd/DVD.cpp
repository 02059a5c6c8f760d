// The disc as a host folder: a case-blind index of its files and a drive
// thread that serves prioritised reads.
#include "host/dvd/DVD.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/os/OSReport.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;    // "/"-separated, relative to the root, spelt as in the folder
    fs::path path;
    bool isDir;
    u32 length;
};

struct Request {
    DVDCommandBlock* block;
    DVDFileInfo* file;   // null for a disc check
    DVDCallback readCallback;
    s32 priority;
    u64 serial;
};

struct Drive {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::vector<Request> queue;
    bool busy = false;
    bool threadStarted = false;
    s32 forcedStatus = DVD_STATE_END;
    DVDHostTransferHook transferHook = nullptr;
    u32 statusPolls = 0;
    u64 nextSerial = 0;
    std::string root;
    std::vector<Entry> entries;
    std::map<std::string, std::vector<s32>> byKey;  // upper-case name -> entries spelt that way in any case
    std::map<std::string, s32> byName;              // exact spelling -> entry
    std::set<std::string> reportedAmbiguous;
    DVDDiskID diskId;
};

Drive& TheDrive()
{
    static Drive* d = new Drive;  // never destroyed: the drive thread outlives main
    return *d;
}

bool IsErrorState(s32 s) { return s != DVD_STATE_END && s != DVD_STATE_BUSY && s != DVD_STATE_PAUSING; }

// Turns a disc path into its name on the disc ("/"-separated, case kept), or
// "" when it names no place on the disc: parts "..", and anything that is not
// a plain relative name, are refused.
std::string NameOf(const char* path)
{
    std::string name;
    std::string part;
    auto flush = [&]() -> bool {
        if (part.empty() || part == ".") { part.clear(); return true; }
        if (part == "..") return false;
        if (!name.empty()) name += '/';
        name += part;
        part.clear();
        return true;
    };
    for (const char* p = path; *p; ++p) {
        char c = *p;
        if (c == '\\' || c == '/') {
            if (!flush()) return "";
        } else if (c == ':') {
            return "";  // device names and drive letters are not disc paths
        } else {
            part += c;
        }
    }
    if (!flush()) return "";
    return name;
}

// The index key of a name: names match without regard to case.
std::string KeyOf(const std::string& name)
{
    std::string key = name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

bool Inside(const fs::path& root, const fs::path& p)
{
    std::error_code ec;
    fs::path real = fs::weakly_canonical(p, ec);
    if (ec) return false;
    auto r = root.begin(), q = real.begin();
    for (; r != root.end(); ++r, ++q) {
        if (q == real.end() || *r != *q) return false;
    }
    return true;
}

// Bounds of the index: a disc holds a few thousand files, and links inside
// the folder must not multiply it without end; a folder that is no disc (the
// whole file system, say) is not walked past the bound.
constexpr int kMaxFolderDepth = 32;
constexpr size_t kMaxEntries = 1u << 16;

// Adds the contents of `dir` (a folder of the disc, reached as `rel`) in name
// order, then the contents of its folders. `open` holds the real paths of the
// folders being walked, so that a link back to one of them is not walked again.
void IndexFolder(Drive& d, const fs::path& root, const fs::path& dir, const std::string& rel,
                 std::vector<fs::path>& open)
{
    std::error_code ec;
    std::vector<fs::directory_entry> list;
    for (auto it = fs::directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::directory_iterator() && d.entries.size() + list.size() < kMaxEntries; it.increment(ec)) {
        list.push_back(*it);
    }
    std::sort(list.begin(), list.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const fs::directory_entry& e : list) {
        if (d.entries.size() >= kMaxEntries) return;
        const std::string leaf = e.path().filename().string();
        // Names starting with "." are the host's bookkeeping, not disc content.
        if (leaf.empty() || leaf[0] == '.') continue;
        const std::string shown = rel.empty() ? leaf : rel + "/" + leaf;
        // A link that leads out of the folder is not part of the disc, nor is
        // anything but files and folders: said once, so that the file the game
        // then misses has a name.
        if (e.is_symlink(ec) && !Inside(root, e.path())) {
            OSReport("disc: %s leads out of the disc folder and is left out\n", shown.c_str());
            continue;
        }
        const bool isDir = e.is_directory(ec);
        if (!isDir && !e.is_regular_file(ec)) {
            OSReport("disc: %s is neither a file nor a folder and is left out\n", shown.c_str());
            continue;
        }
        const uintmax_t size = isDir ? 0 : e.file_size(ec);
        if (ec || size > 0xFFFFFFE0u) continue;
        const std::string name = NameOf(shown.c_str());
        if (name.empty() || d.byName.count(name)) continue;
        const s32 index = static_cast<s32>(d.entries.size());
        d.byName[name] = index;
        d.byKey[KeyOf(name)].push_back(index);
        d.entries.push_back({name, e.path(), isDir, static_cast<u32>(size)});
        if (!isDir || open.size() >= kMaxFolderDepth) continue;
        // A folder link that stays inside is walked like the folder it names.
        const fs::path real = fs::weakly_canonical(e.path(), ec);
        if (ec || std::find(open.begin(), open.end(), real) != open.end()) continue;
        open.push_back(real);
        IndexFolder(d, root, e.path(), name, open);
        open.pop_back();
    }
}

void Index(Drive& d)
{
    d.entries.clear();
    d.byKey.clear();
    d.byName.clear();
    d.reportedAmbiguous.clear();
    if (d.root.empty()) return;
    std::error_code ec;
    fs::path root = fs::weakly_canonical(d.root, ec);
    if (ec) return;
    std::vector<fs::path> open{root};
    IndexFolder(d, root, root, "", open);
    if (d.entries.size() >= kMaxEntries)
        std::fprintf(stderr, "disc: the folder holds more than %zu entries; the rest are left out\n", kMaxEntries);
}

// The entry a disc path names: the one spelt exactly so, else the only one
// spelt so in some case. A name that matches several entries only without
// regard to case is refused, and the files are named once on standard error:
// either could be a stray copy, and the folder's listing order must not pick.
s32 FindEntry(Drive& d, const char* path)
{
    const std::string name = NameOf(path);
    if (name.empty()) return -1;
    auto exact = d.byName.find(name);
    if (exact != d.byName.end()) return exact->second;
    auto it = d.byKey.find(KeyOf(name));
    if (it == d.byKey.end()) return -1;
    if (it->second.size() == 1) return it->second[0];
    if (d.reportedAmbiguous.insert(it->first).second) {
        std::string names;
        for (s32 i : it->second) names += (names.empty() ? "'" : " and '") + d.entries[i].name + "'";
        std::fprintf(stderr, "disc: '%s' is refused: %s differ only in case\n", path, names.c_str());
    }
    return -1;
}

s32 Transfer(const Entry& e, u8* dst, u32 length, u32 offset)
{
    u32 rounded = (e.length + 31) & ~31u;
    if (offset > rounded || length > rounded - offset) return DVD_RESULT_FATAL_ERROR;
    std::memset(dst, 0, length);
    if (offset < e.length) {
        FILE* f = std::fopen(e.path.c_str(), "rb");
        if (!f) return DVD_RESULT_FATAL_ERROR;
        u32 want = std::min(length, e.length - offset);
        bool ok = std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(dst, 1, want, f) == want;
        std::fclose(f);
        if (!ok) return DVD_RESULT_FATAL_ERROR;
    }
    return static_cast<s32>(length);
}

void DriveThread()
{
    Drive& d = TheDrive();
    std::unique_lock<std::mutex> lock(d.mutex);
    for (;;) {
        d.wake.wait(lock, [&] { return !d.queue.empty() && !IsErrorState(d.forcedStatus); });
        auto best = std::min_element(d.queue.begin(), d.queue.end(), [](const Request& a, const Request& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.serial < b.serial;
        });
        Request r = *best;
        d.queue.erase(best);
        d.busy = true;
        lock.unlock();

        s32 result = DVD_RESULT_GOOD;
        if (r.file) {
            s32 entry = static_cast<s32>(r.file->startAddr);
            result = (entry >= 0 && entry < static_cast<s32>(d.entries.size()))
                         ? Transfer(d.entries[entry], static_cast<u8*>(r.block->addr), r.block->length, r.block->offset)
                         : DVD_RESULT_FATAL_ERROR;
        }
        r.block->state = DVD_STATE_END;
        DVDHostTransferHook hook;
        {
            std::lock_guard<std::mutex> hookLock(d.mutex);
            hook = d.transferHook;
        }
        if (r.file && hook) hook(r.block->addr, r.block->length, r.block->offset);
        if (r.file) {
            if (r.readCallback) r.readCallback(result, r.file);
        } else if (r.block->callback) {
            r.block->callback(result, r.block);
        }

        lock.lock();
        d.busy = false;
        if (d.queue.empty()) d.idle.notify_all();
    }
}

void Submit(const Request& request)
{
    Drive& d = TheDrive();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (!d.threadStarted) {
        d.threadStarted = true;
        std::thread(DriveThread).detach();
    }
    Request r = request;
    r.serial = d.nextSerial++;
    r.block->serial = static_cast<u32>(r.serial);
    r.block->state = DVD_STATE_WAITING;
    d.queue.push_back(r);
    d.wake.notify_all();
}

}  // namespace

bool DVDHostSetRoot(const char* dir)
{
    std::error_code ec;
    if (!dir || !fs::is_directory(dir, ec)) return false;
    Drive& d = TheDrive();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.root = dir;
    d.entries.clear();
    d.byKey.clear();
    d.byName.clear();
    return true;
}

const char* DVDHostGetRoot() { return TheDrive().root.c_str(); }

bool DVDHostHasFile(const char* path)
{
    const std::string name = NameOf(path);
    if (name.empty()) return false;
    std::error_code ec;
    fs::path root;
    {
        Drive& d = TheDrive();
        std::lock_guard<std::mutex> lock(d.mutex);
        root = fs::weakly_canonical(d.root, ec);
    }
    if (ec) return false;
    // Each part is looked up in its folder as the index would take it:
    // spelt exactly, else the only entry spelt so in some case.
    fs::path at = root;
    for (size_t start = 0;;) {
        const size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        fs::path found;
        int caseBlind = 0;
        size_t listed = 0;
        for (auto it = fs::directory_iterator(at, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::directory_iterator() && listed < kMaxEntries; it.increment(ec), ++listed) {
            const std::string leaf = it->path().filename().string();
            if (leaf.empty() || leaf[0] == '.') continue;
            if (leaf == part) {
                found = it->path();
                caseBlind = 1;
                break;
            }
            if (KeyOf(leaf) == KeyOf(part)) {
                found = it->path();
                ++caseBlind;
            }
        }
        if (caseBlind != 1 || !Inside(root, found)) return false;
        if (slash == std::string::npos) return fs::is_regular_file(found, ec);
        if (!fs::is_directory(found, ec)) return false;
        at = found;
        start = slash + 1;
    }
}

void DVDInit()
{
    Drive& d = TheDrive();
    std::lock_guard<std::mutex> lock(d.mutex);
    Index(d);
    std::memset(&d.diskId, 0, sizeof(d.diskId));
    std::memcpy(d.diskId.gameName, "ZYLE", 4);
    std::memcpy(d.diskId.company, "01", 2);
}

u32 DVDHostGetFileCount()
{
    Drive& d = TheDrive();
    std::lock_guard<std::mutex> lock(d.mutex);
    return static_cast<u32>(std::count_if(d.entries.begin(), d.entries.end(), [](const Entry& e) { return !e.isDir; }));
}

namespace {
std::atomic<DVDHostLookupHook> sLookupHook{nullptr};
}

void DVDHostSetLookupHook(DVDHostLookupHook hook) { sLookupHook = hook; }

s32 DVDConvertPathToEntrynum(const char* path)
{
    if (!path) return -1;
    s32 entry = -1;
    {
        Drive& d = TheDrive();
        std::lock_guard<std::mutex> lock(d.mutex);
        entry = FindEntry(d, path);
    }
    if (entry >= 0) {
        if (DVDHostLookupHook hook = sLookupHook) hook(path);
    }
    return entry;
}

BOOL DVDFastOpen(s32 entrynum, DVDFileInfo* fileInfo)
{
    Drive& d = TheDrive();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (entrynum < 0 || entrynum >= static_cast<s32>(d.entries.size()) || d.entries[entrynum].isDir) return FALSE;
    std::memset(fileInfo, 0, sizeof(*fileInfo));
    fileInfo->startAddr = static_cast<u32>(entrynum);
    fileInfo->length = d.entries[entrynum].length;
    return TRUE;
}

BOOL DVDOpen(const char* path, DVDFileInfo* fileInfo)
{
    s32 entry = DVDConvertPathToEntrynum(path);
    return entry >= 0 && DVDFastOpen(entry, fileInfo);
}

BOOL DVDClose(DVDFileInfo* fileInfo)
{
    fileInfo->length = 0;
    return TRUE;
}

BOOL DVDReadAsyncPrio(DVDFileInfo* fileInfo, void* addr, s32 length, s32 offset, DVDCallback callback, s32 prio)
{
    if ((reinterpret_cast<uintptr_t>(addr) & 31) || (length & 31) || (offset & 31)) {
        OSPanic(__FILE__, __LINE__, "DVDReadAsyncPrio: address, length and offset must be 32-byte aligned (%p, %d, %d)",
                addr, length, offset);
    }
    if (length < 0 || offset < 0) return FALSE;
    DVDCommandBlock* block = &fileInfo->cb;
    block->addr = addr;
    block->length = static_cast<u32>(length);
    block->offset = static_cast<u32>(offset);
    block->priority = prio;
    fileInfo->callback = callback;
    Submit({block, fileInfo, callback, prio, 0});
    return TRUE;
}

namespace {
struct SyncRead {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    s32 result = 0;
};
}  // namespace

s32 DVDReadPrio(DVDFileInfo* fileInfo, void* addr, s32 length, s32 offset, s32 prio)
{
    SyncRead sync;
    fileInfo->cb.userData = &sync;
    DVDReadAsyncPrio(fileInfo, addr, length, offset, [](s32 result, DVDFileInfo* fi) {
        SyncRead* s = static_cast<SyncRead*>(fi->cb.userData);
        std::lock_guard<std::mutex> lock(s->mutex);
        s->result = result;
        s->finished = true;
        s->done.notify_all();
    }, prio);
    std::unique_lock<std::mutex> lock(sync.mutex);
    sync.done.wait(lock, [&] { return sync.finished; });
    return sync.result;
}

s32 DVDGetDriveStatus()
{
    Drive& d = TheDrive();
    std::lock_guard<std::mutex> lock(d.mutex);
    ++d.statusPolls;
    if (d.forcedStatus != DVD_STATE_END) return d.forcedStatus;
    return (d.busy || !d.queue.empty()) ? DVD_STATE_BUSY : DVD_STATE_END;
}

BOOL DVDCheckDiskAsync(DVDCommandBlock* block, DVDCBCallback callback)
{
    block->callback = callback;
    Submit({block, nullptr, nullptr, 0, 0});
    return TRUE;
}

DVDDiskID* DVDGetCurrentDiskID() { return &TheDrive().diskId; }

// The game draws its own disc messages; there is no system message here.
void DVDSetAutoFatalMessaging(BOOL) {}

void DVDHostSetDriveStatus(s32 status)
{
    Drive& d = TheDrive();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.forcedStatus = status;
    d.wake.notify_all();
}

void DVDHostWaitIdle()
{
    Drive& d = TheDrive();
    std::unique_lock<std::mutex> lock(d.mutex);
    d.idle.wait(lock, [&] { return d.queue.empty() && !d.busy; });
}

bool DVDHostCanCompleteReads()
{
    Drive& d = TheDrive();
    std::lock_guard<std::mutex> lock(d.mutex);
    return !IsErrorState(d.forcedStatus);
}

void DVDHostSetTransferHook(DVDHostTransferHook hook)
{
    Drive& d = TheDrive();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.transferHook = hook;
}

u32 DVDHostGetStatusPolls()
{
    Drive& d = TheDrive();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.statusPolls;
}
