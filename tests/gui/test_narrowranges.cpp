// Ranges too narrow for their axis to label: the tick routine ends with few marks or none
// for every map, however narrow, and the range edits refuse such a range like an empty
// one. CTest runs this under a timeout of a few seconds, so an endless count fails the
// test instead of hanging it.
#include <QFontMetricsF>
#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <set>

#include "chart/axisticks.h"
#include "testplatform.h"
#include "evalstate.h"

class TestNarrowRanges : public QObject {
    Q_OBJECT
private slots:
    void tickRoutineEndsForEveryRange_data();
    void tickRoutineEndsForEveryRange();
    void tickRoutineEndsForMapsBeyondAnyEdit();
    void reproductionsThroughTheEdits_data();
    void reproductionsThroughTheEdits();
};

void TestNarrowRanges::tickRoutineEndsForEveryRange_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<int>("ulps");
    QTest::addColumn<bool>("horizontal");
    for (const double magnitude : {1e-300, 1e-200, 1e-100, 1e-10, 0.1, 1.0, 100.0, 1e10, 1e100,
                                   1e200, 1e300}) {
        for (const double sign : {1.0, -1.0}) {
            for (const int ulps : {1, 2, 3, 8, 1000}) {
                for (const bool horizontal : {true, false}) {
                    const double min = sign * magnitude;
                    QTest::addRow("%g + %d ulps, %s", min, ulps, horizontal ? "across" : "up")
                        << min << ulps << horizontal;
                }
            }
        }
    }
}

void TestNarrowRanges::tickRoutineEndsForEveryRange()
{
    QFETCH(double, min);
    QFETCH(int, ulps);
    QFETCH(bool, horizontal);
    double max = min;
    for (int i = 0; i < ulps; ++i) max = std::nextafter(max, INFINITY);
    // The map the range routine would set, had it applied the range.
    const double scale = 1 / (max - min);
    const double offset = -scale * min;
    QFont font("Sans");
    font.setPixelSize(12);
    const std::vector<chart::Tick> ticks =
        chart::axisTicks(scale, offset, horizontal ? 932 : 480, horizontal, QFontMetricsF(font));
    QVERIFY2(ticks.size() <= 50, qPrintable(QString::number(ticks.size())));
    // Whatever marks there are stand on the axis and say different things.
    std::set<QString> labels;
    for (const chart::Tick& t : ticks) {
        QVERIFY(t.c >= 0 && t.c <= 1);
        QVERIFY2(labels.insert(t.label).second, qPrintable(t.label));
    }
    QVERIFY(!rangeUsable(min, max));
}

void TestNarrowRanges::tickRoutineEndsForMapsBeyondAnyEdit()
{
    // Spans whose width is no double, and scales at the ends of the doubles.
    QFont font("Sans");
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const double maps[][2] = {{5e-309, 0.5}, {1e-308, 0}, {1e308, -1e308}, {1e-320, 0.5},
                              {-1e-300, 0.5}, {5e307, 0}};
    for (const auto& map : maps)
        for (const bool horizontal : {true, false})
            QVERIFY(chart::axisTicks(map[0], map[1], 932, horizontal, metrics).size() <= 50);
}

void TestNarrowRanges::reproductionsThroughTheEdits_data()
{
    QTest::addColumn<QString>("maxEdit");
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<QString>("minEdit");
    QTest::addColumn<QString>("minText");
    QTest::addColumn<int>("upClicks");     // on the minimum edit's up arrow, after minText
    QTest::addColumn<double>("minInForce");
    // The dT minimum climbs by 0.01 from 0 towards 0.1: the ninth click gives
    // 0.09000000000000001, the tenth 0.09999999999999999, a hair below the maximum.
    double ninth = 0;
    for (int i = 0; i < 9; ++i) ninth += 0.01;
    QTest::newRow("dT 0 .. 0.1, ten clicks up") << "QmaxEdit" << "0.1" << "QminEdit" << "0" << 10 << ninth;
    QTest::newRow("dT 0.9999999999999999 .. 1") << "QmaxEdit" << "1" << "QminEdit"
                                                << "0.9999999999999999" << 0 << -10.0;
    QTest::newRow("time 99.99999999999999 .. 100") << "TimemaxEdit" << "100" << "TimeminEdit"
                                                   << "99.99999999999999" << 0 << 0.0;
}

void TestNarrowRanges::reproductionsThroughTheEdits()
{
    QFETCH(QString, maxEdit);
    QFETCH(QString, maxText);
    QFETCH(QString, minEdit);
    QFETCH(QString, minText);
    QFETCH(int, upClicks);
    QFETCH(double, minInForce);
    Windows w("/tmp");
    auto& m = *w.main;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    auto* maxBox = m.findChild<TFloatSpinEdit*>(maxEdit);
    auto* minBox = m.findChild<TFloatSpinEdit*>(minEdit);
    const bool dT = minEdit == "QminEdit";
    const double& min = dT ? ev.QMIN : ev.TIMEMIN;
    const double& max = dT ? ev.QMAX : ev.TIMEMAX;

    typeWithRepaints(&m, maxBox, maxText);
    QTest::keyClick(maxBox, Qt::Key_Return);
    typeWithRepaints(&m, minBox, minText);
    QTest::keyClick(minBox, Qt::Key_Return);
    m.repaint();
    for (int i = 0; i < upClicks; ++i) {
        QTest::mouseClick(minBox, Qt::LeftButton, {}, upArrow(minBox));
        m.repaint();
    }
    QCOMPARE(max, maxText.toDouble());
    // The narrow range was refused: the minimum in force stays, the edit shows it, and the
    // axis still carries marks.
    QCOMPARE(min, minInForce);
    QCOMPARE(minBox->Value(), minInForce);
    QCOMPARE(minBox->findChild<QLineEdit*>()->text(),
             QString::number(minInForce, 'f', minBox->decimals()));
    QVERIFY(rangeUsable(min, max));
    QFont font("Sans");
    font.setPixelSize(12);
    const auto& axis = m.Chart1->Axes[dT ? 4 : 2];
    QVERIFY(chart::axisTicks(axis.Scale, axis.Offset, dT ? 480 : 932, !dT, QFontMetricsF(font)).size() >= 2);
}

QTEST_MAIN(TestNarrowRanges)
#include "test_narrowranges.moc"
