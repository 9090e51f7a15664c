/*
 * Puts this binary's stamp, the magic followed by the build's version numbers and time, into
 * section ".vrx_version". The used attribute keeps the otherwise unreferenced object, and
 * VersionStamp.cpp finds the stamp by its magic.
 */
#include "platform/os/StampSection.h"

#include "VersionStampData.h"

extern "C" __attribute__((section(".vrx_version"), used, visibility("hidden")))
const os::RawStamp vrx_version_stamp = {{'V', 'R', 'X', 'S', 'T', 'M', 'P', '1'},
                                        VRX_VERSION_MAJOR,
                                        VRX_VERSION_MINOR,
                                        VRX_VERSION_PATCH,
                                        VRX_VERSION_BUILD,
                                        VRX_BUILD_EPOCH};
