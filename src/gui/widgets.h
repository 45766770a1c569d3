// The two kinds of control the windows need beyond Qt's own: a push button painted with a
// solid fill colour, and a decimal spin edit that keeps the exact value it was given; and
// the layout that scales a window's fixed design.
#pragma once

#include <QAbstractSpinBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

class QPlainTextEdit;
class QTableView;

// Replaces a memo's text by these lines, one memo line each, empty lines kept. A line is
// shown up to its first 4096 characters: laying out a runaway header line of megabytes
// would freeze the window.
void showLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

// A message line: its text wrapped at word boundaries within its width, in as many lines
// as its height holds, stacked from its bottom edge (one line stands on the bottom). A
// text that needs more lines is cut at the end of the last one with "…", and its whole
// text is then the tooltip; text() is always the whole text.
class TMessageLine : public QWidget {
public:
    using QWidget::QWidget;
    void setText(const QString& text);
    QString text() const { return text_; }
    // The lines as painted, the last one elided where the text did not fit.
    const QStringList& shownLines() const { return lines_; }
    bool elided() const { return elided_; }
protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
private:
    void layOut();
    QString text_;
    QStringList lines_;
    bool elided_ = false;
};

// A table's rows as high as its font and its columns as wide as their headers and cells;
// called again whenever its font changes (the design drawn at another factor).
void fitTableToFont(QTableView* table);

// A font of `family` whose size is given in pixels, so that it scales with the design.
QFont pixelFont(const char* family, int px);

// A push button with a fill colour; reports a release over it with the mouse button.
class TColorButton : public QPushButton {
    Q_OBJECT
public:
    TColorButton(const QString& caption, const QColor& fill, QWidget* parent);
    void setColor(const QColor& fill);
    QColor color() const { return fill_; }
signals:
    void mouseUp(Qt::MouseButton button);
protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
private:
    QColor fill_;
};

// A one-line field whose Enter is its own: it reports Enter and goes no further (a plain
// line edit passes Enter on to its parent as well), and leaves when it loses the focus.
class TValueField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
signals:
    void entered();
protected:
    bool event(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
};

// A decimal spin edit. The value in force is kept exactly (never rounded to the shown
// decimals) within [MinValue, MaxValue] and shown with the locale's decimal separator.
// Typed text takes effect only whole, on Enter or a mouse release over the edit (or its
// arrows): a number becomes the value, anything else is refused and the value in force is
// shown again. Nothing reads the text while it is being typed.
class TFloatSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    TFloatSpinEdit(int decimals, double step, double minValue, double maxValue, QWidget* parent);
    // The value in force.
    double Value() const { return value_; }
    void setValue(double v);
    double MinValue() const { return min_; }
    double MaxValue() const { return max_; }
    void setMinValue(double v);
    void setMaxValue(double v);
    int decimals() const { return decimals_; }
    void stepBy(int steps) override;
    // Typed text that is a whole number becomes the value (kept within the limits); other
    // text is refused and the value in force is shown again. False when refused.
    bool applyTyped();
    // The typed text's number, within the limits, when the text is a whole number; else
    // the value in force. Changes nothing.
    double typedValue() const;
    // Shows what the core holds for this edit: limits that changed are put in force (the
    // value kept within them, typed text left standing), and a value the core put in since
    // the last call (`valueSets` counts them) replaces the value and any typed text. Else
    // the edit keeps what the user is typing or stepping until it is applied.
    void showCore(double value, double minValue, double maxValue, uint32_t valueSets);
signals:
    void keyPressed(int key);    // a key pressed in the edit (Qt key code)
    void keyReleased(int key);   // a key released in the edit
    void mouseUp();              // a mouse button released over the edit or its arrows
protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
private:
    void show_();
    double clamp_(double v) const;
    int decimals_;
    double step_, min_, max_;
    double value_ = 0;
    bool edited_ = false;  // the text was typed since the value was last shown
    uint32_t coreValueSets_ = 0;  // the core's count of values put in, as last shown
};

// A window drawn to a fixed design: every control has its rectangle in design pixels, the
// only record of where it stands. `apply` draws the design at one factor with its top left
// corner at `origin`: each edge of a control at origin + design edge * factor, rounded, so
// neighbours keep their gaps, and each font at its design size times the factor. A control
// placed with an empty size keeps its own size (a label sized to its text).
class DesignLayout {
public:
    void place(QWidget* widget, const QRect& design);
    // Takes the fonts the controls have now as their design fonts; call once they are set.
    void takeFonts();
    void apply(double factor, QPointF origin) const;
    QRect design(const QWidget* widget) const;
    // The smaller of the two factors that make `design` fill `area`.
    static double fitFactor(const QSize& area, const QSize& design);

private:
    struct Placed {
        QWidget* widget;
        QRect design;
        QFont font;
    };
    std::vector<Placed> placed_;
};
