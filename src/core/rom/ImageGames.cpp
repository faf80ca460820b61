// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/ImageGames.h"

#include "card/Card.h"
#include "core/rom/ArchivedGame.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QHash>
#include <QReadWriteLock>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(ImageGames)
};

// A listing of a folder of more files than this keeps the last ones it walked.
constexpr qsizetype MostKept = 20000;

// Guards the kept images, the kept others and the listed images together, since keep and
// takeListedImages change them under one write lock.
QReadWriteLock keptLock;
// Pack images by path, and the files found to hold no game by what told them then: a return to
// the folder asks each no more than its stamp.
QHash<QString, std::shared_ptr<const WalkedImage>>& keptImages()
{
    // Walks are held as shared pointers to const, so a reader keeps its walk after the lock is
    // released, even if keep replaces it.
    static QHash<QString, std::shared_ptr<const WalkedImage>> kept;
    return kept;
}
QHash<QString, FileStamp>& keptOthers()
{
    static QHash<QString, FileStamp> kept;
    return kept;
}

// The pack images whose games a listing showed, having seen no file named as one of them
// among the folder's: a scan of thousands of those games asks the disk no more than the listing
// did. The next listing of the folder tells anew.
QSet<QString>& listedImages()
{
    static QSet<QString> listed;
    return listed;
}

// Removes the path from both maps first, so a path is in at most one; without a stamp it is
// forgotten. At MostKept a whole map is cleared at once, not one entry evicted.
void keep(const QString& path, const std::optional<FileStamp>& stamp,
          std::shared_ptr<const WalkedImage> walked)
{
    const QWriteLocker locked(&keptLock);
    keptImages().remove(path);
    keptOthers().remove(path);
    if (!stamp)
        return;
    if (walked && !walked->contents.games.isEmpty()) {
        if (keptImages().size() >= MostKept)
            keptImages().clear();
        keptImages().insert(path, std::move(walked));
    } else {
        if (keptOthers().size() >= MostKept)
            keptOthers().clear();
        keptOthers().insert(path, *stamp);
    }
}

// Whether two walks show the same games beneath the image.
bool sameGames(const QList<ImageGame>& a, const QList<ImageGame>& b)
{
    // The two-range form also compares the counts; games are compared by place, length and header
    // bytes, so an image whose header bytes changed counts as changed.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ImageGame& x, const ImageGame& y) {
                          return x.offset == y.offset && x.length == y.length && x.head == y.head;
                      });
}

struct Walked
{
    QString path;
    bool changed = false;
};

void walkForListing(Walked& file)
{
    // A stamp that matches the remembered walk means the games are those already shown, so nothing
    // is read.
    const std::optional<FileStamp> stamp = fileStamp(file.path);
    const std::shared_ptr<const WalkedImage> before = rememberedWalk(file.path);
    if (stamp && before && before->stamp == *stamp)
        return;
    // A file already found to hold no game, and unchanged since, is passed over without a read
    // either.
    if (stamp && !before) {
        const QReadLocker locked(&keptLock);
        if (const auto other = keptOthers().constFind(file.path);
            other != keptOthers().cend() && *other == *stamp)
            return;
    }
    std::shared_ptr<const WalkedImage> walked;
    // Too short for a game behind the menu area: nothing to open.
    if (stamp && stamp->length >= MenuAreaBytes + RomHeaderBytes) {
        // A file that cannot be opened gives no walk and is left to show no games; walkImage keeps
        // what it walks.
        InputFile image;
        if (image.open(file.path))
            walked = walkImage(file.path, image);
    } else {
        keep(file.path, stamp, nullptr);
    }
    const QList<ImageGame> none;
    // Changed only where the games differ: a file that held none before and holds none now leaves
    // the listing as it was.
    file.changed =
        !sameGames(before ? before->contents.games : none, walked ? walked->contents.games : none);
}

} // namespace

QString imageGamePath(const QString& image, int number)
{
    // For example image "pack.gb" and number 3 give "pack.gb#3".
    return image + u'#' + QString::number(number);
}

