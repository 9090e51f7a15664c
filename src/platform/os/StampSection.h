#pragma once
// The version stamp as it lies in the ELF section ".vrx_version": a magic text, then little-endian fields.
// Every binary of ours holds its own (StampSection.cpp, a small library that each link pulls in by name).
#include <cstdint>

namespace os {

struct RawStamp {
    char Magic[8];
    std::uint32_t Major, Minor, Patch, Build;
    std::int64_t BuildEpoch;
};
static_assert(sizeof(RawStamp) == 32);

constexpr char StampMagic[8] = {'V', 'R', 'X', 'S', 'T', 'M', 'P', '1'};

}  // namespace os

// The stamp of the binary that reads it: hidden, so that each binary sees its own.
extern "C" __attribute__((visibility("hidden"))) const os::RawStamp vrx_version_stamp;
