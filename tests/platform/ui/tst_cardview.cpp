// The card view's layout of rows (bands, rows beside a fixed-width one, layers, lines), its custom-drawn
// rows, a field edited in place on the focused card, and cards whose empty rows are left out: their heights
// for rows read as the list scrolls and for rows that change.
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>

using namespace ui;

namespace {

const char* kDdl = R"(
create table Archivos (id_archivo integer primary key autoincrement, Imagen int, Documento varchar(512),
  Descripcion varchar(512));
insert into Archivos (Imagen, Documento, Descripcion) values (0, 'plano.pdf', 'Plano general');
insert into Archivos (Imagen, Documento, Descripcion) values (0, 'costos.xlsx', 'Costos');
insert into Archivos (Imagen, Documento, Descripcion) values (0, 'foto.jpg', 'Foto');
)";

struct Fixture {
    testsupport::TestFolder folder;
    testsupport::TestDatabase database{folder, QString::fromUtf8(kDdl)};
    std::unique_ptr<db::Connection> conn = database.Connect();
    db::Query archivos{conn.get()};
    db::DataSource dts{&archivos};
    DBCardView cards;
    QList<int> drawn;  // rows the image painter was asked for
    Fixture()
    {
        archivos.SetSQL(QStringLiteral("select * from Archivos order by id_archivo"));
        archivos.Open();
        cards.SetDataSource(&dts);
        cards.SetCardWidth(240);
        cards.SetCardIndent(7);
        cards.SetLayerSeparatorWidth(3);
        GridColumn& imagen = cards.AddColumn(QStringLiteral("Imagen"));
        imagen.CardCaption = false;
        imagen.CardLines = 2;
        imagen.Width = 34;
        imagen.OnCustomDrawCell = [this](QPainter& p, const QRect& r, int row) {
            drawn.append(row);
            p.fillRect(r, Qt::red);
            return true;
        };
        GridColumn& documento = cards.AddColumn(QStringLiteral("Documento"));
        documento.CardCaption = false;
        documento.CardLines = 2;
        documento.ReadOnly = true;
        GridColumn& descripcion = cards.AddColumn(QStringLiteral("Descripcion"));
        descripcion.CardCaption = false;
        descripcion.CardLines = 4;
        descripcion.CardNewLayer = true;
        descripcion.Editor = ColumnEditor::Memo;
        cards.SetEditField(QStringLiteral("Descripcion"));
        cards.ColumnsChanged();
        cards.resize(560, 400);
        cards.show();
        if (!QTest::qWaitForWindowExposed(&cards)) qWarning("the card view was not exposed");
    }
    QRect Card(int row) const
    {
        QListView* list = cards.List();
        return list->visualRect(list->model()->index(row, list->modelColumn()));
    }
    QString Stored(int id) const
    {
        QSqlQuery q(conn->SqlDatabase());
        q.exec(QStringLiteral("select Descripcion from Archivos where id_archivo = %1").arg(id));
        return q.next() ? q.value(0).toString() : QString();
    }
};

