/*
 * MessageBeep forwards to the current sink: the one set by SetSoundSink, or else a function-local
 * SystemSoundSink.
 */
#include "platform/os/Sound.h"

#include <QApplication>

namespace os {

namespace {
SoundSink* gSink = nullptr;
}

void SystemSoundSink::Beep(unsigned)
{
    // Plays nothing unless a QApplication exists, as in a console run, and every type plays the
    // same bell.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

SoundSink& CurrentSoundSink()
{
    static SystemSoundSink system;
    return gSink ? *gSink : system;
}

void SetSoundSink(SoundSink* sink)
{
    gSink = sink;
}

void MessageBeep(unsigned type)
{
    CurrentSoundSink().Beep(type);
}

}  // namespace os
