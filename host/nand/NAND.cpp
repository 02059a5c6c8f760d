// The internal memory over the save folder: names confined to the folder,
// side records for the status bytes, atomic replacement of written files.
#include "host/nand/NAND.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Host files of our own begin with a dot, which no entry name may: written
// files in progress and the side records of the status bytes.
const char kTempPrefix[] = ".tmp.";
const char kStatusPrefix[] = ".st.";
const char kHomeDir[] = "/title/zyl/data";
// A handle in NANDFileInfo is an index into this many slots, so valid handles run from 0 to 15 and
// a seventeenth open file is answered with NAND_RESULT_MAXFD.
constexpr int kMaxOpenFiles = 16;
// Reported by ReadSide for an entry without a full side record, such as a file copied into the
// folder from the host.
constexpr u8 kDefaultPermission = 0x3F;

// One slot of the open-file table. Only `used` marks it taken, and NANDOpen sets that last, so an
// open that fails part-way leaves the slot free although other fields were filled in.
struct OpenFile {
    bool used = false;
    int fd = -1;
    bool writing = false;
    bool failed = false;    // a write went wrong: the file is never committed
    std::string entryPath;  // host path of the entry
    std::string tempPath;   // the file being written, renamed over the entry at close
};

// The state shared by all callers in the process: the current directory and the file table are not
// kept per thread. A NAND call that goes through NandCall holds `mutex` until it returns, host
// file work included.
struct NandHost {
    std::mutex mutex;
    std::string root = "save";
    // Empty means the home directory itself. Components are kept, not a host path, so that Resolve
    // can append to them directly.
    std::vector<std::string> currentDir;  // components below the home directory
    OpenFile files[kMaxOpenFiles];
    s32 forced[NAND_CALL_COUNT] = {};
    // forced[call] counts only while this is above zero; Enter takes one off for each call it
    // answers.
    int forcedTimes[NAND_CALL_COUNT] = {};
    u32 counts[NAND_CALL_COUNT] = {};
    bool missing = false;
    NANDHostQuotas quotas = NANDHostDefaultQuotas();
    NANDHostCallHook hook = nullptr;
    u32 changes = 0;  // calls that changed the folder
};

NandHost& Host()
{
    // Built at the first use, so a control called while other statics are still being initialised
    // finds it ready.
    static NandHost host;
    return host;
}

// A resolved name: the host path and the components below the home directory.
struct HostName {
    std::string path;
    std::vector<std::string> parts;
};

// Matches whole components: "/title/zyl/data/a" leaves "/a" in `rest` and the home directory alone
// leaves "", but "/title/zyl/database" fails because a letter follows the prefix. On false, `rest`
// is not touched.
bool IsHomePrefix(const char* path, const char** rest)
{
    const size_t n = std::strlen(kHomeDir);
    if (std::strncmp(path, kHomeDir, n) != 0 || (path[n] != 0 && path[n] != '/')) return false;
    *rest = path + n;
    return true;
}

// Turns a name into a host path: relative names start at the current
// directory, the only absolute names are the home directory and what lies
// under it; "..", a component of our own (leading dot) and a component over
// 12 characters are refused.
s32 Resolve(NandHost& h, const char* name, HostName* out)
{
    if (!name) return NAND_RESULT_INVALID;
    const char* rest = name;
    std::vector<std::string> parts;
    if (name[0] == '/') {
        if (!IsHomePrefix(name, &rest)) return NAND_RESULT_INVALID;
    } else {
        parts = h.currentDir;
    }
    std::string part;
    // The closing zero is handled like a last slash, so the final component passes the same
    // checks. Empty and "." components drop out: with the current directory {"x"} and the root
    // "save", "a//./b" becomes {"x", "a", "b"} and "save/x/a/b".
    for (const char* p = rest;; ++p) {
        if (*p == '/' || *p == 0) {
            if (part == "..") return NAND_RESULT_INVALID;
            if (!part.empty() && part != ".") {
                if (part[0] == '.' || part.size() > NAND_MAX_NAME) return NAND_RESULT_INVALID;
                parts.push_back(part);
            }
            part.clear();
            if (*p == 0) break;
        } else if (*p == '\\' || static_cast<unsigned char>(*p) < 0x20) {
            return NAND_RESULT_INVALID;
        } else {
            part += *p;
        }
    }
    // The output is written only once the whole name has passed. An empty name gets here too and
    // stands for the current directory.
    out->parts = parts;
    out->path = h.root;
    for (const std::string& s : parts) out->path += "/" + s;
    return NAND_RESULT_OK;
}

