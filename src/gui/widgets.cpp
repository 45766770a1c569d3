// A push button with a fill colour, a decimal spin edit that keeps exact values, and the
// layout that scales a window's design.
#include "gui/widgets.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/model/numbers.h"

TColorButton::TColorButton(const QString& caption, const QColor& fill, QWidget* parent)
    : QPushButton(caption, parent), fill_(fill)
{
    // Buttons are for the mouse: one that kept the focus would take a later Space or
    // Enter, and hiding it would pass the focus on to its neighbour (Baseline to Filter).
    setFocusPolicy(Qt::NoFocus);
}

void TColorButton::setColor(const QColor& fill)
{
    fill_ = fill;
    update();
}

void TColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    QColor face = fill_;
    if (isDown()) face = face.darker(115);
    p.fillRect(r, face);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(r);
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(r.adjusted(3, 3, -3, -3));
    }
    p.setPen(isEnabled() ? Qt::black : Qt::gray);
    p.drawText(r, Qt::AlignCenter, text());
}

void TColorButton::mouseReleaseEvent(QMouseEvent* e)
{
    const bool over = rect().contains(e->position().toPoint());
    QPushButton::mouseReleaseEvent(e);
    if (over) emit mouseUp(e->button());
}

TFloatSpinEdit::TFloatSpinEdit(int decimals, double step, double minValue, double maxValue,
                               QWidget* parent)
    : QAbstractSpinBox(parent), decimals_(decimals), step_(step), min_(minValue), max_(maxValue)
{
    setKeyboardTracking(false);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { edited_ = true; });
    show_();
}

double TFloatSpinEdit::clamp_(double v) const
{
    if (v < min_) return min_;
    if (v > max_) return max_;
    return v;
}

void TFloatSpinEdit::setValue(double v)
{
    if (std::isnan(v)) return;
    value_ = clamp_(v);
    edited_ = false;
    show_();
}

bool TFloatSpinEdit::applyTyped()
{
    if (!edited_) return true;
    const auto typed = parseTypedNumber(lineEdit()->text().toStdString());
    if (typed) value_ = clamp_(*typed);
    edited_ = false;
    show_();
    return typed.has_value();
}

double TFloatSpinEdit::typedValue() const
{
    if (!edited_) return value_;
    const auto typed = parseTypedNumber(lineEdit()->text().toStdString());
    return typed ? clamp_(*typed) : value_;
}

void TFloatSpinEdit::setMinValue(double v)
{
    min_ = v;
    // Text being typed stays as it is; the value in force keeps within the new limits.
    value_ = clamp_(value_);
    if (!edited_) show_();
}

void TFloatSpinEdit::setMaxValue(double v)
{
    max_ = v;
    value_ = clamp_(value_);
    if (!edited_) show_();
}

void TFloatSpinEdit::showCore(double value, double minValue, double maxValue, uint32_t valueSets)
{
    const auto differs = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) != 0; };
    if (differs(minValue, min_)) setMinValue(minValue);
    if (differs(maxValue, max_)) setMaxValue(maxValue);
    if (valueSets != coreValueSets_) {
        coreValueSets_ = valueSets;
        setValue(value);
    }
}

void TFloatSpinEdit::show_()
{
    lineEdit()->setText(QString::fromStdString(NUMCONV(value_, decimals_)));
}

void TFloatSpinEdit::stepBy(int steps)
{
    // An arrow steps from the typed value when it is a number, else from the value in force.
    applyTyped();
    setValue(value_ + steps * step_);
}

QAbstractSpinBox::StepEnabled TFloatSpinEdit::stepEnabled() const
{
    StepEnabled e = StepNone;
    if (value_ < max_) e |= StepUpEnabled;
    if (value_ > min_) e |= StepDownEnabled;
    return e;
}

QValidator::State TFloatSpinEdit::validate(QString&, int&) const
{
    // Any text may stand while typing; it is judged whole, when it is applied.
    return QValidator::Acceptable;
}

namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// Esc, undo and redo belong to the window unless the edit holds typed text that is not yet
// applied: then Esc puts the value in force back into the edit, and undo and redo work on
// the typed text.
bool TFloatSpinEdit::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const bool windowKey = ke->key() == Qt::Key_Escape || ke->matches(QKeySequence::Undo) ||
                               ke->matches(QKeySequence::Redo) ||
                               (ke->key() == Qt::Key_Y && ke->modifiers() == Qt::ControlModifier);
        if (windowKey) {
            if (edited_) {
                e->accept();
            } else {
                e->ignore();
            }
            return true;
        }
    }
    return QAbstractSpinBox::event(e);
}

bool TValueField::event(QEvent* e)
{
    // Undo and redo belong to the window, as everywhere while a marker is placed: Ctrl+Z
    // ends the step rather than taking back the typed digits.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier)) {
            e->ignore();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TValueField::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        emit entered();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TValueField::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    hide();
}

void TFloatSpinEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && edited_) {
        edited_ = false;
        show_();
        return;
    }
    QAbstractSpinBox::keyPressEvent(e);
    if (isEnter(e->key())) applyTyped();
    emit keyPressed(e->key());
}

void TFloatSpinEdit::keyReleaseEvent(QKeyEvent* e)
{
    QAbstractSpinBox::keyReleaseEvent(e);
    if (isEnter(e->key())) applyTyped();
    emit keyReleased(e->key());
}

void TFloatSpinEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QAbstractSpinBox::mouseReleaseEvent(e);
    if (rect().contains(e->position().toPoint())) {
        applyTyped();
        emit mouseUp();
    }
}

bool TFloatSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (lineEdit()->rect().contains(me->position().toPoint())) {
            applyTyped();
            emit mouseUp();
        }
    }
    return QAbstractSpinBox::eventFilter(watched, event);
}

void showLines(QPlainTextEdit* memo, const std::vector<std::string>& lines)
{
    constexpr std::size_t kShownChars = 4096;
    QStringList shown;
    for (const std::string& line : lines)
        shown << QString::fromUtf8(line.data(),
                                   static_cast<qsizetype>(std::min(line.size(), kShownChars)));
    // Set in one go: appending an empty line to an empty memo would drop it.
    memo->setPlainText(shown.join('\n'));
}

void TMessageLine::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    layOut();
}

void TMessageLine::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TMessageLine::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) layOut();
}

void TMessageLine::layOut()
{
    lines_.clear();
    elided_ = false;
    const QFontMetrics fm(font());
    const int room = std::max(1, height() / std::max(1, fm.lineSpacing()));
    // A line break in a message is kept as one.
    QString text = text_;
    text.replace('\n', QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        if (lines_.size() + 1 == room && line.textStart() + line.textLength() < text.size()) {
            // The last line that fits takes the rest of the text, cut where it runs out.
            QString rest = text.mid(line.textStart());
            rest.replace(QChar::LineSeparator, ' ');
            lines_ << fm.elidedText(rest, Qt::ElideRight, width());
            elided_ = true;
            break;
        }
        lines_ << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    for (QString& l : lines_)
        if (l.endsWith(QChar::LineSeparator)) l.chop(1);
    setToolTip(elided_ ? text_ : QString());
    update();
}

void TMessageLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    int y = height() - static_cast<int>(lines_.size()) * fm.lineSpacing() + fm.ascent();
    for (const QString& line : lines_) {
        p.drawText(0, y, line);
        y += fm.lineSpacing();
    }
}

void DesignLayout::place(QWidget* widget, const QRect& design)
{
    placed_.push_back({widget, design, widget->font()});
    if (design.size().isEmpty())
        widget->move(design.topLeft());
    else
        widget->setGeometry(design);
}

void DesignLayout::takeFonts()
{
    for (Placed& p : placed_) p.font = p.widget->font();
}

void DesignLayout::apply(double factor, QPointF origin) const
{
    const auto at = [&](double designX, double o) { return static_cast<int>(std::lround(o + designX * factor)); };
    for (const Placed& p : placed_) {
        QFont font = p.font;
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
        else
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * factor));
        if (p.widget->font() != font) p.widget->setFont(font);
        const int left = at(p.design.left(), origin.x());
        const int top = at(p.design.top(), origin.y());
        if (p.design.size().isEmpty()) {
            p.widget->move(left, top);
            continue;
        }
        const int right = at(p.design.left() + p.design.width(), origin.x());
        const int bottom = at(p.design.top() + p.design.height(), origin.y());
        p.widget->setGeometry(left, top, std::max(1, right - left), std::max(1, bottom - top));
    }
}

QRect DesignLayout::design(const QWidget* widget) const
{
    for (const Placed& p : placed_)
        if (p.widget == widget) return p.design;
    return {};
}

double DesignLayout::fitFactor(const QSize& area, const QSize& design)
{
    return std::min(area.width() / double(design.width()), area.height() / double(design.height()));
}

void fitTableToFont(QTableView* table)
{
    const int rowHeight = table->fontMetrics().height() + 4;
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->resizeRowsToContents();
    table->resizeColumnsToContents();
    // A widget in a cell (a choice box) keeps its own size: its column is made room for.
    const QAbstractItemModel* m = table->model();
    for (int c = 0; c < m->columnCount(); ++c)
        for (int r = 0; r < m->rowCount(); ++r)
            if (const QWidget* w = table->indexWidget(m->index(r, c)))
                table->setColumnWidth(c, std::max(table->columnWidth(c), w->sizeHint().width()));
}

QFont pixelFont(const char* family, int px)
{
    QFont f(family);
    f.setPixelSize(px);
    return f;
}
