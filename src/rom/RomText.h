#pragma once

#include "rom/RomFile.h"

#include <QString>

// How the tool writes what it knows of a ROM.

// "0x0147", uppercase, zero-padded to `digits`.
QString hexText(quint64 value, int digits);

// "32 KiB", "1 MiB", "40000 bytes": whole units when the size is one.
QString sizeText(qint64 bytes);

QString colourModeText(ColourMode mode);

// Several lines for a tooltip: title, colour mode, cartridge type, declared and real size,
// header checksum state, verdict and notes.
QString romDetails(const RomReport& report);