// Whether a name has a component longer than the storage's names: such an
// entry cannot exist.
bool HasOverlongComponent(const char* name)
{
    // Counts the characters since the last slash, so a component of exactly NAND_MAX_NAME
    // characters still passes.
    size_t run = 0;
    for (const char* p = name; *p; ++p) {
        run = *p == '/' ? 0 : run + 1;
        if (run > NAND_MAX_NAME) return true;
    }
    return false;
}

// Whether the deepest existing folder on the way to `path` lies inside the
// root once links are followed; a link leading out is refused.
bool StaysInside(const NandHost& h, const std::string& path)
{
    char rootReal[PATH_MAX];
    // Without an existing root nothing can be shown to lie inside it, so well-formed names get
    // NAND_RESULT_ACCESS from ResolveInside until the folder is there.
    if (!realpath(h.root.c_str(), rootReal)) return false;
    std::string probe = path;
    char real[PATH_MAX];
    // realpath fails when a component is missing, as for an entry about to be created, so
    // components are cut off the end until the rest resolves: "save/a/new" falls back to "save/a".
    // The size test stops the search at the root.
    while (!realpath(probe.c_str(), real)) {
        const size_t slash = probe.rfind('/');
        if (slash == std::string::npos || probe.size() <= h.root.size()) return false;
        probe.resize(slash);
    }
    const size_t n = std::strlen(rootReal);
    // The character after the prefix is checked as well, or a link to "/x/save2" would pass for
    // the root "/x/save".
    return std::strncmp(real, rootReal, n) == 0 && (real[n] == 0 || real[n] == '/');
}

// Puts the prefix before the last component: "save/a/b" with ".tmp." gives "save/a/.tmp.b".
// Staying in the entry's own folder lets a later rename replace the entry in one step.
std::string SideName(const std::string& path, const char* prefix)
{
    const size_t slash = path.rfind('/');
    return path.substr(0, slash + 1) + prefix + path.substr(slash + 1);
}

// Runs the call hook, outside the lock: a hook may use the host controls.
void RunHook(NandHost& h, NANDHostCall call)
{
    // Copied under the lock and called after its release, as std::mutex cannot be locked twice by
    // one thread. The hook runs before Enter, so a result it forces already applies to the call
    // that triggered it.
    NANDHostCallHook hook;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        hook = h.hook;
    }
    if (hook) hook(call);
}

// Counts the call and answers a forced result, if any
// (0 when the call goes ahead).
s32 Enter(NandHost& h, NANDHostCall call)
{
    // Calls that are then refused are counted too. A missing storage answers before the forced
    // results are looked at, so none of those are used up meanwhile.
    ++h.counts[call];
    if (h.missing) return NAND_RESULT_FATAL_ERROR;
    if (h.forcedTimes[call] > 0) {
        --h.forcedTimes[call];
        return h.forced[call];
    }
    return NAND_RESULT_OK;
}

// Takes errno as a value, to be read before another library call can change it. ENOTDIR counts as
// not existing: "a/b" has no entry when "a" is a plain file. Errors not listed, a full disk among
// them, become NAND_RESULT_UNKNOWN.
s32 ErrnoResult(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR: return NAND_RESULT_NOEXISTS;
    case EEXIST: return NAND_RESULT_EXISTS;
    case EACCES:
    case EPERM: return NAND_RESULT_ACCESS;
    case ENAMETOOLONG: return NAND_RESULT_INVALID;
    default: return NAND_RESULT_UNKNOWN;
    }
}

// Writes both bytes to a ".new" file, syncs it and renames it over the record, so an interrupted
// write leaves the old pair in place instead of half a record.
bool WriteSide(const std::string& path, u8 permission, u8 attribute)
{
    const std::string side = SideName(path, kStatusPrefix);
    const std::string temp = side + ".new";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    const u8 bytes[2] = {permission, attribute};
    const bool ok = write(fd, bytes, 2) == 2 && fsync(fd) == 0;
    close(fd);
    return ok && rename(temp.c_str(), side.c_str()) == 0;
}