std::optional<ImageGameName> imageGameName(const QString& path)
{
    const qsizetype hash = path.lastIndexOf(u'#');
    // Rejects a missing '#' (-1), one at the start, one at the end, or more than nine characters
    // behind it: "a.gb#12" has its '#' at 4 and length 7, so 3 is within bounds. Nine digits
    // always fit an int.
    if (hash <= 0 || hash + 1 == path.size() || path.size() - hash > 10)
        return std::nullopt;
    for (qsizetype i = hash + 1; i < path.size(); ++i) {
        if (path[i] < u'0' || path[i] > u'9')
            return std::nullopt;
    }
    const QString image = path.first(hash);
    // A name like "dir/#5" is a file named "#5", not a game of the folder.
    if (image.endsWith(u'/') || image.endsWith(u'\\'))
        return std::nullopt;
    bool listed = false;
    {
        const QReadLocker locked(&keptLock);
        listed = listedImages().contains(image);
    }
    // Outside a listed image, a file that really bears the whole name, "#" and digits included, is
    // that file rather than a game; listed images skip this disk check.
    if (!listed && fileLength(path))
        return std::nullopt;
    return ImageGameName{image, path.sliced(hash + 1).toInt()};
}

std::shared_ptr<const WalkedImage> rememberedWalk(const QString& image)
{
    const QReadLocker locked(&keptLock);
    return keptImages().value(image);
}

std::shared_ptr<const WalkedImage> walkImage(const QString& image, InputFile& file)
{
    const std::optional<FileStamp> stamp = file.stamp();
    // Without a stamp nothing could later tell whether the image changed, so nothing is walked or
    // kept.
    if (!stamp)
        return nullptr;
    if (std::shared_ptr<const WalkedImage> before = rememberedWalk(image);
        before && before->stamp == *stamp)
        return before;
    auto walked = std::make_shared<WalkedImage>(WalkedImage{*stamp, readImageContents(file)});
    // A fault with no games found gives nothing and keeps nothing; games found before an
    // unreadable part are kept.
    if (walked->contents.fault && walked->contents.games.isEmpty())
        return nullptr;
    keep(image, stamp, walked);
    return walked;
}

bool walkForListing(const QStringList& paths)
{
    QList<Walked> files;
    files.reserve(paths.size());
    for (const QString& path : paths)
        files.append({path, false});
    // A header at every 32 KiB step is a read each: the files are walked on every core.
    QtConcurrent::blockingMap(files, [](Walked& file) { walkForListing(file); });
    // Whether any file's games differ from what the last listing showed.
    return std::any_of(files.begin(), files.end(), [](const Walked& file) { return file.changed; });
}

void takeListedImages(const QStringList& shown, const QStringList& clashing)
{
    const QWriteLocker locked(&keptLock);
    // Cleared whole when the new names would pass the bound. Clashing names are removed after the
    // shown ones are added, so a name in both lists ends up not listed.
    if (listedImages().size() + shown.size() > MostKept)
        listedImages().clear();
    for (const QString& path : shown)
        listedImages().insert(path);
    for (const QString& path : clashing)
        listedImages().remove(path);
}

QList<std::shared_ptr<const WalkedImage>> rememberedWalks(const QStringList& images)
{
    QList<std::shared_ptr<const WalkedImage>> walks;
    walks.reserve(images.size());
    const QReadLocker locked(&keptLock);
    // One lock for the whole list; a path never walked gets a null entry in its place, so the
    // result matches `images` by index.
    for (const QString& image : images)
        walks.append(keptImages().value(image));
    return walks;
}

bool anyImageRemembered()
{
    const QReadLocker locked(&keptLock);
    return !keptImages().isEmpty();
}

QList<ImageGame> rememberedGames(const QString& image)
{
    const std::shared_ptr<const WalkedImage> walked = rememberedWalk(image);
    return walked ? walked->contents.games : QList<ImageGame>();
}

QString notInImageText()
{
    return Text::tr("Is an archive; a pack image inside one is not opened");
}

