// SPDX-License-Identifier: GPL-3.0-or-later
// libarchive reads the archive through our own file, so that names, long paths and faults are
// handled as for every other file; only the two formats ROM sets come in are enabled.
#include "core/rom/ArchivedGame.h"

#include "card/Card.h"
#include "core/rom/ZipDirectory.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(ArchivedGame)
};

// The largest Game Boy cartridge holds 8 MiB; an archive that declares a bigger game is no
// game's archive, and nothing of it is unpacked.
constexpr qint64 MostGameBytes = 8 << 20;
// What may be unpacked in front of the game in a solid .7z before the archive counts as a
// bomb, and how many entries its directory may list.
constexpr qint64 MostBytesBefore = 64 << 20;
constexpr int MostEntries = 10000;
constexpr qint64 BlockBytes = 64 * 1024;

bool isZip(const QString& path)
{
    return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

QString severalGames()
{
    return Text::tr("Holds several games; the archive of a game holds one");
}

QString noGame()
{
    return Text::tr("Holds no game (no file named *.GB*)");
}

QString tooLarge()
{
    return Text::tr("Holds a game larger than any Game Boy game");
}

QString damaged(const QString& why)
{
    return Text::tr("Is a damaged archive (%1)").arg(why);
}

QString tooMuchBefore()
{
    return Text::tr("Holds too much in front of its game");
}

QString longerGame()
{
    return Text::tr("Holds a longer game than its directory says");
}

QString shorterGame()
{
    return Text::tr("Holds a shorter game than its directory says");
}

// The last part of an entry's path, as text whatever its encoding.
QString entryName(archive_entry* entry)
{
    const char* utf8 = archive_entry_pathname_utf8(entry);
    QString path = utf8 ? QString::fromUtf8(utf8)
                        : decodeFileName(QByteArrayView(archive_entry_pathname(entry)));
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

bool isArchiveName(const QString& name)
{
    return name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".7z"), Qt::CaseInsensitive);
}

struct ArchivedGame::Reader
{
    InputFile file;
    qint64 position = 0;
    std::unique_ptr<char[]> block; // for libarchive, made when it first reads: most never do
    archive* handle = nullptr;

    ~Reader() { close(); }

    void close()
    {
        if (handle)
            archive_read_free(std::exchange(handle, nullptr));
    }

    static la_ssize_t readBlock(archive* handle, void* data, const void** buffer)
    {
        Reader& r = *static_cast<Reader*>(data);
        if (!r.block)
            r.block.reset(new char[BlockBytes]);
        const qint64 got = r.file.readAt(r.block.get(), BlockBytes, r.position);
        if (got < 0) {
            archive_set_error(handle, EIO, "%s", r.file.fault().reason.toUtf8().constData());
            return -1;
        }
        r.position += got;
        *buffer = r.block.get();
        return got;
    }

    static la_int64_t seekTo(archive*, void* data, la_int64_t offset, int whence)
    {
        Reader& r = *static_cast<Reader*>(data);
        const qint64 base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? r.position
                                                 : r.file.size();
        r.position = std::clamp<qint64>(base + offset, 0, r.file.size());
        return r.position;
    }

    static la_int64_t skipBy(archive*, void* data, la_int64_t request)
    {
        Reader& r = *static_cast<Reader*>(data);
        const qint64 skipped = std::clamp<qint64>(request, 0, r.file.size() - r.position);
        r.position += skipped;
        return skipped;
    }
};

ArchivedGame::ArchivedGame() : reader_(std::make_unique<Reader>()) {}
ArchivedGame::~ArchivedGame() = default;

bool ArchivedGame::fail(const QString& reason)
{
    fault_ = {path_, reason};
    reader_->close();
    return false;
}

