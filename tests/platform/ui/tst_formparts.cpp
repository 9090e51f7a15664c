// The parts windows build from the platform: the footer keeps its left items at the left edge and its
// buttons at the right edge however wide the window is, a window fixed to its layout cannot be resized, and
// a panel filled by one control gives it the whole panel.
#include "platform/ui/Dialog.h"
#include "platform/ui/FormParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;

class TestFormParts : public QObject {
    Q_OBJECT
private slots:
    void footer_data();
    void footer();
    void panelFilled();
};

void TestFormParts::footer_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 300;
    QTest::newRow("wide") << 700;
}

void TestFormParts::footer()
{
    QFETCH(int, width);
    Form form;
    auto* body = new QLineEdit(&form);
    auto* id = new QLabel(QStringLiteral("17"), &form);
    auto* aceptar = new Button(QStringLiteral("Aceptar"), &form);
    Button* cancelar = NewCancelButton(&form);
    auto* raiz = new QVBoxLayout(&form);
    raiz->addWidget(body);
    QHBoxLayout* pie = NewFooter({id}, {aceptar, cancelar});
    raiz->addLayout(pie);
    FixSizeToLayout(&form, width);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.width(), width);
    QCOMPARE(form.minimumSize(), form.size());
    QCOMPARE(form.maximumSize(), form.size());
    QCOMPARE(form.height(), form.sizeHint().height());

    // the left item and the buttons at the edges of the body above them, in the order given
    QCOMPARE(id->geometry().left(), body->geometry().left());
    QCOMPARE(cancelar->geometry().right(), body->geometry().right());
    QVERIFY(aceptar->geometry().right() < cancelar->geometry().left());
    QVERIFY(id->geometry().right() < aceptar->geometry().left());
    QCOMPARE(aceptar->width(), aceptar->sizeHint().width());
}

void TestFormParts::panelFilled()
{
    QWidget panel;
    auto* content = new QWidget(&panel);
    FillWith(&panel, content);
    panel.resize(320, 180);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(content->geometry(), panel.rect());
}

QTEST_MAIN(TestFormParts)
#include "tst_formparts.moc"
