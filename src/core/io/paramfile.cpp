// The parameter file and the start-up dialog's folder and title.
#include "core/io/paramfile.h"

#include <cstdio>
#include <filesystem>

#include "core/io/atomicwrite.h"

int32_t SAVEPARAM(const std::string& path, const std::string& loadDirectory)
{
    // Written beside its final name and moved over it only when complete, so a full disk
    // at exit leaves the previous file as it was. It only remembers a folder: Quit does not
    // wait for the disk.
    AtomicWrite how;
    how.sync = false;
    how.createFolder = true;
    how.removeLeftovers = true;
    return writeFileAtomically(path, loadDirectory + '\n', how);
}

std::optional<std::string> READPARAM(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return std::nullopt;
    std::string line;
    // A directory name is short; a runaway first line is cut rather than read whole.
    constexpr std::size_t kLongest = 4096;
    for (int c = std::fgetc(f); c != EOF && c != '\n' && line.size() < kLongest; c = std::fgetc(f))
        line += static_cast<char>(c);
    std::fclose(f);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return std::nullopt;
    return line;
}

namespace {

bool isDirectory(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

std::string startDirectory(const std::optional<std::string>& lastChosen, const std::string& mainPath,
                           const std::string& home)
{
    if (lastChosen && isDirectory(*lastChosen)) return *lastChosen;
    if (isDirectory(mainPath)) return mainPath;
    return home;
}

std::string startDialogTitle(bool chosenBefore, const std::string& examplesPath)
{
    const std::string title = "Select directory";
    if (chosenBefore || !isDirectory(examplesPath)) return title;
    return title + " (examples: " + examplesPath + ")";
}
