// The message helper: texts, captions, flags and answers of its boxes (scripted), the exception box,
// balloon hints and the wait window; one real exception box is rendered to a PNG file.
#include "foundation/Quelb.Mensajes.h"
#include "platform/os/Sound.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TaskbarProgress.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace ui;

namespace {
// Set as the application title in init. Boxes and hints shown without an explicit caption are
// expected to carry it.
const QString Title = QStringLiteral("Proyectos de producción");
}

// Each test runs against a fresh global message helper and a scripted message box service, so
// boxes are recorded and answered from a queue rather than shown. Only the last test puts a real
// box on screen.
class TestMensajes : public QObject {
    Q_OBJECT

    ScriptedMessageBoxService* FBoxes = nullptr;
    // Collects the beeps the balloon messages play, in place of the system sound.
    os::RecordingSoundSink FSounds;

private slots:
    // CreateGlobalMsg comes first. The scripted service and sound sink are installed before any
    // box can be raised, and beeps recorded by the previous test are cleared.
    void init()
    {
        CreateGlobalMsg();
        FBoxes = new ScriptedMessageBoxService();
        SetMessageBoxService(FBoxes);
        os::SetSoundSink(&FSounds);
        FSounds.Clear();
        App().SetTitle(Title);
    }
    // Frees the helper and checks that the global pointer was nulled. The service is uninstalled
    // before FBoxes is deleted, so no call can reach a freed service.
    void cleanup()
    {
        FreeGlobalMsg();
        QVERIFY(!GlobalMsg);
        SetMessageBoxService(nullptr);
        os::SetSoundSink(nullptr);
        delete FBoxes;
        FBoxes = nullptr;
    }

    // An exception box puts the formatted sentence, a blank line, the quoted exception message and
    // the class name on CRLF-separated lines. It uses the title as caption, the error icon and a
    // single OK button.
    void exceptionBoxWithValues()
    {
        const rtl::EOSError e(18456, QStringLiteral("Login failed for user 'sa'."));
        GlobalMsg->MostrarExcepcion(e, QStringLiteral("Ocurrio un problema al conectarse a la base de datos (%s)"),
                                    {QStringLiteral("SRVPROD\\SQL2019")});
        QCOMPARE(FBoxes->Records().size(), 1);
        const MessageBoxRecord& r = FBoxes->Last();
        QCOMPARE(r.Text, QStringLiteral("Ocurrio un problema al conectarse a la base de datos (SRVPROD\\SQL2019)\r\n"
                                        "\r\n"
                                        "Mensaje de error (sistema): \"Login failed for user 'sa'.\"\r\n"
                                        "Clase: EOSError"));
        QCOMPARE(r.Caption, Title);
        QCOMPARE(r.Flags, MB_ICONERROR);
        QCOMPARE(r.Buttons, QList<int>{IDOK});
    }

