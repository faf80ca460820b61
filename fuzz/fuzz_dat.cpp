// SPDX-License-Identifier: GPL-3.0-or-later
// The DAT reader, on any bytes: both formats, and whatever is neither.
#include "MemoryFile.h"
#include "core/rom/DatFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MemoryFile file(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const DatSource source = readDat(file.path());
    for (const DatEntry& entry : source.entries)
        (void)(entry.name.size() + entry.sha1.size());
    if (source.fault)
        (void)source.fault->message();
    return 0;
}
