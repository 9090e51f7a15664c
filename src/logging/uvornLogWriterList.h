#pragma once
// The registered writers of a log, with their own lock.
#include <mutex>
#include <vector>

class TvornLogWriter;

// The registered writers with their own lock.
class TvornLogWriterList {
public:
    std::vector<TvornLogWriter*>& LockList()
    {
        FLock.lock();
        return FList;
    }
    void UnlockList() { FLock.unlock(); }

private:
    std::recursive_mutex FLock;
    std::vector<TvornLogWriter*> FList;
};
