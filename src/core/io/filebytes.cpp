// Bounded reads of regular files, the first line of a file, and a file's kind in words.
#include "core/io/filebytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/model/numbers.h"

namespace {

// An open file descriptor, closed when it goes out of scope. O_NONBLOCK keeps the open of
// a FIFO without a writer from waiting for one; a regular file reads as it always does.
struct Descriptor {
    int fd;
    explicit Descriptor(const std::string& path)
        : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {}
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// The longest first line looked for ("DTA measure, Saved" is 18 bytes).
constexpr std::size_t kFirstLineBytes = 64;

}  // namespace

bool readFileBytes(const std::string& path, std::size_t limit, std::string& out)
{
    Descriptor file(path);
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (file.fd >= 0) errno = EINVAL;
        out.clear();
        return false;
    }
    std::size_t expected = std::min<std::size_t>(static_cast<std::size_t>(info.st_size), limit);
    // Bytes kept from the previous file are overwritten, not cleared first.
    out.resize(expected);
    std::size_t have = 0;
    for (;;) {
        char* into = out.data() + have;
        std::size_t room = out.size() - have;
        // Once the size fstat gave is read, the end of the file is looked for with a small
        // read of its own, so that the buffer grows only when the file grew since fstat
        // (or reports no size).
        char probe[4096];
        if (room == 0) {
            if (have >= limit) break;
            into = probe;
            room = std::min(sizeof probe, limit - have);
        }
        const ssize_t n = ::read(file.fd, into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.clear();
            return false;
        }
        if (n == 0) break;
        if (into == probe) {
            const std::size_t got = have + static_cast<std::size_t>(n);
            out.resize(std::min(limit, std::max({have * 2, got, std::size_t{4096}})));
            std::memcpy(out.data() + have, probe, static_cast<std::size_t>(n));
        }
        have += static_cast<std::size_t>(n);
    }
    out.resize(have);
    return true;
}

std::string notRegularFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return "is a folder";
    if (S_ISFIFO(info.st_mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(info.st_mode)) return "is a socket, not a regular file";
    return "is a device, not a regular file";
}

std::string firstLineOf(const std::string& path, bool* readable)
{
    std::string head;
    const bool read = readFileBytes(path, kFirstLineBytes, head);
    if (readable) *readable = read;
    const std::size_t end = head.find('\n');
    // Without a line break in the bytes read, the first line is longer than any looked for.
    if (end == std::string::npos && head.size() == kFirstLineBytes) return {};
    head.resize(std::min(end, head.size()));
    if (!head.empty() && head.back() == '\r') head.pop_back();
    return head;
}

std::string byteSize(unsigned long long bytes)
{
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    const double b = static_cast<double>(bytes);
    if (bytes < (1ull << 30)) return pointFixed(b / (1 << 20), 1) + " MiB";
    return pointFixed(b / (1ull << 30), 1) + " GiB";
}
