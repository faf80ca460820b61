// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/RomFile.h"

#include "card/Card.h"
#include "core/rom/GameInput.h"
#include "platform/SafeFiles.h"

#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The plain sum of the bytes; SSE2 sums sixteen at a time so the sum keeps pace with the read.
quint64 byteSum(const char* data, qint64 length)
{
    // Sums the bytes as unsigned values, so a byte 0xFF adds 255 and never a negative amount.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    quint64 sum = 0;
    qint64 at = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, b = zero;
    // Each pass takes a 32-byte block as two 16-byte loads. _mm_sad_epu8 against zero adds each
    // 8-byte half into a 64-bit lane, and two accumulators keep the two loads independent. A tail
    // under 32 bytes is left to the plain loop below: for a 70-byte buffer, two blocks cover 64
    // bytes and the loop adds the last 6.
    for (; at + 32 <= length; at += 32) {
        const auto* block = reinterpret_cast<const __m128i*>(bytes + at);
        a = _mm_add_epi64(a, _mm_sad_epu8(_mm_loadu_si128(block), zero));
        b = _mm_add_epi64(b, _mm_sad_epu8(_mm_loadu_si128(block + 1), zero));
    }
    // Each accumulator holds two 64-bit lane sums, so adding a and b and then the two lanes of
    // that gives the total of every block.
    alignas(16) quint64 lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_add_epi64(a, b));
    sum = lanes[0] + lanes[1];
#endif
    for (; at < length; ++at)
        sum += bytes[at];
    return sum;
}

} // namespace

RomReport readRom(const QString& path, const QByteArray& menuArea, RomRead depth)
{
    RomReport report;
    report.path = path;
    GameInput file;
    if (!file.open(path)) {
        report.fault = file.fault();
        return report;
    }
    report.length = file.size();
    bool failed = false;

    QByteArray start;
    bool startsWithMenuArea = false;
    // Header depth reads only the first RomHeaderBytes, so the report gets no hashes and no global
    // checksum.
    if (depth == RomRead::Header) {
        start.resize(RomHeaderBytes);
        const qint64 got = file.readAt(start.data(), RomHeaderBytes, 0);
        failed = got < 0;
        // A short read shrinks start to the bytes actually got, or to nothing on failure. The size
        // test before parseRomHeader then leaves the header unset for a file under 0x150 bytes.
        start.resize(std::max<qint64>(got, 0));
        // The menu area is read only when its head matches: most files differ within it.
        if (got == RomHeaderBytes && menuArea.startsWith(start)) {
            // Reaching here needs a full header and a menu area that starts with it, so menuArea
            // is at least RomHeaderBytes long and rest is never negative in size. An empty
            // menuArea never matches a non-empty start.
            QByteArray rest(menuArea.size() - RomHeaderBytes, Qt::Uninitialized);
            // A short or failed read of the rest leaves startsWithMenuArea false rather than
            // failing the report.
            if (file.readAt(rest.data(), rest.size(), RomHeaderBytes) == rest.size())
                startsWithMenuArea = start + rest == menuArea;
        }
    } else {
        RomHasher hasher;
        quint64 sum = 0;
        bool first = true;
        // Every chunk goes once through both the byte sum and the hasher. Only the first chunk
        // supplies the header bytes and the menu-area comparison, so the whole menu area must lie
        // within that first chunk to match.
        failed = !file.readThrough(HashChunkBytes, [&](QByteArrayView bytes) {
            if (std::exchange(first, false)) {
                start = bytes.first(std::min(bytes.size(), RomHeaderBytes)).toByteArray();
                startsWithMenuArea = !menuArea.isEmpty() && bytes.startsWith(menuArea);
            }
            sum += byteSum(bytes.data(), bytes.size());
            hasher.add(bytes.data(), bytes.size());
            return true;
        });
        report.hashes = hasher.result();
        if (start.size() >= RomHeaderBytes) {
            // The global checksum is the 16-bit sum of every byte except its own two, so both are
            // taken back out of the total. For stored bytes 0x12 0x34, stored is 0x1234 and 0x12 +
            // 0x34 is subtracted before truncating to quint16.
            sum -= quint8(start.at(GlobalChecksumAt)) + quint8(start.at(GlobalChecksumAt + 1));
            report.globalChecksum = GlobalChecksum{quint16(quint8(start.at(GlobalChecksumAt)) << 8 |
                                                           quint8(start.at(GlobalChecksumAt + 1))),
                                                   quint16(sum)};
        }
    }
    // A failed read discards the partial checksum and hashes. The verdict stays Unreadable by
    // default because judge is never reached.
    if (failed) {
        report.fault = file.fault();
        report.globalChecksum.reset();
        report.hashes.reset();
        return report;
    }
    if (start.size() >= RomHeaderBytes)
        report.header = parseRomHeader(start);
    const Judgement judgement = judge(report.header, report.length, startsWithMenuArea);
    report.verdict = judgement.verdict;
    report.notes = judgement.notes;
    return report;
}