bool ArchivedGame::startReading()
{
    Reader& r = *reader_;
    r.close();
    r.position = 0;
    r.handle = archive_read_new();
    if (isZip(path_))
        archive_read_support_format_zip_seekable(r.handle);
    else
        archive_read_support_format_7zip(r.handle);
    archive_read_set_callback_data(r.handle, &r);
    archive_read_set_read_callback(r.handle, Reader::readBlock);
    archive_read_set_seek_callback(r.handle, Reader::seekTo);
    archive_read_set_skip_callback(r.handle, Reader::skipBy);
    if (archive_read_open1(r.handle) != ARCHIVE_OK)
        return fail(Text::tr("Is no archive that can be read (%1)")
                        .arg(QString::fromUtf8(archive_error_string(r.handle))));
    return true;
}

// Walks the directory once: the game is the one regular entry whose name matches *.GB*.
bool ArchivedGame::findGame()
{
    Reader& r = *reader_;
    if (!startReading())
        return false;
    int games = 0;
    qint64 before = 0;
    archive_entry* entry = nullptr;
    for (int index = 0;; ++index) {
        const int status = archive_read_next_header(r.handle, &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK || index >= MostEntries)
            return fail(damaged(status == ARCHIVE_OK
                                    ? Text::tr("too many entries")
                                    : QString::fromUtf8(archive_error_string(r.handle))));
        if (archive_entry_filetype(entry) != AE_IFREG || !isGameName(entryName(entry))) {
            if (games == 0)
                before += std::max<qint64>(archive_entry_size(entry), 0);
            continue;
        }
        if (++games > 1)
            return fail(severalGames());
        memberName_ = entryName(entry);
        size_ = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        if (archive_entry_is_encrypted(entry))
            return fail(Text::tr("Is encrypted"));
        if (size_ < 0)
            return fail(Text::tr("Does not say how long its game is"));
        if (size_ > MostGameBytes)
            return fail(tooLarge());
    }
    if (games == 0)
        return fail(noGame());
    // A .zip skips by seeking; a solid .7z unpacks what lies in front of the game.
    if (!isZip(path_) && before > MostBytesBefore)
        return fail(tooMuchBefore());
    return true;
}

bool ArchivedGame::readDirectory(const QString& path)
{
    zipReader_.reset();
    path_ = path;
    memberName_.clear();
    size_ = 0;
    read_ = 0;
    crc32_.reset();
    zip_.reset();
    Reader& r = *reader_;
    if (!r.file.open(path)) {
        fault_ = r.file.fault();
        return false;
    }
    std::optional<ZipDirectory> zip = isZip(path) ? readZipDirectory(r.file) : std::nullopt;
    if (!zip) {
        const bool found = findGame();
        r.close();
        return found;
    }
    // Whatever an unpacker would make of such a name, it is not the name the archive holds.
    if (zip->nameFault == ZipNameFault::HoldsNul)
        return fail(damaged(Text::tr("an entry's name holds a NUL byte")));
    if (zip->nameFault == ZipNameFault::NotUtf8)
        return fail(damaged(Text::tr("an entry's name is marked as UTF-8 and is not")));
    if (zip->games > 1)
        return fail(severalGames());
    if (zip->games == 0)
        return fail(noGame());
    memberName_ = zip->name;
    size_ = zip->size;
    crc32_ = zip->crc32;
    if (zip->encrypted)
        return fail(Text::tr("Is encrypted"));
    if (size_ > MostGameBytes)
        return fail(tooLarge());
    zip_ = std::move(zip);
    return true;
}

std::optional<FileStamp> ArchivedGame::stamp() const
{
    return reader_->file.stamp();
}

bool ArchivedGame::open(const QString& path)
{
    return readDirectory(path) && startUnpacking();
}

