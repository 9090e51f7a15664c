#pragma once
// What the log and each of its writers let through: on or off, a level per topic and the verbosity
// threshold of debug entries. Read on every entry from any thread, so each setting is an atomic.
#include "logging/uvornLogTypes.h"

#include <array>
#include <atomic>
#include <cstdint>

class TvornLogFilter {
public:
    explicit TvornLogFilter(TLogLevel ADefaultTopicLevel)
    {
        for (auto& level : FLogLevel) level.store(ADefaultTopicLevel, std::memory_order_relaxed);
    }

    bool IsActive() const { return FIsActive.load(std::memory_order_relaxed); }
    void SetIsActive(bool AValue) { FIsActive.store(AValue, std::memory_order_relaxed); }
    uint8_t DebugVerbosityThreshold() const { return FDebugVerbosityThreshold.load(std::memory_order_relaxed); }
    void SetDebugVerbosityThreshold(uint8_t AValue)
    {
        FDebugVerbosityThreshold.store(AValue, std::memory_order_relaxed);
    }
    TLogLevel GetLogLevel(uint8_t ATopic) const { return FLogLevel[ATopic].load(std::memory_order_relaxed); }
    void SetLogLevel(uint8_t ATopic, TLogLevel AValue) { FLogLevel[ATopic].store(AValue, std::memory_order_relaxed); }
    TLogLevel LogLevel(uint8_t ATopic) const { return GetLogLevel(ATopic); }

    // Whether an entry passes this topic's level (and, for debug entries, the verbosity threshold).
    bool Accepts(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity) const
    {
        if (uint8_t(GetLogLevel(ATopic)) <= uint8_t(ASeverity)) return false;
        return ASeverity != lsDebug || ADebugVerbosity <= DebugVerbosityThreshold();
    }

private:
    std::atomic<bool> FIsActive{true};
    std::array<std::atomic<TLogLevel>, 256> FLogLevel;
    std::atomic<uint8_t> FDebugVerbosityThreshold{0};
};
