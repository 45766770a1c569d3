// A push button with a fill colour and a decimal spin edit that keeps exact values.
#include "app/widgets.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

#include "app/numconv.h"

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

void TFloatSpinEdit::keyPressEvent(QKeyEvent* e)
{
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
