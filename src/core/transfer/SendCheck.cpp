// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/SendCheck.h"

#include "core/BoxLines.h"
#include "core/rom/ImageContents.h"
#include "core/rom/RomText.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(SendCheck)
};

QString gameName(const ImageGame& game)
{
    return game.header.title.isEmpty()
               ? Text::tr("the game at %1").arg(hexOffset(game.offset))
               : Text::tr("the game at %1 (%2)").arg(hexOffset(game.offset), game.header.title);
}

// The card's mapper ORs a game's first bank into every bank it selects.
QString unstartableText(const ImageGame& game)
{
    return Text::tr("%1 cannot start on the card: a game of %2 must start at a multiple of %2, "
                    "and it stands at bank %3")
        .arg(gameName(game), sizeText(game.length))
        .arg(game.offset / BankBytes);
}

// Whether everything from `offset` on is one filler byte, as images padded to the card's size
// are: no game is lost there.
bool isPadding(InputFile& file, qint64 offset)
{
    std::optional<char> filler;
    bool uniform = true;
    const bool read = file.readThrough(offset, 64 * 1024, [&](QByteArrayView chunk) {
        if (!filler)
            filler = chunk.front();
        uniform =
            (*filler == '\0' || *filler == '\xFF') &&
            std::all_of(chunk.begin(), chunk.end(), [&](char byte) { return byte == *filler; });
        return uniform;
    });
    return read && uniform && filler.has_value();
}

// Whether the image from `offset` to its end holds the template's own bytes there, as an image
// does behind its games where the template reaches further.
bool isTemplateTail(InputFile& file, const QString& templatePath, qint64 offset)
{
    InputFile menu;
    if (templatePath.isEmpty() || !menu.open(templatePath) || menu.size() != file.size())
        return false;
    constexpr qint64 Chunk = 64 * 1024;
    QByteArray mine(Chunk, Qt::Uninitialized), theirs(Chunk, Qt::Uninitialized);
    for (qint64 at = offset; at < file.size(); at += Chunk) {
        const qint64 wanted = std::min(Chunk, file.size() - at);
        if (file.readAt(mine.data(), wanted, at) != wanted ||
            menu.readAt(theirs.data(), wanted, at) != wanted ||
            QByteArrayView(mine).first(wanted) != QByteArrayView(theirs).first(wanted))
            return false;
    }
    return true;
}

// What the walk's stop says against the image; empty when it stopped where an image may end.
QString stopFinding(const ImageContents& contents, InputFile& file)
{
    const QString at = hexOffset(contents.stoppedAt);
    switch (contents.stop) {
    case WalkStop::End:
    case WalkStop::InsideMenuArea:
        return {};
    case WalkStop::Unreadable:
        return Text::tr("cannot be read at %1: %2")
            .arg(at, contents.fault ? contents.fault->reason : QString());
    case WalkStop::TooFewBytes:
        if (isPadding(file, contents.stoppedAt))
            return {};
        return Text::tr("%1 bytes at %2 are too few for a game")
            .arg(contents.length - contents.stoppedAt)
            .arg(at);
    case WalkStop::NoHeader:
        if (isPadding(file, contents.stoppedAt))
            return {};
        return Text::tr("no game starts at %1: there is no Game Boy logo there").arg(at);
    case WalkStop::UnknownSize:
    case WalkStop::CutShort:
        break;
    }
    // A header with its logo stands there; read it again to name the game.
    QByteArray start(RomHeaderBytes, Qt::Uninitialized);
    if (file.readAt(start.data(), RomHeaderBytes, contents.stoppedAt) != RomHeaderBytes)
        return Text::tr("cannot be read at %1: %2").arg(at, file.fault().reason);
    const ImageGame game{contents.stoppedAt, 0, parseRomHeader(start)};
    if (contents.stop == WalkStop::UnknownSize)
        return Text::tr("%1 has an unknown ROM size code %2")
            .arg(gameName(game), hexText(game.header.romSizeCode, 2));
    return Text::tr("%1 is cut short: it declares %2, and %3 bytes are left")
        .arg(gameName(game), sizeText(game.header.romBytes.value_or(0)))
        .arg(contents.length - contents.stoppedAt);
}

} // namespace

SendCheck checkSend(const QString& imagePath, Card card, const QString& templatePath)
{
    SendCheck check{imagePath, {}};
    InputFile file;
    if (!file.open(imagePath)) {
        check.findings.append(Text::tr("cannot be read: %1").arg(file.fault().reason));
        return check;
    }

    if (file.size() > capacityBytes(card))
        check.findings.append(
            Text::tr("%1, more than the %2 card holds")
                .arg(mbitText(toMbit(file.size())), mbitText(capacityMbit(card))));

    if (!templatePath.isEmpty()) {
        const QByteArray menuArea = readMenuArea(templatePath);
        QByteArray area(MenuAreaBytes, '\0');
        if (!menuArea.isEmpty() && file.readAt(area.data(), MenuAreaBytes, 0) >= 0 &&
            area != menuArea)
            check.findings.append(
                Text::tr("its first 32 KiB differ from the menu template %1: the card "
                         "would start without its menu")
                    .arg(QFileInfo(templatePath).fileName()));
    }

    const ImageContents contents = readImageContents(file);
    for (const ImageGame& game : contents.games) {
        if (!game.header.headerChecksumOk())
            check.findings.append(
                Text::tr("%1 will not start: its header checksum is wrong").arg(gameName(game)));
        if (!game.startsOnCard())
            check.findings.append(unstartableText(game));
    }
    // A header of a game cut short or of an unknown size says more than "no game" would.
    const bool noHeader = contents.stop != WalkStop::UnknownSize &&
                          contents.stop != WalkStop::CutShort &&
                          contents.stop != WalkStop::Unreadable;
    if (contents.games.isEmpty() && noHeader) {
        check.findings.append(Text::tr("no game follows the menu area"));
        return check;
    }
    if (const QString finding = stopFinding(contents, file); !finding.isEmpty())
        check.findings.append(finding);
    if (contents.stop == WalkStop::End) {
        // Behind the last game, a game lost to a damaged header looks like anything but erased
        // flash or the template's own bytes.
        const ImageGame& last = contents.games.last();
        const qint64 behind = last.offset + last.length;
        if (behind < contents.length && !isPadding(file, behind) &&
            !isTemplateTail(file, templatePath, behind))
            check.findings.append(Text::tr("no game starts at %1: there is no Game Boy logo there")
                                      .arg(hexOffset(behind)));
    }
    return check;
}

QString sendQuestion(const SendCheck& check)
{
    return Text::tr("%1 may not work on the card, and sending it erases the card first:\n\n%2")
        .arg(QFileInfo(check.image).fileName(), boxLines(check.findings, [](int left) {
                 return Text::tr("and %n more", nullptr, left);
             }));
}
