// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/DatEntries.h"
#include "core/rom/RomHash.h"
#include "platform/FileFault.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

// A DAT file read whole: Logiqx XML (No-Intro and its peers) or a MAME software list.
struct DatSource
{
    QString path;
    QString format; // "Logiqx" or "MAME software list"
    DatEntries entries;
    std::optional<FileFault> fault; // why it gave nothing, naming the line; nullopt when read
    bool fromCache = false;         // the entries of an earlier read of the same bytes
    bool stopped = false;           // the reading was stopped before the end: nothing to keep
};

// Raised with every change to what the reader makes of a file, so that no cache answers with
// what an older reader made of it.
constexpr quint32 DatReaderRevision = 2;

// Streams the file, so memory follows the entries kept (see DatEntries), not the file's size,
// and time the file's size: what any one text, comment, attribute or nesting may hold is bounded. A
// file that is not well-formed, not a DAT, or past a bound gives no entries and a fault naming its
// line. `bytesRead`, when given, gets the size and CRC32 of the very bytes parsed. Setting `stop`
// ends the reading within a few kilobytes, with nothing kept.
DatSource readDat(const QString& path, RomHashes* bytesRead = nullptr,
                  const std::atomic<bool>* stop = nullptr);

// What a reading stopped before its end gives: nothing, and that it was stopped.
DatSource stoppedDat(const QString& path);

// For tests: called before each part of a DAT is parsed, with that reading's stop flag, so that a
// test can hold a reading in progress.
void setDatReadPause(std::function<void(const std::atomic<bool>* stop)> pause);
