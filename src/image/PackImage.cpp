/*
 * Writes a pack image in three parts: the menu template's first 32768 bytes (padded with zeros
 * when the template is shorter), then each game back to back, then any part of the template that
 * lies beyond the games' end. Games are asked for one at a time through the NextGame callback. All
 * bytes go through ImageWriter, which copies through one reusable 1 MiB buffer and counts what it
 * wrote. The target is a QSaveFile, so the file at targetPath is replaced only on commit; every
 * failure returns before that and leaves the file as it was.
 */
#include "PackImage.h"

#include "image/MenuArea.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

namespace {

// Large enough that copying costs no more than cat, small enough that memory stays flat
// whatever the size of the games.
constexpr qint64 ChunkBytes = 1 << 20;

PackResult failure(const QString& what)
{
    return {false, what};
}

class ImageWriter
{
public:
    explicit ImageWriter(QSaveFile& target) : target_(target), buffer_(ChunkBytes) {}

    // Copies exactly `length` bytes from the source's present position.
    bool copy(QFile& source, qint64 length)
    {
        while (length > 0) {
            const qint64 chunk = std::min(length, ChunkBytes);
            // A short read is fine and the loop goes on; zero or an error means the source ended
            // before `length`, so the copy fails.
            const qint64 got = source.read(buffer_.data(), chunk);
            if (got <= 0)
                return false;
            if (!write(buffer_.data(), got))
                return false;
            length -= got;
        }
        return true;
    }

    bool writeZeros(qint64 length)
    {
        // The buffer is shared with copy, so it is zeroed again on each call.
        std::fill(buffer_.begin(), buffer_.end(), char(0));
        while (length > 0) {
            const qint64 chunk = std::min(length, ChunkBytes);
            if (!write(buffer_.data(), chunk))
                return false;
            length -= chunk;
        }
        return true;
    }

    // The target starts empty, so the count of bytes written is also the offset in the image.
    qint64 position() const { return written_; }

private:
    bool write(const char* data, qint64 length)
    {
        if (target_.write(data, length) != length)
            return false;
        written_ += length;
        return true;
    }

    QSaveFile& target_;
    std::vector<char> buffer_;
    qint64 written_ = 0;
};

// Opens only regular files: a named pipe or a device would block the write or never end.
bool openRegularFile(QFile& file, qint64& length)
{
    const QFileInfo info(file.fileName());
    // The length is taken from the file info before opening, and copy later demands exactly that
    // many bytes.
    if (!info.isFile())
        return false;
    length = info.size();
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

} // namespace

PackResult writePackImage(const QString& templatePath, const QString& targetPath, int gameCount,
                          const NextGame& nextGame)
{
    QFile templateFile(templatePath);
    qint64 templateLength = 0;
    if (!openRegularFile(templateFile, templateLength))
        return failure(QStringLiteral("cannot read the menu template %1").arg(templatePath));

    const QFileInfo targetInfo(targetPath);
    if (targetInfo.isDir())
        return failure(QStringLiteral("%1 is a folder").arg(targetPath));
    // The canonical paths catch the template reached under another name. The exists check is
    // needed because canonicalFilePath is empty for a file that does not exist.
    if (targetInfo.exists() &&
        targetInfo.canonicalFilePath() == QFileInfo(templatePath).canonicalFilePath())
        return failure(QStringLiteral("%1 is the menu template itself").arg(targetPath));

    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(
            QStringLiteral("cannot create %1: %2").arg(targetPath, target.errorString()));
    ImageWriter image(target);

    // For a 20000-byte template: 20000 bytes are copied, then 12768 zeros.
    const qint64 menuFromTemplate = std::min(templateLength, MenuAreaBytes);
    if (!image.copy(templateFile, menuFromTemplate) ||
        !image.writeZeros(MenuAreaBytes - menuFromTemplate))
        return failure(
            QStringLiteral("cannot copy the menu template %1 to %2").arg(templatePath, targetPath));

    for (int k = 1; k <= gameCount; ++k) {
        const std::optional<QString> gamePath = nextGame();
        if (!gamePath)
            return failure(
                QStringLiteral("game %1 of %2 is missing from the list").arg(k).arg(gameCount));
        QFile game(*gamePath);
        qint64 length = 0;
        if (!openRegularFile(game, length))
            return failure(QStringLiteral("cannot read %1").arg(*gamePath));
        // Only an empty last game is refused; an empty game earlier adds no bytes and passes.
        if (k == gameCount && length == 0)
            return failure(QStringLiteral("the last game %1 is empty").arg(*gamePath));
        if (!image.copy(game, length))
            return failure(QStringLiteral("cannot copy %1 into %2").arg(*gamePath, targetPath));
    }

    const qint64 gamesEnd = image.position();
    // For a 4 MiB template whose games end at 3 MiB, the last 1 MiB of the template follows the
    // games. The seek is needed because the template was read only as far as the menu area.
    if (templateLength > gamesEnd) {
        if (!templateFile.seek(gamesEnd) || !image.copy(templateFile, templateLength - gamesEnd))
            return failure(
                QStringLiteral("cannot copy the end of the menu template %1").arg(templatePath));
    }

    if (!target.commit())
        return failure(QStringLiteral("cannot write %1: %2").arg(targetPath, target.errorString()));
    return {true, {}};
}
