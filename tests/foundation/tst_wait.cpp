// The wait window: progress values, the bar and the taskbar button kept in step, and how it looks.
#include "foundation/Quelb.Mensajes.h"
#include "foundation/fWait.h"
#include "platform/ui/TaskbarProgress.h"
#include "support/TestFolder.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>

using ui::TaskbarState;

// Windows get their taskbar button from the factory installed in initTestCase. Taskbar casts it to
// the recording fake and returns null if another factory made it.
class TestWait : public QObject {
    Q_OBJECT

    static ui::RecordingTaskbarProgress* Taskbar(TfrmWait& w)
    {
        return dynamic_cast<ui::RecordingTaskbarProgress*>(w.tbrWait);
    }

private slots:
    void initTestCase()
    {
        // Installed before any window is made; cleanupTestCase puts back an empty factory.
        ui::SetTaskbarProgressFactory([] { return std::make_unique<ui::RecordingTaskbarProgress>(); });
    }
    void cleanupTestCase() { ui::SetTaskbarProgressFactory({}); }

    // The constructor sets the title, the message, a bar at 0 with a real range, and no taskbar
    // state. TWaitProgress keeps its own Max of 0, separate from the bar's 100.
    void newWindowIsResetWhateverTheDesignSays()
    {
        TfrmWait w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Un momento por favor"));
        QCOMPARE(w.Msg(), QStringLiteral("Un momento por favor"));
        QCOMPARE(w.pbrWait->value(), 0);
        QVERIFY(w.pbrWait->maximum() > w.pbrWait->minimum());  // not the marquee
        QCOMPARE(w.tbrWait->State(), TaskbarState::None);
        QCOMPARE(w.tbrWait->Value(), 0);
        TWaitProgress* p = w.WaitProgress();
        QCOMPARE(p->Owner(), &w);
        QCOMPARE(p->Max(), 0);  // although the bar's own maximum is 100
        QCOMPARE(w.pbrWait->maximum(), 100);
        QCOMPARE(p->Min(), 0);
        QCOMPARE(p->Position(), 0);
        QCOMPARE(p->Style(), pbstNormal);
        QCOMPARE(p->State(), pbsNormal);
    }

    // Marquee gives the bar a 0..0 range (Qt's busy bar) and an indeterminate taskbar. States map
    // onto taskbar states, and returning to normal brings back the range of 100.
    void marqueeThenPaused()
    {
        TfrmWait w;
        w.WaitProgress()->SetStyle(pbstMarquee);
        QCOMPARE(w.tbrWait->State(), TaskbarState::Indeterminate);
        QCOMPARE(w.pbrWait->maximum(), 0);  // Qt's busy bar
        w.WaitProgress()->SetState(pbsPaused);
        QCOMPARE(w.tbrWait->State(), TaskbarState::Paused);
        QCOMPARE(w.WaitProgress()->Style(), pbstMarquee);
        w.WaitProgress()->SetState(pbsError);
        QCOMPARE(w.tbrWait->State(), TaskbarState::Error);
        w.WaitProgress()->SetStyle(pbstNormal);
        QCOMPARE(w.tbrWait->State(), TaskbarState::Normal);
        QCOMPARE(w.pbrWait->maximum(), 100);  // the bar's range comes back
    }

    // SetMin adds no taskbar step, since the taskbar has no minimum; maximum and position reach
    // both the bar and the taskbar.
    void valuesReachTheBarAndTheTaskbar()
    {
        TfrmWait w;
        TWaitProgress* p = w.WaitProgress();
        const qsizetype steps = Taskbar(w)->Steps().size();
        p->SetMin(10);
        QCOMPARE(w.pbrWait->minimum(), 10);
        QCOMPARE(Taskbar(w)->Steps().size(), steps);  // the taskbar has no minimum
        p->SetMax(50);
        p->SetPosition(30);
        QCOMPARE(p->Min(), 10);
        QCOMPARE(p->Max(), 50);
        QCOMPARE(p->Position(), 30);
        QCOMPARE(w.pbrWait->maximum(), 50);
        QCOMPARE(w.pbrWait->value(), 30);
        QCOMPARE(w.tbrWait->Maximum(), 50);
        QCOMPARE(w.tbrWait->Value(), 30);
    }

    // Reiniciar resets only what is shown, leaving the stored position, style and state untouched.
    void resetLeavesTheStoredValues()
    {
        TfrmWait w;
        TWaitProgress* p = w.WaitProgress();
        p->SetMax(10);
        p->SetPosition(7);
        p->SetStyle(pbstMarquee);
        p->SetState(pbsError);
        p->Reiniciar();
        QCOMPARE(w.pbrWait->value(), 0);
        QCOMPARE(w.tbrWait->State(), TaskbarState::None);
        QCOMPARE(w.tbrWait->Value(), 0);
        QCOMPARE(p->Position(), 7);
        QCOMPARE(p->Style(), pbstMarquee);
        QCOMPARE(p->State(), pbsError);
    }

    void messageGrowsTheWindowNotItsWidth()
    {
        TfrmWait w;
        w.show();
        const QSize one = w.size();
        QCOMPARE(one.width(), 645);
        // Twelve 40-letter words force wrapping: the width stays 645 while the height grows.
        w.SetMsg(QString(40, QChar('x')).append(' ').repeated(12));
        w.adjustSize();
        QCOMPARE(w.width(), 645);
        QVERIFY(w.height() > one.height());
    }

    // The window is a child of owner, so destroying owner deletes it even though it was never
    // shown; the QPointer sees that deletion.
    void ownerFreesAWindowNeverHidden()
    {
        QPointer<TfrmWait> w;
        {
            QWidget owner;
            w = new TfrmWait(&owner);
        }
        QVERIFY(w.isNull());
    }

    void rendersToPng()
    {
        // ShowWait needs GlobalMsg, so it is created here, and HideWait must run before
        // FreeGlobalMsg.
        CreateGlobalMsg();
        QWidget owner;
        TfrmWait* w = GlobalMsg->ShowWait(QStringLiteral("Generando la programación semanal del año 2027"), QString(),
                                          pbstNormal, pbsNormal, &owner);
        w->WaitProgress()->SetMax(100);
        w->WaitProgress()->SetPosition(40);
        // The images are saved to the artefact folder for checking by eye, first in the normal
        // state and then in the error state.
        const QString folder = testsupport::ArtefactFolder();
        QVERIFY(w->grab().save(folder + "/wait_normal.png"));
        w->WaitProgress()->SetState(pbsError);
        QVERIFY(w->grab().save(folder + "/wait_error.png"));
        GlobalMsg->HideWait(w);
        FreeGlobalMsg();
    }
};

QTEST_MAIN(TestWait)
#include "tst_wait.moc"
