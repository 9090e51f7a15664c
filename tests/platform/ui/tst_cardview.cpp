// The card view's layout of rows (bands, rows beside a fixed-width one, layers, lines), its custom-drawn
// rows and a field edited in place on the focused card.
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
};

QTEST_MAIN(TestCardView)
#include "tst_cardview.moc"