    // Only the sentence is formatted, and only when arguments are given. The exception message and
    // class name are inserted as they are, so % signs in them stay literal.
    void exceptionTextIsNeverReadAsAFormat_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("className");
        QTest::newRow("placeholders in the message") << "No se pudo guardar"
                                                     << "valor %s de %d al 50%"
                                                     << "EConvertError";
        QTest::newRow("placeholder in the class name") << "Error"
                                                       << "m"
                                                       << "E%sRaro";
        // No arguments are passed, so the sentence's '100%' and '%s' appear unchanged.
        QTest::newRow("percent in the sentence") << "Avance al 100% (%s)"
                                                 << "x"
                                                 << "Exception";
        QTest::newRow("empty message") << "Error"
                                       << ""
                                       << "Exception";
    }
    void exceptionTextIsNeverReadAsAFormat()
    {
        QFETCH(QString, sentence);
        QFETCH(QString, message);
        QFETCH(QString, className);
        GlobalMsg->MostrarExcepcion(rtl::Exception(message, className), sentence);
        QCOMPARE(FBoxes->Last().Text,
                 sentence + "\r\n\r\nMensaje de error (sistema): \"" + message + "\"\r\nClase: " + className);
    }

    // ShowMsgError with an exception substitutes the exception message for %s when the text has
    // one, then appends CRLF. Without a placeholder the message is left out.
    void errorWithAnException_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with placeholder") << "No se pudo abrir: %s"
                                          << "No se pudo abrir: disco lleno\r\n";
        QTest::newRow("without placeholder") << "No se pudo abrir"
                                             << "No se pudo abrir\r\n";
    }
    // Both overloads get the same exception: the one without a caption takes the title, the other
    // the caption it is given.
    void errorWithAnException()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const rtl::EInOutError e(QStringLiteral("disco lleno"));
        GlobalMsg->ShowMsgError(text, e);
        GlobalMsg->ShowMsgError(text, QStringLiteral("Archivo"), e);
        QCOMPARE(FBoxes->Records().at(0).Text, shown);
        QCOMPARE(FBoxes->Records().at(0).Caption, Title);
        QCOMPARE(FBoxes->Records().at(1).Text, shown);
        QCOMPARE(FBoxes->Records().at(1).Caption, QStringLiteral("Archivo"));
    }

    // Shows five boxes in order: plain info, info with an explicit empty caption, warning with a
    // caption, error with format arguments, and warning with a caption and arguments. The checks
    // index the records in that order.
    void boxKindsAndCaptions()
    {
        GlobalMsg->ShowMsgInfo(QStringLiteral("i"));
        GlobalMsg->ShowMsgInfo(QStringLiteral("i"), QString());  // an empty caption stays empty
        GlobalMsg->ShowMsgWarning(QStringLiteral("w"), QStringLiteral("Aviso"));
        GlobalMsg->ShowMsgError(QStringLiteral("Debe escribir o seleccionar %s para poder continuar"),
                                {QStringLiteral("el cliente")});
        GlobalMsg->ShowMsgWarning(QStringLiteral("%d de %s"), QStringLiteral("Conteo"),
                                  QVariantList{3, QStringLiteral("diez")});
        const auto& r = FBoxes->Records();
        QCOMPARE(r.size(), 5);
        QCOMPARE(r[0].Caption, Title);
        QCOMPARE(r[0].Flags, MB_ICONINFORMATION);
        QCOMPARE(r[1].Caption, QString());
        QCOMPARE(r[2].Caption, QStringLiteral("Aviso"));
        QCOMPARE(r[2].Flags, MB_ICONWARNING);
        QCOMPARE(r[3].Text, QStringLiteral("Debe escribir o seleccionar el cliente para poder continuar"));
        QCOMPARE(r[3].Caption, Title);
        QCOMPARE(r[3].Flags, MB_ICONERROR);
        QCOMPARE(r[4].Text, QStringLiteral("3 de diez"));
        QCOMPARE(r[4].Caption, QStringLiteral("Conteo"));
    }

    // The caption is read from the application title on each call, so changing the title between
    // two boxes changes only the second.
    void captionIsTheTitleAtTheMomentOfTheCall()
    {
        GlobalMsg->ShowMsgError(QStringLiteral("a"));
        App().SetTitle(QStringLiteral("Otro"));
        GlobalMsg->ShowMsgError(QStringLiteral("b"));
        QCOMPARE(FBoxes->Records().at(0).Caption, Title);
        QCOMPARE(FBoxes->Records().at(1).Caption, QStringLiteral("Otro"));
    }

    // Formatting happens before any box is requested. A %d given a string, or given the exception
    // message, raises EFormatError and leaves no record.
    void aFormatMismatchRaisesBeforeAnyBox()
    {
        QVERIFY_THROWS_EXCEPTION(rtl::EFormatError,
                                 GlobalMsg->ShowMsgError(QStringLiteral("%d piezas"), {QStringLiteral("diez")}));
        QVERIFY_THROWS_EXCEPTION(rtl::EFormatError,
                                 GlobalMsg->ShowMsgError(QStringLiteral("Falta %d"), rtl::Exception("m")));
        QVERIFY(FBoxes->Records().isEmpty());
    }

    // A zero answer stands for pressing Enter, which takes the box's default button.
    void questionDefaultsToNo_data()
    {
        QTest::addColumn<int>("answer");  // 0: Enter at once
        QTest::addColumn<bool>("result");
        QTest::newRow("yes") << IDYES << true;
        QTest::newRow("no") << IDNO << false;
        QTest::newRow("enter") << 0 << false;
    }
    void questionDefaultsToNo()
    {
        QFETCH(int, answer);
        QFETCH(bool, result);
        // Queues the answer for the first ShowMsgPregunta call below; answers are consumed in
        // order.
        if (answer)
            FBoxes->Answer(answer);
        else
            FBoxes->AnswerDefault();
        // The second call gets the same answer, or an explicit IDNO where the first took the
        // default, so both calls must return the same result.
        FBoxes->Answer(answer ? answer : IDNO);
        QCOMPARE(GlobalMsg->ShowMsgPregunta(QStringLiteral("¿Borrar el registro?")), result);
        QCOMPARE(GlobalMsg->ShowMsgPregunta(QStringLiteral("¿Borrar?"), QStringLiteral("Borrar")), result);
        const MessageBoxRecord& r = FBoxes->Records().at(0);
        // The question box's flags are pinned to one value, with the warning icon and No as the
        // default button, so Enter answers false.
        QCOMPARE(r.Flags, 0x134u);
        QCOMPARE(r.Icon, BoxIcon::Warning);
        QCOMPARE(r.DefaultButton, IDNO);
        QCOMPARE(r.Caption, Title);
        QCOMPARE(FBoxes->Records().at(1).Caption, QStringLiteral("Borrar"));
    }

    // ShowMsg returns the pressed button as a modal result. Answer returns the service, so answers
    // can be chained, and they are consumed first to last.
    void showMsgReturnsTheButtonPressed()
    {
        FBoxes->Answer(IDCANCEL).Answer(IDYES);
        QCOMPARE(GlobalMsg->ShowMsg(QStringLiteral("¿Guardar?"), QStringLiteral("Guardar"), MB_YESNOCANCEL),
                 int(mrCancel));
        QCOMPARE(GlobalMsg->ShowMsg(QStringLiteral("¿Cargar partidas?"), MB_YESNO | MB_ICONQUESTION), int(mrYes));
        QCOMPARE(FBoxes->Records().at(0).Flags, MB_YESNOCANCEL);
        QCOMPARE(FBoxes->Records().at(1).Caption, Title);
    }

    // One balloon hint is shared. A second ShowHint reuses it for the new control, text and
    // caption, and HideHint deletes it and clears the global pointer.
    void secondHintReplacesTheFirst()
    {
        QWidget host;
        auto* a = new QLineEdit(&host);
        auto* b = new QLineEdit(&host);
        host.show();
        GlobalMsg->HideHint();  // no hint yet: nothing happens
        QVERIFY(!GlobalBalloonHint());

        // Without a caption argument the hint shows the application title.
        GlobalMsg->ShowHint(a, QStringLiteral("primero"), 0, 0);
        BalloonHint* hint = GlobalBalloonHint();
        QVERIFY(hint && hint->isVisible());
        QCOMPARE(hint->ShownTitle(), Title);
        GlobalMsg->ShowHint(b, QStringLiteral("segundo"), QStringLiteral("Ayuda"), 0, 0);
        QCOMPARE(GlobalBalloonHint(), hint);  // reused
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->Control(), b);
        QCOMPARE(hint->ShownText(), QStringLiteral("segundo"));
        QCOMPARE(hint->ShownTitle(), QStringLiteral("Ayuda"));

        // The QPointer shows that HideHint deleted the balloon rather than only hiding it.
        QPointer<BalloonHint> watch(hint);
        GlobalMsg->HideHint();
        QVERIFY(watch.isNull());
        QVERIFY(!GlobalBalloonHint());
    }

    // The image index selects a pixmap from the list. An index past the end leaves the hint with a
    // null image instead of failing.
    void hintWithAnImage()
    {
        TImageList images;
        QPixmap red(16, 16);
        red.fill(Qt::red);
        images << red;
        GlobalMsg->ShowHint(nullptr, QStringLiteral("d"), 0, &images, 0, 0);
        QCOMPARE(GlobalBalloonHint()->Image().size(), QSize(16, 16));
        GlobalMsg->ShowHint(nullptr, QStringLiteral("d"), 5, &images, 0, 0);  // index outside the list
        QVERIFY(GlobalBalloonHint()->Image().isNull());
    }

    // Each kind maps to a balloon icon and to the box icon flag that is played as the beep when
    // sound is requested.
    void balloonMessages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<unsigned>("beep");
        QTest::newRow("info") << 0 << int(BoxIcon::Information) << MB_ICONINFORMATION;
        QTest::newRow("warning") << 1 << int(BoxIcon::Warning) << MB_ICONWARNING;
        QTest::newRow("error") << 2 << int(BoxIcon::Error) << MB_ICONERROR;
    }
    // The same caller-owned balloon is shown twice. The first time is silent, to check the icon,
    // texts and 3000 ms auto-hide; the second uses sound, to check that exactly one beep was
    // recorded.
    void balloonMessages()
    {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(unsigned, beep);
        QWidget host;
        auto* edit = new QLineEdit(&host);
        host.show();
        BalloonHint balloon;
        auto show = [&](bool sound) {
            if (kind == 0)
                GlobalMsg->ShowMsgBallonInfo(&balloon, QStringLiteral("Cab"), QStringLiteral("Txt"), edit, sound);
            if (kind == 1)
                GlobalMsg->ShowMsgBallonWarning(&balloon, QStringLiteral("Cab"), QStringLiteral("Txt"), edit, sound);
            if (kind == 2)
                GlobalMsg->ShowMsgBallonError(&balloon, QStringLiteral("Cab"), QStringLiteral("Txt"), edit, sound);
        };
        show(false);
        QVERIFY(balloon.isVisible());
        QCOMPARE(int(balloon.Icon()), icon);
        QCOMPARE(balloon.ShownTitle(), QStringLiteral("Cab"));
        QCOMPARE(balloon.ShownText(), QStringLiteral("Txt"));
        QCOMPARE(balloon.HideAfter(), 3000);
        QVERIFY(FSounds.Beeps().isEmpty());
        show(true);
        QCOMPARE(FSounds.Beeps(), QList<unsigned>{beep});
    }

    // ShowWait takes the message, caption, progress style, taskbar state and owner, and an empty
    // caption gives a default window title. A recording taskbar progress is installed first so the
    // paused state can be read back.
    void showWaitSetsCaptionMessageAndTheStateLast()
    {
        SetTaskbarProgressFactory([] { return std::make_unique<RecordingTaskbarProgress>(); });
        QWidget owner;
        TfrmWait* w =
            GlobalMsg->ShowWait(QStringLiteral("Copiando proyecto"), QString(), pbstMarquee, pbsPaused, &owner);
        QCOMPARE(w->windowTitle(), QStringLiteral("Un momento por favor"));
        QCOMPARE(w->Msg(), QStringLiteral("Copiando proyecto"));
        QVERIFY(w->isVisible());
        QCOMPARE(w->WaitProgress()->Style(), pbstMarquee);
        QCOMPARE(w->tbrWait->State(), TaskbarState::Paused);
        QPointer<TfrmWait> watch(w);
        // HideWait deletes the window, which the QPointer confirms.
        GlobalMsg->HideWait(w);
        QVERIFY(watch.isNull());

        w = GlobalMsg->ShowWait(QStringLiteral("m"), QStringLiteral("Generando"), pbstNormal, pbsNormal, &owner);
        QCOMPARE(w->windowTitle(), QStringLiteral("Generando"));
        watch = w;
        // The factory is emptied so later tests do not get the recording progress.
        SetTaskbarProgressFactory({});
        // Never hidden: its owner frees it.
    }

    // The only test with a real box. Removing the scripted service makes the helper show a
    // QMessageBox, which a zero-delay timer inspects from inside the modal loop, saves as a PNG
    // and closes with Return.
    void realExceptionBoxRendersAndAnswersEnter()
    {
        SetMessageBoxService(nullptr);
        QString shownText;
        QString shownTitle;
        // The timer fires once the box's event loop runs, so the lambda must close the box or
        // MostrarExcepcion would never return. The captured locals stay valid because that call
        // blocks until the box closes.
        QTimer::singleShot(0, this, [&]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            shownTitle = box->windowTitle();
            // The image goes to the test support artefact folder, and a failed save fails the
            // test.
            const QString png = testsupport::ArtefactFolder() + "/mensajes_excepcion.png";
            QVERIFY(box->grab().save(png));
            QTest::keyClick(box, Qt::Key_Return);
        });
        GlobalMsg->MostrarExcepcion(rtl::EConvertError(QStringLiteral("'12,5x' no es un valor válido")),
                                    QStringLiteral("Ocurrio un problema al guardar el proyecto (%s)"),
                                    {QStringLiteral("paso: dm free")});
        // Checked after the box has closed, against the values the timer captured.
        QCOMPARE(shownTitle, Title);
        QCOMPARE(shownText, QStringLiteral("Ocurrio un problema al guardar el proyecto (paso: dm free)\r\n\r\n"
                                           "Mensaje de error (sistema): \"'12,5x' no es un valor válido\"\r\n"
                                           "Clase: EConvertError"));
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets, hints and real box need.
QTEST_MAIN(TestMensajes)
#include "tst_mensajes.moc"
