// An export imported from the window: the importer runs as `calorvex import` does, and
// what it needs and cannot find is asked for in one dialog whose fields are the command
// line's options, until the export imports, is refused or the user cancels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/io/importer.h"

// One field of the import dialog.
struct ImportField {
    std::string option;                // the command line's option: "--mass"
    std::string label;                 // what the dialog calls it: "Sample mass [mg]"
    std::string value;                 // prefilled; the user's answer once the dialog is left
    std::vector<std::string> choices;  // the values it takes from a short list; empty: free
};

// The dialog: why it is asked, and the fields, in the order the refusal names them.
struct ImportQuestion {
    std::string exportName;  // the export's file name, for the title
    std::string reason;      // the importer's refusal, or the answer that was not taken
    std::vector<ImportField> fields;
};

// What an import asks of the window.
class ImportHost {
public:
    virtual ~ImportHost() = default;
    // The dialog, modal: true for OK, with the fields' values as the user left them.
    virtual bool askImportOptions(ImportQuestion& question) = 0;
    // A question with Yes and No: true for Yes.
    virtual bool confirm(const std::string& question) = 0;
};

struct ImportOutcome {
    enum class Kind { Imported, Refused, Cancelled };
    Kind kind = Kind::Cancelled;
    std::string message;      // Imported: what was written; Refused: why not
    std::string stationPath;  // Imported: the station file, in the folder
    std::string stationName;  // Imported: its name there
};

// The dialog for a refusal that names options the user can give (`missingOptions`): a
// field for each fact of the run among them (mass, units, columns, thinning), prefilled
// with the value tried before, else the importer's guess. nullopt for a refusal that
// names none of those: it is shown as it stands.
std::optional<ImportQuestion> importQuestion(const std::string& exportPath, const ImportResult& refusal,
                                             const ImportOptions& tried);

// The dialog's answers into `options`: an empty field leaves its option to the export.
// The refusal of the first value not taken, with `options` unchanged then.
std::optional<std::string> applyImportAnswers(const ImportQuestion& answered, ImportOptions& options);

// Imports the export at `exportPath` into `folder` under the name `calorvex import -o
// folder` gives it, asking `host` for what the export lacks and, where a station file of
// that name is there already, whether to replace it. Nothing is written unless it imports.
ImportOutcome importIntoFolder(const std::string& exportPath, const std::string& folder, ImportHost& host);
