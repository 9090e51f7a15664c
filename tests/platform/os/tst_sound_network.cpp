// Beeps through the swappable sink; network shares from the mount table.
#include "platform/os/Network.h"
#include "platform/os/Sound.h"

#include <QTest>

class TestSoundNetwork : public QObject {
    Q_OBJECT

private slots:
    // SetSoundSink swaps where MessageBeep goes and nullptr restores the system's sink, so only
    // the first two beeps, zero included and in order, reach the recording sink.
    void beepsGoToTheCurrentSink()
    {
        os::RecordingSoundSink sink;
        os::SetSoundSink(&sink);
        os::MessageBeep(0x40);
        os::MessageBeep(0);
        os::SetSoundSink(nullptr);
        os::MessageBeep(0x30);  // the system's sink again
        QCOMPARE(sink.Beeps(), (QList<unsigned>{0x40, 0}));
    }

    void printersAreNeverListed() { QVERIFY(os::NetworkResources(os::RESOURCETYPE_PRINT).isEmpty()); }

    // Every listed resource is a share with a remote name; the loop checks nothing when the mount
    // table has no shares.
    void disksAreShares()
    {
        for (const os::NetworkResource& r : os::NetworkResources(os::RESOURCETYPE_ANY)) {
            QVERIFY(!r.RemoteName.isEmpty());
            QCOMPARE(r.DisplayType, os::RESOURCEDISPLAYTYPE_SHARE);
        }
    }
};

QTEST_MAIN(TestSoundNetwork)
#include "tst_sound_network.moc"
