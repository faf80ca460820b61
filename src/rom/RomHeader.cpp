/*
 * Parses the cartridge header from the first RomHeaderBytes of a file, judges each file into one
 * verdict plus a set of notes, and renders all of it as text. readRom opens a file and reads
 * either just the header, plus the full menu area when its head matches the template, or streams
 * the whole file while summing its bytes for the global checksum. It then parses the header and
 * hands the report to judge. readMenuArea supplies the template bytes that readRom compares
 * against, and romDetails formats a finished report for a tooltip.
 */
#include "RomHeader.h"

#include "image/MenuArea.h"
#include "platform/SafeFiles.h"
#include "selection/SizeAccounting.h"

#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int LogoAt = 0x104;
// logoOk needs all 48 bytes at LogoAt to equal this table exactly.
constexpr unsigned char Logo[48] = {
    0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B, 0x03, 0x73, 0x00, 0x83, 0x00, 0x0C, 0x00, 0x0D,
    0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E, 0xDC, 0xCC, 0x6E, 0xE6, 0xDD, 0xDD, 0xD9, 0x99,
    0xBB, 0xBB, 0x67, 0x63, 0x6E, 0x0E, 0xEC, 0xCC, 0xDD, 0xDC, 0x99, 0x9F, 0xBB, 0xB9, 0x33, 0x3E};
constexpr int TitleAt = 0x134;
constexpr int MakerCodeAt = 0x13F;
constexpr int ColourFlagAt = 0x143;
constexpr int SgbFlagAt = 0x146;
constexpr int CartridgeTypeAt = 0x147;
constexpr int RomSizeAt = 0x148;
constexpr int RamSizeAt = 0x149;
constexpr int OldLicenseeAt = 0x14B;
constexpr int HeaderChecksumAt = 0x14D;
constexpr int GlobalChecksumAt = 0x14E;
constexpr qint64 RomUnit = 32 * 1024;

// Big enough that a read costs no more than cat's, small enough to stay in the cache while
// it is summed.
constexpr qint64 ChunkBytes = 256 * 1024;

// The cast keeps bytes above 0x7F in the range 128..255 instead of negative chars, which the
// comparisons and sums below rely on.
quint8 byteAt(const QByteArray& bytes, int offset)
{
    return quint8(bytes.at(offset));
}

// `end` is exclusive. The title stops at the first zero byte, and each byte outside printable
// ASCII becomes '?'.
QString titleText(const QByteArray& start, int end)
{
    QString title;
    for (int at = TitleAt; at < end; ++at) {
        const quint8 c = byteAt(start, at);
        if (c == 0)
            break;
        title.append(c >= 0x20 && c < 0x7F ? QChar(c) : QChar(u'?'));
    }
    // Only trailing spaces are trimmed; leading spaces stay.
    while (title.endsWith(u' '))
        title.chop(1);
    return title;
}

// All four bytes must be uppercase letters or digits; a single other byte gives an empty code, not
// a partial one.
QString makerCodeText(const QByteArray& start)
{
    QString code;
    for (int at = MakerCodeAt; at < MakerCodeAt + 4; ++at) {
        const quint8 c = byteAt(start, at);
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return {};
        code.append(QChar(c));
    }
    return code;
}

// Code 0x01 and every code above 0x05 give nullopt; the codes do not grow in size order, since
// 0x05 is smaller than 0x04.
std::optional<qint64> ramBytesOf(quint8 code)
{
    switch (code) {
    case 0x00:
        return 0;
    case 0x02:
        return 8 * 1024;
    case 0x03:
        return 32 * 1024;
    case 0x04:
        return 128 * 1024;
    case 0x05:
        return 64 * 1024;
    default:
        return std::nullopt;
    }
}

