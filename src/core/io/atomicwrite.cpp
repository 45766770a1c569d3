// Writing a file whole or not at all: an exclusive temporary beside the target, written,
// flushed and closed, then renamed (or linked, where an existing name is refused).
#include "core/io/atomicwrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <vector>

namespace {

// The target's folder as a prefix of names in it ("" or "dir/"), and the name in it.
struct Place {
    std::string folder;
    std::string name;
};

Place placeOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {{}, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string folderToOpen(const Place& place) { return place.folder.empty() ? "." : place.folder; }

// Writes every byte of `bytes` to `fd`, resuming after short writes and interrupts.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a failure here no longer endangers any file.
void syncFolder(const Place& place)
{
    const int fd = ::open(folderToOpen(place).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr std::size_t kRandomLetters = 8;
constexpr std::size_t kHiddenRandomLetters = 6;

// `count` letters or digits from the system's random source: the part of a temporary's
// name that makes it this write's own.
std::string randomPart(std::size_t count)
{
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[kRandomLetters] = {};
    if (::getrandom(raw, count, 0) != static_cast<ssize_t>(count)) {
        std::random_device device;
        for (std::size_t i = 0; i < count; ++i) raw[i] = static_cast<unsigned char>(device());
    }
    std::string part;
    for (std::size_t i = 0; i < count; ++i) part += kDigits[raw[i] % 36];
    return part;
}

// A name in a folder takes at most this many bytes (NAME_MAX on Linux).
constexpr std::size_t kNameMax = 255;

// The part of a temporary's name that stands for its target: the final name, cut where the
// whole temporary's name would not fit (at a character's start, so it stays UTF-8).
std::string temporaryStem(const std::string& finalName)
{
    const std::size_t room = kNameMax - 1 - kRandomLetters - std::string_view(kTemporarySuffix).size();
    if (finalName.size() <= room) return finalName;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(finalName[cut]) & 0xC0) == 0x80) --cut;
    return finalName.substr(0, cut);
}

// The name of a temporary named after `finalName`: stem.<8 of [a-z0-9]>.calorvex-tmp
bool isTemporaryOf(const std::string& name, const std::string& target)
{
    const std::string finalName = temporaryStem(target);
    const std::string suffix = kTemporarySuffix;
    if (name.size() != finalName.size() + 1 + kRandomLetters + suffix.size()) return false;
    if (name.compare(0, finalName.size(), finalName) != 0 || name[finalName.size()] != '.')
        return false;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    for (std::size_t i = finalName.size() + 1; i < finalName.size() + 1 + kRandomLetters; ++i)
        if (!((name[i] >= 'a' && name[i] <= 'z') || (name[i] >= '0' && name[i] <= '9')))
            return false;
    return true;
}

// Removes the temporaries that writes of the target killed before their end have left
// beside it. Only regular files of exactly that name pattern are touched.
void removeLeftoverTemporaries(const Place& place)
{
    DIR* dir = ::opendir(folderToOpen(place).c_str());
    if (dir == nullptr) return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir))
        if (isTemporaryOf(entry->d_name, place.name)) leftovers.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : leftovers) {
        const std::string leftover = place.folder + name;
        struct stat info {};
        if (::lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(leftover.c_str());
    }
}

bool nameTaken(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Gives the temporary the name `path`: over an earlier file, or only while it is free.
bool moveIntoPlace(const std::string& temporary, const std::string& path, ExistingFile existing)
{
    if (existing != ExistingFile::Refuse) return ::rename(temporary.c_str(), path.c_str()) == 0;
    // link() refuses an existing name, where rename() would replace it.
    if (::link(temporary.c_str(), path.c_str()) == 0) return true;
    // A file system without hard links: the name was free a moment ago.
    if ((errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP) && !nameTaken(path))
        return ::rename(temporary.c_str(), path.c_str()) == 0;
    return false;
}

}  // namespace

int writeFileAtomically(const std::string& path, std::string_view bytes, const AtomicWrite& how)
{
    const Place place = placeOf(path);
    if (how.createFolder && !place.folder.empty()) {
        // The folder's own error (a read-only disk, no permission), not the ENOENT of the
        // open that would follow.
        std::error_code ec;
        std::filesystem::create_directories(place.folder, ec);
        if (ec && !std::filesystem::is_directory(place.folder)) return ec.value();
    }
    if (how.existing == ExistingFile::Refuse && nameTaken(path)) return EEXIST;
    struct stat earlier {};
    const bool handOnModes = how.existing == ExistingFile::ReplaceKeepingModes &&
                             ::stat(path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode);

    const bool named = how.hiddenPrefix.empty();
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = named ? place.folder + temporaryStem(place.name) + "." + randomPart(kRandomLetters) +
                                kTemporarySuffix
                          : place.folder + how.hiddenPrefix + randomPart(kHiddenRandomLetters);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;

    int error = 0;
    const auto check = [&error](bool ok) {
        if (!ok && error == 0) error = errno != 0 ? errno : EIO;
    };
    if (handOnModes) {
        // The new file takes the place of the old one with its permissions and, where
        // this process may give them, its owner and group.
        // Another user's file in a shared folder, which only the superuser may give
        // away, becomes this user's.
        if (earlier.st_uid != ::geteuid() || earlier.st_gid != ::getegid())
            static_cast<void>(::fchown(fd, earlier.st_uid, earlier.st_gid) == 0);
        check(::fchmod(fd, earlier.st_mode & 07777) == 0);
    }
    check(error == 0 && writeAll(fd, bytes));
    check(error == 0 && (!how.sync || ::fsync(fd) == 0));
    check(::close(fd) == 0);
    check(error == 0 && moveIntoPlace(temporary, path, how.existing));
    // After a rename the temporary's name is gone already; after a link it is the second
    // name of the new file.
    if (error != 0 || how.existing == ExistingFile::Refuse) ::unlink(temporary.c_str());
    if (error != 0) return error;
    if (how.sync) syncFolder(place);
    if (how.removeLeftovers && named) removeLeftoverTemporaries(place);
    return 0;
}
