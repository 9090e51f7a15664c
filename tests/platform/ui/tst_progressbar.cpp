/*
 * These tests check that the progress bar keeps its position and peak inside its range, and that
 * the percentage text follows the clamped position. They also check that a new range pulls the
 * stored values inside it, and that an empty range is refused. The drawing test reads pixels from
 * a grabbed image to find where the fill, the peak marker and the overload colour fall.
 */
#include "platform/rtl/Exception.h"
#include "platform/ui/ProgressBar.h"

#include <QImage>
#include <QtTest>

using ui::ProgressBar;

class TestProgressBar : public QObject {
    Q_OBJECT
private slots:
    void valuesStayInTheRange_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("kept");
        QTest::addColumn<QString>("text");
        // The text is rounded to a whole percent: 37.5 shows as 38%.
        QTest::newRow("inside") << 37.5 << 37.5 << "38%";
        QTest::newRow("a fraction of a step") << 25.0 + 75.0 / 3 << 50.0 << "50%";
        QTest::newRow("above the maximum") << 130.0 << 100.0 << "100%";
        QTest::newRow("below the minimum") << -4.0 << 0.0 << "0%";
        // NaN is not kept; it is stored as the minimum, 0.
        QTest::newRow("not a number") << std::nan("") << 0.0 << "0%";
    }
    void valuesStayInTheRange()
    {
        QFETCH(double, set);
        QFETCH(double, kept);
        QFETCH(QString, text);
        ProgressBar b;
        b.SetPosition(set);
        b.SetPeakValue(set);
        QCOMPARE(b.Position(), kept);
        QCOMPARE(b.PeakValue(), kept);
        QCOMPARE(b.Text(), text);
    }

    void aNewRangeBringsTheValuesIn()
    {
        ProgressBar b;
        b.SetPosition(80);
        b.SetPeakValue(5);
        // The new range pulls position 80 down to 50 and peak 5 up to 10; the position is now at
        // the maximum, so the text reads 100%.
        b.SetRange(10, 50);
        QCOMPARE(b.Position(), 50.0);
        QCOMPARE(b.PeakValue(), 10.0);
        QCOMPARE(b.Text(), QStringLiteral("100%"));
        // A range whose minimum equals its maximum throws, and the previous range is kept.
        QVERIFY_THROWS_EXCEPTION(rtl::EArgumentError, b.SetRange(5, 5));
        QCOMPARE(b.Min(), 10.0);
    }

    void windowsColours()
    {
        QCOMPARE(ui::ColorFromWindows(12156969), QColor(0x29, 0x80, 0xB9));
        QCOMPARE(ui::ColorFromWindows(2260710), QColor(0xE6, 0x7E, 0x22));
    }

    // What it draws: the filled part up to the position, the peak marker where the peak is, the overload
    // colour past its value.
    void drawsPositionPeakAndOverload()
    {
        ProgressBar b;
        // With a 2-pixel border the inside runs from x 2 to 201, which is 200 pixels for 0..100,
        // or 2 per unit. Position 50 fills to about x 101, and peak 75 sits at 2 + 150 = 152.
        b.resize(204, 20);
        b.SetBeginColor(Qt::blue);
        b.SetPeakColor(Qt::red);
        b.SetOverloadColor(Qt::green);
        b.SetPosition(50);
        b.SetShowPeak(true);
        b.SetPeakValue(75);
        QImage img = b.grab().toImage();
        const int y = 10;
        // inside: x from 2 to 201, 2 pixels per unit
        QCOMPARE(img.pixelColor(20, y), QColor(Qt::blue));
        QCOMPARE(img.pixelColor(99, y), QColor(Qt::blue));
        QVERIFY(img.pixelColor(120, y) != QColor(Qt::blue));
        QCOMPARE(img.pixelColor(152, y), QColor(Qt::red));
        b.SetShowPeak(false);
        b.SetShowOverload(true);
        // Overload at 25 starts near x 52, so within the filled part x 20 stays blue and x 80
        // turns green; with the peak hidden, x 152 is no longer red.
        b.SetOverloadValue(25);
        img = b.grab().toImage();
        QCOMPARE(img.pixelColor(20, y), QColor(Qt::blue));
        QCOMPARE(img.pixelColor(80, y), QColor(Qt::green));
        QVERIFY(img.pixelColor(152, y) != QColor(Qt::red));
    }
};

QTEST_MAIN(TestProgressBar)
#include "tst_progressbar.moc"
