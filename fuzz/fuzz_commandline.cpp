// libFuzzer target: the command line (selectsCommand, runCommand) on arbitrary argument
// lists, the input split at NUL bytes. It runs in a scratch folder of its own that holds
// an export (e.txt) and a saved evaluation (s.da$); arguments that could reach another
// folder (a "/" or "..") are passed over, so the import only ever writes there. Promises:
//   - the exit code is 0, 1 or 2; 2 comes with a message ("Try ...") and no output;
//   - help, --version and the refusals say something, and no message carries a control
//     character other than its line ends or a byte that is no UTF-8;
//   - a command leaves only measurement files (.dat) behind, never a temporary file.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commandline.h"
#include "core/io/printable.h"

namespace fs = std::filesystem;

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

const fs::path& scratch()
{
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        fs::path d = base / ("calorvex-fuzz-cli-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        fs::copy_file(fs::path(FIXTURES_DIR) / "import" / "ta2920_cut.txt", d / "e.txt");
        fs::copy_file(fs::path(FIXTURES_DIR) / "report" / "textout_moved.da$", d / "s.da$");
        // An argument "-" must never wait for a terminal.
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, 0);
        std::atexit([] { fs::remove_all(scratch()); });
        return d;
    }();
    return dir;
}

// Removes what a run left beside the seeds; true when all of it was allowed.
bool clean()
{
    bool allowed = true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(scratch(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "e.txt" || name == "s.da$") continue;
        if (entry.path().extension() != ".dat" || !entry.is_regular_file()) allowed = false;
        fs::remove_all(entry.path(), ec);
    }
    return allowed;
}

bool onlyLineEnds(const std::string& text)
{
    // printable() leaves a text alone exactly when it holds no control character (but
    // the line ends checked here) and no byte that is no UTF-8.
    std::string lines;
    for (const char c : text)
        if (c != '\n') lines += c;
    return printable(lines) == lines && (text.empty() || text.back() == '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scratch();
    std::vector<std::string> args = {"calorvex"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);
    if (args.size() > 12) return 0;
    for (const std::string& a : args)
        if (a.find('/') != std::string::npos || a.find("..") != std::string::npos) return 0;
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args.size());

    if (!selectsCommand(argc, argv.data())) {
        // Only options (Qt's among them) and words that are no command's name start the window.
        const std::string& first = args[1];
        const bool commandLike = !first.empty() && std::isalpha(static_cast<unsigned char>(first[0])) &&
                                 first.find('.') == std::string::npos;
        if (commandLike && first.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                   "0123456789-_") == std::string::npos)
            fail("a command-like word starts the window");
        return 0;
    }
    // The command runs in the scratch folder; libFuzzer's corpus and artifacts are named
    // relative to the folder it was started in.
    const fs::path started = fs::current_path();
    fs::current_path(scratch());
    std::ostringstream out, err;
    const int code = runCommand(argc, argv.data(), out, err);
    fs::current_path(started);
    if (code < 0 || code > 2) fail("exit code other than 0, 1, 2");
    if (code == 2) {
        if (!out.str().empty()) fail("output with a wrong command line");
        if (err.str().find("Try \"calorvex") == std::string::npos) fail("a wrong command line without \"Try\"");
    }
    if (code == 0 && out.str().empty()) fail("a command done without output");
    if (code != 0 && err.str().empty()) fail("a failure without message");
    if (!onlyLineEnds(err.str())) fail("a message with a raw control character or a byte that is no UTF-8");
    if (!clean()) fail("a file other than a measurement file left behind");
    return 0;
}
