// The texts a dialog's edits hold, into the `value` of its question's fields: the import
// dialog's and the method dialog's, whose edits are line edits or combo boxes.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <vector>

template <class Field>
void takeFieldTexts(const std::vector<QWidget*>& edits, std::vector<Field>& fields)
{
    for (std::size_t i = 0; i < edits.size() && i < fields.size(); ++i) {
        QString text;
        if (auto* line = qobject_cast<QLineEdit*>(edits[i])) text = line->text();
        else if (auto* box = qobject_cast<QComboBox*>(edits[i])) text = box->currentText();
        fields[i].value = text.trimmed().toStdString();
    }
}
