// Files no station writes, through the readers: every input the fuzz targets kept
// (fuzz/corpus/) and every reader fixture, with the promises the fuzz targets check, so the
// ordinary suite replays what the fuzzers found; and files far larger than memory.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/io/measfile.h"
#include "core/io/savedfile.h"
#include "core/model/state.h"
#include "core/workflow/statefiles.h"
#include "fuzz/importchecks.h"
#include "fuzz/readerchecks.h"
#include "fuzz/reportchecks.h"
#include "testutil.h"
#include "evalstate.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> keptInputs()
{
    const fs::path fixtures = FIXTURES_DIR;
    std::vector<std::string> files;
    for (const fs::path& dir : {fixtures / ".." / ".." / "fuzz" / "corpus", fixtures}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) files.push_back(it->path().string());
    }
    return files;
}

struct Reader {
    const char* name;
    const char* (*check)(const std::string& path);
};

class KeptInputs : public ::testing::TestWithParam<Reader> {
protected:
    void TearDown() override { resetState(); }
};

TEST_P(KeptInputs, KeepEveryPromise)
{
    const std::vector<std::string> files = keptInputs();
    ASSERT_GT(files.size(), 30u);
    for (const std::string& file : files) {
        const char* broken = GetParam().check(file);
        EXPECT_EQ(broken, nullptr) << file << ": " << broken;
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, KeptInputs,
                         ::testing::Values(Reader{"READDATA", readerchecks::measurementReader},
                                           Reader{"DSCFILE", readerchecks::firstLine},
                                           Reader{"readSavedFile", readerchecks::savedReader},
                                           Reader{"report", reportchecks::savedReport},
                                           Reader{"import", importchecks::importConversion}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file of 64 GiB that holds `text` and then nothing but a hole: it takes no disk space,
// but a reader that sizes its buffer by the file, or reads it whole, runs out of memory.
bool sparse(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    return ::truncate(path.c_str(), off_t{64} << 30) == 0;
}

TEST(HugeFiles, MeasurementReadsItsRowsAndIgnoresTheRest)
{
    ScratchDir dir;
    const std::string path = dir.file("huge.dat");
    if (!sparse(path, "DTA measure\nStation\nRun 1\nStart = 30 C\nEnd = 40 C\nRate\nTime\n"
                      "Mass = 2.5 mg\nPoints = 3\ntime dT Ts Tr x\n"
                      "1 0.1 31 31.5 0\n2 0.2 32 32.5 0\n3 0.3 33 33.5 0\n"))
        GTEST_SKIP() << "no sparse files here";
    EXPECT_TRUE(DSCFILE(path, FileKinds{true, false}));
    EXPECT_EQ(memoLines(path)[0], "Run 1");
    double mass = 0;
    std::string ident, info;
    int32_t count = -1;
    EXPECT_EQ(READDATA(ev, path, mass, ident, info, count), ReadResult::Read);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ev.TEMP2[3], 33.5);
    EXPECT_EQ(mass, 2.5);
    resetState();
}

TEST(HugeFiles, MeasurementWhoseRowsLieBeyondTheReadPartIsRefused)
{
    ScratchDir dir;
    const std::string path = dir.file("huge.dat");
    if (!sparse(path, "DTA measure\nStation\nRun 1\nStart = 30 C\nEnd = 40 C\nRate\nTime\n"
                      "Mass = 2.5 mg\nPoints = 3\ntime dT Ts Tr x\n"))
        GTEST_SKIP() << "no sparse files here";
    double mass = 0;
    std::string ident, info;
    int32_t count = -1;
    ReadDetails details;
    EXPECT_EQ(READDATA(ev, path, mass, ident, info, count, &details), ReadResult::Unreadable);
    EXPECT_EQ(details.line, 11);  // where the first row should be, the hole's zero bytes
    EXPECT_EQ(count, -1);
    resetState();
}

TEST(HugeFiles, SavedEvaluationReadsBackWhole)
{
    ScratchDir dir;
    ev.IDENT11 = "Run 1";
    ev.DATANUM1 = 2;
    ev.T1[1] = 1, ev.T1[2] = 2, ev.A1[2] = -0.5, ev.TEMP2[2] = 42;
    ev.MARKERSP = 1;
    ev.MARKERS[1] = 2;
    const std::string path = dir.file("huge.da$");
    if (!sparse(path, savedFileText(ev))) GTEST_SKIP() << "no sparse files here";
    resetState();
    readSavedFile(ev, path);
    EXPECT_EQ(ev.IDENT11, "Run 1");
    EXPECT_EQ(ev.DATANUM1, 2);
    EXPECT_EQ(ev.A1[2], -0.5);
    EXPECT_EQ(ev.TEMP2[2], 42);
    EXPECT_EQ(ev.MARKERSP, 1);
    EXPECT_EQ(ev.MARKERS[1], 2);
    resetState();
}

}  // namespace
