// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/ImageContents.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// A game inside a pack image is named IMAGE#N: the N-th game (from 1) the walk of IMAGE finds,
// in the order the card's menu lists them. Its bytes are the image's from the game's offset
// for its length, read wherever a game is read (see GameInput).

struct ImageGameName
{
    QString image;
    int number = 0; // from 1
};

// IMAGE#N for the N-th game of `image`.
QString imageGamePath(const QString& image, int number);

// What `path` names when it has the form IMAGE#N and no file has that very name: a file whose
// own name is IMAGE#N is that file. nullopt for any other path. (A listing's games are taken as
// it showed them: see takeListedImages.)
std::optional<ImageGameName> imageGameName(const QString& path);

// A pack image's walk as it was read, and what told the image then.
struct WalkedImage
{
    FileStamp stamp;
    ImageContents contents;
};

// The walk of `image` as it was last read, nullptr when it never was; asks nothing of the disk.
std::shared_ptr<const WalkedImage> rememberedWalk(const QString& image);

// The walk of the image open in `file`, read anew unless the one remembered was of the file as
// it is now, and remembered; `image` is its path. nullptr when the file cannot be read.
std::shared_ptr<const WalkedImage> walkImage(const QString& image, InputFile& file);

// Walks the files (full paths) of a folder's listing, on every core, and remembers the games
// each holds; a file unchanged since its last walk is not read again, and one too short to
// hold a game behind the menu area is not opened. True when what a listing shows beneath any
// of them changed.
bool walkForListing(const QStringList& paths);

// What a listing showed: the games of the images `shown` as their games, those of the images
// `clashing` beside a file named as one of their games (IMAGE#N), which wins. Until the next
// listing, a game of an image shown is read as that game without asking whether a file of its
// name appeared since.
void takeListedImages(const QStringList& shown, const QStringList& clashing);

// The walks of these images as remembered, nullptr where none is; asks nothing of the disk.
QList<std::shared_ptr<const WalkedImage>> rememberedWalks(const QStringList& images);

// Whether any pack image's walk is remembered at all.
bool anyImageRemembered();

// The image games a listing shows beneath `image`, as remembered, in menu order; none for a
// file that is not a pack image or was never walked. Asks nothing of the disk.
QList<ImageGame> rememberedGames(const QString& image);

// Why a game inside an image cannot be read: "Holds 3 games: there is no game 5".
QString notInImageText();
QString outOfRangeText(qsizetype count, int number);
QString changedImageText();

// One game inside an image, read as GameInput reads a game. The image is walked when it was
// not; its header and length are the walk's, and the rest is read from the image only while it
// is the one walked: a game is never read from offsets of another version of the image.
class ImageGameReader
{
public:
    bool open(const ImageGameName& name);
    qint64 size() const { return game_.length; }
    bool read(char* data, qint64 length);
    qint64 readAt(char* data, qint64 length, qint64 offset);
    bool readThrough(qint64 chunkBytes, const std::function<bool(QByteArrayView)>& take);
    const FileFault& fault() const { return fault_; }

private:
    bool openImage();
    bool refuse(const QString& reason);

    InputFile file_;
    bool opened_ = false;
    QString image_;
    QString name_; // IMAGE#N, to blame
    FileStamp stamp_;
    ImageGame game_;
    qint64 position_ = 0;
    FileFault fault_;
};
