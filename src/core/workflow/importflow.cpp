// The import from the window: the importer's refusals turned into the dialog's fields,
// the answers back into options, and the tries until it imports.
#include "core/workflow/importflow.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "core/io/importoptions.h"
#include "core/workflow/messages.h"

namespace {

// The options the dialog asks for, in no particular order: the facts of the run that only
// the user may know. How the file is written (delimiter, decimal separator, line ends,
// header lines) is not asked: such a refusal is shown as it stands, for the command line.
// (Arrays of characters, not pointers: a table of pointers needs writable storage.)
constexpr char kAsked[][14] = {"--mass",      "--signal-unit", "--signal",    "--time",  "--sample",
                               "--reference", "--time-unit",   "--temp-unit", "--every"};

ImportOutcome outcome(ImportOutcome::Kind kind, std::string message = {})
{
    ImportOutcome o;
    o.kind = kind;
    o.message = std::move(message);
    return o;
}

}  // namespace

std::optional<ImportQuestion> importQuestion(const std::string& exportPath, const ImportResult& refusal,
                                             const ImportOptions& tried)
{
    ImportQuestion q;
    q.exportName = std::filesystem::path(exportPath).filename().string();
    q.reason = refusal.message;
    for (const std::string& option : refusal.missingOptions) {
        if (std::none_of(std::begin(kAsked), std::end(kAsked), [&](const char* a) { return option == a; })) continue;
        ImportField f;
        f.option = option;
        f.label = msg::importFieldLabel(option);
        f.value = importOptionValue(tried, option);
        if (f.value.empty()) f.value = importOptionValue(refusal.guessed, option);
        f.choices = importOptionChoices(option);
        q.fields.push_back(std::move(f));
    }
    if (q.fields.empty()) return std::nullopt;
    return q;
}

std::optional<std::string> applyImportAnswers(const ImportQuestion& answered, ImportOptions& options)
{
    ImportOptions next = options;
    for (const ImportField& f : answered.fields) {
        if (f.value.empty()) {
            clearImportOption(next, f.option);
            continue;
        }
        // A mass typed with a decimal comma is taken, as the window's range edits take it;
        // the command line keeps to ".".
        std::string value = f.value;
        if (f.option == "--mass" && std::count(value.begin(), value.end(), ',') == 1 &&
            value.find('.') == std::string::npos)
            value[value.find(',')] = '.';
        if (auto refusal = setImportOption(next, f.option, value)) return refusal;
    }
    options = std::move(next);
    return std::nullopt;
}

ImportOutcome importIntoFolder(const std::string& exportPath, const std::string& folder, ImportHost& host)
{
    namespace fs = std::filesystem;
    ImportOptions options;
    for (;;) {
        // Answers the export contradicts (a column it does not have, one column for two
        // roles) come back as a refusal naming their options, and are asked for again.
        const ImportResult tried = readExport(exportPath, options);
        if (tried.exitCode == 0) break;
        std::optional<ImportQuestion> question = importQuestion(exportPath, tried, options);
        if (!question) return outcome(ImportOutcome::Kind::Refused, tried.message);
        // Asked again, with the values as typed, until they are taken or the user cancels.
        for (;;) {
            if (!host.askImportOptions(*question)) return outcome(ImportOutcome::Kind::Cancelled);
            const std::optional<std::string> refusal = applyImportAnswers(*question, options);
            if (!refusal) break;
            question->reason = *refusal;
        }
    }

    const std::string name = stationFileName(exportPath, options);
    const fs::path target = fs::path(folder) / name;
    std::error_code ec;
    bool replace = false;
    // The export itself under that name is refused by the importer, not offered to replace.
    if (fs::exists(fs::symlink_status(target, ec)) && !fs::equivalent(target, exportPath, ec)) {
        if (!host.confirm(msg::replaceImported(name))) return outcome(ImportOutcome::Kind::Cancelled);
        replace = true;
    }
    const ImportResult written = importExport(exportPath, folder, replace, options);
    if (written.exitCode != 0) return outcome(ImportOutcome::Kind::Refused, written.message);
    ImportOutcome o = outcome(ImportOutcome::Kind::Imported, written.message);
    o.stationPath = target.string();
    o.stationName = name;
    return o;
}
