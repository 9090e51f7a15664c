// The memo editor driven offscreen: its pop-up's layout and caption, typing into the field of the current
// record (kept or dropped by the caller's post or cancel, whatever the close box returns), the read-only
// case, modeless above other windows then modal, rebinding between showings, and who frees the pop-up.
#include "core/fEditarMemo.h"
#include "core/uXEL.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "support/ModalWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Two records with a long text each.
struct Datos {
    // `rows` is declared before `src`, so the table already exists when `src` is built pointing at
    // it.
    db::MemTable rows;
    db::DataSource src{&rows};
    Datos()
    {
        // Two memo fields let the tests rebind the editor and check that the field not bound stays
        // untouched.
        rows.AddField(QStringLiteral("Descripcion"), db::FieldType::Memo);
        rows.AddField(QStringLiteral("Notas"), db::FieldType::Memo);
        rows.Open();
        const QList<std::pair<QString, QString>> valores = {
            {QStringLiteral("Chasis de acero"), QStringLiteral("Revisar soldadura")},
            {QStringLiteral("Caja seca de 48 pies"), QStringLiteral("Piso de madera\nPuertas traseras")},
        };
        // Each record is appended, filled and posted in turn.
        for (const auto& [descripcion, notas] : valores) {
            rows.Append();
            rows.FieldByName(QStringLiteral("Descripcion")).SetAsString(descripcion);
            rows.FieldByName(QStringLiteral("Notas")).SetAsString(notas);
            rows.Post();
        }
        // Leaves record 1 current and the table in browse state.
        rows.First();
    }
    // Reads the current record. While the table is in Edit state this is the pending value, which
    // is how typing is seen before any post.
    QString Valor(const char* campo) { return rows.FieldByName(QString::fromLatin1(campo)).AsString(); }
    // Binds an editor to a field of these rows.
    void Enlazar(TEditarMemo& memo, const char* campo)
    {
        memo.SetDataSource(&src);
        memo.SetDataField(QString::fromLatin1(campo));
    }
};

// Works the pop-up once it is shown modally, then closes it with the close box.
using AlMostrarse = testsupport::AlMostrarse<TfrmEditarMemo>;

}  // namespace

class TestEditarMemo : public QObject {
    Q_OBJECT

private slots:
    // Frees the pop-ups kept by the application object, so one made without an owner does not
    // outlive its test.
    void cleanup() { ui::App().FreeOwned(); }

