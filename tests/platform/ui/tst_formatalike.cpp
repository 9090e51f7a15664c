// One pattern, one text: a date or number pattern prints the same through a field's display format, a grid
// column's and a bound label, and the date boxes show what their field shows in their own pattern.
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QTest>

using namespace ui;

namespace {

// A fixed moment with nonzero seconds, so every pattern here without seconds must drop them. Its
// single-digit morning hour shows where a pattern pads the hour ("09") and where it doesn't ("9").
const QDateTime kFecha(QDate(2026, 12, 15), QTime(9, 30, 45));

// A one-row in-memory table with a DateTime, a Currency and a Float field, and a source the bound
// controls read it through. First() leaves the cursor on that row, so fields, label and grid all
// show the same values.
struct Fixture {
    db::MemTable rows;
    db::DataSource src{&rows};
    Fixture()
    {
        rows.AddField(QStringLiteral("Fecha"), db::FieldType::DateTime);
        rows.AddField(QStringLiteral("Importe"), db::FieldType::Currency);
        rows.AddField(QStringLiteral("Cantidad"), db::FieldType::Float);
        rows.Open();
        // Append, the three setters and Post make the only row; without Post the row would still
        // be in insert when the controls bind.
        rows.Append();
        rows.FieldByName(QStringLiteral("Fecha")).SetAsQDateTime(kFecha);
        rows.FieldByName(QStringLiteral("Importe")).SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        rows.FieldByName(QStringLiteral("Cantidad")).SetAsFloat(-9876.125);
        rows.Post();
        rows.First();
    }
};

}  // namespace

class TestFormatAlike : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a field name, a pattern and the one text that the field, the label and the
    // grid column must all print. The expected texts use Spanish month, day and am/pm names.
    void samePatternSameText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QString fecha = QStringLiteral("Fecha");
        QTest::newRow("short month") << fecha << "dd-mmm-yyyy"
                                     << "15-dic-2026";
        QTest::newRow("minutes after hours") << fecha << "dd/mm/yyyy hh:nn"
                                             << "15/12/2026 09:30";
        // After an hour token, "mm" means minutes and not month, so the time part reads "09:30".
        QTest::newRow("m after h is minutes") << fecha << "dd/mm/yy hh:mm"
                                              << "15/12/26 09:30";
        QTest::newRow("date") << fecha << "dd/mm/yyyy"
                              << "15/12/2026";
        QTest::newRow("time") << fecha << "hh:nn"
                              << "09:30";
        QTest::newRow("month") << fecha << "mmm"
                               << "dic";
        QTest::newRow("names") << fecha << "dddd d 'de' mmmm"
                               << "martes 15 de diciembre";
        QTest::newRow("twelve hours") << fecha << "h:nn ampm"
                                      << "9:30 a. m.";
        // 1234.5 is padded to two decimals and grouped by thousands: "$1,234.50".
        QTest::newRow("money") << "Importe"
                               << "$#,##0.00"
                               << "$1,234.50";
        // A negative value takes the second section, so -9876.125 prints as "(9,876.13)", without
        // a minus sign and rounded to two places.
        QTest::newRow("float sections") << "Cantidad"
                                        << "#,##0.00;(#,##0.00)"
                                        << "(9,876.13)";
    }
    void samePatternSameText()
    {
        QFETCH(QString, field);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        Fixture fx;
        db::Field& f = fx.rows.FieldByName(field);

        // The format goes on the field before the label binds, so the label's text comes from the
        // field's own display text.
        f.SetDisplayFormat(pattern);
        QCOMPARE(f.DisplayText(), expected);
        DBText label;
        label.Bind(&fx.src, field);
        QCOMPARE(label.text(), expected);

        // the column's own pattern over a field without one
        f.SetDisplayFormat(QString());
        DBTableView grid;
        grid.SetDataSource(&fx.src);
        grid.AddColumn(field).DisplayFormat = pattern;
        grid.ColumnsChanged();
        // The grid has just this one column, so cell (0, 0) is the fixture's row in that field.
        QCOMPARE(grid.Model()->CellText(0, 0), expected);
    }

    void dateBoxesAndDateColumns()
    {
        Fixture fx;
        DBDateEdit dia;
        dia.Bind(&fx.src, QStringLiteral("Fecha"));
        DBDateTimeEdit diaHora;
        diaHora.Bind(&fx.src, QStringLiteral("Fecha"));
        DBTableView grid;
        grid.SetDataSource(&fx.src);
        grid.AddColumn(QStringLiteral("Fecha")).Editor = ColumnEditor::Date;
        grid.ColumnsChanged();
        // Each box is checked against FormatDateTime with its own DisplayFormat, and then against
        // the literal text. This shows the date box keeps only the date and the date-time box
        // drops the seconds.
        QCOMPARE(dia.text(), rtl::FormatDateTime(dia.DisplayFormat(), kFecha));
        QCOMPARE(dia.text(), QStringLiteral("15/12/2026"));
        QCOMPARE(diaHora.text(), rtl::FormatDateTime(diaHora.DisplayFormat(), kFecha));
        QCOMPARE(diaHora.text(), QStringLiteral("15/12/2026 09:30"));
        QCOMPARE(grid.Model()->CellText(0, 0), QStringLiteral("15/12/2026"));
    }
};

QTEST_MAIN(TestFormatAlike)
#include "tst_formatalike.moc"
