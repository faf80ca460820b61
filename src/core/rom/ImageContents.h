// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/RomHeader.h"
#include "platform/FileFault.h"

#include <QList>
#include <QString>
#include <optional>

class InputFile;

// A game found inside a pack image.
struct ImageGame
{
    qint64 offset = 0;
    qint64 length = 0; // as its ROM-size byte declares
    RomHeader header;
    QByteArray head; // the header's bytes as the walk read them

    // Whether the card can start it where it stands: at a multiple of its ROM size.
    bool startsOnCard() const;
};

// Why the walk stopped.
enum class WalkStop {
    End,            // at the image's last byte, behind a whole game or the menu area
    InsideMenuArea, // the image is shorter than the menu area
    TooFewBytes,    // fewer bytes left than a header takes
    NoHeader,       // no Game Boy logo anywhere behind the menu area
    UnknownSize,    // a header whose ROM-size code names no size
    CutShort,       // a game that declares more bytes than are left
    Unreadable,
};

// The games of a pack image as the card's menu finds them: a header at any 32 KiB step behind
// the menu area, whether the games stand back to back or with gaps between them. The image has
// no table of contents: each game's length comes from its own size byte. The walk stops at a
// header whose size is unknown or runs past the end.
struct ImageContents
{
    std::optional<FileFault> fault; // why the image could not be read; nullopt when it was
    qint64 length = 0;
    QList<ImageGame> games;
    qint64 stoppedAt = 0;
    WalkStop stop = WalkStop::End;
    quint8 stopSizeCode = 0; // the ROM-size byte where the walk stopped, for UnknownSize, CutShort
};

// The first game starts behind the menu area, at MenuAreaBytes.
ImageContents readImageContents(const QString& imagePath);
// The same of a file already open.
ImageContents readImageContents(InputFile& image);

// Why the walk stopped, in words: "end of the image", "no Game Boy header at 0x0A0000".
QString stopReason(const ImageContents& contents);

// 16 KiB banks: the unit the cartridge's memory controller switches.
inline constexpr qint64 BankBytes = 16 * 1024;

// An offset in an image as the walk names it: "0x008000".
QString hexOffset(qint64 offset);
