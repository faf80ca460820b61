// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/DatEntries.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Copy-on-write storage: non-const access through d_ detaches a shared Data by the copy
// constructor below, so each change lands in memory this DatEntries alone holds.
struct DatEntries::Data : QSharedData
{
    Data() = default;
    // Whole blocks are copied, unused tails too, so appends after a detach write into owned,
    // zeroed space just as in the original.
    Data(const Data& other)
        : QSharedData(other), count(other.count), namesEnd(other.namesEnd), lastName(other.lastName)
    {
        for (const auto& block : other.records) {
            records.push_back(std::make_unique<DatRecord[]>(RecordsPerBlock));
            std::copy_n(block.get(), RecordsPerBlock, records.back().get());
        }
        for (const auto& block : other.names) {
            names.push_back(std::make_unique<char[]>(NameBlockBytes));
            std::copy_n(block.get(), NameBlockBytes, names.back().get());
        }
    }

    std::vector<std::unique_ptr<DatRecord[]>> records;
    qsizetype count = 0;
    // Names end in a NUL, never across two blocks; offset 0 holds the empty one.
    std::vector<std::unique_ptr<char[]>> names;
    // One past the last name's NUL; it becomes 1 once the empty name is reserved at offset 0.
    qint64 namesEnd = 0;
    // Offset of the name placed last, -1 before any; place() hands it out again when consecutive
    // appends share a name, as the roms of one game do.
    qint64 lastName = -1;

    char* nameAt(qint64 offset) const
    {
        return names[size_t(offset / NameBlockBytes)].get() + offset % NameBlockBytes;
    }

    // Where `name` is, or is put: after the last one when it differs from it.
    quint32 place(QByteArrayView name)
    {
        // E.g. a 70000-byte name: kept starts at 65535 and steps back over bytes of the form
        // 10xxxxxx, so the cut falls just before a character's first byte.
        if (name.size() >= MostNameBytes) {
            // Cut before a character that continues another, never inside one.
            qsizetype kept = MostNameBytes - 1;
            while (kept > 0 && (quint8(name[kept]) & 0xC0) == 0x80)
                --kept;
            name = name.first(kept);
        }
        // An embedded NUL would end the name early when read, so such names are stored as the
        // empty one.
        if (name.isEmpty() || name.contains('\0'))
            return emptyName();
        // strncmp alone would also match a longer stored name with this one as its prefix; the NUL
        // check at name.size() rules that out.
        if (lastName >= 0 &&
            std::strncmp(nameAt(lastName), name.data(), size_t(name.size())) == 0 &&
            nameAt(lastName)[name.size()] == '\0')
            return quint32(lastName);
        // Reserves offset 0 for the empty name before the first real one is placed.
        emptyName();
        qint64 at = namesEnd;
        // E.g. namesEnd 1048570 and a 10-byte name: left is 6, 11 bytes do not fit, so the name
        // starts at 1048576, the next block.
        const qint64 left = NameBlockBytes - at % NameBlockBytes;
        if (name.size() + 1 > left)
            at += left; // the rest of a block stays zeros
        // Offsets are kept in the 32-bit DatRecord::name.
        if (at + name.size() + 1 > std::numeric_limits<quint32>::max())
            return 0; // past 4 GiB of names: nameless, never wrong
        // Blocks are value-initialised, so the byte after the copied name is already the NUL that
        // ends it.
        while (qint64(names.size()) * NameBlockBytes < at + name.size() + 1)
            names.push_back(std::make_unique<char[]>(NameBlockBytes)); // zeroed
        std::copy_n(name.data(), name.size(), nameAt(at));
        namesEnd = at + name.size() + 1;
        lastName = at;
        return quint32(at);
    }

    quint32 emptyName()
    {
        if (names.empty()) {
            names.push_back(std::make_unique<char[]>(NameBlockBytes)); // zeroed
            namesEnd = 1;
        }
        return 0;
    }
};

DatEntries::DatEntries() : d_(new Data) {}

DatEntries::DatEntries(std::initializer_list<DatEntry> entries) : d_(new Data)
{
    for (const DatEntry& entry : entries)
        append(entry);
}

DatEntries::DatEntries(const DatEntries& other) = default;
DatEntries::DatEntries(DatEntries&& other) noexcept = default;
DatEntries& DatEntries::operator=(const DatEntries& other) = default;
DatEntries& DatEntries::operator=(DatEntries&& other) noexcept = default;
DatEntries::~DatEntries() = default;

