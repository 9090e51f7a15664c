#pragma once
// A class reference of a writer, for looking a registered writer up by its class.
#include "logging/uvornLogWriter.h"

#include <QString>

// Class reference of a writer, for look-up by class: TvornLogWriterClass::Of<TvornLogToDisk>().
struct TvornLogWriterClass {
    QString Name;
    bool (*IsInstance)(const TvornLogWriter*) = nullptr;

    template <class T>
    static TvornLogWriterClass Of()
    {
        return {T::StaticClassName(), [](const TvornLogWriter* w) { return dynamic_cast<const T*>(w) != nullptr; }};
    }
};