void unpackArchived(RomReport& report)
{
    // Only archives need this, and only when their bytes were not already read whole. A report
    // with hashes got them from a full read.
    if (!isArchiveName(report.path) || report.verdict == RomVerdict::Unreadable || report.hashes)
        return;
    GameInput game;
    // The callback keeps nothing; reading to the end is what surfaces damage in the archive.
    if (game.open(report.path) &&
        game.readThrough(HashChunkBytes, [](QByteArrayView) { return true; }))
        return;
    // A fresh report keeps only path, length and fault. Its default verdict is Unreadable, which
    // clears header, notes and hashes.
    RomReport unread;
    unread.path = report.path;
    unread.length = report.length;
    unread.fault = game.fault();
    report = unread;
}

QByteArray readMenuArea(const QString& templatePath, FileFault* fault)
{
    InputFile file;
    // Zero-filled first: a template shorter than MenuAreaBytes reads short without failing, and
    // the bytes after its end stay zero.
    QByteArray area(MenuAreaBytes, '\0');
    if (!file.open(templatePath) || file.readAt(area.data(), MenuAreaBytes, 0) < 0) {
        if (fault)
            *fault = file.fault();
        return {};
    }
    return area;
}

void lookUpDump(RomReport& report, const DatCatalogue& catalogue, std::optional<quint32> knownCrc32)
{
    // An empty catalogue or an unreadable file leaves dat unset, so the report shows no dump line.
    if (catalogue.holdsNoGame() || report.verdict == RomVerdict::Unreadable)
        return;
    if (!report.hashes) {
        // Most files are in no list, and their size or CRC32 tells so at a fraction of the
        // cost of the SHA-1.
        if (!catalogue.listsSize(report.length)) {
            // An empty DatMatch records that a lookup was made and found nothing, unlike nullopt.
            report.dat = DatMatch{};
            return;
        }
        // The CRC is checked against the size that was actually hashed, which hashRom reports
        // itself.
        qint64 summed = report.length;
        if (!knownCrc32) {
            if (const std::optional<RomHashes> crc =
                    hashRom(report.path, nullptr, HashKinds::Crc32Only)) {
                summed = crc->size;
                knownCrc32 = crc->crc32;
            }
        }
        // When no CRC could be had, the lookup falls through to the full hash instead of giving
        // up.
        if (knownCrc32 && !catalogue.lists(summed, *knownCrc32)) {
            report.dat = DatMatch{};
            return;
        }
        // This can still be nullopt if the file cannot be read; dat then stays unset.
        report.hashes = hashRom(report.path);
    }
    if (report.hashes)
        report.dat = catalogue.match(*report.hashes);
}

bool isBadDump(const RomReport& report)
{
    // An unset dat, or a lookup that found nothing, is never a bad dump.
    return report.dat && report.dat->verdict == DatVerdict::BadDump;
}

bool willNotWork(const RomReport& report)
{
    return isSerious(report.verdict) || isBadDump(report);
}