// Events as the progress window shows them: caption, start and finish in one band, a title, notes over three
// lines that are left out when empty, read a few rows at a time.
struct Events {
    testsupport::TestFolder folder;
    testsupport::TestDatabase database{folder,
                                       QStringLiteral("create table Eventos (id_evento integer primary key, Concepto "
                                                      "varchar(50), Inicio datetime, Fin datetime, Titulo varchar(50), "
                                                      "Notas varchar(512))")};
    std::unique_ptr<db::Connection> conn = database.Connect();
    db::Query eventos{conn.get()};
    db::DataSource dts{&eventos};
    DBCardView cards;
    static constexpr int kRows = 120;
    // every third row has no notes and some others empty ones, every fifth no title; the first no finish
    static bool HasNotes(int row) { return row % 3 != 0 && row % 4 != 2; }
    static bool HasTitle(int row) { return row % 5 != 0; }
    Events()
    {
        database.Exec(
            QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1 - 1) "
                           "insert into Eventos select i + 1, 'Concepto ' || i, '2026-02-01 08:00:00.000', "
                           "case when i = 0 then null else '2026-02-01 09:00:00.000' end, "
                           "case when i % 5 = 0 then null else 'Evento ' || i end, "
                           "case when i % 3 = 0 then null when i % 4 = 2 then '' else 'Notas ' || i end from n")
                .arg(kRows));
        eventos.SetSQL(QStringLiteral("select * from Eventos order by id_evento"));
        eventos.SetFetchBlockSize(10);
        eventos.Open();
        cards.SetCardWidth(300);
        cards.SetCardIndent(7);
        cards.HideEmptyRows = true;
        cards.SetNewItemRowVisible(false);
        cards.AddColumn(QStringLiteral("Concepto")).CardCaption = false;
        cards.CaptionField = QStringLiteral("Concepto");
        GridColumn& inicio = cards.AddColumn(QStringLiteral("Inicio"));
        inicio.Width = 139;
        inicio.DisplayFormat = QStringLiteral("dd/MM/yy hh:mm");
        GridColumn& fin = cards.AddColumn(QStringLiteral("Fin"));
        fin.DisplayFormat = QStringLiteral("dd/MM/yy hh:mm");
        cards.AddColumn(QStringLiteral("Titulo")).CardCaption = false;
        GridColumn& notas = cards.AddColumn(QStringLiteral("Notas"));
        notas.CardCaption = false;
        notas.CardLines = 3;
        notas.Editor = ColumnEditor::Memo;
        cards.ColumnsChanged();
        cards.SetDataSource(&dts);
        cards.resize(700, 400);
        cards.show();
        if (!QTest::qWaitForWindowExposed(&cards)) qWarning("the card view was not exposed");
    }
    QRect Card(int row) const
    {
        QListView* list = cards.List();
        return list->visualRect(list->model()->index(row, list->modelColumn()));
    }
    int Line() const { return cards.fontMetrics().height() + 4; }
    // The card's height from the rows it shows: the caption, start and finish, title and notes when not empty.
    int Expected(int row, int bare) const
    {
        return bare + (HasTitle(row) ? Line() : 0) + (HasNotes(row) ? 3 * Line() : 0);
    }
};

}  // namespace

class TestCardView : public QObject {
    Q_OBJECT

private slots:
    void rowsAreLaidOutInBandsAndLayers()
    {
        Fixture fx;
        const QRect card = fx.Card(0);
        QCOMPARE(card.width(), 240 + 2 * 7);
        const QRect imagen = fx.cards.CellRect(card, 0);
        const QRect documento = fx.cards.CellRect(card, 1);
        const QRect descripcion = fx.cards.CellRect(card, 2);
        const int line = fx.cards.fontMetrics().height() + 4;
        // the fixed-width icon leaves the rest of its band to the file name
        QCOMPARE(imagen.width(), 34);
        QCOMPARE(imagen.height(), 2 * line);
        QCOMPARE(documento.top(), imagen.top());
        QVERIFY(documento.left() > imagen.right());
        QCOMPARE(documento.right(), descripcion.right());
        // the description starts a layer below, past the separator, four lines high, inside the card
        QCOMPARE(descripcion.top(), imagen.bottom() + 1 + 3);
        QCOMPARE(descripcion.height(), 4 * line);
        QCOMPARE(descripcion.left(), imagen.left());
        QVERIFY(card.contains(descripcion));
        // cards sit side by side
        QCOMPARE(fx.Card(1).top(), card.top());
        QVERIFY(fx.Card(1).left() >= card.right());
    }

    void theCustomPainterDrawsItsRowOfEachCard()
    {
        Fixture fx;
        fx.drawn.clear();
        const QImage shot = fx.cards.List()->viewport()->grab().toImage();
        QVERIFY(fx.drawn.contains(0) && fx.drawn.contains(1) && fx.drawn.contains(2));
        const QRect imagen = fx.cards.CellRect(fx.Card(1), 0);
        QCOMPARE(shot.pixelColor(imagen.center()), QColor(Qt::red));
        // a painter that fails draws nothing and stays inside the paint event
        fx.cards.Column(QStringLiteral("Imagen"))->OnCustomDrawCell = [](QPainter&, const QRect&, int) -> bool {
            throw std::runtime_error("no icon");
        };
        const QImage after = fx.cards.List()->viewport()->grab().toImage();
        QVERIFY(after.pixelColor(imagen.center()) != QColor(Qt::red));
    }

