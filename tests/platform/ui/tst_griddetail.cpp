// The grid's detail level over real datasets: a row opens with a click on its box or the + key and shows
// only its own detail rows (the detail dataset holds every row of its table), one row open at a time and it
// is the focused one, the nested view edits and appends rows that reach the database with their master's
// key, the open row follows posts of its master, the separate edit form, context menus, and the activity
// indicator.
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridDetail.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "support/GridWindow.h"
#include "support/Typing.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include "platform/ui/DataControls.h"

using namespace ui;

namespace {

const char* kDdl = R"(
create table Lineas (id_linea integer primary key autoincrement, Notas varchar(50));
create table Sub (id_sub integer primary key autoincrement, id_linea bigint, Texto text);
insert into Lineas (Notas) values ('uno');
insert into Lineas (Notas) values ('dos');
insert into Lineas (Notas) values ('tres');
insert into Sub (id_linea, Texto) values (1, 'a de uno');
insert into Sub (id_linea, Texto) values (2, 'a de dos');
insert into Sub (id_linea, Texto) values (1, 'b de uno');
insert into Sub (id_linea, Texto) values (9, 'de ninguna');
)";

struct Fixture : testsupport::GridDatabase {
    testsupport::OpenQuery lineas{conn.get(), QStringLiteral("select * from Lineas order by id_linea")};
    // the whole table, as the module's sub-item datasets are
    testsupport::OpenQuery subs{conn.get(), QStringLiteral("select * from Sub order by id_sub")};
    QWidget window;
    DBTableView* view = nullptr;
    GridDetailLevel* level = nullptr;
    Fixture() : GridDatabase(kDdl)
    {
        view = testsupport::AddGrid(window);
        view->SetDataSource(&lineas.source);
        view->AddColumn(QStringLiteral("id_linea")).Visible = false;
        view->AddColumn(QStringLiteral("Notas"), QStringLiteral("Notas"));
        view->SetNewItemRowVisible(true);
        view->SetColumnAutoWidth(true);
        level = new GridDetailLevel(view);
        DBTableView* s = level->View();
        s->AddColumn(QStringLiteral("Texto"), QStringLiteral("Texto")).Editor = ColumnEditor::Memo;
        s->SetDataSource(&subs.source);
        s->SetColumnAutoWidth(true);
        s->SetNavigatorVisible(true);
        s->Navigator()->SetVisibleButtons({nbInsert, nbDelete, nbEdit, nbPost, nbCancel});
        level->SetKeys(QStringLiteral("id_linea"), QStringLiteral("id_linea"));
        testsupport::ShowGridWindow(window, 560, 380);
    }
    QStringList Shown() const
    {
        QStringList t;
        DatasetModel* m = level->View()->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (!m->IsNewItemRow(r)) t << m->CellText(r, 0);
        return t;
    }
    void ClickBox(int row)
    {
        QHeaderView* h = view->Table()->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, level->ExpanderRect(row).center());
        settle();
    }
    void Key(Qt::Key k, int row)
    {
        QTableView* t = view->Table();
        t->setFocus();
        t->setCurrentIndex(view->Model()->index(row, 1));
        QTest::keyClick(t, k);
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    int DbCount(const QString& where) const { return GridDatabase::DbCount(QStringLiteral("Sub"), where); }
};

}  // namespace

class TestGridDetail : public testsupport::GridTestCase {
    Q_OBJECT

private slots:
    void init() { FBoxes.Clear(); }

    void aRowShowsOnlyItsOwnDetailRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("two rows, by the box") << 0 << false << QStringList{"a de uno", "b de uno"};
        QTest::newRow("one row, by the + key") << 1 << true << QStringList{"a de dos"};
        QTest::newRow("none, by the + key") << 2 << true << QStringList{};
    }
    void aRowShowsOnlyItsOwnDetailRows()
    {
        QFETCH(int, row);
        QFETCH(bool, byKey);
        QFETCH(QStringList, shown);
        Fixture fx;
        QCOMPARE(fx.level->ExpandedRow(), -1);
        QVERIFY(!fx.level->DetailHost()->isVisible());
        if (byKey)
            fx.Key(Qt::Key_Plus, row);
        else
            fx.ClickBox(row);
        QCOMPARE(fx.level->ExpandedRow(), row);
        QCOMPARE(fx.lineas.RecNo(), row + 1);
        QCOMPARE(fx.Shown(), shown);
        // through the range link: the detail dataset itself holds just that stretch now
        QCOMPARE(fx.subs.RecordCount(), int(shown.size()));
        // nested under its row, inside the row's own height
        QTableView* t = fx.view->Table();
        const int base = fx.level->BaseRowHeight();
        QWidget* host = fx.level->DetailHost();
        QVERIFY(host->isVisible());
        QCOMPARE(host->parentWidget(), t->viewport());
        QCOMPARE(host->y(), t->rowViewportPosition(row) + base);
        QCOMPARE(t->rowHeight(row), base + host->height());
        QVERIFY(host->height() > base);
        if (row == 0) {
            QDir().mkpath(testsupport::ArtefactFolder());
            QVERIFY(fx.window.grab().save(testsupport::ArtefactFolder() + QStringLiteral("/griddetail_expanded.png")));
        }
        // the - key and the box close it again
        if (byKey)
            fx.Key(Qt::Key_Minus, row);
        else
            fx.ClickBox(row);
        QCOMPARE(fx.level->ExpandedRow(), -1);
        QVERIFY(!host->isVisible());
        QCOMPARE(t->rowHeight(row), base);
    }

    void oneRowIsOpenAndItIsTheFocusedOne()
    {
        Fixture fx;
        fx.ClickBox(0);
        QCOMPARE(fx.level->ExpandedRow(), 0);
        // opening another closes the first
        fx.ClickBox(1);
        QCOMPARE(fx.level->ExpandedRow(), 1);
        QCOMPARE(fx.view->Table()->rowHeight(0), fx.level->BaseRowHeight());
        QCOMPARE(fx.Shown(), QStringList{"a de dos"});
        // focusing another row closes it: its rows would be another row's
        fx.view->Table()->setCurrentIndex(fx.view->Model()->index(2, 1));
        Fixture::settle();
        QCOMPARE(fx.level->ExpandedRow(), -1);
        QVERIFY(!fx.level->DetailHost()->isVisible());
        // the new-item row has no detail
        QVERIFY(!fx.level->Expand(fx.view->Model()->NewItemRow()));
        QCOMPARE(fx.level->ExpandedRow(), -1);
    }

    void typingIntoTheNestedViewReachesTheDatabase()
    {
        Fixture fx;
        fx.ClickBox(0);
        DBTableView* s = fx.level->View();
        QTableView* st = s->Table();
        QCOMPARE(s->Navigator()->InfoText(), QStringLiteral("1 de 2"));
        // change the first row: F2 opens the cell, the text is typed, Enter writes it
        st->setFocus();
        st->setCurrentIndex(s->Model()->index(0, 0));
        QTest::keyClick(st, Qt::Key_F2);
        QWidget* editor = st->indexWidget(s->Model()->index(0, 0));
        QVERIFY(editor);
        QMetaObject::invokeMethod(editor, "selectAll");
        QTest::keyClicks(editor, QStringLiteral("cambiada"));
        QCOMPARE(fx.subs.State(), db::DataSetState::Edit);
        QTest::keyClick(editor, Qt::Key_Return);
        Fixture::settle();  // the navigator takes in the edit state
        QTest::mouseClick(s->Navigator()->ButtonWidget(nbPost), Qt::LeftButton);
        QCOMPARE(fx.DbCount(QStringLiteral("id_sub = 1 and Texto = 'cambiada'")), 1);

        // a new row through the navigator takes its master's key
        QTest::mouseClick(s->Navigator()->ButtonWidget(nbInsert), Qt::LeftButton);
        Fixture::settle();
        QCOMPARE(fx.subs.State(), db::DataSetState::Insert);
        // the counter counts the open row's rows and the one being added
        QCOMPARE(s->Navigator()->InfoText(), QStringLiteral("%1 de 3").arg(fx.subs.RecNo()));
        const QModelIndex nueva = s->Model()->index(fx.subs.RecNo() - 1, 0);
        st->setCurrentIndex(nueva);
        QTest::keyClick(st, Qt::Key_F2);
        editor = st->indexWidget(nueva);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("nueva"));
        QTest::keyClick(editor, Qt::Key_Return);
        Fixture::settle();
        QTest::mouseClick(s->Navigator()->ButtonWidget(nbPost), Qt::LeftButton);
        Fixture::settle();
        QCOMPARE(FBoxes.Records().size(), 0);
        QCOMPARE(fx.DbCount(QStringLiteral("id_linea = 1 and Texto = 'nueva'")), 1);
        QCOMPARE(fx.Shown().size(), 3);
        QCOMPARE(fx.level->ExpandedRow(), 0);
        // the open row grew with its rows
        QCOMPARE(fx.view->Table()->rowHeight(0), fx.level->BaseRowHeight() + fx.level->DetailHost()->height());
    }

    // Down and Up run into, through and out of the open row's detail rows; Left on a first cell and - close.
    void arrowsRunThroughTheDetailRows()
    {
        Fixture fx;
        QTableView* t = fx.view->Table();
        QTableView* st = fx.level->View()->Table();
        fx.Key(Qt::Key_Plus, 0);
        QCOMPARE(fx.level->ExpandedRow(), 0);
        auto key = [](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            Fixture::settle();
        };
        key(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), st);
        QCOMPARE(st->currentIndex().row(), 0);
        QCOMPARE(fx.subs.FieldByName(QStringLiteral("Texto")).AsString(), QStringLiteral("a de uno"));
        key(Qt::Key_Down);
        QCOMPARE(st->currentIndex().row(), 1);
        QCOMPARE(fx.subs.FieldByName(QStringLiteral("Texto")).AsString(), QStringLiteral("b de uno"));
        // Up from the first detail row: back on the open row, still open
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), t);
        QCOMPARE(t->currentIndex().row(), 0);
        QCOMPARE(fx.level->ExpandedRow(), 0);
        // Down past the last detail row: the next line, which closes the open one
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), t);
        QCOMPARE(t->currentIndex().row(), 1);
        QCOMPARE(fx.lineas.RecNo(), 2);
        QCOMPARE(fx.level->ExpandedRow(), -1);
        // a row with one detail row
        key(Qt::Key_Plus);
        QCOMPARE(fx.level->ExpandedRow(), 1);
        QCOMPARE(fx.Shown(), QStringList{"a de dos"});
        key(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), st);
        // Left on the detail's first cell closes the row, the focus back on it
        key(Qt::Key_Left);
        QCOMPARE(fx.level->ExpandedRow(), -1);
        QCOMPARE(QApplication::focusWidget(), t);
        QCOMPARE(t->currentIndex().row(), 1);
        // and on the line's first cell
        key(Qt::Key_Plus);
        QCOMPARE(fx.level->ExpandedRow(), 1);
        key(Qt::Key_Left);
        QCOMPARE(fx.level->ExpandedRow(), -1);
        QCOMPARE(FBoxes.Records().size(), 0);
    }

    // With the line options (Tab between cells, cycling), Tab goes from the open row's last cell through its
    // detail cells on to the next line, Shift+Tab back; a cell's editor opened on the way takes the typing.
    void tabRunsThroughTheDetailCells()
    {
        Fixture fx;
        for (DBTableView* v : {fx.view, fx.level->View()}) {
            v->SetTabMovesBetweenCells(true);
            v->SetEnterMovesToNextCell(true);
            v->SetCellFocusCycles(true);
        }
        QTableView* t = fx.view->Table();
        QTableView* st = fx.level->View()->Table();
        fx.Key(Qt::Key_Plus, 0);
        auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
            Fixture::settle();
        };
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), st);
        QCOMPARE(st->currentIndex().row(), 0);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), t);
        QCOMPARE(t->currentIndex(), fx.view->Model()->index(0, 1));
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), st);
        QCOMPARE(st->currentIndex().row(), 1);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), t);
        QCOMPARE(t->currentIndex(), fx.view->Model()->index(1, 1));
        QCOMPARE(fx.level->ExpandedRow(), -1);

        // from an open editor: Enter writes the line's cell and opens the first detail cell
        fx.Key(Qt::Key_Plus, 0);
        t->setCurrentIndex(fx.view->Model()->index(0, 1));
        key(Qt::Key_F2);
        QWidget* editor = t->indexWidget(fx.view->Model()->index(0, 1));
        QVERIFY(editor);
        key(Qt::Key_Return);
        QTRY_VERIFY(st->indexWidget(st->model()->index(0, 0)));
        QVERIFY(st->indexWidget(st->model()->index(0, 0))->hasFocus());
        key(Qt::Key_Escape);
        QCOMPARE(FBoxes.Records().size(), 0);
    }

    // A row added with the detail's navigator takes the focus, and what is typed next is its text, not the
    // master line's; the row reaches the database under its master.
    void aNewDetailRowTakesTheTyping()
    {
        Fixture fx;
        QTableView* t = fx.view->Table();
        fx.Key(Qt::Key_Plus, 0);
        QCOMPARE(QApplication::focusWidget(), t);
        DBTableView* s = fx.level->View();
        QTest::mouseClick(s->Navigator()->ButtonWidget(nbInsert), Qt::LeftButton);
        Fixture::settle();
        QCOMPARE(fx.subs.State(), db::DataSetState::Insert);
        QCOMPARE(QApplication::focusWidget(), s->Table());
        QCOMPARE(s->Table()->currentIndex().row(), fx.subs.RecNo() - 1);
        testsupport::Type(QStringLiteral("nueva fila"));
        testsupport::PressEnter();
        Fixture::settle();
        QTest::mouseClick(s->Navigator()->ButtonWidget(nbPost), Qt::LeftButton);
        Fixture::settle();
        QCOMPARE(FBoxes.Records().size(), 0);
        QCOMPARE(fx.DbCount(QStringLiteral("id_linea = 1 and Texto = 'nueva fila'")), 1);
        QCOMPARE(fx.lineas.State(), db::DataSetState::Browse);
        QCOMPARE(fx.lineas.FieldByName(QStringLiteral("Notas")).AsString(), QStringLiteral("uno"));
        // the navigator's edit button does the same for the focused detail row
        t->setFocus();
        QTest::mouseClick(s->Navigator()->ButtonWidget(nbEdit), Qt::LeftButton);
        Fixture::settle();
        QCOMPARE(fx.subs.State(), db::DataSetState::Edit);
        QCOMPARE(QApplication::focusWidget(), s->Table());
    }

    void theOpenRowFollowsItsMaster()
    {
        Fixture fx;
        fx.ClickBox(1);
        // a post of the master rebuilds its rows: the same line stays open, in its place
        fx.lineas.Edit();
        fx.lineas.FieldByName(QStringLiteral("Notas")).SetAsString(QStringLiteral("dos bis"));
        fx.lineas.Post();
        Fixture::settle();
        QCOMPARE(fx.level->ExpandedRow(), 1);
        QCOMPARE(fx.Shown(), QStringList{"a de dos"});
        QVERIFY(fx.level->DetailHost()->height() > fx.level->BaseRowHeight());
        QTableView* t = fx.view->Table();
        QCOMPARE(fx.level->DetailHost()->y(), t->rowViewportPosition(1) + fx.level->BaseRowHeight());
        QCOMPARE(t->rowHeight(1), fx.level->BaseRowHeight() + fx.level->DetailHost()->height());
        // a pending master row is stored before rows can hang from it
        fx.ClickBox(1);
        fx.lineas.Append();
        fx.lineas.FieldByName(QStringLiteral("Notas")).SetAsString(QStringLiteral("cuatro"));
        Fixture::settle();
        QVERIFY(fx.level->Expand(3));
        QCOMPARE(fx.lineas.State(), db::DataSetState::Browse);
        QCOMPARE(fx.Shown(), QStringList{});
        // its line deleted, the detail closes
        fx.lineas.Delete();
        Fixture::settle();
        QCOMPARE(fx.level->ExpandedRow(), -1);
        QVERIFY(!fx.level->DetailHost()->isVisible());
    }

    void theDetailDatasetGetsItsOwnLinkBack()
    {
        auto fx = std::make_unique<Fixture>();
        fx->ClickBox(0);
        QCOMPARE(fx->subs.RecordCount(), 2);
        delete fx->level;
        QCOMPARE(fx->subs.RecordCount(), 4);
        QVERIFY(!fx->subs.MasterSource());
        QCOMPARE(fx->subs.IndexFieldNames(), QString());
    }

    // Deleting the master grid deletes its table with the nested view inside it; the table's last events
    // (a child removed) still reach the level, which must not touch the nested view that went first.
    // Run under a sanitizer build (asan, tsan) to see a fault here.
    void theMasterGridGoesWithItsNestedView()
    {
        auto fx = std::make_unique<Fixture>();
        fx->ClickBox(0);
        QVERIFY(fx->level->DetailHost()->isVisible());
        QPointer<GridDetailLevel> level(fx->level);
        QPointer<DBTableView> nested(fx->level->View());
        delete fx->view;
        QVERIFY(!nested);
        QVERIFY(!level);
    }

    void aRefusedDetailRowKeepsItsRowOpen()
    {
        Fixture fx;
        fx.subs.SetBeforePost([](db::Dataset& d) {
            if (d.FieldByName(QStringLiteral("Texto")).AsString().isEmpty())
                throw rtl::Exception(QStringLiteral("vacía"));
        });
        fx.ClickBox(0);
        fx.subs.Append();
        fx.subs.FieldByName(QStringLiteral("Texto")).SetAsString(QString());
        fx.Key(Qt::Key_Minus, 0);
        QCOMPARE(fx.level->ExpandedRow(), 0);
        QCOMPARE(FBoxes.Records().size(), 1);
        fx.subs.Cancel();
        fx.Key(Qt::Key_Minus, 0);
        QCOMPARE(fx.level->ExpandedRow(), -1);
    }

    void editFormEditsOneDetailRow_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("Aceptar stores") << true;
        QTest::newRow("Cancelar drops") << false;
    }
    void editFormEditsOneDetailRow()
    {
        QFETCH(bool, accept);
        Fixture fx;
        bool memoClicked = false;
        fx.level->View()->AddButtonColumn(QStringLiteral("Memo"), QStringLiteral("..."), [&] { memoClicked = true; });
        fx.level->SetEditFormEnabled(true);
        fx.level->SetOnEditFormInitialize([](GridEditForm& f) {
            f.SetCaption(QStringLiteral("Editar detalle"));
            f.setFixedSize(540, 480);
        });
        fx.ClickBox(0);
        QString caption;
        QSize size;
        QTimer::singleShot(50, [&] {
            auto* f = qobject_cast<GridEditForm*>(QApplication::activeModalWidget());
            if (!f) return;
            caption = f->Caption();
            size = f->size();
            QTest::mouseClick(qobject_cast<QAbstractButton*>(f->Editor(QStringLiteral("Memo"))), Qt::LeftButton);
            auto* memo = qobject_cast<QPlainTextEdit*>(f->Editor(QStringLiteral("Texto")));
            memo->setFocus();
            memo->selectAll();
            QTest::keyClicks(memo, QStringLiteral("desde la forma"));
            QTest::mouseClick(accept ? f->btnAceptar : f->btnCancelar, Qt::LeftButton);
        });
        QTableView* st = fx.level->View()->Table();
        const QRect cell = st->visualRect(fx.level->View()->Model()->index(1, 0));
        QTest::mouseDClick(st->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(!caption.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(caption, QStringLiteral("Editar detalle"));
        QCOMPARE(size, QSize(540, 480));
        QVERIFY(memoClicked);
        QCOMPARE(fx.subs.State(), db::DataSetState::Browse);
        QCOMPARE(fx.DbCount(QStringLiteral("id_sub = 3 and Texto = 'desde la forma'")), accept ? 1 : 0);
    }

    void contextMenuFocusesTheRowItOpensOn()
    {
        Fixture fx;
        QMenu menu;
        int added = 0;
        QAction* a = menu.addAction(QStringLiteral("Agregar"));
        a->setShortcut(QKeySequence(Qt::Key_Insert));
        QObject::connect(a, &QAction::triggered, [&] { ++added; });
        SetPopupMenu(fx.view, &menu);
        QTableView* t = fx.view->Table();
        const QPoint at = t->visualRect(fx.view->Model()->index(2, 1)).center();
        emit t->customContextMenuRequested(at);
        QTRY_VERIFY(menu.isVisible());
        QCOMPARE(fx.lineas.RecNo(), 3);
        menu.hide();
        // its shortcut works while the view has the focus
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Insert);
        QCOMPARE(added, 1);
    }

    // The columns the line-item windows use: a lookup with several list columns and a drop-down width, a
    // glyph button with its glyph centred in the header, a text cell with an ellipsis button, a memo of
    // several lines.
    void buttonLookupAndMemoColumns()
    {
        Fixture fx;
        DBTableView v;
        int boton = 0, elipsis = 0;
        GridColumn& l = v.AddColumn(QStringLiteral("id_linea"), QStringLiteral("Línea"));
        l.SetLookup(&fx.lineas.source, QStringLiteral("id_linea"), QStringLiteral("id_linea;Notas"), 1);
        l.ListColumnWidths = {90, 0};
        l.DropDownWidth = 450;
        GridColumn& b = v.AddButtonColumn(QStringLiteral("Buscar"), QString(), [&] { ++boton; });
        b.Glyph = QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
        b.HeaderGlyph = true;
        GridColumn& e = v.AddColumn(QStringLiteral("Texto"), QStringLiteral("Texto"));
        e.EllipsisButton = true;
        e.OnButtonClick = [&] { ++elipsis; };
        e.Editor = ColumnEditor::Memo;
        e.MemoLines = 3;
        v.ColumnsChanged();
        v.SetDataSource(&fx.subs.source);
        v.resize(520, 300);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        DatasetModel* m = v.Model();
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("uno"));  // the list's second column
        QVERIFY(!m->headerData(1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QVERIFY(m->headerData(0, Qt::Horizontal, Qt::DecorationRole).isNull());
        // three lines of text per row
        QVERIFY(v.Table()->verticalHeader()->defaultSectionSize() >= 3 * v.fontMetrics().lineSpacing());

        QTableView* t = v.Table();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(m->index(1, 1)).center());
        QCOMPARE(boton, 1);
        QCOMPARE(fx.subs.RecNo(), 2);  // the grid moved to the button's row first
        const QRect celda = t->visualRect(m->index(0, 2));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(celda.left() + 8, celda.center().y()));
        QCOMPARE(elipsis, 0);
        QTest::qWait(QApplication::doubleClickInterval() + 50);  // two clicks, not a double click
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(celda.right() - 5, celda.center().y()));
        QCOMPARE(elipsis, 1);
        QCOMPARE(fx.subs.RecNo(), 1);

        // the lookup's drop-down: its first list column 90 wide, the list at least 450
        t->setCurrentIndex(m->index(0, 0));
        t->setFocus();
        QTest::keyClick(t, Qt::Key_F2);
        auto* box = qobject_cast<DBLookupComboBox*>(t->indexWidget(m->index(0, 0)));
        QVERIFY(box);
        static_cast<QComboBox*>(box)->showPopup();
        auto* lista = qobject_cast<QTableView*>(box->view());
        QVERIFY(lista);
        QCOMPARE(lista->columnWidth(0), 90);
        QVERIFY(lista->window()->width() >= 450);
        static_cast<QComboBox*>(box)->hidePopup();
        QDir().mkpath(testsupport::ArtefactFolder());
        QVERIFY(v.grab().save(testsupport::ArtefactFolder() + QStringLiteral("/gridcolumns.png")));
    }

    void activityIndicatorRunsOnlyWhileActive()
    {
        ActivityIndicator aci;
        aci.resize(aci.sizeHint());
        aci.show();
        QVERIFY(!aci.Active());
        QCOMPARE(aci.LitDot(), -1);
        aci.SetActive(true);
        QVERIFY(aci.Active());
        const int first = aci.LitDot();
        QTRY_VERIFY(aci.LitDot() != first);
        aci.SetActive(false);
        QCOMPARE(aci.LitDot(), -1);
        QVERIFY(aci.Transparent());
    }
};

QTEST_MAIN(TestGridDetail)
#include "tst_griddetail.moc"