void ReadSide(const std::string& path, u8* permission, u8* attribute)
{
    *permission = kDefaultPermission, *attribute = 0;
    // The defaults are already set at this point, so a missing, unreadable or short record needs
    // no error path.
    const int fd = open(SideName(path, kStatusPrefix).c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return;
    u8 bytes[2];
    if (read(fd, bytes, 2) == 2) *permission = bytes[0], *attribute = bytes[1];
    close(fd);
}

// Syncs the folder that holds `path`. Syncing a file does not by itself make its name durable, so
// creations, renames and removals are followed by this.
void SyncFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const int fd = open(path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Null for a null info, the -1 that NANDClose leaves, a handle out of range or a free slot. The
// caller must hold the lock for as long as it uses the pointer.
OpenFile* FileOf(NandHost& h, const NANDFileInfo* info)
{
    if (!info || info->handle < 0 || info->handle >= kMaxOpenFiles || !h.files[info->handle].used) return nullptr;
    return &h.files[info->handle];
}

// Lists a folder's entries, our own files left out, in name order.
bool ListNames(const std::string& path, std::vector<std::string>* names)
{
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    // The test for a leading dot also drops "." and "..", which keeps CountUsage from recursing
    // into the folder itself or its parent.
    while (dirent* e = readdir(dir)) {
        // Names the storage cannot hold are not its entries.
        if (e->d_name[0] != '.' && std::strlen(e->d_name) <= NAND_MAX_NAME) names->push_back(e->d_name);
    }
    closedir(dir);
    // readdir promises no order; sorting makes NANDReadDir give the same list on each host, also
    // when its count cuts the list short.
    std::sort(names->begin(), names->end());
    return true;
}

// Blocks and entries the home area holds (each entry rounded up to whole blocks).
void CountUsage(const std::string& path, u64* blocks, u64* files)
{
    // Adds to the counters without clearing them, so the first caller starts them at zero. A
    // folder that cannot be listed adds nothing.
    std::vector<std::string> names;
    if (!ListNames(path, &names)) return;
    for (const std::string& n : names) {
        const std::string p = path + "/" + n;
        struct stat st;
        // lstat does not follow links, so a link to a folder counts as one entry and cannot lead
        // the recursion in a circle.
        if (lstat(p.c_str(), &st) != 0) continue;
        // Folders count as entries but take no blocks of their own. For files, an empty one takes
        // 0 blocks and one of NAND_BLOCK_SIZE + 1 bytes takes 2.
        ++*files;
        if (S_ISDIR(st.st_mode)) {
            CountUsage(p, blocks, files);
        } else {
            *blocks += (static_cast<u64>(st.st_size) + NAND_BLOCK_SIZE - 1) / NAND_BLOCK_SIZE;
        }
    }
}

// Removes the written files a killed run left behind, in every folder.
void RemoveLeftovers(const std::string& path)
{
    DIR* dir = opendir(path.c_str());
    if (!dir) return;
    // Names are gathered first and the folder closed before anything is removed or entered, so the
    // listing is not changed while it is read and no folder stays open through the recursion.
    std::vector<std::string> temps, folders;
    while (dirent* e = readdir(dir)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        const std::string p = path + "/" + n;
        struct stat st;
        if (lstat(p.c_str(), &st) != 0) continue;
        if (n.compare(0, sizeof(kTempPrefix) - 1, kTempPrefix) == 0 ||
            (n.compare(0, sizeof(kStatusPrefix) - 1, kStatusPrefix) == 0 && n.size() > 4 &&
             n.compare(n.size() - 4, 4, ".new") == 0)) {
            temps.push_back(p);
        } else if (S_ISDIR(st.st_mode) && n[0] != '.') {
            folders.push_back(p);
        }
    }
    closedir(dir);
    for (const std::string& t : temps) unlink(t.c_str());
    for (const std::string& f : folders) RemoveLeftovers(f);
}

// Works from the deepest level up, because rmdir takes only empty folders. For the same reason it
// lists names itself: ListNames would hide the side records, and those would keep the folder from
// going.
void RemoveTree(const std::string& path)
{
    DIR* dir = opendir(path.c_str());
    if (dir) {
        std::vector<std::string> names;
        while (dirent* e = readdir(dir)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        }
        closedir(dir);
        for (const std::string& n : names) {
            const std::string p = path + "/" + n;
            struct stat st;
            // With lstat a link to a folder is removed as a link; the folder it points to is not
            // entered.
            if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) RemoveTree(p);
            else unlink(p.c_str());
        }
    }
    rmdir(path.c_str());
}

// Saturates instead of wrapping: 0x100000005 gives 0xFFFFFFFF, where a plain cast would give 5.
u32 Clamp32(u64 v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(v); }

// Resolves a name that must stay inside the folder.
s32 ResolveInside(NandHost& h, const char* name, HostName* out)
{
    // The text of the name is judged before the disk is looked at: ".." gives NAND_RESULT_INVALID,
    // a link leading out gives NAND_RESULT_ACCESS.
    const s32 r = Resolve(h, name, out);
    if (r != NAND_RESULT_OK) return r;
    return StaysInside(h, out->path) ? NAND_RESULT_OK : NAND_RESULT_ACCESS;
}

// One call: the hook run, the lock held for the rest of the call, the call
// counted and any forced result taken; with a name, the name resolved.
// `result` is the first failure, 0 when the call goes ahead.
struct NandCall {
    // The order is fixed: the hook must run before the lock is taken, and Enter changes counters
    // that need it. A constructor returns nothing, so each caller has to look at `result` itself.
    NandCall(NANDHostCall call) : h(Host())
    {
        RunHook(h, call);
        lock = std::unique_lock<std::mutex>(h.mutex);
        result = Enter(h, call);
    }
    NandCall(NANDHostCall call, const char* path) : NandCall(call)
    {
        // A forced result or a missing storage wins over a bad name, which is then not looked at,
        // and `name` stays empty.
        if (result == NAND_RESULT_OK) result = ResolveInside(h, path, &name);
    }

    NandHost& h;
    // Released when the NandCall goes out of scope at the end of the call. Code holding one must
    // not make another on the same thread, or it would wait for itself.
    std::unique_lock<std::mutex> lock;
    s32 result = NAND_RESULT_OK;
    HostName name;
};

}  // namespace

