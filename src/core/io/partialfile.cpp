// The fraction reached of an area as a CSV file.
#include "core/io/partialfile.h"

#include <cstring>

#include "core/io/atomicwrite.h"

std::string partialFileName(const std::string& filename)
{
    // Only the part after the last "/" counts, so a dot in a folder name is never taken for an
    // extension.
    const std::size_t slash = filename.find_last_of('/');
    std::string name = slash == std::string::npos ? filename : filename.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A leading dot starts no extension: ".polymer" becomes ".polymer_alpha.csv". Only the last
    // extension goes: "a.b.dat" becomes "a.b_alpha.csv".
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    if (name.empty()) name = "area";
    return name + "_alpha.csv";
}

std::string writePartialFile(const std::string& path, const std::vector<PartialRow>& rows)
{
    const int error = writeFileAtomically(path, partialCsv(rows), AtomicWrite{});
    return error == 0 ? std::string() : std::string(std::strerror(error));
}
