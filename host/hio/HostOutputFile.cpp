// Whole files of the host output folder.
#include "host/hio/HostOutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/hio/HIO2.h"

namespace fs = std::filesystem;

namespace {

// The path of a plain name inside the output folder, made on first use;
// empty when the name is refused or the folder cannot be made.
std::string PathOf(const char* name)
{
    char plain[256];
    if (!HIOHostOutputFileName(name, plain, sizeof(plain))) return {};
    std::error_code ec;
    const fs::path folder = HIOHostGetOutputDir();
    fs::create_directories(folder, ec);
    const fs::path base = fs::canonical(folder, ec);
    if (ec) return {};
    return (base / plain).string();
}

// Opens without following a link, so no name can reach outside the folder,
// and without waiting: only a regular file is taken (a FIFO or a device in
// its place would block or never end).
int OpenPath(const char* name, int flags)
{
    const std::string path = PathOf(name);
    if (path.empty()) return -1;
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    struct stat info {};
    if (fd < 0 || (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))) return fd;
    ::close(fd);
    return -1;
}

bool WriteAll(int fd, const void* data, int bytes)
{
    const char* p = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(bytes));
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<int>(n);
    }
    return true;
}

bool WriteFile(const char* name, const void* data, int bytes, int flags)
{
    if (bytes < 0 || (bytes > 0 && !data)) return false;
    const int fd = OpenPath(name, O_WRONLY | O_CREAT | flags);
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, data, bytes);
    return (::close(fd) == 0) && ok;
}

}  // namespace

const char* HIOHostOutputFileName(const char* name, char* out, int capacity)
{
    if (!name || !out || capacity <= 0) return nullptr;
    // A drive letter and the separator after it are the PC's, not ours.
    if (((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')) && name[1] == ':') {
        name += 2;
        if (*name == '\\' || *name == '/') ++name;
    }
    const size_t length = std::strlen(name);
    if (length == 0 || length >= static_cast<size_t>(capacity)) return nullptr;
    if (std::strpbrk(name, "/\\:") || std::strstr(name, "..") || !std::strcmp(name, ".")) return nullptr;
    std::memcpy(out, name, length + 1);
    return out;
}

int HIOHostOutputFileSize(const char* name)
{
    const int fd = OpenPath(name, O_RDONLY);
    if (fd < 0) return -1;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    return (size < 0 || size > 0x7FFFFFFF) ? -1 : static_cast<int>(size);
}

bool HIOHostReadOutputFile(const char* name, int position, void* data, int bytes)
{
    if (position < 0 || bytes < 0 || (bytes > 0 && !data)) return false;
    const int fd = OpenPath(name, O_RDONLY);
    if (fd < 0) return false;
    char* p = static_cast<char*>(data);
    int left = bytes;
    off_t at = position;
    while (left > 0) {
        const ssize_t n = ::pread(fd, p, static_cast<size_t>(left), at);
        if (n <= 0) break;
        p += n;
        at += n;
        left -= static_cast<int>(n);
    }
    ::close(fd);
    return left == 0;
}

bool HIOHostAppendOutputFile(const char* name, const void* data, int bytes)
{
    return WriteFile(name, data, bytes, O_APPEND);
}

bool HIOHostWriteOutputFile(const char* name, const void* data, int bytes)
{
    return WriteFile(name, data, bytes, O_TRUNC);
}

std::FILE* HIOHostOpenOutputStream(const char* name)
{
    const int fd = OpenPath(name, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    return f;
}
