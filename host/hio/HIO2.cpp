// Host I/O on the host: an in-process PC tool behind the mailboxes and the
// shared window, writing the files it is sent into the output folder.
#include "host/hio/HIO2.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Messages of the file protocol.
enum : u32 {
    // Plays the PC end of a mailbox protocol inside the console's own process. The console puts a
    // name, a size or data into the window with HIO2Write, then posts a message with
    // HIO2WriteMailbox, which handles it at once on the same thread, stores the reply as waiting
    // mail and runs the receive callback. A file goes through an open message, then a size and a
    // block message for each piece, then a close. All state sits in one Tool behind one mutex,
    // shared with the HIOHost controls that tests use.
    kMsgOpenWrite = 24,
    kMsgBlockSize = 25,
    kMsgBlock = 26,
    kMsgClose = 27,
    kMsgIsFileOpen = 31,
    kMsgOpenGenName = 34,
    kMsgOpenRead = 35,
    kMsgCrash = 40,
    // The kMail values travel the other way, from the tool to the console: 13 acknowledges a
    // message, 32 says that a file is open.
    kMailContinue = 13,
    kMailFileOpen = 32,
};

// One channel can be open at a time, so a single fixed handle is enough.
constexpr HIO2Handle kHandle = 1;
constexpr u32 kNameBytes = 1024;

struct Tool {
    // The callback is expected to call HIO2ReadMailbox, which takes this same non-recursive mutex
    // and would deadlock.
    std::mutex mutex;  // never held while a console callback runs
    std::string outDir = "build/out";
    bool enabled = true;
    bool alive = true;
    s32 openAnswer = -1;

    bool channelOpen = false;
    HIO2ReceiveCallback receive = nullptr;
    u8 window[HIO2_WINDOW_SIZE] = {};
    // `mail` holds a single message and means something only while this is set; a newer reply
    // replaces one not yet read.
    bool mailWaiting = false;
    u32 mail = 0;

    int fd = -1;
    std::string lastPath;
    // Byte count from the last size message, used by the block messages that follow it.
    u32 pendingCount = 0;
    std::vector<u32> blocks;
    bool crashSeen = false;
    // Next number for a made-up name. HIOHostReset leaves it running, so numbers are not reused
    // after a reset.
    int generated = 0;
    HIOHostPeer peer = nullptr;
    u32 lastWriteSize = 0;
    bool writesFail = false;
    int failedWrites = 0;
};

Tool& TheTool()
{
    static Tool* tool = new Tool;  // never destroyed: files may close late
    return *tool;
}

void CloseToolFile(Tool& t)
{
    if (t.fd >= 0) ::close(t.fd);
    t.fd = -1;
}

// Splits a name sent by the console into folder parts below the output
// folder. Rooted names, device prefixes and ".." parts are refused.
bool SplitName(const char* name, std::vector<std::string>& parts)
{
    parts.clear();
    if (name[0] == '\0' || name[0] == '/' || name[0] == '\\') return false;
    std::string part;
    for (const char* p = name;; ++p) {
        const char c = *p;
        if (c == ':') return false;
        if (c == '/' || c == '\\' || c == '\0') {
            // Empty and "." parts are dropped: "a//./b.tga" gives {"a", "b.tga"}. A name made of
            // nothing else ends up empty and is refused.
            if (part == "..") return false;
            if (!part.empty() && part != ".") parts.push_back(part);
            part.clear();
            if (c == '\0') break;
        } else {
            part += c;
        }
    }
    return !parts.empty();
}

bool IsInside(const fs::path& inner, const fs::path& base)
{
    auto b = base.begin();
    auto i = inner.begin();
    // Compares whole path parts, not characters, so "/out2" does not count as inside "/out". A
    // path equal to the base does.
    for (; b != base.end(); ++b, ++i) {
        if (i == inner.end() || *i != *b) return false;
    }
    return true;
}

