#pragma once
// An event the log's threads wait on.
#include <condition_variable>
#include <mutex>

// Manual-reset event.
class TLogEvent {
public:
    void SetEvent();
    // True when the event is set, false after `ATimeout` milliseconds.
    bool WaitFor(int ATimeout);

private:
    std::mutex FLock;
    std::condition_variable FCond;
    bool FSet = false;
};
