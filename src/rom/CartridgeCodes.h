#pragma once

#include <QString>
#include <optional>

// What the codes of a cartridge header stand for.

// The ROM size a size code (0x148) declares; nullopt for a code that names none.
std::optional<qint64> romSizeBytes(quint8 code);

// The RAM size a size code (0x149) declares; nullopt for a code that names none.
std::optional<qint64> ramSizeBytes(quint8 code);

// "MBC1+RAM+BATTERY"; "unknown" for codes the table does not name.
QString cartridgeTypeName(quint8 code);

// MBC6, MBC7, MMM01, camera, TAMA5, HuC1, HuC3 and unknown types: few flash cards carry them.
bool isSpecialHardware(quint8 code);