// Opens a file of the output folder. Folders along the name must already
// exist inside it, and no link may lead out of it.
int OpenInOutput(Tool& t, const char* name, bool forRead)
{
    std::vector<std::string> parts;
    if (!SplitName(name, parts)) return -1;
    std::error_code ec;
    fs::create_directories(t.outDir, ec);
    // Links are resolved in both base and folder before they are compared; otherwise a link inside
    // the output folder could lead out unnoticed. A failure to create the folder shows up here as
    // well.
    const fs::path base = fs::canonical(t.outDir, ec);
    if (ec) return -1;
    fs::path folder = base;
    for (size_t i = 0; i + 1 < parts.size(); ++i) folder /= parts[i];
    const fs::path realFolder = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(realFolder, ec) || !IsInside(realFolder, base)) return -1;
    const fs::path path = realFolder / parts.back();
    const int flags = forRead ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
    // The folder check does not cover the last part of the name, so O_NOFOLLOW refuses a link
    // there.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) t.lastPath = path.string();
    return fd;
}

void OpenFile(Tool& t, u32 message)
{
    // Closed before the new name is looked at, so after a failed open the tool answers "not open"
    // instead of writing on into the old file.
    CloseToolFile(t);
    char name[kNameBytes];
    std::memcpy(name, t.window, kNameBytes);
    // The window may hold 1024 bytes without a terminator.
    name[kNameBytes - 1] = '\0';
    if (message == kMsgOpenGenName) {
        // The tool makes the name up in its own folder: a climb out of its
        // working folder at the front of the pattern ("../../ZYL_%d.tga")
        // lands at the output folder's top, never above it.
        size_t climb = 0;
        // For "../../ZYL_%d.tga" climb ends at 6 and "ZYL_%d.tga" remains. A ".." further in is
        // left for SplitName to refuse.
        while (name[climb] == '.' && name[climb + 1] == '.' && (name[climb + 2] == '/' || name[climb + 2] == '\\'))
            climb += 3;
        std::memmove(name, name + climb, sizeof(name) - climb);
        // A pattern with one "%d" keeps its name around the number.
        const char* mark = std::strstr(name, "%d");
        // Head and tail are copied out because `name` is overwritten on each try below.
        const std::string head = mark ? std::string(name, size_t(mark - name)) : std::string("hio");
        const std::string tail = mark ? std::string(mark + 2) : std::string(".bin");
        for (;;) {
            char number[16];
            std::snprintf(number, sizeof(number), mark ? "%d" : "%04d", t.generated++);
            // The console's text goes in as arguments, never as the format, so other percent signs
            // in it stay plain characters.
            std::snprintf(name, sizeof(name), "%s%s%s", head.c_str(), number, tail.c_str());
            std::error_code ec;
            // Numbers already taken on disk are skipped: with ZYL_0.tga and ZYL_1.tga present, a
            // count starting at 0 settles on ZYL_2.tga.
            if (!fs::exists(fs::path(t.outDir) / name, ec)) break;
        }
    }
    t.fd = OpenInOutput(t, name, message == kMsgOpenRead);
}

void WriteBlock(Tool& t)
{
    u32 n = t.pendingCount;
    // The size comes from the console and may exceed the window: 0x5000 is cut to 0x4000, so the
    // write stays within the buffer.
    if (n > HIO2_WINDOW_SIZE) n = HIO2_WINDOW_SIZE;
    // Recorded even when no file is open, so HIOHostGetBlockSizes counts blocks received, not
    // blocks saved.
    t.blocks.push_back(n);
    for (u32 done = 0; t.fd >= 0 && done < n;) {
        // A write may take fewer bytes than asked, so the loop carries on from where it stopped.
        const ssize_t w = ::write(t.fd, t.window + done, n - done);
        if (w <= 0) break;
        done += u32(w);
    }
}