    void popupLayoutAndCaption()
    {
        QWidget duenio;
        TEditarMemo memo(&duenio);
        // The pop-up exists as soon as the editor is built, without being shown.
        TfrmEditarMemo* w = memo.frmEditarMemo();
        // The caption and the pop-up's window title are the same value, read and written from
        // either side.
        QCOMPARE(memo.Caption(), QStringLiteral("frmEditarMemo"));
        memo.SetCaption(QStringLiteral("Editar descripción"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Editar descripción"));
        w->setWindowTitle(QStringLiteral("Otro"));
        QCOMPARE(memo.Caption(), QStringLiteral("Otro"));
        // a fixed dialog with a close box, no buttons, the memo filling it within 8 pixels
        QCOMPARE(w->size(), QSize(624, 281));
        // Equal minimum and maximum sizes make the dialog fixed.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(w->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
        QVERIFY(w->findChildren<QAbstractButton*>().isEmpty());
        // The memo is inset 8 pixels on every side: 624 − 2·8 = 608 wide and 281 − 2·8 = 265 high.
        QCOMPARE(w->dbmMemo->geometry(), QRect(8, 8, 608, 265));
        QCOMPARE(w->dbmMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(w->dbmMemo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(w->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(w->font().family(), QStringLiteral("Segoe UI"));
        QCOMPARE(w->font().pointSize(), 9);
    }

    void typingReachesTheField_data()
    {
        QTest::addColumn<int>("registro");
        QTest::addColumn<bool>("publicar");  // the caller posts, else cancels
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("guardado");
        // Record numbers start at 1 for the first record.
        QTest::newRow("first record, posted") << 1 << true << " reforzado"
                                              << "Chasis de acero reforzado";
        QTest::newRow("first record, cancelled") << 1 << false << " reforzado"
                                                 << "Chasis de acero";
        QTest::newRow("second record, two lines") << 2 << true << "\nrefrigerada"
                                                  << "Caja seca de 48 pies\nrefrigerada";
    }
    void typingReachesTheField()
    {
        QFETCH(int, registro);
        QFETCH(bool, publicar);
        QFETCH(QString, escrito);
        QFETCH(QString, guardado);
        Datos d;
        // The record is chosen before binding and stays current through the edit.
        d.rows.SetRecNo(registro);
        const QString antes = d.Valor("Descripcion");
        QWidget duenio;
        TEditarMemo memo(&duenio);
        memo.SetCaption(QStringLiteral("Editar descripciòn de la Subpartida"));
        d.Enlazar(memo, "Descripcion");
        QString mostrado, titulo, enCampo;
        db::DataSetState estado = db::DataSetState::Inactive;
        // The handler runs while the pop-up is shown modally. It records values into locals for
        // checking after ShowModal returns.
        AlMostrarse al1([&](TfrmEditarMemo* w) {
            titulo = w->windowTitle();
            mostrado = w->dbmMemo->toPlainText();
            // The cursor moves to the end so that typing appends, which is why the field becomes
            // `antes + escrito`.
            w->dbmMemo->moveCursor(QTextCursor::End);
            const QStringList lineas = escrito.split(u'\n');
            for (int i = 0; i < lineas.size(); ++i) {
                // For "\nrefrigerada" the split gives an empty first line. The first pass types
                // nothing, then Return and "refrigerada" follow.
                if (i > 0) QTest::keyClick(w->dbmMemo, Qt::Key_Return);
                QTest::keyClicks(w->dbmMemo, lineas.at(i));
            }
            // Captured with the pop-up still open: typing has already put the table into Edit and
            // written the field.
            estado = d.rows.State();
            enCampo = d.Valor("Descripcion");
        });
        // the close box is the only way out: Cancel, whatever was typed
        QCOMPARE(memo.ShowModal(), int(ui::mrCancel));
        QCOMPARE(titulo, QStringLiteral("Editar descripciòn de la Subpartida"));
        QCOMPARE(mostrado, antes);
        QCOMPARE(estado, db::DataSetState::Edit);
        QCOMPARE(enCampo, antes + escrito);
        // the editor neither posts nor cancels
        QCOMPARE(d.rows.State(), db::DataSetState::Edit);
        if (publicar)
            d.rows.Post();
        else
            d.rows.Cancel();
        // A post keeps the typed text and a cancel restores the earlier value.
        QCOMPARE(d.Valor("Descripcion"), publicar ? guardado : antes);
        // The edit neither moved to another record nor touched the other memo field.
        QCOMPARE(d.rows.RecNo(), registro);
        QCOMPARE(d.Valor("Notas"), registro == 1 ? QStringLiteral("Revisar soldadura")
                                                 : QStringLiteral("Piso de madera\nPuertas traseras"));
    }

    void readOnlyShowsButRefuses()
    {
        Datos d;
        QWidget duenio;
        TEditarMemo memo(&duenio);
        d.Enlazar(memo, "Notas");
        memo.SetReadOnly(true);
        QVERIFY(memo.ReadOnly());
        QString mostrado;
        AlMostrarse al2([&](TfrmEditarMemo* w) {
            mostrado = w->dbmMemo->toPlainText();
            QVERIFY(w->dbmMemo->isReadOnly());
            // Typing is ignored in read-only mode, but scrolling is still allowed and changes no
            // data.
            QTest::keyClicks(w->dbmMemo, QStringLiteral("xyz"));
            w->dbmMemo->verticalScrollBar()->setValue(w->dbmMemo->verticalScrollBar()->maximum());
        });
        memo.ShowModal();
        QCOMPARE(mostrado, QStringLiteral("Revisar soldadura"));
        // The table never left Browse, so read-only typing did not even start an edit.
        QCOMPARE(d.rows.State(), db::DataSetState::Browse);
        QCOMPARE(d.Valor("Notas"), QStringLiteral("Revisar soldadura"));
        // writable again for the next showing
        memo.SetReadOnly(false);
        // No cursor move this time, so the text goes in at the start and ends up as a prefix. It
        // is read while still pending, without a post.
        AlMostrarse al3([&](TfrmEditarMemo* w) { QTest::keyClicks(w->dbmMemo, QStringLiteral("Ok: ")); });
        memo.ShowModal();
        QCOMPARE(d.Valor("Notas"), QStringLiteral("Ok: Revisar soldadura"));
    }

    void rebindingBetweenShowings()
    {
        Datos d;
        QWidget duenio;
        TEditarMemo memo(&duenio);
        d.Enlazar(memo, "Descripcion");
        // Binding alone loads the field's text into the pop-up, with nothing shown.
        QCOMPARE(memo.frmEditarMemo()->dbmMemo->toPlainText(), QStringLiteral("Chasis de acero"));
        memo.SetDataField(QStringLiteral("Notas"));
        QCOMPARE(memo.DataField(), QStringLiteral("Notas"));
        QCOMPARE(memo.frmEditarMemo()->dbmMemo->toPlainText(), QStringLiteral("Revisar soldadura"));
        // it follows the current record
        d.rows.Next();
        QCOMPARE(memo.frmEditarMemo()->dbmMemo->toPlainText(), QStringLiteral("Piso de madera\nPuertas traseras"));
        // a field the dataset does not have shows nothing and raises nothing
        memo.SetDataField(QStringLiteral("NoExiste"));
        QCOMPARE(memo.frmEditarMemo()->dbmMemo->toPlainText(), QString());
        memo.SetDataSource(nullptr);
        // Unbinding is allowed, and the source then reads back as null.
        QCOMPARE(memo.DataSource(), nullptr);
    }

    void modelessAboveOtherWindowsThenModal()
    {
        QWidget duenio;
        duenio.show();
        TEditarMemo memo(&duenio);
        TfrmEditarMemo* w = memo.frmEditarMemo();
        // Show is modeless, so no modal widget is active while the pop-up floats on top.
        memo.Show();
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);  // the owner stays usable
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        memo.Hide();
        QVERIFY(!w->isVisible());
        bool encima = true, modal = false;
        AlMostrarse al4([&](TfrmEditarMemo* f) {
            encima = f->windowFlags() & Qt::WindowStaysOnTopHint;
            modal = f->isModal();
        });
        // While shown modally the pop-up is modal and loses the stay-on-top flag; after the close
        // box it is hidden again.
        memo.ShowModal();
        QVERIFY(!encima);
        QVERIFY(modal);
        QVERIFY(!w->isVisible());
    }

    void thePopupBelongsToTheOwner()
    {
        Datos d;
        auto* duenio = new QWidget;
        QList<QPointer<TfrmEditarMemo>> popups;
        // one editor per use, as a window that opens it on every click does
        for (int i = 0; i < 3; ++i) {
            // Each editor is deleted right away, but its pop-up stays as a child of the owner.
            // QPointer reports whether a pop-up was freed.
            auto* memo = new TEditarMemo(duenio);
            d.Enlazar(*memo, "Descripcion");
            if (i == 2) memo->Show();
            popups.append(memo->frmEditarMemo());
            delete memo;
        }
        QCOMPARE(duenio->findChildren<TfrmEditarMemo*>().size(), 3);
        for (const auto& p : popups) QVERIFY(p);
        // freeing the editor neither closed nor unbound the one shown
        QVERIFY(popups.at(2)->isVisible());
        QCOMPARE(popups.at(2)->dbmMemo->toPlainText(), QStringLiteral("Chasis de acero"));
        // Hidden before the owner is deleted, so the visible pop-up closes before it is freed.
        popups.at(2)->hide();
        delete duenio;
        // Deleting the owner frees all three pop-ups.
        for (const auto& p : popups) QVERIFY(!p);
    }

    void anOwnerThatIsNoWindowFreesItToo()
    {
        auto* duenio = new QObject;
        // The temporary editor dies at the end of the statement. Its pop-up survives, tied to a
        // plain QObject owner that is no widget parent.
        QPointer<TfrmEditarMemo> conDuenio = TEditarMemo(duenio).frmEditarMemo();
        QVERIFY(conDuenio);
        QCOMPARE(conDuenio->parentWidget(), nullptr);
        delete duenio;
        QVERIFY(!conDuenio);
        // without any owner the application object keeps it
        QPointer<TfrmEditarMemo> suelto = TEditarMemo().frmEditarMemo();
        QVERIFY(suelto);
        ui::App().FreeOwned();
        QVERIFY(!suelto);
    }
};

QTEST_MAIN(TestEditarMemo)
#include "tst_editarmemo.moc"