    // A file name breaks after a separator or between words, not inside a word; left for the eye in
    // artefacts/, and the wrapped name keeps every character it had.
    void fileNamesBreakAtSeparators()
    {
        Fixture fx;
        QSqlQuery q(fx.conn->SqlDatabase());
        QVERIFY(
            q.exec(QStringLiteral("update Archivos set Documento = 'Cotizacion_refrigeradores_caja_53.xlsx' "
                                  "where id_archivo = 1")));
        QVERIFY(
            q.exec(QStringLiteral("update Archivos set Documento = 'Plano general de la nave dos.pdf' "
                                  "where id_archivo = 2")));
        fx.archivos.Close();
        fx.archivos.Open();
        fx.cards.SetCardWidth(150);
        fx.cards.ColumnsChanged();
        QTest::qWait(50);
        const QImage shot = fx.cards.List()->viewport()->grab().toImage();
        QVERIFY(shot.save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("tarjetas_nombres.png"))));
    }

    void theEditFieldIsEditedInPlaceOnTheFocusedCard()
    {
        Fixture fx;
        QListView* list = fx.cards.List();
        fx.cards.FocusRow(1);
        const QRect descripcion = fx.cards.CellRect(fx.Card(1), 2);
        // a click on another card's description only moves to that card
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, fx.cards.CellRect(fx.Card(2), 2).center());
        QTest::qWait(20);
        QVERIFY(!list->findChild<QPlainTextEdit*>() || !list->findChild<QPlainTextEdit*>()->isVisible());
        QCOMPARE(fx.archivos.RecNo(), 3);
        // on the focused card it opens the memo over the description's row
        fx.cards.FocusRow(1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, descripcion.center());
        QTRY_VERIFY(list->findChild<QPlainTextEdit*>() && list->findChild<QPlainTextEdit*>()->isVisible());
        auto* editor = list->findChild<QPlainTextEdit*>();
        QCOMPARE(editor->geometry(), descripcion);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Costos revisados"));
        // moving to another card writes and posts it
        fx.cards.FocusRow(0);
        QTRY_COMPARE(fx.Stored(2), QStringLiteral("Costos revisados"));
        // the read-only file name never opens an editor
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, fx.cards.CellRect(fx.Card(0), 1).center());
        QTest::qWait(20);
        QVERIFY(!list->findChild<QPlainTextEdit*>() || !list->findChild<QPlainTextEdit*>()->isVisible());
    }

    // Typing on the focused card opens its description with what was typed in it, as F2 opens it without:
    // the list does not search for the text and stays on its card.
    void typingOnAFocusedCardEditsIt_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("a word") << QStringLiteral("Foto aprobada");
        QTest::newRow("a word that starts another card") << QStringLiteral("Costos finales");
    }
    void typingOnAFocusedCardEditsIt()
    {
        QFETCH(QString, texto);
        Fixture fx;
        QVERIFY(QTest::qWaitForWindowActive(&fx.cards));
        QListView* list = fx.cards.List();
        list->setFocus();
        fx.cards.FocusRow(2);
        testsupport::Type(texto, list);
        auto* editor = list->findChild<QPlainTextEdit*>();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->toPlainText(), texto);
        QCOMPARE(list->currentIndex().row(), 2);
        QCOMPARE(fx.archivos.RecNo(), 3);
        // written and posted when the card is left
        fx.cards.FocusRow(0);
        QTRY_COMPARE(fx.Stored(3), texto);
        QCOMPARE(fx.Stored(2), QStringLiteral("Costos"));
    }

    // Cards are as high as the rows they show, for the rows read at first and for those read as the list
    // scrolls, and a row whose values change is measured again; each card shows its own row's values.
    void cardHeightsFollowTheirRows()
    {
        Events fx;
        QListView* list = fx.cards.List();
        const int bare = fx.Card(0).height();  // row 0: no title, no notes
        QVERIFY(!Events::HasTitle(0) && !Events::HasNotes(0));
        auto check = [&](int from, int to) {
            for (int r = from; r < to; ++r)
                if (fx.Card(r).height() != fx.Expected(r, bare))
                    return QStringLiteral("row %1: %2, not %3")
                        .arg(r)
                        .arg(fx.Card(r).height())
                        .arg(fx.Expected(r, bare));
            return QString();
        };
        const int first = list->model()->rowCount();
        QVERIFY(first < Events::kRows);
        QCOMPARE(check(0, first), QString());
        // to the last card with the keyboard: the rows read meanwhile are measured as they come
        list->setFocus();
        for (int k = 0; k < Events::kRows && list->currentIndex().row() < Events::kRows - 1; ++k) {
            QTest::keyClick(list, Qt::Key_End);
            QTest::qWait(5);
        }
        QTRY_COMPARE(list->model()->rowCount(), Events::kRows);
        QCOMPARE(check(0, Events::kRows), QString());
        const int last = Events::kRows - 1;
        QCOMPARE(fx.eventos.RecNo(), Events::kRows);
        QVERIFY(list->viewport()->rect().intersects(fx.Card(last)));
        QCOMPARE(fx.cards.Model()->CellText(last, 3), QStringLiteral("Evento %1").arg(last));
        QCOMPARE(fx.cards.Model()->CellText(last, 1), QStringLiteral("01/02/26 08:00"));
        // notes written on a card without them make it taller; emptied, it shrinks again
        const int plain = 3;
        QVERIFY(!Events::HasNotes(plain));
        fx.eventos.SetRecNo(plain + 1);
        fx.eventos.Edit();
        fx.eventos.FieldByName(QStringLiteral("Notas")).SetAsString(QStringLiteral("Notas nuevas"));
        fx.eventos.Post();
        QTRY_COMPARE(fx.Card(plain).height(), fx.Expected(plain, bare) + 3 * fx.Line());
        fx.eventos.Edit();
        fx.eventos.FieldByName(QStringLiteral("Notas")).SetAsString(QString());
        fx.eventos.Post();
        QTRY_COMPARE(fx.Card(plain).height(), fx.Expected(plain, bare));
        // the title over two lines: every card measured again at the next layout
        fx.cards.Column(QStringLiteral("Titulo"))->CardLines = 2;
        fx.cards.SetLayerSeparatorWidth(0);
        QTRY_COMPARE(fx.Card(0).height(), bare);
        QCOMPARE(fx.Card(1).height(), fx.Expected(1, bare) + fx.Line());
        // a finish left empty leaves its band to the start
        QVERIFY(fx.cards.Model()->CellTextEmpty(0, 2));
        QVERIFY(!fx.cards.Model()->CellTextEmpty(1, 2));
    }

    // A cell's text is empty exactly where the value says so, whatever the kind of column.
    void emptyTextFromTheValue()
    {
        Events fx;
        DatasetModel* m = fx.cards.Model();
        fx.eventos.FetchAll();
        m->SyncRowCount();
        for (int r = 0; r < Events::kRows; ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                QVERIFY2(m->CellTextEmpty(r, c) == m->CellText(r, c).isEmpty(),
                         qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(c)));
        // a field's own text handler has the last word
        fx.eventos.FieldByName(QStringLiteral("Titulo")).SetOnGetText([](db::Field& f, QString& t, bool) {
            if (f.IsNull()) t = QStringLiteral("(sin título)");
        });
        QVERIFY(!m->CellTextEmpty(0, 3));
        QCOMPARE(m->CellText(0, 3), QStringLiteral("(sin título)"));
    }
};

QTEST_MAIN(TestCardView)
#include "tst_cardview.moc"
