// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/CartridgeCodes.h"
#include "core/rom/RomFile.h"

#include <QString>

// How the tool writes what it knows of a ROM.

// "0x0147", uppercase, zero-padded to `digits`.
QString hexText(quint64 value, int digits);

// "32 KiB", "1 MiB", "40000 bytes": whole units when the size is one.
QString sizeText(qint64 bytes);

QString colourModeText(ColourMode mode);

// "battery-backed, 8 KiB", "battery-backed, 512 × 4 bits built in", "none", "unknown".
QString savesText(const SaveMemory& saves);
// The same for a column: "8 KiB", "512×4 bits", "battery" (no size declared), "none".
QString savesShortText(const SaveMemory& saves);
// "yes", "no", or "unknown" for a cartridge type the table does not name.
QString featureText(const std::optional<bool>& present);

// Several lines for a tooltip: title, colour mode, cartridge type, saves, clock, rumble,
// declared and real size, header checksum state, verdict and notes.
QString romDetails(const RomReport& report);