// n & (n - 1) clears the lowest set bit, so only a single set bit leaves zero: 8 & 7 is 0 and 12 &
// 11 is 8. Zero itself is excluded.
bool isPowerOfTwo(qint64 n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// The plain sum of the bytes; SSE2 sums sixteen at a time so the sum keeps pace with the read.
quint64 byteSum(const char* data, qint64 length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    quint64 sum = 0;
    qint64 at = 0;
#ifdef __SSE2__
    // _mm_sad_epu8 against zero adds each group of eight bytes into a 64-bit lane. Two
    // accumulators take 32 bytes per pass, and each pass adds at most 2040 per lane, far from
    // overflow.
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, b = zero;
    for (; at + 32 <= length; at += 32) {
        const auto* block = reinterpret_cast<const __m128i*>(bytes + at);
        a = _mm_add_epi64(a, _mm_sad_epu8(_mm_loadu_si128(block), zero));
        b = _mm_add_epi64(b, _mm_sad_epu8(_mm_loadu_si128(block + 1), zero));
    }
    alignas(16) quint64 lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_add_epi64(a, b));
    sum = lanes[0] + lanes[1];
#endif
    // Finishes the last bytes that do not fill a 32-byte block, or every byte when SSE2 is not
    // available.
    for (; at < length; ++at)
        sum += bytes[at];
    return sum;
}

// Here `bytes` is the template and `head` the file's start. An empty template fails the size test,
// and an empty head is refused outright.
bool startsWith(const QByteArray& bytes, const QByteArray& head)
{
    return !head.isEmpty() && bytes.size() >= head.size() &&
           std::memcmp(bytes.constData(), head.constData(), size_t(head.size())) == 0;
}

} // namespace

// Wraps modulo 256 over the 25 bytes from 0x134 through 0x14C; for example, 25 zero bytes give 256
// - 25 = 0xE7.
quint8 headerChecksum(const QByteArray& start)
{
    quint8 x = 0;
    for (int at = TitleAt; at < HeaderChecksumAt; ++at)
        x = quint8(x - byteAt(start, at) - 1);
    return x;
}

RomHeader parseRomHeader(const QByteArray& start)
{
    // The parse touches bytes up to 0x14F, so callers must pass at least that much.
    Q_ASSERT(start.size() >= RomHeaderBytes);
    RomHeader header;
    header.logoOk = std::memcmp(start.constData() + LogoAt, Logo, sizeof Logo) == 0;
    const quint8 colourFlag = byteAt(start, ColourFlagAt);
    // Newer games gave the title's last byte to the colour flag.
    const bool newer = colourFlag & 0x80;
    // With bit 7 set, the title is the 15 bytes from 0x134 to 0x142; otherwise it is 16 bytes, up
    // to 0x143.
    header.title = titleText(start, newer ? ColourFlagAt : ColourFlagAt + 1);
    // Newer licensees (0x33) put a maker code in the title's last four bytes.
    if (newer && byteAt(start, OldLicenseeAt) == 0x33)
        header.makerCode = makerCodeText(start);
    // Only the exact values 0xC0 and 0x80 are matched, so a flag such as 0x84 counts as Original
    // here even though it still shortened the title.
    header.colour = colourFlag == 0xC0   ? ColourMode::ColourOnly
                    : colourFlag == 0x80 ? ColourMode::Enhanced
                                         : ColourMode::Original;
    // Both conditions are required: the SGB flag and the newer-licensee marker.
    header.sgb = byteAt(start, SgbFlagAt) == 0x03 && byteAt(start, OldLicenseeAt) == 0x33;
    header.cartridgeType = byteAt(start, CartridgeTypeAt);
    header.romSizeCode = byteAt(start, RomSizeAt);
    header.ramSizeCode = byteAt(start, RamSizeAt);
    // The size is 32 KiB shifted by the code: 0x00 gives 32 KiB, 0x05 gives 1 MiB and 0x08 gives 8
    // MiB. Higher codes leave romBytes unset.
    if (header.romSizeCode <= 0x08)
        header.romBytes = RomUnit << header.romSizeCode;
    header.ramBytes = ramBytesOf(header.ramSizeCode);
    header.storedHeaderChecksum = byteAt(start, HeaderChecksumAt);
    header.computedHeaderChecksum = headerChecksum(start);
    // Stored big-endian: the high byte is at 0x14E.
    header.storedGlobalChecksum =
        quint16(byteAt(start, GlobalChecksumAt) << 8 | byteAt(start, GlobalChecksumAt + 1));
    return header;
}

