// SPDX-License-Identifier: GPL-3.0-or-later
// The cartridge header reader and the texts it makes, on any bytes.
#include "MemoryFile.h"
#include "card/Card.h"
#include "core/rom/CartridgeCodes.h"
#include "core/rom/RomFile.h"
#include "core/rom/RomHeader.h"
#include "core/rom/RomText.h"
#include "core/rom/RomVerdict.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The fields as they stand, a short input padded as a header read past the end would be.
    QByteArray start = bytes.left(RomHeaderBytes);
    start.append(RomHeaderBytes - start.size(), '\0');
    const RomHeader header = parseRomHeader(start);
    (void)headerChecksum(start);
    (void)cartridgeTypeName(header.cartridgeType);
    (void)isSpecialHardware(header.cartridgeType);
    (void)romSizeBytes(header.romSizeCode);
    (void)ramSizeBytes(header.ramSizeCode);
    (void)colourModeText(header.colour);
    (void)hexText(header.storedGlobalChecksum, 4);
    if (header.romBytes)
        (void)sizeText(*header.romBytes);

    // The whole road from a file: every other input is its own menu template, so that the
    // pack image verdict is reached too.
    const MemoryFile file(bytes);
    QByteArray menuArea;
    if (size % 2 == 1) {
        menuArea = bytes.left(MenuAreaBytes);
        menuArea.append(MenuAreaBytes - menuArea.size(), '\0');
    }
    for (const RomRead depth : {RomRead::Header, RomRead::WholeFile}) {
        const RomReport report = readRom(file.path(), menuArea, depth);
        (void)romDetails(report);
        (void)verdictText(report.verdict);
        (void)noteTexts(report.notes);
    }
    return 0;
}
