// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Card.h"
#include "card/Placement.h"
#include "core/rom/GameSpan.h"
#include "platform/FileFault.h"
#include "platform/SafeFiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The card an image was checked against, and the games' lengths when it was.
struct CardCheck
{
    Card card = Card::Mbit16;
    QList<qint64> lengths; // one for each game, in their order
};

// Writes a pack image: the template's first 32768 bytes (zero-padded), then the games (full
// paths) placed by `layout` (see placeGames), then whatever of the template lies past the games.
// A gap between games holds the template's bytes where it reaches, erased flash (0xFF) beyond,
// and never a header the card's menu would list. The image
// appears at `targetPath` only when complete and flushed to disk; on failure the target is left
// exactly as it was. The target may be absent, a regular file or a link to one; the template and
// each game must be regular files, each game read whole to the end its size gives (a file
// that gives more, or fails past it, fails the write). With a `check`, the games are measured again
// as they are read, and an image that no longer fits the card is not written: the fault names the
// game that grew. Returns the fault, nullopt when the image was written.
std::optional<FileFault> writePackImage(const QString& templatePath, const QString& targetPath,
                                        const QStringList& games,
                                        const std::optional<CardCheck>& check = std::nullopt,
                                        Layout layout = Layout::Card);

// A file an image must never take the place of, and what it is: "Is one of the games being
// packed", "Is the card kit's transfer program".
struct KeptFile
{
    QString path;
    QString reason;
};

// The card kit's files beside the menu template, which an image must never replace: the
// transfer program and the user's guide, by their paths (empty for one that is not there).
QList<KeptFile> cardKitFiles(const QString& transferProgram, const QString& readMe);

// Why `targetPath` must not be written: it is the menu template, one of the games, or one of
// the kept files, by identity (through links and other names); nullopt when it may be. A pack
// image that games inside it (IMAGE#N) are taken from may be: the writer reads them from it
// before the new image takes its place.
std::optional<QString> whyTargetIsKept(const QString& targetPath, const QString& templatePath,
                                       const QStringList& games, const QList<KeptFile>& kept = {});

// What a file already at the target is, for a question before it is replaced: "a pack image",
// "a Game Boy ROM (TETRIS), not a pack image", "not a Game Boy ROM". `menuArea` tells a pack
// image by its first 32 KiB.
QString existingFileKind(const QString& path, const QByteArray& menuArea);
// Whether the file at `path` is a pack image made from this menu area.
bool isPackImageOf(const QString& path, const QByteArray& menuArea);

// How an image written over the pack image its games come from differs from it.
struct ImageChange
{
    int takenOut = 0; // of its games, those not packed again
    int added = 0;    // games from elsewhere
};
// Read before the image is written: nullopt when no game comes from the image at `targetPath`.
std::optional<ImageChange> imageChange(const QString& targetPath, const QStringList& games);
// "1 taken out, 1 added"; "the same games" when neither.
QString imageChangeText(const ImageChange& change);

// The CRC32 of a game's bytes as they were copied, and how many there were.
struct CopiedCrc
{
    qint64 length = 0;
    quint32 crc32 = 0;
};

// writePackImage in two steps, so that what is learnt from the games' bytes as they are copied
// can still stop the image: write() leaves it complete but hidden, commit() puts it in place.
// Dropped uncommitted, it leaves the target exactly as it was.
class PackWriter
{
public:
    // Whether to work out a game's CRC32 as it is copied, by its length: the DAT check needs
    // it for the games whose size the lists know, and would otherwise read them again.
    using WantsCrc = std::function<bool(qint64 length)>;

    std::optional<FileFault> write(const QString& templatePath, const QString& targetPath,
                                   const QStringList& games,
                                   const std::optional<CardCheck>& check = std::nullopt,
                                   const WantsCrc& wantsCrc = {}, Layout layout = Layout::Card);
    // One for each game copied, in their order; nullopt where none was wanted.
    const QList<std::optional<CopiedCrc>>& crcs() const { return crcs_; }
    // Files the image must not take the place of, besides the template and the games.
    void keep(const QList<KeptFile>& files) { kept_ = files; }
    // Where the games went, once they were measured.
    const Placement& placement() const { return placement_; }
    const QList<GameSpan>& spans() const { return spans_; }
    std::optional<FileFault> commit();

private:
    OutputFile target_;
    QString targetPath_;
    QList<std::optional<CopiedCrc>> crcs_;
    QList<GameSpan> spans_;
    Placement placement_;
    QList<KeptFile> kept_;
};
