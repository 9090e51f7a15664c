#pragma once
// The system beeps, behind a sink that tests can swap for a recording one.
#include <QList>

namespace os {

// Plays the beep of a message-box type: 0 (MB_OK, the plain beep), 0x10 error, 0x20 question, 0x30 warning,
// 0x40 information.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual void Beep(unsigned type) = 0;
};

// The desktop's bell (QApplication::beep); it has one sound for every type.
class SystemSoundSink : public SoundSink {
public:
    void Beep(unsigned type) override;
};

// Keeps the types it was asked to play.
class RecordingSoundSink : public SoundSink {
public:
    void Beep(unsigned type) override { FBeeps.append(type); }
    const QList<unsigned>& Beeps() const { return FBeeps; }
    void Clear() { FBeeps.clear(); }

private:
    QList<unsigned> FBeeps;
};

SoundSink& CurrentSoundSink();
// Makes `sink` the process-wide sink (not owned); nullptr restores the system's.
void SetSoundSink(SoundSink* sink);

// The beep for a message box of kind `type` (an MB_ICON... value), played through the current sound sink.
void MessageBeep(unsigned type);

}  // namespace os
