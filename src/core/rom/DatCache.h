// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/DatFile.h"

#include <QString>

// Reads a DAT as readDat() does, but answers from what the same file gave last time when it has
// not changed since: its entries' own bytes read instead of megabytes of XML parsed.
// A DAT counts as unchanged only while its size, modification time and the CRC32 of all its
// bytes are those of the bytes that were parsed, under this very program version. A cache file
// that is damaged, cut short or of another kind is passed over and written anew; one that
// cannot be written is no fault. An empty `folder` reads the DAT with no cache.
// `stop` ends the reading as readDat() does, the check of the DAT's bytes and the writing of
// the cache too.
DatSource readDatCached(const QString& path, const QString& folder,
                        const std::atomic<bool>* stop = nullptr);

// What tells one state of a DAT file from another, for the cache and the window's catalogue
// alike: its size, modification time and the CRC32 of all its bytes; empty when it cannot be
// read, or `stop` was set before the end.
QString datIdentity(const QString& path, const std::atomic<bool>* stop = nullptr);

// Where the catalogue's DATs are cached for this user; empty when there is no such place.
QString datCacheFolder();
