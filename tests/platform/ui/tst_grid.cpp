// Grid views over real datasets: rows read on demand, the current row followed both ways, cell editing that
// posts to the database, footer sums, lookup columns, find panel, the new-item row, cards, and the navigator.
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Translation.h"
#include "support/GridWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyleOptionProgressBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ui;

namespace {

// The ways typingIntoACellEditor closes a cell editor. ByEnterInDialog is ByEnter with the grid
// inside a QDialog whose default button would accept it.
enum Leave { ByEnter, ByOtherRow, ByNavigatorPost, ByEnterInDialog };

// Costeo ids 1 to 3 give the lookup texts. Each Lineas row points at the Costeo with its own id,
// and Total_MORVE carries four decimal places so the footer sum can be checked exactly. Fecha,
// Cantidad and Comentario start null.
const char* kDdl = R"(
create table Costeo (id_costeo integer primary key autoincrement, Descripcion varchar(50));
create table Lineas (id_linea integer primary key autoincrement, id_costeo bigint, Total_MORVE money,
  Notas varchar(50), Activo bit, Fecha datetime, Cantidad float, Comentario text);
insert into Costeo (Descripcion) values ('Diseño');
insert into Costeo (Descripcion) values ('Corte');
insert into Costeo (Descripcion) values ('Soldadura');
insert into Lineas (id_costeo, Total_MORVE, Notas, Activo) values (1, 100.1250, 'primera', 1);
insert into Lineas (id_costeo, Total_MORVE, Notas, Activo) values (2, 200.0050, 'segunda', 0);
insert into Lineas (id_costeo, Total_MORVE, Notas, Activo) values (3, 0.0001, 'tercera', 0);
)";

// Members are built in declaration order: the connection from GridDatabase, then both queries,
// then the window before the view that AddGrid puts into it. The grid is bound to lineas, with a
// lookup into costeos, a footer sum and a navigator.
struct Fixture : testsupport::GridDatabase {
    testsupport::OpenQuery costeos{conn.get(), QStringLiteral("select * from Costeo order by id_costeo")};
    // Ordering by id makes model row r hold id_linea r + 1 and RecNo r + 1. The tests rely on
    // this, e.g. row 1 is "segunda".
    testsupport::OpenQuery lineas{conn.get(), QStringLiteral("select * from Lineas order by id_linea")};
    QWidget window;
    DBTableView* view = testsupport::AddGrid(window);
    Fixture() : GridDatabase(kDdl)
    {
        // The format is set on the field, so the Total_MORVE column, which has no pattern of its
        // own, shows 100.1250 as "$100.13".
        lineas.FieldByName(QStringLiteral("Total_MORVE")).SetDisplayFormat(QStringLiteral("$,0.00"));
        view->SetDataSource(&lineas.source);
        // The hidden key is model column 0. So Total_MORVE is column 2, Notas 3 and Activo 4, the
        // fixed indexes several tests use.
        view->AddColumn(QStringLiteral("id_linea")).Visible = false;
        // The cell holds id_costeo but shows the matching Costeo.Descripcion: row 1 has id_costeo
        // 2, shown as "Corte".
        view->AddColumn(QStringLiteral("id_costeo"), QStringLiteral("Avance de"))
            .SetLookup(&costeos.source, QStringLiteral("id_costeo"), QStringLiteral("Descripcion"));
        view->AddColumn(QStringLiteral("Total_MORVE"), QStringLiteral("Valor MORVE")).Editor = ColumnEditor::Currency;
        view->AddColumn(QStringLiteral("Notas"), QStringLiteral("Notas"));
        view->AddColumn(QStringLiteral("Activo"), QStringLiteral("Activo"));
        view->AddColumn(QStringLiteral("Fecha"), QStringLiteral("Fecha")).Editor = ColumnEditor::Date;
        view->AddColumn(QStringLiteral("Cantidad"), QStringLiteral("Cantidad")).Editor = ColumnEditor::Spin;
        view->AddColumn(QStringLiteral("Comentario"), QStringLiteral("Comentario"));
        // ColumnsChanged applies the column edits above before the footer sum and the navigator
        // are set up.
        view->ColumnsChanged();
        // The footer's pattern has a space after "$", unlike the field's. So "$ 300.13" proves the
        // footer uses its own pattern.
        view->AddFooterSum(QStringLiteral("Total_MORVE"), QStringLiteral("$ ,0.00"));
        view->SetNavigatorVisible(true);
        // nbAppend is left out; navigator() checks that it stays hidden.
        view->Navigator()->SetVisibleButtons({nbInsert, nbDelete, nbEdit, nbPost, nbCancel});
        testsupport::ShowGridWindow(window, 760, 260);
    }
    // Counts Lineas rows in the database, not in the dataset. A count only changes once a row has
    // really been posted. An empty where counts every row.
    int DbCount(const QString& where = QString()) const
    {
        return GridDatabase::DbCount(QStringLiteral("Lineas"), where);
    }
};

}  // namespace

// FBoxes comes from the base class and records the message boxes shown. Tests read its Records,
// Last and Answer.
class TestGrid : public testsupport::GridTestCase {
    Q_OBJECT

private slots:
    // Runs before every test function, so each test's count of shown boxes starts at zero.
    void init() { FBoxes.Clear(); }