QString outOfRangeText(qsizetype count, int number)
{
    // "one game" has its own text; other counts take the %n plural form.
    return (count == 1 ? Text::tr("Holds one game: there is no game %1")
                       : Text::tr("Holds %n games: there is no game %1", nullptr, int(count)))
        .arg(number);
}

QString changedImageText()
{
    return Text::tr("Was changed since its games were listed");
}

bool ImageGameReader::refuse(const QString& reason)
{
    fault_ = {name_, reason};
    return false;
}

bool ImageGameReader::open(const ImageGameName& name)
{
    image_ = name.image;
    name_ = imageGamePath(name.image, name.number);
    position_ = 0;
    // Every open starts unread and unopened, so a reader can be reused for another game.
    opened_ = false;
    if (isArchiveName(name.image))
        return refuse(notInImageText());
    // Remembered, the game's header and length are the walk's, as the listing showed them;
    // the image is opened, and checked against the walk, only for the rest of the game.
    std::shared_ptr<const WalkedImage> walked = rememberedWalk(name.image);
    // With no remembered walk the image is opened and walked now, and it stays open, so the reads
    // that follow need not open it again.
    if (!walked) {
        if (!file_.open(name.image)) {
            fault_ = file_.fault();
            return false;
        }
        opened_ = true;
        walked = walkImage(name.image, file_);
        if (!walked) {
            fault_ = file_.fault();
            // No fault from the file means the walk found nothing to name, so the refusal says the
            // image holds no such game.
            if (fault_.reason.isEmpty())
                return refuse(outOfRangeText(0, name.number));
            return false;
        }
    }
    // Kept so openImage can tell whether the image changed since this walk.
    stamp_ = walked->stamp;
    const QList<ImageGame>& games = walked->contents.games;
    // Game numbers start at 1: "#1" is the first game found.
    if (name.number < 1 || name.number > games.size())
        return refuse(outOfRangeText(games.size(), name.number));
    game_ = games[name.number - 1];
    return true;
}

bool ImageGameReader::openImage()
{
    if (opened_)
        return true;
    if (!file_.open(image_)) {
        fault_ = file_.fault();
        return false;
    }
    // A stamp unlike the walk's means its offsets may no longer hold, so nothing is read from the
    // changed image.
    if (file_.stamp() != stamp_)
        return refuse(changedImageText());
    opened_ = true;
    return true;
}

qint64 ImageGameReader::readAt(char* data, qint64 length, qint64 offset)
{
    if (offset < 0)
        return -1;
    // Clamped to the game's length: for a game of 0x8000 bytes, offset 0x7F00 and length 0x200
    // give 0x100; an offset past the end gives 0.
    const qint64 part = std::clamp<qint64>(game_.length - offset, 0, length);
    // Reads within the header the walk kept are served from memory, without opening the image.
    if (offset + part <= game_.head.size()) {
        std::copy_n(game_.head.constData() + offset, part, data);
        return part;
    }
    if (!openImage())
        return -1;
    // The game's own offsets are shifted by where it stands in the image.
    const qint64 got = file_.readAt(data, part, game_.offset + offset);
    if (got < 0)
        fault_ = file_.fault();
    return got;
}

bool ImageGameReader::read(char* data, qint64 length)
{
    // A short count also covers the game's end, as readAt clamps to its length; a file fault
    // already set is kept over the general text.
    if (readAt(data, length, position_) != length) {
        if (fault_.reason.isEmpty())
            fault_ = {name_, Text::tr("Ends before the game does")};
        return false;
    }
    position_ += length;
    return true;
}

bool ImageGameReader::readThrough(qint64 chunkBytes,
                                  const std::function<bool(QByteArrayView)>& take)
{
    QByteArray chunk(chunkBytes, Qt::Uninitialized);
    // Continues from where earlier reads left off, since read advances `position_`; the last chunk
    // is only as long as what is left of the game.
    while (position_ < game_.length) {
        const qint64 part = std::min(game_.length - position_, chunkBytes);
        if (!read(chunk.data(), part))
            return false;
        if (!take(QByteArrayView(chunk.constData(), part)))
            return true;
    }
    return true;
}
