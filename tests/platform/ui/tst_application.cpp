// The application object, modal results, the screen cursor, balloon hints and the taskbar progress.
#include "platform/ui/Application.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/TaskbarProgress.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

using namespace ui;

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RestoreCursor(); }

    void positiveResults_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("positive");
        const QList<int> positives{mrOk, mrYes, mrContinue, mrAll, mrYesToAll};
        for (int r = mrNone; r <= mrYesToAll; ++r) QTest::addRow("%d", r) << r << positives.contains(r);
        QTest::newRow("unknown -1") << -1 << false;
        QTest::newRow("unknown 15") << 15 << false;
    }
    void positiveResults()
    {
        QFETCH(int, result);
        QFETCH(bool, positive);
        QCOMPARE(IsPositiveResult(result), positive);
    }

    void modalResultNumbers()
    {
        QCOMPARE(int(mrNone), 0);
        QCOMPARE(int(mrClose), 8);
        QCOMPARE(int(mrHelp), 9);
        QCOMPARE(int(mrNoToAll), 13);
        QCOMPARE(int(mrYesToAll), 14);
    }

    void usesTheHostsApplication()
    {
        QCOMPARE(EnsureApplication(), qApp);
        ReleaseApplication();  // not ours: left alone
        QVERIFY(QCoreApplication::instance());
    }

    // Box captions: the host window's title when the handle is one of this process's windows, else a display
    // name the host chose, else the module's default title; never the executable's file name.
    void titleComesFromTheHostNotTheFileName()
    {
        App().SetDefaultTitle(QStringLiteral("Proyectos de producción"));
        QGuiApplication::setApplicationDisplayName(QString());
        QCOMPARE(App().Title(), QStringLiteral("Proyectos de producción"));
        QGuiApplication::setApplicationDisplayName(QCoreApplication::applicationName());  // Qt's own fallback
        QCOMPARE(App().Title(), QStringLiteral("Proyectos de producción"));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Programa anfitrión"));
        QCOMPARE(App().Title(), QStringLiteral("Programa anfitrión"));

        QWidget host;
        host.setWindowTitle(QStringLiteral("VRX03 - Proyectos de producción"));
        App().SetHandle(quint64(host.winId()));
        QCOMPARE(App().HostWidget(), &host);
        QCOMPARE(App().Title(), QStringLiteral("VRX03 - Proyectos de producción"));
        App().SetHandle(0);
        QCOMPARE(App().Title(), QStringLiteral("Programa anfitrión"));
    }

    // Spanish whatever the system's locale: the default locale and Qt's own texts, as soon as the module
    // takes the application; without the translation file Qt's texts stay as they are and nothing fails.
    void speaksSpanishWhateverTheSystemLocale()
    {
        QLocale::setDefault(QLocale::c());
        QLineEdit edit;
        QVERIFY(EnsureApplication());
        QCOMPARE(QLocale().name(), QStringLiteral("es_MX"));
        QCOMPARE(QLocale().monthName(12), QStringLiteral("diciembre"));
        QCOMPARE(QLocale().firstDayOfWeek(), Qt::Sunday);
        QCOMPARE(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1,234.5"));
        if (!QFileInfo::exists(QtTranslationsFolder() + QStringLiteral("/qtbase_es.qm")))
            QSKIP("Qt's Spanish translation (qt6-translations-l10n) is not installed");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList acciones;
        for (QAction* a : menu->actions()) acciones << a->text().section(u'\t', 0, 0);  // without the shortcut
        QVERIFY2(acciones.contains(QStringLiteral("&Deshacer")), qPrintable(acciones.join(u'|')));

        QTemporaryDir vacia;
        SetQtTranslationsFolder(vacia.path());
        QVERIFY(!SpeakSpanish());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QCOMPARE(QLocale().name(), QStringLiteral("es_MX"));
        SetQtTranslationsFolder(QString());
        QVERIFY(SpeakSpanish());
        QVERIFY(SpeakSpanish());  // every call, from any library holding this layer, shares one translator
        QCOMPARE(qApp->findChildren<QTranslator*>().size(), 1);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    }

    // Qt appends " — " and the display name to every window title on X11 unless the title ends with it:
    // while a call runs the name is set aside (an empty name ends every title), box captions still read it,
    // and the host gets it back afterwards.
    void windowsShowTheirCaptionsAlone()
    {
        App().SetHandle(0);
        QGuiApplication::setApplicationDisplayName(QStringLiteral("VRX03 - Proyectos de producción"));
        {
            ScopedPlainTitles llamada;
            QCOMPARE(QGuiApplication::applicationDisplayName(), QString());
            QCOMPARE(App().Title(), QStringLiteral("VRX03 - Proyectos de producción"));
            {
                ScopedPlainTitles anidada;  // a sibling picker opened by the module
                QCOMPARE(App().Title(), QStringLiteral("VRX03 - Proyectos de producción"));
            }
            QCOMPARE(QGuiApplication::applicationDisplayName(), QString());
        }
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("VRX03 - Proyectos de producción"));
        QCOMPARE(App().Title(), QStringLiteral("VRX03 - Proyectos de producción"));
    }

    void titleDefaultsToTheDisplayNameUntilSet()
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Anfitrión"));
        QCOMPARE(App().Title(), QStringLiteral("Anfitrión"));
        App().SetTitle(QString());
        QCOMPARE(App().Title(), QString());  // an empty title is a title
        App().SetTitle(QStringLiteral("VRX03"));
        QCOMPARE(App().Title(), QStringLiteral("VRX03"));
    }

    void handleIsKeptOffscreen()
    {
        App().SetHandle(0x4a00007);
        QCOMPARE(App().Handle(), quint64(0x4a00007));
        QVERIFY(!App().HostWindow());
        QWidget w;
        App().AdoptParent(&w);  // nothing to adopt, nothing breaks
        App().SetHandle(0);
    }

    void ownerlessWindowsAreFreedWithTheApplicationObject()
    {
        QPointer<QWidget> w = new QWidget();
        App().Own(w);
        App().FreeOwned();
        QVERIFY(w.isNull());
    }

    void waitCursorDoesNotNest()
    {
        SetWaitCursor();
        SetWaitCursor();
        QVERIFY(IsWaitCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        RestoreCursor();
        QVERIFY(!IsWaitCursor());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void restoreRemovesEveryOverride()
    {
        QGuiApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
        SetWaitCursor();
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        RestoreCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void balloonShowsAtItsControlAndHidesAfterItsTime()
    {
        QWidget host;
        auto* edit = new QLineEdit(&host);
        host.show();
        BalloonHint hint;
        hint.ActivateHint(edit, QStringLiteral("Texto"), BoxIcon::Warning, QStringLiteral("Título"), 50);
        QVERIFY(hint.isVisible());
        QCOMPARE(hint.ShownTitle(), QStringLiteral("Título"));
        QCOMPARE(hint.ShownText(), QStringLiteral("Texto"));
        QCOMPARE(hint.Control(), edit);
        QTRY_VERIFY(!hint.isVisible());
    }

    void balloonWaitsForItsDelay()
    {
        BalloonHint hint;
        hint.SetDescription(QStringLiteral("d"));
        hint.SetDelay(30);
        hint.ShowHint(nullptr);
        QVERIFY(!hint.isVisible());
        QVERIFY(hint.Showing());
        QTRY_VERIFY(hint.isVisible());
        hint.HideHint();
        QVERIFY(!hint.Showing());
    }

    void taskbarProgressKeepsAndPublishesEveryChange()
    {
        RecordingTaskbarProgress bar;
        QCOMPARE(bar.State(), TaskbarState::None);
        bar.SetMaximum(10);
        bar.SetValue(4);
        bar.SetState(TaskbarState::Paused);
        QCOMPARE(bar.Steps().size(), 3);
        QCOMPARE(bar.Steps().last().State, TaskbarState::Paused);
        QCOMPARE(bar.Steps().last().Maximum, 10);
        QCOMPARE(bar.Steps().last().Value, 4);
    }

    void taskbarFactoryIsSwappable()
    {
        SetTaskbarProgressFactory([] { return std::make_unique<RecordingTaskbarProgress>(); });
        auto p = CreateTaskbarProgress();
        QVERIFY(dynamic_cast<RecordingTaskbarProgress*>(p.get()));
        SetTaskbarProgressFactory({});
        auto d = CreateTaskbarProgress();
        QVERIFY(dynamic_cast<DesktopTaskbarProgress*>(d.get()));
        d->SetValue(3);  // with or without a session bus, nothing breaks
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
