// Message boxes: flags to buttons, the real QMessageBox answering Enter and Escape (default and cancel buttons),
// and the scripted responder the module's tests use.
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ui;

// Each private slot is a test case; a slot named with a _data suffix fills rows through
// QTest::addColumn/newRow, and the slot of the same name without the suffix reads each row with
// QFETCH.
class TestMessageBox : public QObject {
    Q_OBJECT

private:
    // Shows a real box through the real service and presses the given keys once it is up.
    int ShowAndPress(unsigned flags, QList<Qt::Key> keys, bool* stayedOpen = nullptr)
    {
        QtMessageBoxService real;
        // Show only returns once the box is answered, so the keys are queued on a zero-delay timer
        // before the call; the lambda then runs from inside the event loop Show waits in, after
        // the box is up.
        QTimer::singleShot(0, this, [=]() {
            QWidget* box = QApplication::activeModalWidget();
            // A failing QVERIFY here returns from the lambda, not from ShowAndPress; the failure
            // is still recorded against the test.
            QVERIFY(box);
            for (qsizetype i = 0; i < keys.size(); ++i) {
                QTest::keyClick(box, keys[i]);
                // Sampled after every key but the last, so with {Escape, Return} it records
                // whether Escape left the box open before Return closes it.
                if (i + 1 < keys.size() && stayedOpen) *stayedOpen = QApplication::activeModalWidget() == box;
            }
        });
        // The lambda captures keys and the stayedOpen pointer by value, so the copies it uses stay
        // valid until it runs inside this call.
        return real.Show(QStringLiteral("¿Continuar?"), QStringLiteral("Prueba"), flags);
    }

private slots:
    // Each row gives the flags, the buttons in display order, the answer of the default button and
    // the answer Escape gives; an escape of 0 is a box that Escape does not answer, as
    // escapeDoesNotCloseAYesNoBox shows for Yes/No.
    void buttonsFromFlags_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("escape");
        QTest::newRow("ok") << MB_OK << QList<int>{IDOK} << IDOK << IDOK;
        // A default number past the last button falls back to the first button, so a lone OK stays
        // the default.
        QTest::newRow("ok, default 2 beyond the buttons")
            << (MB_OK | MB_DEFBUTTON2) << QList<int>{IDOK} << IDOK << IDOK;
        QTest::newRow("ok cancel") << MB_OKCANCEL << QList<int>{IDOK, IDCANCEL} << IDOK << IDCANCEL;
        // The raw value is expected to give Yes and No with No as the default; later tests reuse
        // it and expect the Warning icon.
        QTest::newRow("question 0x134") << 0x134u << QList<int>{IDYES, IDNO} << IDNO << 0;
        QTest::newRow("yes no cancel, default 3")
            << (MB_YESNOCANCEL | MB_DEFBUTTON3) << QList<int>{IDYES, IDNO, IDCANCEL} << IDCANCEL << IDCANCEL;
        QTest::newRow("abort retry ignore")
            << MB_ABORTRETRYIGNORE << QList<int>{IDABORT, IDRETRY, IDIGNORE} << IDABORT << 0;
        QTest::newRow("retry cancel") << MB_RETRYCANCEL << QList<int>{IDRETRY, IDCANCEL} << IDRETRY << IDCANCEL;
        // The third button, IDCONTINUE, is the default, while Escape still answers IDCANCEL even
        // though Cancel is the first button.
        QTest::newRow("cancel try continue, default 3")
            << (MB_CANCELTRYCONTINUE | MB_DEFBUTTON3) << QList<int>{IDCANCEL, IDTRYAGAIN, IDCONTINUE} << IDCONTINUE
            << IDCANCEL;
    }
    void buttonsFromFlags()
    {
        QFETCH(unsigned, flags);
        QFETCH(QList<int>, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, escape);
        QCOMPARE(ButtonsOf(flags), buttons);
        QCOMPARE(DefaultButtonOf(flags), defaultButton);
        QCOMPARE(EscapeAnswerOf(flags), escape);
    }

    void iconsFromFlags()
    {
        QCOMPARE(IconOf(MB_ICONINFORMATION), BoxIcon::Information);
        QCOMPARE(IconOf(MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2), BoxIcon::Warning);
        QCOMPARE(IconOf(MB_ICONERROR), BoxIcon::Error);
        QCOMPARE(IconOf(MB_ICONQUESTION), BoxIcon::Question);
        QCOMPARE(IconOf(MB_OK), BoxIcon::None);
    }

    void realBoxHasSpanishButtonsCaptionAndDefault()
    {
        auto box = CreateMessageBox(QStringLiteral("Texto"), QString(), 0x134);
        // An empty caption stays empty on the real box.
        QCOMPARE(box->windowTitle(), QString());
        QCOMPARE(box->text(), QStringLiteral("Texto"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QStringList texts;
        // The texts are sorted before comparing, so the check does not depend on the order the box
        // lays its buttons out in.
        for (QAbstractButton* b : box->buttons()) texts << b->text();
        texts.sort();
        QCOMPARE(texts, (QStringList{QStringLiteral("No"), QStringLiteral("Sí")}));
        QVERIFY(box->defaultButton());
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("No"));
    }

    void enterAnswersTheDefaultButton_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<int>("answer");
        QTest::newRow("ok") << MB_OK << IDOK;
        QTest::newRow("yes/no, default No") << 0x134u << IDNO;
        QTest::newRow("yes/no, default Yes") << (MB_YESNO | MB_ICONWARNING) << IDYES;
        QTest::newRow("ok/cancel, default Cancel") << (MB_OKCANCEL | MB_DEFBUTTON2) << IDCANCEL;
    }
    void enterAnswersTheDefaultButton()
    {
        QFETCH(unsigned, flags);
        QFETCH(int, answer);
        QCOMPARE(ShowAndPress(flags, {Qt::Key_Return}), answer);
    }

    void escapeAnswersCancelOrTheLoneOk()
    {
        QCOMPARE(ShowAndPress(MB_OK | MB_ICONINFORMATION, {Qt::Key_Escape}), IDOK);
        QCOMPARE(ShowAndPress(MB_YESNOCANCEL, {Qt::Key_Escape}), IDCANCEL);
    }

    void escapeDoesNotCloseAYesNoBox()
    {
        bool stayedOpen = false;
        // Escape leaves the Yes/No box open (stayedOpen becomes true), and the following Return
        // picks its default, Yes.
        QCOMPARE(ShowAndPress(MB_YESNO, {Qt::Key_Escape, Qt::Key_Return}, &stayedOpen), IDYES);
        QVERIFY(stayedOpen);
    }

    void scriptedResponderAnswersFromItsQueueAndRecords()
    {
        ScriptedMessageBoxService scripted;
        // The guard installs scripted as the service that the free MessageBox function uses, for
        // as long as the guard lives.
        ScopedMessageBoxService guard(&scripted);
        // The queue holds one IDYES and then one "answer the default": the second call returns
        // IDNO, the default of the same flags, and is not counted as unscripted.
        scripted.Answer(IDYES).AnswerDefault();
        QCOMPARE(MessageBox(QStringLiteral("uno"), QStringLiteral("C1"), 0x134), IDYES);
        QCOMPARE(MessageBox(QStringLiteral("dos"), QString(), 0x134), IDNO);
        QCOMPARE(scripted.Unscripted(), 0);
        // An empty queue answers as Enter would, and says so.
        QCOMPARE(MessageBox(QStringLiteral("tres"), QStringLiteral("C3"), MB_OKCANCEL | MB_ICONERROR), IDOK);
        QCOMPARE(scripted.Unscripted(), 1);

        // Every call is recorded, including the one answered with an empty queue.
        QCOMPARE(scripted.Records().size(), 3);
        const MessageBoxRecord& first = scripted.Records().at(0);
        QCOMPARE(first.Caption, QStringLiteral("C1"));
        QCOMPARE(first.Text, QStringLiteral("uno"));
        QCOMPARE(first.Icon, BoxIcon::Warning);
        QCOMPARE(first.Buttons, (QList<int>{IDYES, IDNO}));
        QCOMPARE(first.DefaultButton, IDNO);
        QCOMPARE(first.Answer, IDYES);
        QCOMPARE(scripted.Records().at(1).Caption, QString());
        QCOMPARE(scripted.Last().Icon, BoxIcon::Error);
    }

    void scopedServiceRestoresThePreviousOne()
    {
        ScriptedMessageBoxService outer, inner;
        ScopedMessageBoxService a(&outer);
        {
            ScopedMessageBoxService b(&inner);
            // Nested guards stack: the innermost one wins, and leaving its scope restores the
            // outer service.
            QCOMPARE(&MessageBoxes(), static_cast<MessageBoxService*>(&inner));
        }
        QCOMPARE(&MessageBoxes(), static_cast<MessageBoxService*>(&outer));
    }

    void answersEqualModalResults()
    {
        // The dialog answers equal the modal results, so one value can be compared against either
        // set.
        QCOMPARE(IDOK, int(mrOk));
        QCOMPARE(IDCANCEL, int(mrCancel));
        QCOMPARE(IDYES, int(mrYes));
        QCOMPARE(IDNO, int(mrNo));
        QCOMPARE(IDCONTINUE, int(mrContinue));
        QCOMPARE(IDTRYAGAIN, int(mrTryAgain));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
