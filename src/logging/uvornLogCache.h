#pragma once
// The entries a log keeps while it is cached.
#include "logging/uvornLogEntryIntf.h"

class TLogCache {
public:
    TvornLogEntryList& EntryList() { return FEntryList; }

private:
    TvornLogEntryList FEntryList;
};
