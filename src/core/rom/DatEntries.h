// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSharedData>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// One known dump as a DAT file lists it.
struct DatEntry
{
    QString name; // the game's description, as a user knows it
    qint64 size = 0;
    quint32 crc32 = 0;
    QByteArray sha1;      // 20 bytes; empty when the DAT gives none
    bool goodDump = true; // false for a dump listed as bad
};

// What a verdict needs of one dump, in 40 bytes: a DAT may list millions.
struct DatRecord
{
    enum Flag : quint8 { HasSha1 = 0x01, GoodDump = 0x02 };

    qint64 size = 0;
    quint32 crc32 = 0;
    quint32 name = 0; // where its name starts among the names
    std::array<char, 20> sha1 = {};
    quint8 flags = 0;
    std::array<quint8, 3> unused = {}; // written to the cache as they are: never left unset

    bool hasSha1() const { return flags & HasSha1; }
    bool goodDump() const { return flags & GoodDump; }
    QByteArrayView sha1View() const
    {
        return hasSha1() ? QByteArrayView(sha1.data(), qsizetype(sha1.size())) : QByteArrayView();
    }
};
static_assert(sizeof(DatRecord) == 40);

// The dumps of one DAT: a record each, and each name once as UTF-8 beside them, the dumps of
// one game sharing theirs. Both grow in blocks of their own, so that memory follows the
// entries and no growing step copies all of them; copies share them until one is changed.
class DatEntries
{
public:
    // Records a block, and bytes of names a block.
    static constexpr qsizetype RecordsPerBlock = 16384;
    static constexpr qsizetype NameBlockBytes = 1 << 20;
    // A longer name is cut: no description a user reads is that long.
    static constexpr qsizetype MostNameBytes = 64 * 1024;

    DatEntries();
    DatEntries(std::initializer_list<DatEntry> entries);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    void clear();

    // Takes `record` with the name given as UTF-8: the last name again costs nothing more.
    void append(DatRecord record, QByteArrayView name);
    void append(const DatEntry& entry);

    const DatRecord& record(qsizetype index) const;
    QString name(const DatRecord& record) const;
    DatEntry at(qsizetype index) const;
    DatEntry operator[](qsizetype index) const { return at(index); }

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = DatEntry;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = DatEntry;

        const_iterator(const DatEntries* entries, qsizetype index)
            : entries_(entries), index_(index)
        {
        }
        DatEntry operator*() const { return entries_->at(index_); }
        const_iterator& operator++()
        {
            ++index_;
            return *this;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.index_ == b.index_;
        }

    private:
        const DatEntries* entries_;
        qsizetype index_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The bytes as they are held, block by block, for the cache: the records, then the names.
    // A block is handed over as far as it is used.
    qsizetype recordBlocks() const;
    QByteArrayView recordBlock(qsizetype block) const;
    qsizetype nameBlocks() const;
    QByteArrayView nameBlock(qsizetype block) const;
    qint64 nameBytes() const;

    // Made again from the bytes recordBlock() and nameBlock() gave, as `read` fills each block
    // (exactly the bytes asked for, or false): false when a read failed or a record points at
    // no name, and then empty.
    bool readBlocks(qint64 count, qint64 nameBytes,
                    const std::function<bool(char* data, qint64 length)>& read);

    DatEntries(const DatEntries& other);
    DatEntries(DatEntries&& other) noexcept;
    DatEntries& operator=(const DatEntries& other);
    DatEntries& operator=(DatEntries&& other) noexcept;
    ~DatEntries();

private:
    struct Data;
    QSharedDataPointer<Data> d_;
};