    void cellsColumnsAndFooter()
    {
        Fixture fx;
        DatasetModel* m = fx.view->Model();
        QCOMPARE(m->rowCount(), 3);
        QVERIFY(fx.view->Table()->isColumnHidden(0));
        QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Avance de"));
        QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("Corte"));  // lookup column shows the list text
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("$100.13"));
        QCOMPARE(m->index(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // the sum is exact: 100.1250 + 200.0050 + 0.0001
        QCOMPARE(fx.view->FooterSum(QStringLiteral("Total_MORVE")).value<rtl::Currency>().Raw(), qint64(3001301));
        QCOMPARE(fx.view->FooterText(QStringLiteral("Total_MORVE")), QStringLiteral("$ 300.13"));

        QDir().mkpath(testsupport::ArtefactFolder());
        fx.view->Table()->resizeColumnsToContents();
        QVERIFY(fx.window.grab().save(testsupport::ArtefactFolder() + QStringLiteral("/grid_footer_navigator.png")));

        // no rows: the sum is null
        fx.lineas.Close();
        fx.lineas.SetSQL(QStringLiteral("select * from Lineas where id_linea < 0"));
        fx.lineas.Open();
        // With no rows the footer sum is a null variant, not a zero.
        QVERIFY(fx.view->FooterSum(QStringLiteral("Total_MORVE")).isNull());
        QCOMPARE(m->rowCount(), 0);
        fx.view->SetFindPanelVisible(true);
        QCoreApplication::processEvents();  // the navigator follows once the events are done
        QCOMPARE(fx.view->Navigator()->InfoText(), QStringLiteral("0 de 0"));
        QVERIFY(fx.window.grab().save(testsupport::ArtefactFolder() + QStringLiteral("/grid_empty_find_panel.png")));
    }

    // RecNo counts from 1 and FocusedRow from 0. SetRecNo(3) focuses row 2, and FocusRow(1) moves
    // the dataset to record 2. The callback fires at least once for each direction, hence >= 2.
    void currentRowBothWays()
    {
        Fixture fx;
        int focusChanges = 0;
        fx.view->SetOnFocusedRecordChanged([&] { ++focusChanges; });
        fx.lineas.SetRecNo(3);
        QCOMPARE(fx.view->FocusedRow(), 2);
        fx.view->FocusRow(1);
        QCOMPARE(fx.lineas.RecNo(), 2);
        QCOMPARE(fx.lineas.FieldByName(QStringLiteral("Notas")).AsString(), QStringLiteral("segunda"));
        QVERIFY(focusChanges >= 2);
    }

    void writingThroughTheModel()
    {
        Fixture fx;
        int dataChanges = 0;
        fx.view->SetOnDataChanged([&] { ++dataChanges; });
        DatasetModel* m = fx.view->Model();
        QVERIFY(m->flags(m->index(0, 3)) & Qt::ItemIsEditable);
        // Row 0's amount goes from 100.1250 to 50.5, and the footer follows before any post: 50.5
        // + 200.0050 + 0.0001 = 250.5051, shown as "$ 250.51". The row stays in Edit.
        QVERIFY(m->setData(m->index(0, 2), QVariant::fromValue(rtl::Currency::FromString(QStringLiteral("50.5"))),
                           Qt::EditRole));
        QCOMPARE(fx.lineas.State(), db::DataSetState::Edit);
        QCOMPARE(fx.view->FooterText(QStringLiteral("Total_MORVE")), QStringLiteral("$ 250.51"));
        QVERIFY(dataChanges > 0);
        // moving to another row posts the first
        fx.view->Table()->setCurrentIndex(m->index(1, 3));
        QCOMPARE(fx.lineas.State(), db::DataSetState::Browse);
        QCOMPARE(fx.DbCount(QStringLiteral("Total_MORVE = 50.5")), 1);
        // the check column writes a bit
        QVERIFY(m->setData(m->index(2, 4), Qt::Checked, Qt::CheckStateRole));
        fx.lineas.Post();
        QCOMPARE(fx.DbCount(QStringLiteral("Activo = 1")), 2);
    }

    // Typing into a cell's own editor, then leaving it the ways a user does.
    void typingIntoACellEditor_data()
    {
        // Each row types into row 1's editor (id_linea 2) and checks the database for the
        // where-clause. Currency accepts both a bare and a formatted amount. Dates are typed
        // dd/mm/yyyy and matched on their stored year-month-day prefix.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");  // "\n" here is Ctrl+Enter
        QTest::addColumn<int>("leave");
        QTest::addColumn<QString>("stored");  // where-clause that the posted row meets

        QTest::newRow("text, Enter") << "Notas"
                                     << "cambiada" << int(ByEnter) << "Notas = 'cambiada'";
        QTest::newRow("text, another row") << "Notas"
                                           << "cambiada" << int(ByOtherRow) << "Notas = 'cambiada'";
        QTest::newRow("text, navigator post") << "Notas"
                                              << "cambiada" << int(ByNavigatorPost) << "Notas = 'cambiada'";
        QTest::newRow("text, window's default key") << "Notas"
                                                    << "cambiada" << int(ByEnterInDialog) << "Notas = 'cambiada'";
        // The typed "uno\ndos" becomes two lines joined by Ctrl+Enter, so the memo must store a
        // real line feed, char(10).
        QTest::newRow("memo, line break, Enter")
            << "Comentario"
            << "uno\ndos" << int(ByEnter) << "Comentario = 'uno' || char(10) || 'dos'";
        QTest::newRow("memo, navigator post") << "Comentario"
                                              << "larga" << int(ByNavigatorPost) << "Comentario = 'larga'";
        QTest::newRow("currency, Enter") << "Total_MORVE"
                                         << "1234.5" << int(ByEnter) << "Total_MORVE = 1234.5";
        QTest::newRow("currency, another row") << "Total_MORVE"
                                               << "$1,234.50" << int(ByOtherRow) << "Total_MORVE = 1234.5";
        QTest::newRow("date, Enter") << "Fecha"
                                     << "14/03/2026" << int(ByEnter) << "Fecha like '2026-03-14%'";
        QTest::newRow("date, navigator post") << "Fecha"
                                              << "01/12/2025" << int(ByNavigatorPost) << "Fecha like '2025-12-01%'";
        QTest::newRow("number, Enter") << "Cantidad"
                                       << "12" << int(ByEnter) << "Cantidad = 12";
        QTest::newRow("number, another row") << "Cantidad"
                                             << "7" << int(ByOtherRow) << "Cantidad = 7";
    }

    void typingIntoACellEditor()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, leave);
        QFETCH(QString, stored);
        Fixture fx;
        QDialog dialog;
        QPushButton* accept = nullptr;
        // Only this case moves the grid into the dialog. Afterwards the dialog must still be open
        // with result 0, so the Enter went to the editor and not to the default button.
        if (leave == ByEnterInDialog) {
            // the grid inside a window whose default button accepts
            fx.view->setParent(&dialog);
            auto* lay = new QVBoxLayout(&dialog);
            lay->addWidget(fx.view);
            accept = new QPushButton(QStringLiteral("Aceptar"), &dialog);
            accept->setDefault(true);
            connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
            lay->addWidget(accept);
            dialog.resize(760, 300);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
        }
        QTableView* table = fx.view->Table();
        // Row 1 is id_linea 2, the row every where-clause in the data is matched against.
        const QModelIndex cell = fx.view->Model()->index(1, fx.view->ColumnIndex(field));
        table->setFocus();
        table->setCurrentIndex(cell);
        table->edit(cell);
        QWidget* editor = table->indexWidget(cell);
        QVERIFY(editor);
        editor->setFocus();
        // Called by name so the same line works for whatever widget the column's editor is. It
        // replaces the cell's current text with what is typed.
        QMetaObject::invokeMethod(editor, "selectAll");
        const QStringList lines = typed.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
            QTest::keyClicks(editor, lines[i]);
        }
        QCOMPARE(fx.lineas.State(), db::DataSetState::Edit);  // typing alone puts the row in edit

        switch (leave) {
        case ByEnter:
        case ByEnterInDialog:
            // Enter closes the editor but stays on record 2 and does not post, so Post is called
            // here.
            QTest::keyClick(editor, Qt::Key_Return);
            QVERIFY(!table->indexWidget(cell));
            QCOMPARE(fx.lineas.RecNo(), 2);
            if (leave == ByEnterInDialog) {
                QVERIFY(dialog.isVisible());
                QCOMPARE(dialog.result(), 0);
            }
            fx.lineas.Post();
            break;
        case ByOtherRow:
            // Moving to row 0 posts row 1, and the dataset follows to record 1.
            table->setCurrentIndex(fx.view->Model()->index(0, cell.column()));
            QCOMPARE(fx.lineas.RecNo(), 1);
            break;
        case ByNavigatorPost: {
            // The navigator only enables its post button once the events carrying the edit state
            // are processed.
            QCoreApplication::processEvents();  // the navigator takes in the edit state
            QToolButton* post = fx.view->Navigator()->ButtonWidget(nbPost);
            QVERIFY(post->isEnabled());
            QTest::mouseClick(post, Qt::LeftButton);
            QVERIFY(!table->indexWidget(cell));
            break;
        }
        }
        QCOMPARE(fx.lineas.State(), db::DataSetState::Browse);
        // No box means the typed text was accepted.
        QCOMPARE(FBoxes.Records().size(), 0);
        // The first count shows the value landed on id 2; the second shows no other row holds it.
        QCOMPARE(fx.DbCount(QStringLiteral("id_linea = 2 and ") + stored), 1);
        QCOMPARE(fx.DbCount(stored), 1);
    }

    // Tab, Shift+Tab and Enter between cells as the view's options say; hidden columns are skipped.
    void keyboardMovesBetweenCells_data()
    {
        // Options is a bit set: 1 makes Tab move between cells, 2 makes Enter go to the next cell,
        // 4 makes moves wrap to the next or previous row. So 5 is Tab plus wrapping.
        QTest::addColumn<int>("options");  // 1 Tab between cells, 2 Enter to the next cell, 4 cycling
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("to");  // "row,field", or "out" when focus left the grid
        QTest::newRow("no options: Tab leaves") << 0 << "0,Notas" << int(Qt::Key_Tab) << false << "out";
        QTest::newRow("no options: Enter stays") << 0 << "0,Notas" << int(Qt::Key_Return) << false << "0,Notas";
        QTest::newRow("Tab") << 1 << "0,Total_MORVE" << int(Qt::Key_Tab) << false << "0,Notas";
        QTest::newRow("Shift+Tab") << 1 << "0,Notas" << int(Qt::Key_Backtab) << true << "0,Total_MORVE";
        QTest::newRow("Tab past the row leaves") << 1 << "0,Comentario" << int(Qt::Key_Tab) << false << "out";
        // Wrapping lands on the next row's first visible column, id_costeo. The hidden id_linea is
        // skipped both ways.
        QTest::newRow("Tab past the row cycles") << 5 << "0,Comentario" << int(Qt::Key_Tab) << false << "1,id_costeo";
        QTest::newRow("Shift+Tab before the row cycles over the hidden key")
            << 5 << "1,id_costeo" << int(Qt::Key_Backtab) << true << "0,Comentario";
        QTest::newRow("Tab at the last row leaves") << 5 << "2,Comentario" << int(Qt::Key_Tab) << false << "out";
        QTest::newRow("Enter") << 2 << "0,Total_MORVE" << int(Qt::Key_Return) << false << "0,Notas";
        QTest::newRow("Shift+Enter") << 2 << "0,Notas" << int(Qt::Key_Return) << true << "0,Total_MORVE";
        QTest::newRow("Enter past the row stays")
            << 3 << "0,Comentario" << int(Qt::Key_Return) << false << "0,Comentario";
        // 7 turns on all three options; the keypad Enter moves the same as Return.
        QTest::newRow("Enter past the row cycles")
            << 7 << "0,Comentario" << int(Qt::Key_Enter) << false << "1,id_costeo";
    }
    void keyboardMovesBetweenCells()
    {
        QFETCH(int, options);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QString, to);
        Fixture fx;
        // A widget after the grid, so a Tab that leaves the grid has a known place to land.
        auto* after = new QPushButton(QStringLiteral("Siguiente"), &fx.window);
        fx.window.layout()->addWidget(after);
        after->show();
        fx.view->SetTabMovesBetweenCells(options & 1);
        fx.view->SetEnterMovesToNextCell(options & 2);
        fx.view->SetCellFocusCycles(options & 4);
        auto cell = [&](const QString& at) {
            const QStringList p = at.split(u',');
            return fx.view->Model()->index(p[0].toInt(), fx.view->ColumnIndex(p[1]));
        };
        // Each case runs twice, first with the key sent to the table and then to an open cell
        // editor. Both must end in the same cell.
        for (bool editing : {false, true}) {
            QTableView* table = fx.view->Table();
            table->setFocus();
            table->setCurrentIndex(cell(from));
            QWidget* target = table;
            if (editing) {
                table->edit(cell(from));
                target = table->indexWidget(cell(from));
                QVERIFY(target);
                target->setFocus();
            }
            QTest::keyClick(target, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::processEvents();
            if (to != from) QVERIFY(!table->indexWidget(cell(from)));
            if (to == QLatin1String("out")) {
                QCOMPARE(QApplication::focusWidget(), after);
            } else {
                QCOMPARE(table->currentIndex(), cell(to));
                QVERIFY(table->hasFocus() || table->isAncestorOf(QApplication::focusWidget()));
                // a move from an editor opens the editor of the cell it reached
                if (editing && to != from) QVERIFY(table->indexWidget(cell(to)));
            }
            // PostEditor writes any open editor. Cancel then drops the edit so the second pass
            // starts from an unchanged row in Browse.
            QVERIFY(fx.view->PostEditor());
            if (fx.lineas.State() != db::DataSetState::Browse) fx.lineas.Cancel();
        }
        QCOMPARE(FBoxes.Records().size(), 0);
    }

    // A move from an editor writes its text first; a refused text keeps the editor and the cell.
    void cellMovesWriteTheEditorFirst()
    {
        Fixture fx;
        fx.view->SetTabMovesBetweenCells(true);
        fx.view->SetEnterMovesToNextCell(true);
        QTableView* table = fx.view->Table();
        const QModelIndex notas = fx.view->Model()->index(0, fx.view->ColumnIndex(QStringLiteral("Notas")));
        const QModelIndex total = fx.view->Model()->index(0, fx.view->ColumnIndex(QStringLiteral("Total_MORVE")));
        table->setFocus();
        table->setCurrentIndex(total);
        table->edit(total);
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(total));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("mucho"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(FBoxes.Records().size(), 1);
        QVERIFY(FBoxes.Last().Text.contains(QStringLiteral("'mucho' no es un importe válido")));
        QCOMPARE(table->currentIndex(), total);
        QCOMPARE(table->indexWidget(total), editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("75"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(table->currentIndex(), notas);
        auto* notasEditor = qobject_cast<QLineEdit*>(table->indexWidget(notas));
        QVERIFY(notasEditor);
        notasEditor->selectAll();
        QTest::keyClicks(notasEditor, QStringLiteral("cambiada"));
        QTest::keyClick(notasEditor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QVERIFY(fx.view->PostEditor());
        fx.lineas.Post();
        QCOMPARE(fx.DbCount(QStringLiteral("id_linea = 1 and Total_MORVE = 75 and Notas = 'cambiada'")), 1);

        // on the new-item row the first write makes the record; Enter goes on to its next cell
        fx.view->SetNewItemRowVisible(true);
        // The new-item row is always the last model row.
        const int nueva = fx.view->Model()->rowCount() - 1;
        QVERIFY(fx.view->Model()->IsNewItemRow(nueva));
        const QModelIndex notasNueva = fx.view->Model()->index(nueva, fx.view->ColumnIndex(QStringLiteral("Notas")));
        table->setCurrentIndex(notasNueva);
        table->edit(notasNueva);
        auto* nuevaEditor = qobject_cast<QLineEdit*>(table->indexWidget(notasNueva));
        QVERIFY(nuevaEditor);
        QTest::keyClicks(nuevaEditor, QStringLiteral("cuarta"));
        QTest::keyClick(nuevaEditor, Qt::Key_Return);
        // Typing into the new-item row inserts a record, so the count grows by two rows' worth:
        // the new record plus the new-item row again. QTRY waits for the rows to appear.
        QTRY_COMPARE(fx.view->Model()->rowCount(), nueva + 2);
        QCoreApplication::processEvents();
        const QModelIndex activo = fx.view->Model()->index(nueva, fx.view->ColumnIndex(QStringLiteral("Activo")));
        // Enter moves on to Activo, the next visible column after Notas. The record stays in
        // Insert until posted.
        QCOMPARE(table->currentIndex(), activo);
        QCOMPARE(fx.lineas.State(), db::DataSetState::Insert);
        fx.lineas.Post();
        QCOMPARE(fx.DbCount(QStringLiteral("Notas = 'cuarta'")), 1);
    }

    // A box takes the focus from the cell editor while it shows: the refused text is reported once, by Enter,
    // by Tab and by the navigator alike, and the editor stays open.
    void aRefusedTextIsReportedOnce()
    {
        // Moves the focus to Taker while a box is shown and puts it back afterwards. The editor
        // thus loses and regains focus during the report, which must not report the refused text a
        // second time.
        struct FocusTakingBoxes : ScriptedMessageBoxService {
            QWidget* Taker = nullptr;
            int Show(const QString& text, const QString& caption, unsigned flags) override
            {
                // A QPointer, so a widget destroyed while the box was up is not refocused.
                QPointer<QWidget> before = QApplication::focusWidget();
                if (Taker) Taker->setFocus();
                const int r = ScriptedMessageBoxService::Show(text, caption, flags);
                if (before) before->setFocus();
                return r;
            }
        } boxes;
        // Declared before fx, so the replacement boxes object outlives the grid that shows boxes
        // through it.
        ScopedMessageBoxService scoped(&boxes);
        Fixture fx;
        auto* taker = new QLineEdit(&fx.window);
        fx.window.layout()->addWidget(taker);
        taker->show();
        boxes.Taker = taker;
        fx.view->SetTabMovesBetweenCells(true);
        QTableView* table = fx.view->Table();
        const QModelIndex total = fx.view->Model()->index(0, fx.view->ColumnIndex(QStringLiteral("Total_MORVE")));
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            table->setFocus();
            table->setCurrentIndex(total);
            table->edit(total);
            auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(total));
            QVERIFY(editor);
            editor->setFocus();
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("Lamina"));
            // Cleared just before the key, so exactly one record counts as one report for this
            // key.
            boxes.Clear();
            QTest::keyClick(editor, key);
            QCoreApplication::processEvents();
            QCOMPARE(boxes.Records().size(), 1);
            QCOMPARE(table->indexWidget(total), editor);
            QCOMPARE(table->currentIndex(), total);
            // After the refusal the same editor takes a good value and is posted. The second pass
            // then starts from id 1 in Browse.
            editor->setText(QStringLiteral("10"));
            QVERIFY(fx.view->PostEditor());
            fx.lineas.Post();
        }
        QCOMPARE(fx.DbCount(QStringLiteral("id_linea = 1 and Total_MORVE = 10")), 1);
    }

    // A text the field cannot take keeps the editor open; the navigator's post waits for a good one.
    void refusedCellTextStopsTheNavigator()
    {
        Fixture fx;
        QTableView* table = fx.view->Table();
        // Column 2 is Total_MORVE on row 0 (id 1).
        const QModelIndex cell = fx.view->Model()->index(0, 2);
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(cell));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("mucho"));
        QCoreApplication::processEvents();
        // Post is refused: an error box, the dataset stays in Edit and the editor stays open.
        // Nothing reaches the database until "75" is given.
        QTest::mouseClick(fx.view->Navigator()->ButtonWidget(nbPost), Qt::LeftButton);
        QCOMPARE(FBoxes.Records().size(), 1);
        QCOMPARE(FBoxes.Last().Icon, BoxIcon::Error);
        QVERIFY(FBoxes.Last().Text.contains(QStringLiteral("'mucho' no es un importe válido")));
        QCOMPARE(fx.lineas.State(), db::DataSetState::Edit);
        QCOMPARE(table->indexWidget(cell), editor);
        editor->setText(QStringLiteral("75"));
        QTest::mouseClick(fx.view->Navigator()->ButtonWidget(nbPost), Qt::LeftButton);
        QCOMPARE(fx.lineas.State(), db::DataSetState::Browse);
        QCOMPARE(fx.DbCount(QStringLiteral("id_linea = 1 and Total_MORVE = 75")), 1);
    }

    void newItemRowAppends()
    {
        Fixture fx;
        fx.view->SetNewItemRowVisible(true);
        DatasetModel* m = fx.view->Model();
        // Three data rows plus the new-item row at index 3.
        QCOMPARE(m->rowCount(), 4);
        QVERIFY(m->IsNewItemRow(3));
        // Writing Notas (column 3) into the new-item row starts an insert.
        QVERIFY(m->setData(m->index(3, 3), QStringLiteral("nueva"), Qt::EditRole));
        QCOMPARE(fx.lineas.State(), db::DataSetState::Insert);
        // The extra model row appears only after events run.
        QTest::qWait(1);
        QCOMPARE(m->rowCount(), 5);  // the new row, then the new-item row again
        fx.lineas.Post();
        // Four rows in the database once the inserted one is posted.
        QCOMPARE(fx.DbCount(), 4);
    }

    void findPanelAndIncrementalSearch()
    {
        Fixture fx;
        fx.view->SetFindPanelVisible(true);
        // Matching ignores case: "SEG" matches only "segunda", so rows without a match are hidden
        // and the current record moves to the match, record 2.
        fx.view->SetFindText(QStringLiteral("SEG"));
        QVERIFY(fx.view->Table()->isRowHidden(0));
        QVERIFY(!fx.view->Table()->isRowHidden(1));
        QCOMPARE(fx.lineas.RecNo(), 2);
        // the panel's buttons: the next match, then an empty text
        fx.view->SetFindText(QStringLiteral("era"));
        QCOMPARE(fx.lineas.RecNo(), 1);
        QTest::mouseClick(fx.view->FindNextButton(), Qt::LeftButton);
        QCOMPARE(fx.lineas.RecNo(), 3);
        QTest::mouseClick(fx.view->FindClearButton(), Qt::LeftButton);
        QVERIFY(fx.view->FindText().isEmpty());
        QVERIFY(!fx.view->Table()->isRowHidden(1));

        // Read-only removes the editable flag. Typing on the table then searches Notas by prefix
        // instead of editing, and "te" finds "tercera".
        fx.view->SetReadOnly(true);
        QVERIFY(!(fx.view->Model()->flags(fx.view->Model()->index(0, 3)) & Qt::ItemIsEditable));
        fx.view->SetIncrementalSearchField(QStringLiteral("Notas"));
        fx.view->Table()->setFocus();
        QTest::keyClicks(fx.view->Table(), QStringLiteral("te"));
        QCOMPARE(fx.lineas.FieldByName(QStringLiteral("Notas")).AsString(), QStringLiteral("tercera"));
    }

    void rowsAreReadOnDemand()
    {
        Fixture fx;
        QSqlQuery q(fx.conn->SqlDatabase());
        // The recursive query adds 2000 rows to the fixture's three, 2003 in all.
        q.exec(
            QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                           "insert into Lineas (Notas) select 'fila ' || i from n"));
        db::Query big(fx.conn.get());
        big.SetSQL(QStringLiteral("select id_linea, Notas from Lineas"));
        // With blocks of 50 rows, opening reads only part of the result. So the grid's row count
        // is still under 2003.
        big.SetFetchBlockSize(50);
        big.Open();
        db::DataSource dts(&big);
        DBTableView grid;
        grid.resize(300, 200);
        // No columns are added, so the grid makes one for each of the query's two fields.
        grid.SetDataSource(&dts);  // columns from the fields
        grid.show();
        QCOMPARE(grid.ColumnCount(), 2);
        QVERIFY(!big.FetchedAll());
        QVERIFY(grid.Model()->rowCount() < 2003);
        // Last reads the remaining rows. After the events, the grid's focus is on the last
        // zero-based row, 2002.
        big.Last();  // moving far reads to there, and the grid follows
        QTest::qWait(1);
        QCOMPARE(grid.FocusedRow(), 2002);
    }

    void navigator()
    {
        Fixture fx;
        DBNavigator* nav = fx.view->Navigator();
        fx.lineas.SetRecNo(2);
        // Record 2 of the 3 fixture rows.
        QCOMPARE(nav->InfoText(), QStringLiteral("2 de 3"));
        QVERIFY(nav->ButtonVisible(nbInsert));
        QVERIFY(!nav->ButtonVisible(nbAppend));

        QList<int> clicked;
        // Every click is recorded. Setting done for nbEdit alone means the navigator skips its own
        // edit, and the dataset stays in Browse.
        nav->SetOnButtonClick([&](int index, bool& done) {
            clicked << index;
            done = index == nbEdit;  // handled by the window
        });
        nav->ClickButton(nbEdit);
        QCOMPARE(fx.lineas.State(), db::DataSetState::Browse);

        nav->SetConfirmDelete(true);
        // With confirmation on, Cancel keeps all three rows and OK deletes record 2. The current
        // record then becomes the second of the two left.
        FBoxes.Answer(IDCANCEL);
        nav->ClickButton(nbDelete);
        QCOMPARE(FBoxes.Records().size(), 1);
        QCOMPARE(FBoxes.Last().Text, DBNavigator::DeleteConfirmationText());
        QCOMPARE(fx.DbCount(), 3);
        FBoxes.Answer(IDOK);
        nav->ClickButton(nbDelete);
        QCOMPARE(fx.DbCount(), 2);
        QCOMPARE(nav->InfoText(), QStringLiteral("2 de 2"));

        const int custom = nav->AddCustomButton(QStringLiteral("Copiar permiso de otro usuario"));
        // The first custom button takes index nbCustomFirst.
        QCOMPARE(custom, int(nbCustomFirst));
        nav->ClickButton(custom);
        // The cancelled delete still reached the handler, so nbDelete appears twice.
        QCOMPARE(clicked, (QList<int>{nbEdit, nbDelete, nbDelete, custom}));

        // a failing action shows one box and changes nothing
        nav->SetOnButtonClick({});
        nav->SetConfirmDelete(false);
        fx.lineas.Close();
        fx.lineas.SetSQL(QStringLiteral("select * from Lineas where 1 = 0"));
        fx.lineas.Open();
        FBoxes.Clear();
        nav->ClickButton(nbDelete);
        QCOMPARE(FBoxes.Records().size(), 1);
        QCOMPARE(FBoxes.Last().Icon, BoxIcon::Error);
    }

    // Auto width: the columns fill the data area, each in proportion to the width it was given (a column
    // without one counts as the header's default), at any size of the grid; a button column keeps its width.
    void autoWidthKeepsTheProportions_data()
    {
        // Widths are given for Notas, Comentario, Cantidad and Total_MORVE, in that order, as far
        // as the list goes. The other columns are hidden.
        QTest::addColumn<QList<int>>("widths");  // of the visible columns, 0: none given
        QTest::addColumn<int>("gridWidth");
        QTest::newRow("line items") << QList<int>{30, 150, 30, 200} << 760;
        QTest::newRow("line items, narrow") << QList<int>{30, 150, 30, 200} << 420;
        QTest::newRow("template lines") << QList<int>{200, 60, 150} << 900;
        QTest::newRow("one given, one not") << QList<int>{300, 0} << 700;
    }
    void autoWidthKeepsTheProportions()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, gridWidth);
        Fixture fx;
        DBTableView* v = fx.view;
        const QStringList campos{QStringLiteral("Notas"), QStringLiteral("Comentario"), QStringLiteral("Cantidad"),
                                 QStringLiteral("Total_MORVE")};
        QList<int> columnas;
        for (int c = 0; c < v->ColumnCount(); ++c) {
            // Columns are matched by field name through their position in campos. A position at or
            // past the end of widths hides the column.
            const int i = int(campos.indexOf(v->ColumnAt(c).FieldName));
            v->ColumnAt(c).Visible = i >= 0 && i < widths.size();
            if (v->ColumnAt(c).Visible) v->ColumnAt(c).Width = widths.at(i);
        }
        for (int i = 0; i < widths.size(); ++i) columnas << v->ColumnIndex(campos.at(i));
        // The column count before the add, and so the index of the button column added next.
        const int boton = int(v->ColumnCount());
        v->AddButtonColumn(QStringLiteral("btnVer"), QStringLiteral("..."), [] {}).Width = 24;
        v->ColumnsChanged();
        v->SetColumnAutoWidth(true);
        fx.window.resize(gridWidth, 260);
        // The window's margins keep the grid a little narrower than the window; QTRY waits for the
        // resize to reach it.
        QTRY_VERIFY(v->width() > gridWidth - 40);
        QTableView* t = v->Table();
        const int room = t->viewport()->width();
        int total = 0;
        for (int c : columnas) total += t->columnWidth(c);
        const int anchoBoton = t->columnWidth(boton);
        total += anchoBoton;
        QVERIFY2(anchoBoton >= 24 && anchoBoton <= 30, qPrintable(QString::number(anchoBoton)));  // the header's least
        // The visible columns and the button column together fill the viewport exactly, with no
        // gap or overflow.
        QCOMPARE(total, room);
        const int def = t->horizontalHeader()->defaultSectionSize();
        int weights = 0;
        // Weights use the header's default size where no width was given. For "line items", 30 +
        // 150 + 30 + 200 = 410. A column of 150 in 700 spare pixels expects 700 * 150 / 410 ≈ 256,
        // within one pixel.
        for (int w : widths) weights += w > 0 ? w : def;
        for (int i = 0; i < widths.size(); ++i) {
            const double expected = double(room - anchoBoton) * (widths.at(i) > 0 ? widths.at(i) : def) / weights;
            QVERIFY2(qAbs(t->columnWidth(columnas.at(i)) - expected) <= 1.0,
                     qPrintable(QStringLiteral("column %1: %2, expected %3")
                                    .arg(i)
                                    .arg(t->columnWidth(columnas.at(i)))
                                    .arg(expected)));
        }
    }

    // An amount whose share of the width is too small for it is shown whole: its column takes what the value
    // needs, the others share the rest by their proportions, and the columns still end at the grid's edge. A
    // larger amount typed later widens it again.
    void autoWidthNeverCutsAnAmount()
    {
        Fixture fx;
        QSqlQuery q(fx.conn->SqlDatabase());
        // The change is made in the database, so the query is reopened to read 18500.
        QVERIFY(q.exec(QStringLiteral("update Lineas set Total_MORVE = 18500 where id_linea = 1")));
        fx.lineas.Close();
        fx.lineas.Open();
        DBTableView* v = fx.view;
        const QHash<QString, int> widths{
            {QStringLiteral("Notas"), 200}, {QStringLiteral("Total_MORVE"), 60}, {QStringLiteral("Comentario"), 150}};
        for (int c = 0; c < v->ColumnCount(); ++c) {
            GridColumn& col = v->ColumnAt(c);
            col.Visible = widths.contains(col.FieldName);
            // Hidden columns get 0 from value(); only the three listed ones keep a width.
            col.Width = widths.value(col.FieldName);
        }
        v->ColumnsChanged();
        v->SetColumnAutoWidth(true);
        fx.window.resize(300, 260);
        QTableView* t = v->Table();
        const int notas = v->ColumnIndex(QStringLiteral("Notas"));
        const int importe = v->ColumnIndex(QStringLiteral("Total_MORVE"));
        const int comentario = v->ColumnIndex(QStringLiteral("Comentario"));
        // The six pixels leave room for the cell's margins around the text.
        const auto wholeAt = [&](int row) {
            const QString text = v->Model()->index(row, importe).data().toString();
            return t->columnWidth(importe) >= t->fontMetrics().horizontalAdvance(text) + 6;
        };
        QTRY_VERIFY(wholeAt(0));
        QCOMPARE(v->Model()->index(0, importe).data().toString(), QStringLiteral("$18,500.00"));
        // The amount's proportional share is 60 of 410 weights. It must be wider than that,
        // because "$18,500.00" does not fit in its share of a 300-pixel window.
        QVERIFY(t->columnWidth(importe) > (t->viewport()->width() * 60) / 410 + 1);  // more than its share
        QCOMPARE(t->columnWidth(notas) + t->columnWidth(importe) + t->columnWidth(comentario), t->viewport()->width());
        // The other two still split the rest in their 200 : 150 ratio.
        QVERIFY(qAbs(t->columnWidth(notas) * 150.0 / 200.0 - t->columnWidth(comentario)) <= 1.0);

        fx.lineas.First();
        fx.lineas.Edit();
        // A longer value posted later must widen the column again; QTRY waits for the new layout.
        fx.lineas.FieldByName(QStringLiteral("Total_MORVE")).SetValue(QStringLiteral("1234567.89"));
        fx.lineas.Post();
        QTRY_VERIFY(wholeAt(0));
        QCOMPARE(v->Model()->index(0, importe).data().toString(), QStringLiteral("$1,234,567.89"));
    }

    // The footer sits inside the grid's frame, under the rows: the frame's bottom edge is below the footer.
    void footerInsideTheFrame()
    {
        Fixture fx;
        DBTableView* v = fx.view;
        v->SetFooterVisible(true);
        QTRY_VERIFY(v->Table()->isVisible());
        QWidget* footer = nullptr;
        // The footer is taken as the visible direct child of the table's parent that is not the
        // table.
        for (QWidget* w : v->Table()->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != v->Table() && w->isVisible()) footer = w;
        QVERIFY(footer);
        auto* frame = qobject_cast<QFrame*>(v->Table()->parentWidget());
        QVERIFY(frame);
        QVERIFY(v->FrameWidth() > 0);
        QVERIFY(frame->contentsRect().contains(footer->geometry()));
        // Only the outer frame draws a border; the table's own frame is 0, so no second border is
        // drawn.
        QCOMPARE(v->Table()->frameWidth(), 0);
        v->SetFrameVisible(false);
        QCOMPARE(v->FrameWidth(), 0);
    }

    // A progress column writes its figure as the bound bars do: "100%", "50%", not the bare number.
    void progressCellsWriteAPercentage()
    {
        // A proxy style that records the text of every progress bar drawn. drawControl is const,
        // hence the const_cast to append.
        struct Recorder : QProxyStyle {
            QStringList texts;
            void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
            {
                if (e == CE_ProgressBar)
                    const_cast<Recorder*>(this)->texts << static_cast<const QStyleOptionProgressBar*>(o)->text;
                QProxyStyle::drawControl(e, o, p, w);
            }
        };
        Fixture fx;
        QSqlQuery q(fx.conn->SqlDatabase());
        // Rows 1, 2 and 3 get 100, 50 and 12.5. The first three bars drawn must read "100%", "50%"
        // and "13%", with 12.5 rounded.
        QVERIFY(
            q.exec(QStringLiteral("update Lineas set Cantidad = case id_linea when 1 then 100 when 2 then 50 "
                                  "else 12.5 end")));
        fx.lineas.Close();
        fx.lineas.Open();
        DBTableView* v = fx.view;
        v->ColumnAt(v->ColumnIndex(QStringLiteral("Cantidad"))).Editor = ColumnEditor::Progress;
        v->ColumnsChanged();
        auto* recorder = new Recorder;
        v->Table()->setStyle(recorder);
        recorder->texts.clear();
        v->Table()->viewport()->grab();
        QCOMPARE(recorder->texts.mid(0, 3), (QStringList{"100%", "50%", "13%"}));
        // QWidget::setStyle does not take ownership, so the table gets its style back before the
        // recorder is deleted.
        v->Table()->setStyle(nullptr);
        delete recorder;
        QCOMPARE(PercentText(12.5, 0, 100), QStringLiteral("13%"));
        QCOMPARE(PercentText(3, 0, 4), QStringLiteral("75%"));
    }

    // Every button shows an icon of its own, drawn without fonts, and no text.
    void navigatorButtonsHaveDrawnIcons()
    {
        DBNavigator nav;
        QList<int> all;
        // Every built-in button index below nbCustomFirst, plus the one custom button added at
        // nbCustomFirst, hence the <= in the loop below.
        for (int i = 0; i < nbCustomFirst; ++i) all << i;
        nav.SetVisibleButtons(all);
        nav.AddCustomButton(QStringLiteral("Copiar"));
        QList<QImage> images;
        for (int i = 0; i <= nbCustomFirst; ++i) {
            QToolButton* b = nav.ButtonWidget(i);
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
            const QImage img = b->icon().pixmap(QSize(16, 16)).toImage();
            QVERIFY2(!img.isNull(), qPrintable(QString::number(i)));
            int inked = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) inked += qAlpha(img.pixel(x, y)) > 128;
            QVERIFY2(inked >= 6, qPrintable(QString::number(i)));
            // Each icon must differ from all those before it.
            QVERIFY2(!images.contains(img), qPrintable(QString::number(i)));
            images << img;
            // drawn at the size asked (a high-density screen's), and greyed where the button is disabled
            QCOMPARE(b->icon().pixmap(QSize(32, 32)).size(), QSize(32, 32));
            QVERIFY2(b->icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage() != img, qPrintable(QString::number(i)));
        }
        nav.resize(nav.sizeHint());
        QDir().mkpath(testsupport::ArtefactFolder());
        QVERIFY(nav.grab().save(testsupport::ArtefactFolder() + QStringLiteral("/navigator_buttons.png")));
    }

    // The navigator, find panel and grid read their texts from the loaded table, and their own Spanish
    // texts, the same as the shipped file's, when nothing is loaded.
    void textsComeFromTheTranslationTable()
    {
        testsupport::TestFolder folder;
        // Every key gets "T:" plus its own name, so each text shows which key it came from. The
        // record-info template and the invalid-amount text get real patterns so the filled-in
        // values can be checked.
        QString ini = QStringLiteral("[2058]\n");
        for (const QString& key : Translation::Keys()) {
            if (key == QLatin1String(TextKeys::NavigatorInfoText))
                ini += key + QStringLiteral("=[RecordIndex] of [RecordCount]\n");
            else if (key == QLatin1String(TextKeys::GridInvalidCurrency))
                ini += key + QStringLiteral("=bad amount %1\n");
            else
                ini += key + QStringLiteral("=T:") + key + u'\n';
        }
        const QString file = folder.File(QStringLiteral("cxsp.ini"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini.toUtf8());
        }
        QVERIFY(Translation::Load(file, 2058));
        // Clears the loaded table when the test function returns, even when a check fails early.
        struct Cleared {
            ~Cleared() { Translation::Clear(); }
        } cleared;
        {
            // The fixture lives in its own block, so its grid is gone before the file is rewritten
            // and reloaded.
            Fixture fx;
            DBNavigator* nav = fx.view->Navigator();
            QCOMPARE(nav->ButtonHint(nbFirst), QStringLiteral("T:Navigator.First"));
            QCOMPARE(nav->ButtonHint(nbNextPage), QStringLiteral("T:Navigator.NextPage"));
            QCOMPARE(nav->ButtonHint(nbFilter), QStringLiteral("T:Navigator.Filter"));
            QCOMPARE(nav->ButtonWidget(nbPost)->toolTip(), QStringLiteral("T:Navigator.Post"));
            fx.lineas.SetRecNo(2);
            QCOMPARE(nav->InfoText(), QStringLiteral("2 of 3"));
            nav->SetConfirmDelete(true);
            FBoxes.Answer(IDCANCEL);
            nav->ClickButton(nbDelete);
            QCOMPARE(FBoxes.Last().Text, QStringLiteral("T:Navigator.DeleteConfirmation"));
            QCOMPARE(FBoxes.Last().Caption, QStringLiteral("T:Navigator.DeleteConfirmationCaption"));
            QCOMPARE(fx.view->FindEdit()->placeholderText(), QStringLiteral("T:Grid.FindPlaceholder"));
            QCOMPARE(fx.view->FindNextButton()->text(), QStringLiteral("T:Grid.FindButton"));
            QCOMPARE(fx.view->FindClearButton()->text(), QStringLiteral("T:Grid.FindClear"));
            QCOMPARE(fx.view->NoDataText(), QStringLiteral("T:Grid.NoData"));
            // a refused cell text
            FBoxes.Clear();
            const QModelIndex cell = fx.view->Model()->index(0, 2);
            fx.view->Table()->setCurrentIndex(cell);
            fx.view->Table()->edit(cell);
            auto* editor = qobject_cast<QLineEdit*>(fx.view->Table()->indexWidget(cell));
            QVERIFY(editor);
            editor->setText(QStringLiteral("x"));
            QTest::keyClick(editor, Qt::Key_Return);
            QCOMPARE(FBoxes.Records().size(), 1);
            // The refused text "x" is put in place of the %1 of the loaded pattern.
            QVERIFY(FBoxes.Last().Text.contains(QStringLiteral("bad amount x")));
        }
        // a key the file lacks, and then no file at all: the built-in texts
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A file with only Navigator.Last: that key's text is taken from it, and the other
            // keys fall back to the built-in Spanish texts.
            f.write("[2058]\nNavigator.Last=Hasta el final\n");
        }
        QVERIFY(Translation::Load(file, 2058));
        {
            DBNavigator nav;
            QCOMPARE(nav.ButtonHint(nbLast), QStringLiteral("Hasta el final"));
            QCOMPARE(nav.ButtonHint(nbFirst), QStringLiteral("Primer registro"));
            QCOMPARE(nav.InfoTextTemplate(), QStringLiteral("[RecordIndex] de [RecordCount]"));
        }
        // the language's section with no texts is loaded, empty; a file without it loads nothing
        for (const auto& [contents, loads] :
             {std::pair{QByteArray("[2058]\n[1033]\nNavigator.Last=To the end\n"), true},
              std::pair{QByteArray("[1033]\nNavigator.Last=To the end\n"), false}}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
            f.close();
            QCOMPARE(Translation::Load(file, 2058), loads);
            QCOMPARE(Translation::Active(), loads);
            QCOMPARE(Translation::Count(), 0);
            QCOMPARE(Translation::Text(TextKeys::NavigatorLast), QStringLiteral("Último registro"));
        }
        Translation::Clear();
        DBTableView grid;
        QCOMPARE(grid.FindEdit()->placeholderText(), QStringLiteral("Buscar..."));
        QCOMPARE(grid.NoDataText(), QStringLiteral("<No hay datos para mostrar>"));
        QCOMPARE(DBNavigator::DeleteConfirmationText(), QStringLiteral("¿Eliminar el registro?"));
    }

    // The shipped file carries every key the window layer reads, with the built-in text, and nothing else.
    void shippedTranslationFileHasEveryText()
    {
        // The file shipped with the sources, reached through the path given at build time.
        const QString file = QStringLiteral(VRX_SOURCE_DIR "/resources/cxsp.ini");
        QVERIFY(Translation::Load(file, 2058));
        struct Cleared {
            ~Cleared() { Translation::Clear(); }
        } cleared;
        // Exactly as many texts as keys, so there is nothing extra.
        QCOMPARE(Translation::Count(), Translation::Keys().size());
        for (const QString& key : Translation::Keys()) {
            const QByteArray k = key.toLatin1();
            // The fallback "<missing>" makes an absent key fail the comparison instead of matching
            // the default.
            QCOMPARE(Translation::Text(key, QStringLiteral("<missing>")), Translation::DefaultText(k.constData()));
        }
    }

    void cardViewTogglesChecks()
    {
        Fixture fx;
        DBCardView cards;
        cards.CaptionField = QStringLiteral("Notas");
        cards.SetDataSource(&fx.lineas.source);
        cards.AddColumn(QStringLiteral("Notas"));
        cards.AddColumn(QStringLiteral("Activo"), QStringLiteral("Permiso"));
        cards.resize(300, 300);
        cards.show();
        QCOMPARE(cards.CardRowCount(), 1);
        QCOMPARE(cards.Model()->rowCount(), 3);
        // FocusRow counts from 0, so card 2 is record 3.
        cards.FocusRow(2);
        QCOMPARE(fx.lineas.RecNo(), 3);
        // Card 1, field 1 is id 2's Activo (shown as "Permiso"), which was 0. After the post, ids
        // 1 and 2 are active, a count of 2.
        const QModelIndex check = cards.Model()->index(1, 1);
        QVERIFY(cards.Model()->setData(check, Qt::Checked, Qt::CheckStateRole));
        fx.lineas.Post();
        QCOMPARE(fx.DbCount(QStringLiteral("Activo = 1")), 2);
        QVERIFY(cards.grab().save(testsupport::ArtefactFolder() + QStringLiteral("/card_view.png")));
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
