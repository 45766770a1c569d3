// The dialog of a purity, crystallinity or OIT: one labelled field per question, a note
// under those that have one. It only shows and returns the texts; what they mean is the
// core's (core/workflow/methodquestions.h).
#pragma once

#include <QDialog>

#include <vector>

struct MethodQuestion;

class TMethodDialog : public QDialog {
    Q_OBJECT
public:
    TMethodDialog(const MethodQuestion& question, QWidget* parent = nullptr);
    // The values as the user left them, into the question's fields.
    void takeAnswers(MethodQuestion& question) const;

private:
    std::vector<QWidget*> edits_;  // a line edit, or a combo box for a field with choices
};