s32 NANDInit()
{
    NandCall c(NAND_CALL_INIT);
    if (c.result) return c.result;
    NandHost& h = c.h;
    // Makes the root and its parents one by one: "a/b" gives mkdir "a", then "a/b". The i > 0 test
    // skips the empty name before a leading slash. Errors are ignored, since existing folders give
    // them too; the stat below decides.
    for (size_t i = 0; i <= h.root.size(); ++i) {
        if (i == h.root.size() || (h.root[i] == '/' && i > 0)) mkdir(h.root.substr(0, i).c_str(), 0755);
    }
    struct stat st;
    if (stat(h.root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return NAND_RESULT_FATAL_ERROR;
    // Must run with no file open for writing, as the temporary files of such handles would be
    // deleted and their closes would then fail at the rename.
    RemoveLeftovers(h.root);
    return NAND_RESULT_OK;
}

// Answers a constant, so it neither locks nor counts as a call. The caller's buffer needs 16
// bytes: 15 characters and the closing zero.
s32 NANDGetHomeDir(char* path)
{
    std::strcpy(path, kHomeDir);
    return NAND_RESULT_OK;
}

s32 NANDChangeDir(const char* path)
{
    NandCall c(NAND_CALL_CHANGE_DIR, path);
    if (c.result) return c.result;
    const HostName& n = c.name;
    struct stat st;
    if (stat(n.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return NAND_RESULT_NOEXISTS;
    // Set only after the folder was found, so a failed change keeps the old directory.
    c.h.currentDir = n.parts;
    return NAND_RESULT_OK;
}

s32 NANDGetStatus(const char* path, NANDStatus* status)
{
    NandCall c(NAND_CALL_GET_STATUS);
    if (c.result) return c.result;
    NandHost& h = c.h;
    HostName n;
    // The name is resolved here and not by NandCall, because this call answers an overlong
    // component with "no such entry" where others pass on NAND_RESULT_INVALID. The test of `path`
    // keeps a null name, refused by Resolve, away from HasOverlongComponent.
    if (const s32 r = ResolveInside(h, path, &n)) {
        return r == NAND_RESULT_INVALID && path && HasOverlongComponent(path) ? NAND_RESULT_NOEXISTS : r;
    }
    struct stat st;
    if (lstat(n.path.c_str(), &st) != 0) return ErrnoResult(errno);
    status->ownerId = 0, status->groupId = 0;
    ReadSide(n.path, &status->permission, &status->attribute);
    return NAND_RESULT_OK;
}

s32 NANDSetStatus(const char* path, const NANDStatus* status)
{
    NandCall c(NAND_CALL_SET_STATUS, path);
    if (c.result) return c.result;
    const HostName& n = c.name;
    struct stat st;
    // Checked first so that no side record is written for an entry that is not there.
    if (lstat(n.path.c_str(), &st) != 0) return ErrnoResult(errno);
    ++c.h.changes;
    return WriteSide(n.path, status->permission, status->attribute) ? NAND_RESULT_OK : NAND_RESULT_UNKNOWN;
}

s32 NANDCreateDir(const char* path, u8 permission, u8 attribute)
{
    NandCall c(NAND_CALL_CREATE_DIR, path);
    if (c.result) return c.result;
    const HostName& n = c.name;
    if (n.parts.empty()) return NAND_RESULT_EXISTS;
    // Makes the last component only; a missing parent comes back as NAND_RESULT_NOEXISTS.
    if (mkdir(n.path.c_str(), 0755) != 0) return ErrnoResult(errno);
    ++c.h.changes;
    // The permission and attribute live only in the side record; the host folder gets mode 0755
    // whatever was asked.
    WriteSide(n.path, permission, attribute);
    SyncFolder(n.path);
    return NAND_RESULT_OK;
}

s32 NANDCreate(const char* path, u8 permission, u8 attribute)
{
    NandCall c(NAND_CALL_CREATE, path);
    if (c.result) return c.result;
    const HostName& n = c.name;
    if (n.parts.empty()) return NAND_RESULT_EXISTS;
    // O_EXCL makes the check for an existing entry and the creation one step, and it also refuses
    // a link of that name. The entry starts empty.
    const int fd = open(n.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0) return ErrnoResult(errno);
    ++c.h.changes;
    fsync(fd);
    close(fd);
    WriteSide(n.path, permission, attribute);
    SyncFolder(n.path);
    return NAND_RESULT_OK;
}

s32 NANDOpen(const char* path, NANDFileInfo* info, u8 access)
{
    NandCall c(NAND_CALL_OPEN, path);
    if (c.result) return c.result;
    NandHost& h = c.h;
    const HostName& n = c.name;
    if (!info || access < NAND_ACCESS_READ || access > NAND_ACCESS_RW) return NAND_RESULT_INVALID;
    int slot = 0;
    while (slot < kMaxOpenFiles && h.files[slot].used) ++slot;
    if (slot == kMaxOpenFiles) return NAND_RESULT_MAXFD;
    struct stat st;
    // The entry must exist for writing too: NANDOpen does not create it, NANDCreate does. Folders
    // and links are turned away by the check after this.
    if (lstat(n.path.c_str(), &st) != 0) return ErrnoResult(errno);
    if (!S_ISREG(st.st_mode)) return NAND_RESULT_ACCESS;
    OpenFile& f = h.files[slot];
    f.entryPath = n.path;
    f.writing = (access & NAND_ACCESS_WRITE) != 0;
    if (f.writing) {
        // Written afresh beside the entry; the entry is replaced at close.
        f.tempPath = SideName(n.path, kTempPrefix);
        // Starts empty for read-and-write access as well, so this handle does not see the old
        // contents, and closing it without a write leaves an empty entry. Handles open for reading
        // keep the old file.
        f.fd = open(f.tempPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    } else {
        f.fd = open(n.path.c_str(), O_RDONLY | O_NOFOLLOW);
    }
    if (f.fd < 0) return ErrnoResult(errno);
    if (f.writing) ++h.changes;
    f.used = true;
    info->handle = slot;
    return NAND_RESULT_OK;
}

s32 NANDClose(NANDFileInfo* info)
{
    NandCall c(NAND_CALL_CLOSE);
    // Looked up before the result is tested, because a close that is forced to fail must still
    // free the slot and drop the temporary file.
    OpenFile* f = FileOf(c.h, info);
    if (const s32 r = c.result) {
        // A failed close leaves the entry as it was.
        if (f) {
            close(f->fd);
            if (f->writing) {
                unlink(f->tempPath.c_str());
                ++c.h.changes;
            }
            *f = OpenFile();
            info->handle = -1;
        }
        return r;
    }
    if (!f) return NAND_RESULT_INVALID;
    s32 result = NAND_RESULT_OK;
    if (f->writing) {
        ++c.h.changes;
        // The data must reach the disk before the rename; otherwise a crash could leave the
        // entry's name on a file whose contents were never stored.
        if (f->failed || fsync(f->fd) != 0) result = NAND_RESULT_UNKNOWN;
        close(f->fd);
        // The point of commitment: until here the entry has its old contents, and on any failure
        // before it the temporary file is removed instead.
        if (result == NAND_RESULT_OK && rename(f->tempPath.c_str(), f->entryPath.c_str()) != 0) {
            result = NAND_RESULT_UNKNOWN;
        }
        if (result == NAND_RESULT_OK) SyncFolder(f->entryPath);
        else unlink(f->tempPath.c_str());
    } else {
        close(f->fd);
    }
    *f = OpenFile();
    // Done on failure as well, so the handle is spent either way and a second close gets
    // NAND_RESULT_INVALID.
    info->handle = -1;
    return result;
}

s32 NANDGetLength(NANDFileInfo* info, u32* length)
{
    NandCall c(NAND_CALL_GET_LENGTH);
    if (c.result) return c.result;
    NandHost& h = c.h;
    OpenFile* f = FileOf(h, info);
    if (!f) return NAND_RESULT_INVALID;
    struct stat st;
    // For a file being written this is the length of the temporary file so far, not that of the
    // entry.
    if (fstat(f->fd, &st) != 0) return NAND_RESULT_UNKNOWN;
    *length = Clamp32(static_cast<u64>(st.st_size));
    return NAND_RESULT_OK;
}

s32 NANDSeek(NANDFileInfo* info, s32 offset, s32 origin)
{
    NandCall c(NAND_CALL_SEEK);
    // Not returned at once: a forced failure has to reach the file first, to mark it as failed.
    const s32 forced = c.result;
    OpenFile* f = FileOf(c.h, info);
    if (!f) return forced ? forced : NAND_RESULT_INVALID;
    // A file being written whose seek fails would miss a block: never committed.
    if (forced) {
        f->failed = f->failed || f->writing;
        return forced;
    }
    // An unknown origin becomes -1 and skips lseek, ending in the same refusal as a position
    // before the start of the file.
    const int whence = origin == NAND_SEEK_SET ? SEEK_SET : origin == NAND_SEEK_CUR ? SEEK_CUR
                     : origin == NAND_SEEK_END ? SEEK_END : -1;
    const off_t at = whence < 0 ? -1 : lseek(f->fd, offset, whence);
    // The position is returned as an s32, so one beyond INT_MAX has no valid answer.
    if (at < 0 || at > INT_MAX) {
        f->failed = f->failed || f->writing;
        return NAND_RESULT_INVALID;
    }
    return static_cast<s32>(at);
}

namespace {

// Moves up to `length` bytes, all of them unless the file ends; a forced
// short transfer moves half.
template <typename Op>
s32 Transfer(NANDHostCall call, NANDFileInfo* info, u32 length, Op op)
{
    NandCall c(call);
    const s32 forced = c.result;
    OpenFile* f = FileOf(c.h, info);
    // A forced short write is included: the caller gets a count, but the file will not be
    // committed at close.
    if (f && call == NAND_CALL_WRITE && forced != NAND_RESULT_OK) f->failed = true;
    // Only negative results end the call here; NAND_HOST_SHORT_TRANSFER has to get past this line
    // to halve the length below.
    if (forced < 0) return forced;
    // The count moved is returned as an s32, hence the limit on the length.
    if (!f || length > INT_MAX) return NAND_RESULT_INVALID;
    if (call == NAND_CALL_WRITE && !f->writing) return NAND_RESULT_ACCESS;
    // Rounds down: 7 bytes become 3, and a single byte becomes none.
    if (forced == NAND_HOST_SHORT_TRANSFER) length = length / 2;
    u32 done = 0;
    // One read or write may move less than asked, so the loop goes on from `done`. A signal that
    // interrupts it (EINTR) is no error and the same piece is tried again.
    while (done < length) {
        const ssize_t n = op(f->fd, done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (call == NAND_CALL_WRITE) f->failed = true;
            return NAND_RESULT_UNKNOWN;
        }
        // The end of the file: asking for 100 bytes with 60 left returns 60, and the next read
        // returns 0.
        if (n == 0) break;
        done += static_cast<u32>(n);
    }
    if (call == NAND_CALL_WRITE && done > 0) ++c.h.changes;
    return static_cast<s32>(done);
}

}  // namespace

s32 NANDRead(NANDFileInfo* info, void* buffer, u32 length)
{
    char* out = static_cast<char*>(buffer);
    // `at` is an offset into the caller's buffer only; the position in the file moves on by itself
    // with each read.
    return Transfer(NAND_CALL_READ, info, length,
                    [out](int fd, u32 at, u32 n) { return read(fd, out + at, n); });
}

s32 NANDWrite(NANDFileInfo* info, const void* buffer, u32 length)
{
    const char* in = static_cast<const char*>(buffer);
    return Transfer(NAND_CALL_WRITE, info, length,
                    [in](int fd, u32 at, u32 n) { return write(fd, in + at, n); });
}

s32 NANDDelete(const char* path)
{
    NandCall c(NAND_CALL_DELETE, path);
    if (c.result) return c.result;
    const HostName& n = c.name;
    // The home directory itself cannot be deleted, only what lies under it.
    if (n.parts.empty()) return NAND_RESULT_ACCESS;
    struct stat st;
    if (lstat(n.path.c_str(), &st) != 0) return ErrnoResult(errno);
    if (S_ISDIR(st.st_mode)) RemoveTree(n.path);
    else if (unlink(n.path.c_str()) != 0) return ErrnoResult(errno);
    ++c.h.changes;
    // The entry's own record lies beside it, out of RemoveTree's reach. Left behind, it would give
    // its old status to a file of the same name later put there from the host.
    unlink(SideName(n.path, kStatusPrefix).c_str());
    SyncFolder(n.path);
    return NAND_RESULT_OK;
}

s32 NANDReadDir(const char* path, char* nameList, u32* count)
{
    NandCall c(NAND_CALL_READ_DIR);
    if (c.result) return c.result;
    NandHost& h = c.h;
    if (!count) return NAND_RESULT_INVALID;
    HostName n;
    if (const s32 r = ResolveInside(h, path, &n)) return r;
    std::vector<std::string> names;
    struct stat st;
    if (stat(n.path.c_str(), &st) != 0) return NAND_RESULT_NOEXISTS;
    if (!S_ISDIR(st.st_mode) || !ListNames(n.path, &names)) return NAND_RESULT_INVALID;
    // Callers can ask twice: with a null list for the number of names, then with a buffer and that
    // number.
    if (!nameList) {
        *count = static_cast<u32>(names.size());
        return NAND_RESULT_OK;
    }
    u32 written = 0;
    char* out = nameList;
    for (const std::string& name : names) {
        // On entry `count` is the most names wanted; on return it is the number written. Names
        // past it are dropped without an error.
        if (written == *count) break;
        // Names are packed one after another, each with its zero: "a" and "bc" take 5 bytes. The
        // buffer needs up to NAND_MAX_NAME + 1 bytes for each name asked for.
        std::memcpy(out, name.c_str(), name.size() + 1);
        out += name.size() + 1;
        ++written;
    }
    *count = written;
    return NAND_RESULT_OK;
}

s32 NANDCheck(u32 blocks, u32 files, u32* answer)
{
    NandCall c(NAND_CALL_CHECK);
    if (c.result) return c.result;
    NandHost& h = c.h;
    u64 usedBlocks = 0, usedFiles = 0;
    CountUsage(h.root, &usedBlocks, &usedFiles);
    const NANDHostQuotas& q = h.quotas;
    u32 bits = 0;
    // Reaching a quota exactly is allowed. With 90 blocks used and 20 asked, a home quota of 100
    // and a storage quota of 200, 110 sets 0x1 but not 0x4. The sums are 64-bit, so a large
    // request does not wrap round to a small one.
    if (usedBlocks + blocks > q.homeBlocks) bits |= 0x1;
    if (usedFiles + files > q.homeFiles) bits |= 0x2;
    if (usedBlocks + blocks > q.storageBlocks) bits |= 0x4;
    if (usedFiles + files > q.storageFiles) bits |= 0x8;
    *answer = bits;
    return NAND_RESULT_OK;
}

s32 NANDGetAvailableArea(u32* blocks, u32* files)
{
    NandCall c(NAND_CALL_GET_AVAILABLE_AREA);
    if (c.result) return c.result;
    NandHost& h = c.h;
    u64 usedBlocks = 0, usedFiles = 0;
    CountUsage(h.root, &usedBlocks, &usedFiles);
    // The quantities are unsigned, so each is compared before the subtraction: a folder already
    // over its quota has 0 left, not a huge number. The default quotas exceed 32 bits and are
    // clamped to 0xFFFFFFFF.
    const NANDHostQuotas& q = h.quotas;
    *blocks = Clamp32(q.storageBlocks > usedBlocks ? q.storageBlocks - usedBlocks : 0);
    *files = Clamp32(q.storageFiles > usedFiles ? q.storageFiles - usedFiles : 0);
    return NAND_RESULT_OK;
}

void NANDHostSetRoot(const char* dir)
{
    NandHost& h = Host();
    std::lock_guard<std::mutex> lock(h.mutex);
    // A null or empty name means "save". Trailing slashes are then cut, though "/" stays, because
    // Resolve adds its own slash and StaysInside compares against the root's length.
    h.root = dir && *dir ? dir : "save";
    while (h.root.size() > 1 && h.root.back() == '/') h.root.pop_back();
    // The old components need not exist under the new root. Files already open keep their full
    // paths and are still committed in the old folder.
    h.currentDir.clear();
}

// Points into the stored string, so it must not be kept across a later NANDHostSetRoot.
const char* NANDHostGetRoot() { return Host().root.c_str(); }

void NANDHostForceResult(NANDHostCall call, s32 result, int times)
{
    NandHost& h = Host();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.forced[call] = result;
    // Replaces what was set before: 2 answers the next two calls of this kind, and 0 drops a
    // result still waiting.
    h.forcedTimes[call] = times;
}

void NANDHostSetStorageMissing(bool missing)
{
    NandHost& h = Host();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.missing = missing;
}

NANDHostQuotas NANDHostDefaultQuotas()
{
    // Far more than any game asks for; tests set small ones.
    return NANDHostQuotas{1ull << 40, 1ull << 40, 1ull << 40, 1ull << 40};
}

void NANDHostSetQuotas(const NANDHostQuotas& quotas)
{
    NandHost& h = Host();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.quotas = quotas;
}

void NANDHostSetCallHook(NANDHostCallHook hook)
{
    NandHost& h = Host();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.hook = hook;
}

u32 NANDHostFolderChanges()
{
    NandHost& h = Host();
    std::lock_guard<std::mutex> lock(h.mutex);
    // Meant for comparing two readings: one file written and closed adds several, and some
    // attempts that fail count as well.
    return h.changes;
}

u32 NANDHostCallCount(NANDHostCall call)
{
    NandHost& h = Host();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.counts[call];
}

void NANDHostReset()
{
    NandHost& h = Host();
    std::lock_guard<std::mutex> lock(h.mutex);
    // Files still being written are abandoned, not committed, so their entries keep the contents
    // they had before the open.
    for (OpenFile& f : h.files) {
        if (!f.used) continue;
        close(f.fd);
        if (f.writing) unlink(f.tempPath.c_str());
        f = OpenFile();
    }
    for (int i = 0; i < NAND_CALL_COUNT; ++i) h.forced[i] = 0, h.forcedTimes[i] = 0, h.counts[i] = 0;
    h.changes = 0;
    h.missing = false;
    h.quotas = NANDHostDefaultQuotas();
    h.hook = nullptr;
    // The root is left as it was set, and entries already in the folder stay.
    h.currentDir.clear();
}
