// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

class InputFile;
struct ZipInflater;

// Where a .zip's entry lies and how it is packed, as its central directory says.
struct ZipEntry
{
    int method = 0;            // 0 stored, 8 deflated
    quint32 packedBytes = 0;   // its compressed length
    quint32 localHeaderAt = 0; // the offset of its local header
};

// An entry's name that no reader can take as written.
enum class ZipNameFault {
    None,
    HoldsNul, // a C string ends there, and another reader would see another name
    NotUtf8,  // marked as UTF-8, which it is not
};

// What a .zip's central directory says of its games (regular entries named *.GB*), read
// without unpacking anything.
struct ZipDirectory
{
    ZipNameFault nameFault = ZipNameFault::None; // of the first entry whose name has one
    int games = 0;
    QString name; // of the first game
    qint64 size = 0;
    quint32 crc32 = 0;
    bool encrypted = false;
    ZipEntry entry;
    // The file's last bytes, from tailAt, as the directory's read left them: the entry of a
    // small archive lies in them too.
    QByteArray tail;
    qint64 tailAt = 0;
};

// nullopt where the directory cannot tell: no end record, Zip64, a directory cut short.
std::optional<ZipDirectory> readZipDirectory(InputFile& file);

// The first game read whole, in order, when it is stored or deflated: zlib alone, where
// libarchive would be set up anew for each of thousands of archives. The game's bytes end
// where the directory says, and their CRC32 is the directory's.
class ZipEntryReader
{
public:
    enum class Fault {
        None,
        NoLocalHeader, // where the directory says the game starts
        CutShort,      // the packed data ends before the game does
        Unpacking,     // zlib cannot unpack it: see detail()
        Reading,       // the file cannot be read: see detail()
        NoMemory,
        Longer,  // it unpacks to more than the directory declares
        Shorter, // to less
        WrongCrc,
    };

    ZipEntryReader();
    ~ZipEntryReader();
    ZipEntryReader(const ZipEntryReader&) = delete;
    ZipEntryReader& operator=(const ZipEntryReader&) = delete;

    // Whether this reader can read the directory's game: stored or deflated.
    static bool reads(const ZipDirectory& directory);
    // Finds the game's data behind its local header.
    bool start(InputFile& file, const ZipDirectory& directory);
    // Exactly the next `length` bytes of the game; at its declared end, also whether the
    // game ends there and its CRC32 holds.
    bool read(char* data, qint64 length);

    Fault fault() const { return fault_; }
    // zlib's or the system's words for what went wrong.
    const QString& detail() const { return detail_; }

private:
    bool fail(Fault fault, const QString& detail = {});
    bool unpack(char* data, qint64 length);
    bool refill();
    bool checkEnd();

    std::unique_ptr<ZipInflater> stream_; // the thread's, lent while in use
    InputFile* file_ = nullptr;
    ZipDirectory directory_;
    qint64 dataAt_ = 0;
    qint64 packedAt_ = 0; // how much of the packed data was taken
    qint64 made_ = 0;     // how much of the game was given
    quint32 crc_ = 0;
    bool ended_ = false; // the deflate stream came to its end
    Fault fault_ = Fault::None;
    QString detail_;
};

// Up to `length` of the first game's first bytes, stored or deflated, unpacked no further than
// asked; -1 for another method or a fault, and for a stream that spends more input on them
// than any packer would. Its CRC32 is not checked: the whole entry's is.
qint64 readZipEntryStart(InputFile& file, const ZipDirectory& directory, char* data, qint64 length);
