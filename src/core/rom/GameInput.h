// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/ArchivedGame.h"
#include "core/rom/ImageGames.h"
#include "platform/SafeFiles.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// A game's length as a game is read: a plain file's, or that of an archive's one game, from
// its directory; nullopt when it cannot be read.
std::optional<qint64> gameLength(const QString& path);

// Reads archives as a folder listing does: whether each holds one game. Their directories and
// the heads of their games are kept for a while, so that the header scan and the figures that
// follow the listing need not open them again as long as they have not changed, nor a listing
// that comes back to the folder.
QList<bool> readArchivesForListing(const QStringList& paths);

// A game read from its start to its end: a plain file, the one game of a .zip or .7z (see
// ArchivedGame), or a game inside a pack image (IMAGE#N, see ImageGames), each read as that
// game's bytes wherever a game is read.
class GameInput
{
public:
    bool open(const QString& path);
    qint64 size() const;
    // Fills `data` with exactly the next `length` bytes.
    bool read(char* data, qint64 length);
    // Reads up to `length` bytes from `offset`: fewer only at the end, -1 on error. An
    // archive's game is read forward only: `offset` must be where the last read ended. A
    // file that gives bytes past its size is an error: it cannot be read whole.
    qint64 readAt(char* data, qint64 length, qint64 offset);
    // Reads from the start to the end, in chunks of up to `chunkBytes`, handing each to
    // `take`, which stops the reading by returning false. False when a read failed, or when
    // the file gave more or fewer bytes than its size.
    bool readThrough(qint64 chunkBytes, const std::function<bool(QByteArrayView)>& take);
    // Whether the game ends at its size once read that far: a file the system gives a size
    // that is not its length (/proc/kmsg says 0 and never ends) cannot be read whole.
    bool endsAtSize();
    // The game's CRC32 where it is known without reading the game (an archive's directory).
    std::optional<quint32> knownCrc32() const;
    // The plain file, for the kernel's own copy; nullptr for an archive's game.
    InputFile* plainFile() { return archived_ || known_ || inImage_ ? nullptr : &file_; }

    const FileFault& fault() const
    {
        return inImage_    ? inImage_->fault()
               : changed_  ? *changed_
               : archived_ ? archived_->fault()
                           : file_.fault();
    }

    struct Known; // what a listing read of an archive

private:
    bool startUnpacking();
    // Opens an archive known from a listing after all, for more than its head.
    bool openKnown();
    // A plain file gave bytes past its size, or ended before it.
    bool pastSize();
    bool shortOfSize();

    InputFile file_;
    bool unpacking_ = false; // libarchive is under way, for the whole game
    qint64 archivedAt_ = 0;  // how far the archive's game has been read
    std::unique_ptr<ArchivedGame> archived_;
    std::shared_ptr<const Known> known_; // while the archive need not be opened
    QString path_;
    std::optional<FileFault> changed_; // since a listing read it
    std::unique_ptr<ImageGameReader> inImage_;
};
