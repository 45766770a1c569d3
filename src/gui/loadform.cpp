// The load window: lists the measurement files (New) or saved evaluations (Draw) of the
// measurement directory; a first click previews, a second click on the same entry takes.
#include "gui/loadform.h"

#include "gui/colours.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "core/io/measfile.h"
#include "core/model/state.h"
#include "core/workflow/statefiles.h"
#include "gui/mainform.h"
#include "gui/platform.h"
#include "gui/placement.h"
#include "gui/widgets.h"

namespace {


// Hands the painting of every list entry to ListBoxDrawItem, at one fixed height.
class ListBoxDelegate : public QStyledItemDelegate {
public:
    ListBoxDelegate(TLoadForm& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        painter->save();
        painter->setFont(option.font);
        form_.ListBoxDrawItem(*painter, index.row(), option.rect);
        painter->restore();
    }
    // As wide as the entry's text: the list offers a horizontal scroll bar only when a
    // name does not fit.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        return {option.fontMetrics.horizontalAdvance(text) + 4, option.fontMetrics.height() + 2};
    }

private:
    TLoadForm& form_;
};

}  // namespace

// A window of the main window, so it stays on top of it; placed and scaled with it.
TLoadForm::TLoadForm(TmainForm& main)
    : QWidget(&main, Qt::Tool), main_(main), platform_(main.platform)
{
    setObjectName("LoadForm");
    setWindowTitle("Load");
    setFixedSize(kDesign.size());

    selectmeasdirectorybutton = new TColorButton("Select measues directory", kSilver, this);
    selectmeasdirectorybutton->setObjectName("selectmeasdirectorybutton");
    layout_.place(selectmeasdirectorybutton, QRect(64, 8, 176, 40));

    extentionEdit = new QLineEdit("*.*", this);
    extentionEdit->setObjectName("extentionEdit");
    extentionEdit->setFont(pixelFont("Sans", 17));
    layout_.place(extentionEdit, QRect(272, 11, 104, 37));
    extentionEdit->installEventFilter(this);

    ListBox = new QListWidget(this);
    ListBox->setObjectName("ListBox");
    layout_.place(ListBox, QRect(64, 64, 176, 312));
    ListBox->setSortingEnabled(false);
    ListBox->setUniformItemSizes(true);
    // The entries are laid out again when the vertical scroll bar takes its room from the
    // list, so they never become wider than what is left (a horizontal bar for nothing).
    ListBox->setResizeMode(QListView::Adjust);
    ListBox->setItemDelegate(new ListBoxDelegate(*this, ListBox));
    QPalette listPalette = ListBox->palette();
    listPalette.setColor(QPalette::Base, kCream);
    ListBox->setPalette(listPalette);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    layout_.place(Memo, QRect(272, 104, 336, 144));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette memoPalette = Memo->palette();
    memoPalette.setColor(QPalette::Base, kCream);
    memoPalette.setColor(QPalette::Text, Qt::red);
    Memo->setPalette(memoPalette);

    exitbutton = new TColorButton("Exit", kSilver, this);
    exitbutton->setObjectName("exitbutton");
    layout_.place(exitbutton, QRect(496, 352, 100, 40));
    layout_.takeFonts();
    selectmeasdirectorybutton->setToolTip("Choose the folder whose files are listed");
    exitbutton->setToolTip("Close this window");

    connect(selectmeasdirectorybutton, &QPushButton::clicked, this,
            [this] { selectmeasdirectorybuttonClick(); });
    connect(ListBox, &QAbstractItemView::clicked, this, [this] { ListBoxClick(); });
    // The second click of a double click reaches the list as a double click only.
    connect(ListBox, &QAbstractItemView::doubleClicked, this, [this] { ListBoxClick(); });
    connect(exitbutton, &QPushButton::clicked, this, [this] { exitbuttonClick(); });
}

bool TLoadForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == extentionEdit && event->type() == QEvent::KeyPress)
        extentionEditKeyPress(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

void TLoadForm::followMainWindow() { placeChildWindow(main_, *this, kDesign, layout_); }

void TLoadForm::showEvent(QShowEvent* event)
{
    followMainWindow();
    QWidget::showEvent(event);
}

void TLoadForm::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager: the same as Exit, so New does not stay red.
    event->accept();
    exitbuttonClick();
}

// The entry's name as the directory holds it: bytes that are no UTF-8 survive only here,
// not in the text shown.
std::string TLoadForm::entryName(int index) const
{
    return ListBox->item(index)->data(Qt::UserRole).toByteArray().toStdString();
}

