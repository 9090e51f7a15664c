#include "platform/os/Sound.h"

#include <QApplication>

namespace os {

namespace {
SoundSink* g_sink = nullptr;
}

void SystemSoundSink::Beep(unsigned)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

SoundSink& CurrentSoundSink()
{
    static SystemSoundSink system;
    return g_sink ? *g_sink : system;
}

void SetSoundSink(SoundSink* sink)
{
    g_sink = sink;
}

void MessageBeep(unsigned type)
{
    CurrentSoundSink().Beep(type);
}

}  // namespace os