QString cartridgeTypeName(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("ROM ONLY");
    case 0x01:
        return QStringLiteral("MBC1");
    case 0x02:
        return QStringLiteral("MBC1+RAM");
    case 0x03:
        return QStringLiteral("MBC1+RAM+BATTERY");
    case 0x05:
        return QStringLiteral("MBC2");
    case 0x06:
        return QStringLiteral("MBC2+BATTERY");
    case 0x08:
        return QStringLiteral("ROM+RAM");
    case 0x09:
        return QStringLiteral("ROM+RAM+BATTERY");
    case 0x0B:
        return QStringLiteral("MMM01");
    case 0x0C:
        return QStringLiteral("MMM01+RAM");
    case 0x0D:
        return QStringLiteral("MMM01+RAM+BATTERY");
    case 0x0F:
        return QStringLiteral("MBC3+TIMER+BATTERY");
    case 0x10:
        return QStringLiteral("MBC3+TIMER+RAM+BATTERY");
    case 0x11:
        return QStringLiteral("MBC3");
    case 0x12:
        return QStringLiteral("MBC3+RAM");
    case 0x13:
        return QStringLiteral("MBC3+RAM+BATTERY");
    case 0x19:
        return QStringLiteral("MBC5");
    case 0x1A:
        return QStringLiteral("MBC5+RAM");
    case 0x1B:
        return QStringLiteral("MBC5+RAM+BATTERY");
    case 0x1C:
        return QStringLiteral("MBC5+RUMBLE");
    case 0x1D:
        return QStringLiteral("MBC5+RUMBLE+RAM");
    case 0x1E:
        return QStringLiteral("MBC5+RUMBLE+RAM+BATTERY");
    case 0x20:
        return QStringLiteral("MBC6");
    case 0x22:
        return QStringLiteral("MBC7+SENSOR+RUMBLE+RAM+BATTERY");
    case 0xFC:
        return QStringLiteral("POCKET CAMERA");
    case 0xFD:
        return QStringLiteral("BANDAI TAMA5");
    case 0xFE:
        return QStringLiteral("HuC3");
    case 0xFF:
        return QStringLiteral("HuC1+RAM+BATTERY");
    default:
        return QStringLiteral("unknown");
    }
}

// Plain codes are 0x00 to 0x03, 0x05, 0x06, 0x08, 0x09, 0x0F to 0x13 and 0x19 to 0x1E. Every other
// value, including codes cartridgeTypeName calls unknown, counts as special.
bool isSpecialHardware(quint8 code)
{
    const bool plain = code <= 0x03 || code == 0x05 || code == 0x06 || code == 0x08 ||
                       code == 0x09 || (code >= 0x0F && code <= 0x13) ||
                       (code >= 0x19 && code <= 0x1E);
    return !plain;
}

// Unreadable and Good are the two verdicts that give no warning.
bool isSerious(RomVerdict verdict)
{
    return verdict == RomVerdict::NotARom || verdict == RomVerdict::WillNotStart ||
           verdict == RomVerdict::PackImage;
}

