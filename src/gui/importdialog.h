// The import dialog: why the export did not import, and a field for each option it
// needs, prefilled with what the importer guessed. It only shows and returns the values;
// what they mean is the core's (core/workflow/importflow).
#pragma once

#include <QDialog>

#include <vector>

struct ImportQuestion;
class QWidget;

class TImportDialog : public QDialog {
    Q_OBJECT
public:
    TImportDialog(const ImportQuestion& question, QWidget* parent = nullptr);
    // The values as the user left them, into the question's fields.
    void takeAnswers(ImportQuestion& question) const;

private:
    // The edit of each field, in the question's order: a line edit, or an editable combo
    // box for an option with a short list of values.
    std::vector<QWidget*> edits_;
};
