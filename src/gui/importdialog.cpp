// The import dialog's controls: the refusal above, one labelled edit per option, OK and
// Cancel.
#include "gui/importdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/workflow/importflow.h"
#include "core/workflow/messages.h"
#include "gui/fieldtexts.h"

// Builds one edit for each field of the question and keeps them in edits_, from which takeAnswers
// later copies the texts back. The buttons only accept or reject the dialog; nothing is written to
// the question until the caller asks for it.
TImportDialog::TImportDialog(const ImportQuestion& question, QWidget* parent) : QDialog(parent)
{
    setObjectName("importDialog");
    setWindowTitle(QString::fromStdString(msg::importDialogTitle(question.exportName)));
    auto* layout = new QVBoxLayout(this);
    auto* reason = new QLabel(QString::fromStdString(question.reason), this);
    reason->setObjectName("importReason");
    reason->setWordWrap(true);
    reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reason->setMinimumWidth(560);
    layout->addWidget(reason);

    auto* form = new QFormLayout;
    for (const ImportField& f : question.fields) {
        QWidget* edit = nullptr;
        const QString value = QString::fromStdString(f.value);
        if (f.choices.empty()) {
            auto* line = new QLineEdit(value, this);
            edit = line;
        } else {
            auto* box = new QComboBox(this);
            // Editable, so that a prefilled or typed value need not be among the choices.
            box->setEditable(true);
            for (const std::string& c : f.choices) box->addItem(QString::fromStdString(c));
            // Set after the items, because the first item added to an empty box becomes current
            // and would replace the text.
            box->setCurrentText(value);
            edit = box;
        }
        edit->setObjectName(QString::fromStdString("importField" + f.option));
        edit->setToolTip(QString::fromStdString(f.option));
        form->addRow(QString::fromStdString(f.label + " (" + f.option + ")"), edit);
        // Pushed in field order, since takeFieldTexts pairs edits and fields by index.
        edits_.push_back(edit);
    }
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("importButtons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    if (!edits_.empty()) edits_.front()->setFocus();
}

// Needs the fields in the order the dialog was built with. Texts are trimmed, so an edit holding
// only spaces gives an empty value.
void TImportDialog::takeAnswers(ImportQuestion& question) const { takeFieldTexts(edits_, question.fields); }
