#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <optional>

// A file shorter than this has no cartridge header.
inline constexpr qint64 RomHeaderBytes = 0x150;

enum class ColourMode { Original, Enhanced, ColourOnly };

// What the fields of a cartridge header say; nothing here has looked at the file's length.
struct RomHeader
{
    bool logoOk = false;
    QString title;
    QString makerCode; // four letters on newer games, else empty
    ColourMode colour = ColourMode::Original;
    bool sgb = false;
    quint8 cartridgeType = 0;
    quint8 romSizeCode = 0;
    quint8 ramSizeCode = 0;
    std::optional<qint64> romBytes; // nullopt for an unknown size code
    std::optional<qint64> ramBytes;
    quint8 storedHeaderChecksum = 0;
    quint8 computedHeaderChecksum = 0;
    quint16 storedGlobalChecksum = 0;

    bool headerChecksumOk() const { return storedHeaderChecksum == computedHeaderChecksum; }
};

// Reads the fields from at least RomHeaderBytes bytes of a file's start.
RomHeader parseRomHeader(const QByteArray& start);

// The header checksum of bytes 0x134..0x14C, as the console computes it.
quint8 headerChecksum(const QByteArray& start);

// "MBC1+RAM+BATTERY"; "unknown" for codes the table does not name.
QString cartridgeTypeName(quint8 code);

// MBC6, MBC7, MMM01, camera, TAMA5, HuC1, HuC3 and unknown types: few flash cards carry them.
bool isSpecialHardware(quint8 code);

// Most serious first; the order of the enumerators is the order of precedence.
enum class RomVerdict {
    Unreadable,   // missing, no regular file, or a read failed
    NotARom,      // shorter than the header, or no logo
    WillNotStart, // logo right, header checksum wrong
    PackImage,    // its menu area is the menu template's
    Good,
};

// Notes that stop nothing.
enum class RomNote {
    LengthDiffers = 0x01,  // from the declared ROM size
    NotPowerOfTwo = 0x02,  // not 32 KiB times a power of two
    UnknownRomSize = 0x04, // the size code names no size
    ColourOnly = 0x08,
    SpecialHardware = 0x10,
    TooBigFor4Mbit = 0x20,   // beside the menu; fits the 16 Mbit card
    TooBigForAnyCard = 0x40, // beside the menu, even on the 16 Mbit card
};
Q_DECLARE_FLAGS(RomNotes, RomNote)
Q_DECLARE_OPERATORS_FOR_FLAGS(RomNotes)

// The three verdicts worth a warning before a pack; an unreadable game fails the write anyway.
bool isSerious(RomVerdict verdict);

QString verdictText(RomVerdict verdict);
QString noteText(RomNote note);
QStringList noteTexts(RomNotes notes);

struct GlobalChecksum
{
    quint16 stored = 0;
    quint16 computed = 0;
    bool ok() const { return stored == computed; }
};

// What one file holds, as far as it was read.
struct RomReport
{
    QString path;
    QString error; // why it could not be read; empty when it was
    qint64 length = 0;
    std::optional<RomHeader> header; // nullopt when shorter than the header or unreadable
    RomVerdict verdict = RomVerdict::Unreadable;
    RomNotes notes;
    std::optional<GlobalChecksum> globalChecksum; // only when asked for
};

enum class RomRead {
    Header,    // the header, plus the menu area when it is compared with a template
    WholeFile, // also every byte for the global checksum
};

// Reads one file without blocking on pipes or devices. `menuArea` is the menu template's
// first 32 KiB (see readMenuArea), empty when there is no template to compare with.
RomReport readRom(const QString& path, const QByteArray& menuArea = {},
                  RomRead depth = RomRead::Header);

// The menu area as an image made from this template starts: its first 32 KiB, zero-padded.
// Empty when the template cannot be read.
QByteArray readMenuArea(const QString& templatePath);

// The verdict and notes for what was read; `startsWithMenuArea` says the file's first 32 KiB
// equal the menu template's.
void judge(RomReport& report, bool startsWithMenuArea);

// Several lines for a tooltip: title, colour mode, cartridge type, declared and real size,
// header checksum state, verdict and notes.
QString romDetails(const RomReport& report);

QString colourModeText(ColourMode mode);

// "32 KiB", "1 MiB", "40000 bytes": whole units when the size is one.
QString sizeText(qint64 bytes);
