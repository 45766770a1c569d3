// The method dialog's controls: a labelled edit or list per field, its note, OK and Cancel.
#include "gui/methoddialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/workflow/methodquestions.h"
#include "gui/fieldtexts.h"

// Builds one form row per field of the question and keeps the editors in edits_ in the order of
// question.fields, so that takeAnswers can hand the two lists over together. The constructor only
// reads the question. The user's texts reach it through takeAnswers, which the caller runs after
// the dialog was accepted.
TMethodDialog::TMethodDialog(const MethodQuestion& question, QWidget* parent) : QDialog(parent)
{
    setObjectName("methodDialog");
    setWindowTitle(QString::fromStdString(question.title));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < question.fields.size(); ++i) {
        const MethodField& f = question.fields[i];
        QWidget* edit = nullptr;
        const QString value = QString::fromStdString(f.value);
        if (f.choices.empty()) {
            edit = new QLineEdit(value, this);
        } else {
            auto* box = new QComboBox(this);
            box->setEditable(f.editable);
            for (const std::string& c : f.choices) box->addItem(QString::fromStdString(c));
            // In an editable box this sets any text. A box that is not editable only moves to an
            // entry equal to the value, and otherwise stays on the first entry, which became
            // current when it was added.
            box->setCurrentText(value);
            box->setMinimumWidth(320);
            edit = box;
        }
        edit->setObjectName(QString("methodField%1").arg(i));
        form->addRow(QString::fromStdString(f.label), edit);
        if (!f.note.empty()) {
            auto* note = new QLabel(QString::fromStdString(f.note), this);
            note->setWordWrap(true);
            form->addRow(QString(), note);
        }
        // One editor is added per field and the notes are left out, so edits_[i] belongs to
        // fields[i].
        edits_.push_back(edit);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    if (!edits_.empty()) edits_.front()->setFocus();
}

void TMethodDialog::takeAnswers(MethodQuestion& question) const { takeFieldTexts(edits_, question.fields); }
