// The window layer's firewall: every kind of exception reaches the one display as one of the family, a
// signal connected through it never lets one into Qt's event loop, a failing display is swallowed, and the
// scoped wait cursor is off however its scope ends.
#include "platform/rtl/Exception.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

using namespace ui;

namespace {

// Picks which kind of exception Raise throws, so that each data row drives a different path
// through the guard's catching: a platform exception, a standard one, and a value that is no
// exception class at all.
enum class Kind { Platform, Standard, Int };

[[noreturn]] void Raise(Kind k)
{
    switch (k) {
    case Kind::Platform: throw rtl::EConvertError(QStringLiteral("no convierte"));
    case Kind::Standard: throw std::out_of_range("fuera de rango");
    case Kind::Int: throw 3;
    }
    // This line is reached only by a Kind value that matches no case. It keeps the [[noreturn]]
    // promise without a compiler warning.
    throw 0;
}

// Restores the default display however the test ends.
struct ScopedDisplay {
    explicit ScopedDisplay(ExceptionDisplay d) { SetExceptionDisplay(std::move(d)); }
    // Passing an empty display is what brings the default back. The second half of
    // everyKindReachesTheOneDisplay relies on this, since it expects a message box once this scope
    // has closed.
    ~ScopedDisplay() { SetExceptionDisplay({}); }
};

}  // namespace

// Lets Kind be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestExceptionGuard : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. It clears any wait cursor a previous test left behind, so
    // that the IsWaitCursor checks start from off.
    void init() { RestoreCursor(); }

    void everyKindReachesTheOneDisplay_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("className");
        QTest::newRow("platform") << Kind::Platform << "no convierte"
                                  << "EConvertError";
        // The what() text becomes the message, and the class is reported as std::exception rather
        // than the thrown out_of_range.
        QTest::newRow("std::exception") << Kind::Standard << "fuera de rango"
                                        << "std::exception";
        QTest::newRow("plain int") << Kind::Int << "Excepción desconocida"
                                   << "Exception";
    }
    void everyKindReachesTheOneDisplay()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        QFETCH(QString, className);
        QStringList seen;
        {
            ScopedDisplay display([&](const rtl::Exception& e) { seen << e.Message() + u'/' + e.ClassName(); });
            QVERIFY(!Guard([kind] { Raise(kind); }));
        }
        // The display must run exactly once, with the message and class joined by '/'.
        QCOMPARE(seen, QStringList{message + u'/' + className});

        // the default display: one error box with the message
        ScriptedMessageBoxService boxes;
        ScopedMessageBoxService scope(&boxes);
        QVERIFY(!Guard([kind] { Raise(kind); }));
        QCOMPARE(boxes.Records().size(), 1);
        QCOMPARE(boxes.Last().Text, message);
        QCOMPARE(boxes.Last().Icon, BoxIcon::Error);

        // a display of the caller's own gets the same
        QStringList own;
        // A display passed to Guard takes the place of the global one. That is why the box count
        // below stays at one.
        QVERIFY(!Guard([kind] { Raise(kind); }, [&](const rtl::Exception& e) { own << e.Message(); }));
        QCOMPARE(own, QStringList{message});
        QCOMPARE(boxes.Records().size(), 1);
    }

    void aFailingDisplayIsSwallowed()
    {
        // A display that throws does not let its own exception escape, and Guard still reports
        // failure. An empty display behaves the same way, and a display is never called when the
        // action succeeds.
        QVERIFY(!Guard([] { throw 1; }, [](const rtl::Exception&) { throw std::runtime_error("la caja falló"); }));
        QVERIFY(!Guard([] { throw 1; }, ExceptionDisplay()));
        QVERIFY(Guard([] {}, [](const rtl::Exception&) { throw 2; }));
    }

    void connectedHandlersNeverReachQt()
    {
        ScriptedMessageBoxService boxes;
        ScopedMessageBoxService scope(&boxes);
        QWidget window;
        auto* edit = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(edit);
        QStringList typed;
        // with the signal's argument, and without
        Connect(edit, &QLineEdit::textEdited, &window, [&](const QString& t) {
            typed << t;
            if (t == u"ab") throw std::runtime_error("dos letras");
        });
        Connect(edit, &QLineEdit::returnPressed, &window, [] { throw 5; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Return);
        // All three edits are seen, and the two failures produce two boxes in the order they
        // happened. The window stays open and the text is kept.
        QCOMPARE(typed, (QStringList{QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")}));
        QCOMPARE(boxes.Records().size(), 2);
        QCOMPARE(boxes.Records().at(0).Text, QStringLiteral("dos letras"));
        QCOMPARE(boxes.Records().at(1).Text, QStringLiteral("Excepción desconocida"));
        QVERIFY(window.isVisible());
        QCOMPARE(edit->text(), QStringLiteral("abc"));
    }

    void theScopedWaitCursorIsOffHoweverTheScopeEnds()
    {
        {
            const ScopedWaitCursor wait;
            QVERIFY(IsWaitCursor());
        }
        QVERIFY(!IsWaitCursor());

        QVERIFY(!Guard(
            [] {
                const ScopedWaitCursor outer;
                const ScopedWaitCursor inner;
                throw 1;
            },
            [](const rtl::Exception&) { QVERIFY(!IsWaitCursor()); }));
        QVERIFY(!IsWaitCursor());
    }
};

QTEST_MAIN(TestExceptionGuard)
#include "tst_exceptionguard.moc"