// The tool's handling of one console message; returns whether it answers,
// with the answer in `reply`.
bool Handle(Tool& t, u32 message, u32& reply)
{
    reply = kMailContinue;
    switch (message) {
    case kMsgOpenWrite:
    case kMsgOpenGenName:
    case kMsgOpenRead:
        OpenFile(t, message);
        return true;
    case kMsgIsFileOpen:
        // A reply of 0 is still an answer and is posted as mail; a forced answer of 0 or more
        // hides the real state.
        reply = t.openAnswer >= 0 ? u32(t.openAnswer) : (t.fd >= 0 ? u32(kMailFileOpen) : 0u);
        return true;
    case kMsgBlockSize:
        // Copied out now because the block data will overwrite the start of the window. The count
        // is read in the host's byte order.
        std::memcpy(&t.pendingCount, t.window, sizeof(u32));
        return true;
    case kMsgBlock:
        WriteBlock(t);
        return true;
    case kMsgClose:
        CloseToolFile(t);
        return true;
    case kMsgCrash:
        t.crashSeen = true;
        // Not answered, so a peer, if one is set, gets to see the message too.
        return false;
    default:
        return false;
    }
}

}  // namespace

BOOL HIO2Init()
{
    std::lock_guard<std::mutex> lock(TheTool().mutex);
    return TheTool().enabled ? TRUE : FALSE;
}

BOOL HIO2EnumDevices(HIO2EnumCallback callback)
{
    {
        // The lock ends with this scope, before the callback runs, so the callback may call
        // HIO2Open. Its result is ignored because there is just one device to report.
        std::lock_guard<std::mutex> lock(TheTool().mutex);
        if (!TheTool().enabled) return FALSE;
    }
    if (callback) callback(HIO2_DEVICE_EXI2USB_0);
    return TRUE;
}

HIO2Handle HIO2Open(HIO2DeviceType type, HIO2ReceiveCallback receive, HIO2DisconnectCallback)
{
    Tool& t = TheTool();
    std::lock_guard<std::mutex> lock(t.mutex);
    // A second open fails until HIO2Close or HIOHostReset frees the channel.
    if (!t.enabled || type != HIO2_DEVICE_EXI2USB_0 || t.channelOpen) return HIO2_HANDLE_INVALID;
    t.channelOpen = true;
    t.receive = receive;
    t.mailWaiting = false;
    return kHandle;
}

BOOL HIO2ReadMailbox(HIO2Handle handle, u32* mail)
{
    Tool& t = TheTool();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (handle != kHandle || !t.channelOpen || !t.mailWaiting) return FALSE;
    *mail = t.mail;
    // Each mail can be read once; a second read returns FALSE until the next one arrives.
    t.mailWaiting = false;
    return TRUE;
}

BOOL HIO2WriteMailbox(HIO2Handle handle, u32 mail)
{
    Tool& t = TheTool();
    HIO2ReceiveCallback receive = nullptr;
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        if (handle != kHandle || !t.channelOpen) return FALSE;
        // Tested before `alive`, so a failing write is counted even when the tool is set as not
        // alive. A bad handle or closed channel is not counted.
        if (t.writesFail) return ++t.failedWrites, FALSE;
        if (!t.alive) return TRUE;  // posted, but nobody reads it
        u32 reply;
        // The peer is asked only when the file tool has no answer. It runs with the mutex held, so
        // it must not call the functions here that lock it. With no answer from either, the post
        // still succeeds but no mail arrives.
        if (!Handle(t, mail, reply) && !(t.peer && t.peer(mail, t.window, t.lastWriteSize, &reply))) return TRUE;
        t.mail = reply;
        t.mailWaiting = true;
        // Taken under the lock and called after it is released, as another thread may close the
        // channel in between.
        receive = t.receive;
    }
    if (receive) receive(handle);
    return TRUE;
}

