// The one writer behind Save, the import and the parameter file: a file appears whole or
// not at all, an existing name is replaced or refused as asked, and no temporary stays.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/io/atomicwrite.h"
#include "testutil.h"

namespace {

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> entriesOf(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct WriteCase {
    const char* name;
    ExistingFile existing;
    const char* hiddenPrefix;
    bool earlierFile;     // "out.dat" holds "earlier\n" before the write
    int error;            // what the writer returns
    const char* result;   // the bytes of out.dat afterwards
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
class AtomicWriteCases : public ::testing::TestWithParam<WriteCase> {};

}  // namespace

// Whether the name was free or taken, the folder afterwards holds only out.dat, with the
// new bytes or the earlier ones.
TEST_P(AtomicWriteCases, ReplacesOrRefusesAndLeavesNoTemporary)
{
    const WriteCase& c = GetParam();
    ScratchDir dir;
    if (c.earlierFile) dir.write("out.dat", "earlier\n");
    AtomicWrite how;
    how.existing = c.existing;
    how.hiddenPrefix = c.hiddenPrefix;
    EXPECT_EQ(writeFileAtomically(dir.file("out.dat"), "new bytes\n", how), c.error);
    EXPECT_EQ(bytesOf(dir.file("out.dat")), c.result);
    EXPECT_EQ(entriesOf(dir.path), std::vector<std::string>{"out.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AtomicWriteCases,
    ::testing::Values(
        WriteCase{"ReplaceFreeName", ExistingFile::Replace, "", false, 0, "new bytes\n"},
        WriteCase{"ReplaceTakenName", ExistingFile::Replace, "", true, 0, "new bytes\n"},
        WriteCase{"KeepModesFreeName", ExistingFile::ReplaceKeepingModes, "", false, 0, "new bytes\n"},
        WriteCase{"KeepModesTakenName", ExistingFile::ReplaceKeepingModes, "", true, 0, "new bytes\n"},
        WriteCase{"RefuseFreeName", ExistingFile::Refuse, ".calorvex-import-", false, 0, "new bytes\n"},
        WriteCase{"RefuseTakenName", ExistingFile::Refuse, ".calorvex-import-", true, EEXIST, "earlier\n"},
        WriteCase{"HiddenReplaceTakenName", ExistingFile::Replace, ".calorvex-import-", true, 0, "new bytes\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicWrite, HandsOnTheReplacedFilesPermissionsOnlyWhenAsked)
{
    ScratchDir dir;
    const mode_t mask = ::umask(022);
    for (const ExistingFile existing : {ExistingFile::Replace, ExistingFile::ReplaceKeepingModes}) {
        const std::string path = dir.write("out.dat", "earlier\n");
        ::chmod(path.c_str(), 0600);
        AtomicWrite how;
        how.existing = existing;
        ASSERT_EQ(writeFileAtomically(path, "new\n", how), 0);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, existing == ExistingFile::Replace ? 0644u : 0600u);
    }
    ::umask(mask);
}

// Whatever fails, the error number of the failing step comes back, nothing of the final
// name is made and no temporary stays.
TEST(AtomicWrite, AFailureLeavesNothingBehind)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.file("taken/inner"));
    AtomicWrite how;
    EXPECT_EQ(writeFileAtomically(dir.file("taken"), "x", how), EISDIR);
    how.hiddenPrefix = ".calorvex-import-";
    EXPECT_EQ(writeFileAtomically(dir.file("taken"), "x", how), EISDIR);
    const std::string file = dir.write("file", "x");
    how.createFolder = true;   // a folder cannot be made below a regular file
    EXPECT_EQ(writeFileAtomically(file + "/sub/out.dat", "x", how), ENOTDIR);
    EXPECT_EQ(entriesOf(dir.path), (std::vector<std::string>{"file", "taken"}));
    EXPECT_EQ(entriesOf(dir.file("taken")), std::vector<std::string>{"inner"});
}

TEST(AtomicWrite, MakesMissingFoldersWhenAsked)
{
    ScratchDir dir;
    AtomicWrite how;
    EXPECT_EQ(writeFileAtomically(dir.file("a/b/out.dat"), "x", how), ENOENT);
    how.createFolder = true;
    EXPECT_EQ(writeFileAtomically(dir.file("a/b/out.dat"), "x", how), 0);
    EXPECT_EQ(bytesOf(dir.file("a/b/out.dat")), "x");
}

// Temporaries of killed writes of the same name go with the next successful write; those
// of other names, hidden temporaries and the user's own files stay.
TEST(AtomicWrite, RemovesLeftoversOfTheSameNameWhenAsked)
{
    ScratchDir dir;
    for (const char* name : {"out.dat.k3j9x2qa.calorvex-tmp", "other.dat.k3j9x2qa.calorvex-tmp",
                             "out.dat.tmp", ".calorvex-import-ab12cd", "out.dat.K3J9X2QA.calorvex-tmp"})
        dir.write(name, "left\n");
    AtomicWrite how;
    EXPECT_EQ(writeFileAtomically(dir.file("out.dat"), "x", how), 0);
    EXPECT_EQ(entriesOf(dir.path).size(), 6u);   // not asked: every leftover stays
    how.removeLeftovers = true;
    EXPECT_EQ(writeFileAtomically(dir.file("out.dat"), "y", how), 0);
    EXPECT_EQ(entriesOf(dir.path),
              (std::vector<std::string>{".calorvex-import-ab12cd", "other.dat.k3j9x2qa.calorvex-tmp",
                                        "out.dat", "out.dat.K3J9X2QA.calorvex-tmp", "out.dat.tmp"}));
}

// A final name of 250 bytes fits the folder, its temporary of 272 bytes would not: the
// temporary takes the name's start, and a leftover of such a write goes with the next.
TEST(AtomicWrite, ANameNearTheLimitIsWrittenThroughAShorterTemporary)
{
    ScratchDir dir;
    const std::string name = std::string(246, 'n') + ".dat";
    const std::string leftover = name.substr(0, 233) + ".k3j9x2qa.calorvex-tmp";
    ASSERT_EQ(leftover.size(), 255u);
    dir.write(leftover, "left\n");
    AtomicWrite how;
    how.removeLeftovers = true;
    EXPECT_EQ(writeFileAtomically(dir.file(name), "x", how), 0);
    EXPECT_EQ(bytesOf(dir.file(name)), "x");
    EXPECT_EQ(entriesOf(dir.path), std::vector<std::string>{name});
}
