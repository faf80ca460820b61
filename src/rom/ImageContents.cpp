// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageContents.h"

#include "card/Card.h"
#include "platform/SafeFiles.h"
#include "rom/RomText.h"

// Walks an image that packs several games one after another: it starts just past the menu area,
// reads each game's header, takes the ROM size that header declares and steps that far to the next
// game. Each game that fits is appended to `games` with its offset, size and header. The walk
// stops at the first place where the image ends, too few bytes remain for a header, a read fails,
// the logo is missing, the size code is unknown, or the declared size runs past the end. `stop`,
// `stopReason` and `stoppedAt` record why and where it stopped. hexOffset writes offsets as six
// hex digits for those reasons.
QString hexOffset(qint64 offset)
{
    return hexText(quint64(offset), 6);
}

ImageContents readImageContents(const QString& imagePath)
{
    InputFile file;
    // A file that cannot be opened yields no games, no length and the Unreadable stop, with the
    // fault kept for the caller.
    if (!file.open(imagePath)) {
        ImageContents contents;
        contents.fault = file.fault();
        contents.stop = WalkStop::Unreadable;
        return contents;
    }
    return readImageContents(file);
}

ImageContents readImageContents(InputFile& file)
{
    ImageContents contents;
    contents.length = file.size();

    // The menu area is never parsed as a game; the first game header is looked for right after it.
    qint64 offset = MenuAreaBytes;
    QByteArray start(RomHeaderBytes, Qt::Uninitialized);
    for (;;) {
        // Set on every pass, so after a break it holds the offset of the game that stopped the
        // walk, or the image length on a clean end.
        contents.stoppedAt = offset;
        const qint64 left = contents.length - offset;
        // A negative count can only come on the first pass, when the file is shorter than the menu
        // area, because each step below moves by at most the bytes left.
        if (left <= 0) {
            contents.stop = left == 0 ? WalkStop::End : WalkStop::InsideMenuArea;
            contents.stopReason = left == 0 ? QStringLiteral("end of the image")
                                            : QStringLiteral("the image ends inside the menu area");
            break;
        }
        if (left < RomHeaderBytes) {
            contents.stop = WalkStop::TooFewBytes;
            contents.stopReason = QStringLiteral("%1 bytes left, too few for a header").arg(left);
            break;
        }
        if (file.readAt(start.data(), RomHeaderBytes, offset) != RomHeaderBytes) {
            contents.fault = file.fault();
            contents.stop = WalkStop::Unreadable;
            contents.stopReason = QStringLiteral("cannot read: %1").arg(contents.fault->reason);
            break;
        }
        const RomHeader header = parseRomHeader(start);
        if (!header.logoOk) {
            contents.stop = WalkStop::NoHeader;
            contents.stopReason = QStringLiteral("no Game Boy header at %1").arg(hexOffset(offset));
            break;
        }
        if (!header.romBytes) {
            contents.stop = WalkStop::UnknownSize;
            contents.stopReason = QStringLiteral("unknown ROM size code %1 at %2")
                                      .arg(hexText(header.romSizeCode, 1), hexOffset(offset));
            break;
        }
        // For example, a game at 0x010000 declaring 256 KiB with only 131072 bytes left stops as
        // CutShort rather than being listed.
        if (*header.romBytes > left) {
            contents.stop = WalkStop::CutShort;
            contents.stopReason =
                QStringLiteral("the game at %1 declares %2 but only %3 bytes are left")
                    .arg(hexOffset(offset), sizeText(*header.romBytes))
                    .arg(left);
            break;
        }
        contents.games.append({offset, *header.romBytes, header});
        // Because the declared size never exceeds `left` here, offset lands at most exactly on the
        // image length, which ends the walk as End.
        offset += *header.romBytes;
    }
    return contents;
}
