// Every input the fuzz targets kept (fuzz/corpus/) and every reader fixture, through every
// reader, with the promises the fuzz targets check: the ordinary suite replays what the
// fuzzers found, so a reader that breaks on one of them fails here, under the sanitizers too.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/state.h"
#include "fuzz/readerchecks.h"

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
    void TearDown() override { resetSharedState(); }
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
                                           Reader{"readSavedFile", readerchecks::savedReader}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