qsizetype DatEntries::size() const
{
    return d_->count;
}

void DatEntries::clear()
{
    d_ = new Data;
}

void DatEntries::append(DatRecord record, QByteArrayView name)
{
    Data& d = *d_;
    record.name = d.place(name);
    // E.g. count 16384 with one block: that block is full and a new one is added.
    if (d.count == qsizetype(d.records.size()) * RecordsPerBlock)
        d.records.push_back(std::make_unique<DatRecord[]>(RecordsPerBlock));
    d.records.back()[d.count % RecordsPerBlock] = record;
    ++d.count;
}

void DatEntries::append(const DatEntry& entry)
{
    DatRecord record;
    record.size = entry.size;
    record.crc32 = entry.crc32;
    // A SHA-1 of any other length is dropped and HasSha1 stays unset.
    if (entry.sha1.size() == qsizetype(record.sha1.size())) {
        std::copy_n(entry.sha1.constData(), record.sha1.size(), record.sha1.data());
        record.flags |= DatRecord::HasSha1;
    }
    if (entry.goodDump)
        record.flags |= DatRecord::GoodDump;
    append(record, entry.name.toUtf8());
}

const DatRecord& DatEntries::record(qsizetype index) const
{
    return d_->records[size_t(index / RecordsPerBlock)][index % RecordsPerBlock];
}

QString DatEntries::name(const DatRecord& record) const
{
    // strnlen is bounded by the room left in the block, so a name never runs into the next block.
    if (d_->names.empty() || record.name >= d_->namesEnd)
        return {};
    const char* start = d_->nameAt(record.name);
    const qsizetype room = NameBlockBytes - record.name % NameBlockBytes;
    return QString::fromUtf8(start, qsizetype(::strnlen(start, size_t(room))));
}

DatEntry DatEntries::at(qsizetype index) const
{
    const DatRecord& found = record(index);
    return {name(found), found.size, found.crc32, found.sha1View().toByteArray(), found.goodDump()};
}

qsizetype DatEntries::recordBlocks() const
{
    return qsizetype(d_->records.size());
}

QByteArrayView DatEntries::recordBlock(qsizetype block) const
{
    // E.g. count 20000: block 0 yields 16384 records and block 1 yields 3616.
    const qsizetype used = std::min(RecordsPerBlock, d_->count - block * RecordsPerBlock);
    return {reinterpret_cast<const char*>(d_->records[size_t(block)].get()),
            used * qsizetype(sizeof(DatRecord))};
}

qsizetype DatEntries::nameBlocks() const
{
    return qsizetype(d_->names.size());
}

QByteArrayView DatEntries::nameBlock(qsizetype block) const
{
    return {d_->names[size_t(block)].get(),
            std::min<qint64>(NameBlockBytes, d_->namesEnd - block * NameBlockBytes)};
}

qint64 DatEntries::nameBytes() const
{
    return d_->namesEnd;
}

bool DatEntries::readBlocks(qint64 count, qint64 nameBytes,
                            const std::function<bool(char*, qint64)>& read)
{
    // clear() installs a fresh Data, so the reference taken next belongs to this object alone.
    clear();
    Data& d = *d_;
    // Records come in the same block sizes recordBlock() handed out, e.g. 16384 then 3616 for
    // 20000.
    for (qint64 left = count; left > 0; left -= RecordsPerBlock) {
        d.records.push_back(std::make_unique<DatRecord[]>(RecordsPerBlock));
        const qint64 part = std::min<qint64>(left, RecordsPerBlock);
        if (!read(reinterpret_cast<char*>(d.records.back().get()),
                  part * qint64(sizeof(DatRecord)))) {
            clear();
            return false;
        }
        d.count += part;
    }
    for (qint64 left = nameBytes; left > 0; left -= NameBlockBytes) {
        d.names.push_back(std::make_unique<char[]>(NameBlockBytes));
        const qint64 part = std::min<qint64>(left, NameBlockBytes);
        char* block = d.names.back().get();
        if (!read(block, part)) {
            clear();
            return false;
        }
        // Whatever the bytes say, a name read from here ends within its block.
        block[part - 1] = '\0';
    }
    d.namesEnd = nameBytes;
    for (qsizetype i = 0; i < d.count; ++i) {
        // Offset 0 is allowed even with no name bytes, since name() then returns an empty string;
        // any other offset must fall before nameBytes.
        if (record(i).name != 0 && record(i).name >= nameBytes) {
            clear();
            return false;
        }
    }
    return true;
}