BOOL HIO2Write(HIO2Handle handle, u32 addr, const void* buffer, s32 size)
{
    Tool& t = TheTool();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (handle != kHandle || !t.channelOpen || size < 0) return FALSE;
    // Subtracting from the window size avoids the overflow that addr + size could have: at 0x3FF0
    // only 0x10 bytes are left, so a size of 0x20 fails.
    if (addr > HIO2_WINDOW_SIZE || u32(size) > HIO2_WINDOW_SIZE - addr) return FALSE;
    if (t.writesFail) return ++t.failedWrites, FALSE;
    std::memcpy(t.window + addr, buffer, u32(size));
    t.lastWriteSize = u32(size);
    return TRUE;
}

BOOL HIO2Close(HIO2Handle handle)
{
    Tool& t = TheTool();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (handle != kHandle || !t.channelOpen) return FALSE;
    // Ends the channel alone: a file the tool has open stays open until a close message, another
    // open message or HIOHostReset.
    t.channelOpen = false;
    t.receive = nullptr;
    t.mailWaiting = false;
    return TRUE;
}

void HIOHostSetOutputDir(const char* dir)
{
    std::lock_guard<std::mutex> lock(TheTool().mutex);
    TheTool().outDir = dir ? dir : "build/out";
}

const char* HIOHostGetOutputDir()
{
    // The pointer belongs to the stored string and holds only until HIOHostSetOutputDir changes
    // it.
    return TheTool().outDir.c_str();
}

void HIOHostSetEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(TheTool().mutex);
    TheTool().enabled = enabled;
}

void HIOHostSetToolAlive(bool alive)
{
    std::lock_guard<std::mutex> lock(TheTool().mutex);
    TheTool().alive = alive;
}

void HIOHostSetOpenAnswer(s32 answer)
{
    std::lock_guard<std::mutex> lock(TheTool().mutex);
    TheTool().openAnswer = answer;
}

int HIOHostGetBlockSizes(u32* sizes, int max)
{
    Tool& t = TheTool();
    std::lock_guard<std::mutex> lock(t.mutex);
    const int count = int(t.blocks.size());
    // With 5 blocks and max = 3, three are copied and 5 is returned, so a caller can ask for the
    // count first with max = 0.
    for (int i = 0; i < count && i < max; ++i) sizes[i] = t.blocks[i];
    return count;
}

const char* HIOHostGetLastPath()
{
    return TheTool().lastPath.c_str();
}

bool HIOHostCrashWarningSeen()
{
    std::lock_guard<std::mutex> lock(TheTool().mutex);
    return TheTool().crashSeen;
}

void HIOHostSetPeer(HIOHostPeer peer)
{
    std::lock_guard<std::mutex> lock(TheTool().mutex);
    TheTool().peer = peer;
}

bool HIOHostPostMail(u32 mail)
{
    Tool& t = TheTool();
    HIO2ReceiveCallback receive = nullptr;
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        if (!t.channelOpen) return false;
        // Replaces an unread mail, and works without a message from the console, even when the
        // tool is set as not alive.
        t.mail = mail;
        t.mailWaiting = true;
        receive = t.receive;
    }
    if (receive) receive(kHandle);
    return true;
}

void HIOHostSetWritesFail(bool fail)
{
    std::lock_guard<std::mutex> lock(TheTool().mutex);
    TheTool().writesFail = fail;
}

int HIOHostGetFailedWrites()
{
    std::lock_guard<std::mutex> lock(TheTool().mutex);
    return TheTool().failedWrites;
}

void HIOHostReset()
{
    Tool& t = TheTool();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Must come before any change to `fd`, or the descriptor would leak. The window contents and
    // the output folder are kept.
    CloseToolFile(t);
    t.enabled = true;
    t.alive = true;
    t.openAnswer = -1;
    t.channelOpen = false;
    t.receive = nullptr;
    t.mailWaiting = false;
    t.lastPath.clear();
    t.pendingCount = 0;
    t.blocks.clear();
    t.crashSeen = false;
    t.peer = nullptr;
    t.lastWriteSize = 0;
    t.writesFail = false;
    t.failedWrites = 0;
}
