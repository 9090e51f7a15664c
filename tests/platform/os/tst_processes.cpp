// Processes through /proc: finding one by its executable's name, ending only the exact executable, and
// counting this process's threads.
#include "platform/os/Processes.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUuid>

#include <condition_variable>
#include <mutex>
#include <thread>

class TestProcesses : public QObject {
    Q_OBJECT

private slots:
    void findsThisProcessWithoutRegardToCase()
    {
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(os::ProcessExists(exe));
        QVERIFY(os::ProcessExists(exe.toUpper()));
        QVERIFY(!os::ProcessExists(exe + "-no"));
        QVERIFY(!os::ProcessExists(QString()));
        bool self = false;
        for (const os::ProcessInfo& p : os::RunningProcesses())
            if (p.Pid == QCoreApplication::applicationPid()) self = p.ExeName == exe;
        QVERIFY(self);
    }

    void killTaskWithAnUnknownNameEndsNothing()
    {
        QCOMPARE(os::KillTask("vrx-no-such-program-" + QUuid::createUuid().toString(QUuid::Id128)), 0);
    }

    void killTaskEndsTheExactExecutableOnly()
    {
        // A copy of sleep under a name no other process on the machine has.
        testsupport::TestFolder folder;
        const QString name = "vrxsleep" + QUuid::createUuid().toString(QUuid::Id128).left(8);
        const QString exe = folder.File(name);
        QVERIFY(QFile::copy("/bin/sleep", exe));
        QVERIFY(QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner));
        QProcess child;
        child.start(exe, {"30"});
        QVERIFY(child.waitForStarted());
        QTRY_VERIFY(os::ProcessExists(name));

        QCOMPARE(os::KillTask(name.toUpper()), 0);  // ending is by the exact name
        QCOMPARE(child.state(), QProcess::Running);
        QCOMPARE(os::KillTask(name), 1);
        QVERIFY(child.waitForFinished(5000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);  // ended by a signal
    }

    void threadCountFollowsThreadsStartedAndEnded()
    {
        const int before = os::ThreadCount();
        QVERIFY(before >= 1);
        std::mutex lock;
        std::condition_variable changed;
        bool release = false;
        std::thread second([&] {
            std::unique_lock<std::mutex> held(lock);
            changed.wait(held, [&] { return release; });
        });
        QCOMPARE(os::ThreadCount(), before + 1);
        {
            std::lock_guard<std::mutex> held(lock);
            release = true;
        }
        changed.notify_one();
        second.join();
        QTRY_COMPARE(os::ThreadCount(), before);  // the system lets a thread go a little after its join
    }
};

QTEST_GUILESS_MAIN(TestProcesses)
#include "tst_processes.moc"