std::string TLoadForm::fullPath(int index) const
{
    return main_.paths().LOADDIRECTORY + main_.paths().BS + entryName(index);
}

void TLoadForm::listKinds(bool measurements)
{
    selection.MEASUREFILES = measurements;
    selection.DRAWFILES = !measurements;
}

void TLoadForm::CLEARINDEXES()
{
    FILLFILELIST();
    ListBox->scrollToTop();
    Memo->clear();
    selection.CLICKINDEX = 0;
    selection.MEASINDEX = -1;
    selection.MEASSET = false;
    if (ListBox->count() > 0) LOADMEMO(fullPath(0));
}

void TLoadForm::FILLFILELIST()
{
    ListBox->setVisible(true);
    const auto names = recognisedFiles(main_.paths().LOADDIRECTORY, extentionEdit->text().toStdString(),
                                       {selection.MEASUREFILES, selection.DRAWFILES}, main_.paths().BS);
    // The same entries as shown: the list stays as it is, so no row moves under the
    // pointer between the two clicks that take an entry.
    bool same = ListBox->count() == static_cast<int>(names.size());
    for (int i = 0; same && i < ListBox->count(); ++i) same = entryName(i) == names[i];
    if (same) {
        ListBox->viewport()->update();
        return;
    }
    const int scrolled = ListBox->verticalScrollBar()->value();
    ListBox->clear();
    for (const auto& name : names) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), ListBox);
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
    // The folder changed: the list keeps its place as far as it can.
    ListBox->doItemsLayout();
    ListBox->verticalScrollBar()->setValue(scrolled);
}

void TLoadForm::LOADMEMO(const std::string& path)
{
    const auto lines = memoLines(path);
    showLines(Memo, {lines.begin(), lines.end()});
}

void TLoadForm::NEWMEASURESET()
{
    const int selected = ListBox->currentRow();
    if (!selection.MEASSET && selected == selection.CLICKINDEX) {
        emit measurementChosen(selected, entryName(selected), fullPath(selected));
        return;
    }
    previewEntry(selected);
}

void TLoadForm::DRAWFILESET()
{
    const int selected = ListBox->currentRow();
    if (!selection.MEASSET && selected == selection.CLICKINDEX) {
        emit savedEvaluationChosen(selected, entryName(selected), fullPath(selected));
        return;
    }
    previewEntry(selected);
}

void TLoadForm::hideTaken(int row)
{
    selection.MEASSET = true;
    selection.MEASINDEX = row;
    hide();
}

// A click that does not take an entry: the list is refilled and the clicked entry previewed.
void TLoadForm::previewEntry(int selected)
{
    const std::string clicked = entryName(selected);
    selection.CLICKINDEX = selected;
    FILLFILELIST();
    // Where the folder changed since the list was drawn, the mark follows the clicked name.
    for (int i = 0; i < ListBox->count(); ++i)
        if (entryName(i) == clicked) selection.CLICKINDEX = i;
    if (selection.CLICKINDEX < ListBox->count())
        LOADMEMO(fullPath(selection.CLICKINDEX));
    else
        Memo->clear();
}

void TLoadForm::ListBoxClick()
{
    if (ListBox->count() == 0 || ListBox->currentRow() < 0) return;
    if (selection.MEASUREFILES)
        NEWMEASURESET();
    else if (selection.DRAWFILES)
        DRAWFILESET();
}

void TLoadForm::ListBoxDrawItem(QPainter& painter, int index, const QRect& rect)
{
    QColor text = Qt::black;
    if (index == selection.CLICKINDEX) text = Qt::red;
    if (selection.MEASSET && index == selection.MEASINDEX) text = kGreen;
    painter.fillRect(rect, kCream);
    painter.setPen(text);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, ListBox->item(index)->text());
}

void TLoadForm::selectmeasdirectorybuttonClick()
{
    auto dir = platform_.chooseDirectory(this, main_.paths().LOADDIRECTORY);
    if (!dir) return;
    // Without its trailing separator, so that LOADDIRECTORY + BS + name is a path; the
    // root stays "/".
    while (dir->size() > 1 && dir->back() == '/') dir->pop_back();
    main_.setLoadDirectory(*dir);
    CLEARINDEXES();
}

void TLoadForm::extentionEditKeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) CLEARINDEXES();
}

void TLoadForm::exitbuttonClick()
{
    hide();
    emit exited();
}
