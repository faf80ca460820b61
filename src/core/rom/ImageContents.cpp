// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/ImageContents.h"

#include "card/Card.h"
#include "card/Placement.h"
#include "core/rom/CartridgeCodes.h"
#include "core/rom/RomText.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(ImageContents)
};

} // namespace

QString hexOffset(qint64 offset)
{
    // Pads to six hex digits, as in "0x008000", so the offsets of one image line up in the texts
    // that name them.
    return hexText(quint64(offset), 6);
}

ImageContents readImageContents(const QString& imagePath)
{
    InputFile file;
    // An image that cannot be opened gives no games, length 0, and the file's fault with the
    // Unreadable stop.
    if (!file.open(imagePath)) {
        ImageContents contents;
        contents.fault = file.fault();
        contents.stop = WalkStop::Unreadable;
        return contents;
    }
    return readImageContents(file);
}

bool ImageGame::startsOnCard() const
{
    // The alignment comes from the ROM size the header declares, so a game counts as startable
    // only at a multiple of that size.
    return ::startsOnCard(offset, gameAlignment(header.romBytes, length));
}

ImageContents readImageContents(InputFile& file)
{
    ImageContents contents;
    // The size is taken once: every bound below is measured against it, not against what the reads
    // give.
    contents.length = file.size();

    QByteArray start(RomHeaderBytes, Qt::Uninitialized);
    // Where the next game stands in an image of games back to back: too few bytes for a
    // header there are the rest of a game cut short, not a gap.
    qint64 expected = MenuAreaBytes;
    // Every step is tried, including steps inside a game just found; `expected` only marks where a
    // game standing back to back would begin.
    for (qint64 offset = MenuAreaBytes;; offset += MenuStepBytes) {
        // Set before each test, so a break leaves it at the step where the walk stopped.
        contents.stoppedAt = offset;
        const qint64 left = contents.length - offset;
        if (left <= 0) {
            // Only an image shorter than the menu area stops inside it; one that is exactly the
            // menu area, or ends on a step, ends normally.
            contents.stop =
                offset == MenuAreaBytes && left < 0 ? WalkStop::InsideMenuArea : WalkStop::End;
            break;
        }
        if (left < RomHeaderBytes) {
            // A short tail counts as cut short only where a game was due, right behind the menu
            // area or the last game's end; anywhere else it is padding.
            contents.stop = offset == expected ? WalkStop::TooFewBytes : WalkStop::End;
            break;
        }
        if (file.readAt(start.data(), RomHeaderBytes, offset) != RomHeaderBytes) {
            contents.fault = file.fault();
            contents.stop = WalkStop::Unreadable;
            break;
        }
        const RomHeader header = parseRomHeader(start);
        // No logo: not a game's start, so the walk moves on to the next step.
        if (!header.logoOk)
            continue;
        // Kept before the size checks, so stopReason can name the code for UnknownSize and
        // CutShort.
        contents.stopSizeCode = header.romSizeCode;
        if (!header.romBytes) {
            contents.stop = WalkStop::UnknownSize;
            break;
        }
        if (*header.romBytes > left) {
            contents.stop = WalkStop::CutShort;
            break;
        }
        contents.games.append({offset, *header.romBytes, header, start});
        // A following game at exactly this offset is due, so a tail too short for a header there
        // is TooFewBytes.
        expected = offset + *header.romBytes;
    }
    if (contents.stop == WalkStop::End) {
        contents.stoppedAt = contents.length;
        // A file with room for a game behind the menu area and none anywhere.
        if (contents.games.isEmpty() && contents.length >= MenuAreaBytes + RomHeaderBytes) {
            contents.stop = WalkStop::NoHeader;
            contents.stoppedAt = MenuAreaBytes;
        }
    }
    return contents;
}

QString stopReason(const ImageContents& contents)
{
    // For TooFewBytes and CutShort, `left` counts the bytes from the stop's offset to the image's
    // end.
    const QString at = hexOffset(contents.stoppedAt);
    const qint64 left = contents.length - contents.stoppedAt;
    switch (contents.stop) {
    case WalkStop::End:
        return Text::tr("end of the image");
    case WalkStop::InsideMenuArea:
        return Text::tr("the image ends inside the menu area");
    case WalkStop::TooFewBytes:
        return Text::tr("%1 bytes left, too few for a header").arg(left);
    case WalkStop::NoHeader:
        return Text::tr("no Game Boy header at %1").arg(at);
    case WalkStop::UnknownSize:
        return Text::tr("unknown ROM size code %1 at %2")
            .arg(hexText(contents.stopSizeCode, 1), at);
    case WalkStop::CutShort:
        return Text::tr("the game at %1 declares %2 but only %3 bytes are left")
            .arg(at, sizeText(romSizeBytes(contents.stopSizeCode).value_or(0)))
            .arg(left);
    // Unreadable falls through to the text below, with the fault's reason or an empty one.
    case WalkStop::Unreadable:
        break;
    }
    return Text::tr("cannot read: %1").arg(contents.fault ? contents.fault->reason : QString());
}