QString verdictText(RomVerdict verdict)
{
    switch (verdict) {
    case RomVerdict::Unreadable:
        return QStringLiteral("cannot be read");
    case RomVerdict::NotARom:
        return QStringLiteral("not a Game Boy ROM");
    case RomVerdict::WillNotStart:
        return QStringLiteral("will not start");
    case RomVerdict::PackImage:
        return QStringLiteral("pack image");
    case RomVerdict::Good:
        // Good falls through to the shared return, which also catches any value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("good");
}

QString noteText(RomNote note)
{
    switch (note) {
    case RomNote::LengthDiffers:
        return QStringLiteral("length differs from the declared ROM size");
    case RomNote::NotPowerOfTwo:
        return QStringLiteral("length is not 32 KiB times a power of two");
    case RomNote::UnknownRomSize:
        return QStringLiteral("unknown ROM size code");
    case RomNote::ColourOnly:
        return QStringLiteral("runs on the Game Boy Color only");
    case RomNote::SpecialHardware:
        return QStringLiteral("special cartridge hardware");
    case RomNote::TooBigFor4Mbit:
        return QStringLiteral("too big for the 4 Mbit card beside the menu");
    case RomNote::TooBigForAnyCard:
        break;
    }
    return QStringLiteral("too big for either card beside the menu");
}

QStringList noteTexts(RomNotes notes)
{
    QStringList texts;
    // The texts follow this fixed list, not the order in which the flags were set.
    for (const RomNote note :
         {RomNote::LengthDiffers, RomNote::NotPowerOfTwo, RomNote::UnknownRomSize,
          RomNote::ColourOnly, RomNote::SpecialHardware, RomNote::TooBigFor4Mbit,
          RomNote::TooBigForAnyCard}) {
        if (notes.testFlag(note))
            texts.append(noteText(note));
    }
    return texts;
}

// Notes are cleared first, so judging the same report again does not pile up notes. An unreadable
// file, a missing header or a bad logo returns with no notes at all.
void judge(RomReport& report, bool startsWithMenuArea)
{
    report.notes = {};
    if (!report.error.isEmpty()) {
        report.verdict = RomVerdict::Unreadable;
        return;
    }
    if (!report.header || !report.header->logoOk) {
        report.verdict = RomVerdict::NotARom;
        return;
    }
    const RomHeader& header = *report.header;
    // A wrong header checksum outranks the pack-image match, so a pack image with a bad checksum
    // reports WillNotStart.
    report.verdict = !header.headerChecksumOk() ? RomVerdict::WillNotStart
                     : startsWithMenuArea       ? RomVerdict::PackImage
                                                : RomVerdict::Good;

    // Every check below uses the length on disk, not the declared size.
    const qint64 length = report.length;
    if (!header.romBytes)
        report.notes |= RomNote::UnknownRomSize;
    else if (length != *header.romBytes)
        report.notes |= RomNote::LengthDiffers;
    // For example, 96 KiB is three units, which is not a power of two, and 40000 bytes is not a
    // whole number of units; both get the note.
    if (length % RomUnit != 0 || !isPowerOfTwo(length / RomUnit))
        report.notes |= RomNote::NotPowerOfTwo;
    if (header.colour == ColourMode::ColourOnly)
        report.notes |= RomNote::ColourOnly;
    if (isSpecialHardware(header.cartridgeType))
        report.notes |= RomNote::SpecialHardware;
    // At most one of the two size notes is set; TooBigForAnyCard takes precedence.
    if (exceedsCard(length, Card::Mbit16))
        report.notes |= RomNote::TooBigForAnyCard;
    else if (exceedsCard(length, Card::Mbit4))
        report.notes |= RomNote::TooBigFor4Mbit;
}

RomReport readRom(const QString& path, const QByteArray& menuArea, RomRead depth)
{
    RomReport report;
    report.path = path;
    InputFile file;
    // An unopenable file keeps length 0 and no header, and judge turns its error into Unreadable.
    if (!file.open(path)) {
        report.error = file.fault().reason;
        judge(report, false);
        return report;
    }
    report.length = file.size();
    bool failed = false;

    QByteArray start;
    bool startsWithMenuArea = false;
    if (depth == RomRead::Header) {
        start.resize(RomHeaderBytes);
        const qint64 got = file.readAt(start.data(), RomHeaderBytes, 0);
        failed = got < 0;
        // Shrinks to what was actually read, so a file shorter than the header leaves `start` too
        // short and header stays unset, which gives NotARom.
        start.resize(std::max<qint64>(got, 0));
        // The menu area is read only when its head matches: most files differ within it.
        if (got == RomHeaderBytes && startsWith(menuArea, start)) {
            QByteArray head(menuArea.size(), Qt::Uninitialized);
            // A file shorter than the template cannot complete this read, so it never counts as a
            // pack image.
            if (file.readAt(head.data(), head.size(), 0) == head.size())
                startsWithMenuArea = head == menuArea;
        }
    } else {
        file.expectSequentialRead();
        std::vector<char> buffer(ChunkBytes);
        quint64 sum = 0;
        qint64 offset = 0;
        for (;;) {
            // failed always reflects the last read, because the loop ends on the first read that
            // returns zero or less.
            const qint64 got = file.readAt(buffer.data(), ChunkBytes, offset);
            failed = got < 0;
            if (got <= 0)
                break;
            // The header and the template comparison come from the first chunk only; a file whose
            // first read is shorter than the template never matches.
            if (offset == 0) {
                start = QByteArray(buffer.data(), std::min(got, RomHeaderBytes));
                startsWithMenuArea =
                    !menuArea.isEmpty() && got >= menuArea.size() &&
                    std::memcmp(buffer.data(), menuArea.constData(), size_t(menuArea.size())) == 0;
            }
            sum += byteSum(buffer.data(), got);
            offset += got;
        }
        if (start.size() >= RomHeaderBytes) {
            // The global checksum covers every byte except its own two, kept to 16 bits, so those
            // two are subtracted after the loop instead of being skipped inside it. For example, a
            // total of 0x123456 with stored bytes 0x12 and 0x34 gives 0x123410, computed 0x3410.
            sum -= byteAt(start, GlobalChecksumAt) + byteAt(start, GlobalChecksumAt + 1);
            report.globalChecksum = GlobalChecksum{
                quint16(byteAt(start, GlobalChecksumAt) << 8 | byteAt(start, GlobalChecksumAt + 1)),
                quint16(sum)};
        }
    }
    // A failed read discards any partial checksum and leaves the header unset, so judge reports
    // Unreadable.
    if (failed) {
        report.error = file.fault().reason;
        report.globalChecksum.reset();
    } else if (start.size() >= RomHeaderBytes) {
        report.header = parseRomHeader(start);
    }
    judge(report, startsWithMenuArea);
    return report;
}

QByteArray readMenuArea(const QString& templatePath)
{
    InputFile file;
    if (!file.open(templatePath))
        return {};
    // Zero-filled first, so a template shorter than the area leaves zeros after its bytes. Only a
    // read error returns empty.
    QByteArray area(MenuAreaBytes, '\0');
    if (file.readAt(area.data(), MenuAreaBytes, 0) < 0)
        return {};
    return area;
}

QString colourModeText(ColourMode mode)
{
    switch (mode) {
    case ColourMode::Enhanced:
        return QStringLiteral("Game Boy Color enhanced");
    case ColourMode::ColourOnly:
        return QStringLiteral("Game Boy Color only");
    case ColourMode::Original:
        break;
    }
    return QStringLiteral("Game Boy");
}

// Whole MiB are tried before whole KiB: 1572864 bytes is not a whole number of MiB and prints as
// "1536 KiB".
QString sizeText(qint64 bytes)
{
    constexpr qint64 KiB = 1024, MiB = 1024 * 1024;
    if (bytes >= MiB && bytes % MiB == 0)
        return QStringLiteral("%1 MiB").arg(bytes / MiB);
    if (bytes >= KiB && bytes % KiB == 0)
        return QStringLiteral("%1 KiB").arg(bytes / KiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

namespace {

QString hexByte(quint8 value)
{
    // Always two uppercase digits, so 11 prints as "0x0B".
    return QStringLiteral("0x%1").arg(QString::number(value, 16).toUpper().rightJustified(2, u'0'));
}

QString titleOrNone(const RomHeader& header)
{
    return header.title.isEmpty() ? QStringLiteral("(no title)") : header.title;
}

} // namespace

QString romDetails(const RomReport& report)
{
    // An unreadable file gets a single line. A file without the logo still shows its parsed fields
    // here when it was long enough to have a header.
    if (report.verdict == RomVerdict::Unreadable)
        return QStringLiteral("Cannot be read: %1").arg(report.error);
    QStringList lines;
    if (report.header) {
        const RomHeader& header = *report.header;
        lines << QStringLiteral("Title: %1").arg(titleOrNone(header))
              << QStringLiteral("Colour mode: %1").arg(colourModeText(header.colour))
              << QStringLiteral("Cartridge type: %1 (%2)")
                     .arg(cartridgeTypeName(header.cartridgeType), hexByte(header.cartridgeType));
        const QString declared =
            header.romBytes ? sizeText(*header.romBytes)
                            : QStringLiteral("unknown (%1)").arg(hexByte(header.romSizeCode));
        lines << QStringLiteral("Size: %1 declared, %2 on disk")
                     .arg(declared, sizeText(report.length));
        lines << (header.headerChecksumOk()
                      ? QStringLiteral("Header checksum: ok (%1)")
                            .arg(hexByte(header.storedHeaderChecksum))
                      : QStringLiteral("Header checksum: wrong (stored %1, computed %2)")
                            .arg(hexByte(header.storedHeaderChecksum),
                                 hexByte(header.computedHeaderChecksum)));
    } else {
        lines << QStringLiteral("Size: %1 on disk, too short for a header")
                     .arg(sizeText(report.length));
    }
    lines << QStringLiteral("Verdict: %1").arg(verdictText(report.verdict));
    const QStringList notes = noteTexts(report.notes);
    if (!notes.isEmpty())
        lines << QStringLiteral("Notes: %1").arg(notes.join(QStringLiteral("; ")));
    return lines.join(u'\n');
}