bool ArchivedGame::startUnpacking()
{
    read_ = 0;
    // A zipped game, stored or deflated as nearly all are, is read by zlib alone.
    if (zip_ && ZipEntryReader::reads(*zip_)) {
        zipReader_ = std::make_unique<ZipEntryReader>();
        return zipReader_->start(reader_->file, *zip_) || fail(zipFault());
    }
    if (!startReading())
        return false;
    // The game is the first entry named as one; the directory said there is one alone.
    Reader& r = *reader_;
    archive_entry* entry = nullptr;
    qint64 before = 0;
    for (;;) {
        const int status = archive_read_next_header(r.handle, &entry);
        if (status != ARCHIVE_OK)
            return fail(status == ARCHIVE_EOF
                            ? noGame()
                            : damaged(QString::fromUtf8(archive_error_string(r.handle))));
        if (archive_entry_filetype(entry) == AE_IFREG && isGameName(entryName(entry)))
            break;
        // A solid .7z unpacks what stands before the game all the same, and libarchive's skip
        // over a large entry there fails where reading it through does not.
        if (!isZip(path_) && !readThrough(before))
            return false;
    }
    if (archive_entry_is_encrypted(entry))
        return fail(Text::tr("Is encrypted"));
    if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) != size_)
        return fail(damaged(Text::tr("its directory and its entry differ")));
    return true;
}

bool ArchivedGame::readThrough(qint64& before)
{
    Reader& r = *reader_;
    std::unique_ptr<char[]> discarded(new char[BlockBytes]);
    for (;;) {
        const la_ssize_t got = archive_read_data(r.handle, discarded.get(), BlockBytes);
        if (got == 0)
            return true;
        if (got < 0)
            return fail(damaged(QString::fromUtf8(archive_error_string(r.handle))));
        if ((before += got) > MostBytesBefore)
            return fail(tooMuchBefore());
    }
}

qint64 ArchivedGame::readHead(char* data, qint64 length)
{
    if (!zip_)
        return -1;
    return readZipEntryStart(reader_->file, *zip_, data, std::min(length, size_));
}

QString ArchivedGame::zipFault() const
{
    const ZipEntryReader& zip = *zipReader_;
    switch (zip.fault()) {
    case ZipEntryReader::Fault::NoLocalHeader:
        return damaged(Text::tr("its game is not where its directory says"));
    case ZipEntryReader::Fault::CutShort:
        return damaged(Text::tr("cut short"));
    case ZipEntryReader::Fault::Unpacking:
        return damaged(zip.detail());
    case ZipEntryReader::Fault::Reading:
        return zip.detail();
    case ZipEntryReader::Fault::NoMemory:
        return Text::tr("There is not memory enough to unpack it");
    case ZipEntryReader::Fault::Longer:
        return longerGame();
    case ZipEntryReader::Fault::Shorter:
        // Its directory's length is the stored one; a stream that ends early is what broke.
        return damaged(Text::tr("its game unpacks to fewer bytes than its directory says"));
    case ZipEntryReader::Fault::WrongCrc:
        return damaged(Text::tr("its game's bytes do not match their CRC32"));
    case ZipEntryReader::Fault::None:
        break;
    }
    return damaged(QString());
}

bool ArchivedGame::read(char* data, qint64 length)
{
    if (read_ + length > size_)
        return fail(shorterGame());
    if (zipReader_) {
        if (!zipReader_->read(data, length))
            return fail(zipFault());
        read_ += length;
        return true;
    }
    Reader& r = *reader_;
    if (!r.handle)
        return fail(Text::tr("Is not open"));
    while (length > 0) {
        const la_ssize_t got = archive_read_data(r.handle, data, size_t(length));
        if (got < 0)
            return fail(damaged(QString::fromUtf8(archive_error_string(r.handle))));
        if (got == 0)
            return fail(shorterGame());
        data += got;
        length -= got;
        read_ += got;
    }
    // At its declared end the game must end too, or the directory lied about it: a bomb's
    // way past a size check.
    if (read_ == size_) {
        char more = 0;
        const la_ssize_t got = archive_read_data(r.handle, &more, 1);
        if (got != 0)
            return fail(got < 0 ? damaged(QString::fromUtf8(archive_error_string(r.handle)))
                                : longerGame());
    }
    return true;
}
