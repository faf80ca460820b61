// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatFile.h"

#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(DatFile)
};

// The DAT is handed to the parser and the hasher in pieces of this size, so memory per read stays
// bounded whatever the file's size.
constexpr qint64 ChunkBytes = 64 * 1024;

// Software lists write sizes in hexadecimal and in decimal, even within one file.
std::optional<qint64> sizeOf(QStringView text)
{
    bool ok = false;
    // "0x8000" and "32768" both give 32768. A negative number, or a bare "0x" with no digits,
    // gives nullopt.
    const qint64 size = text.startsWith(u"0x", Qt::CaseInsensitive)
                            ? text.mid(2).toLongLong(&ok, 16)
                            : text.toLongLong(&ok, 10);
    return ok && size >= 0 ? std::optional(size) : std::nullopt;
}

// A rom element with what a dump is matched by; nullopt for one that names no dump (a
// continuation of another, or a dump nobody has).
std::optional<DatEntry> romEntry(const QXmlStreamAttributes& attributes, const QString& name)
{
    const QStringView status = attributes.value(QLatin1String("status"));
    // A dump nobody has is rejected before its size and crc are even looked at.
    if (status == u"nodump")
        return std::nullopt;
    const std::optional<qint64> size = sizeOf(attributes.value(QLatin1String("size")));
    bool crcOk = false;
    // A missing crc attribute is an empty view, which fails to parse, so that rom is dropped.
    const quint32 crc = attributes.value(QLatin1String("crc")).toUInt(&crcOk, 16);
    if (!size || !crcOk)
        return std::nullopt;
    // The name stays empty until the game closes. Any status but "baddump" counts as a good dump.
    DatEntry entry{name, *size, crc, {}, status != u"baddump"};
    const QByteArray sha1 = QByteArray::fromHex(attributes.value(QLatin1String("sha1")).toLatin1());
    // A sha1 that is missing or not exactly 20 bytes leaves sha1 empty; DatCatalogue::match never
    // accepts such an entry.
    if (sha1.size() == 20)
        entry.sha1 = sha1;
    return entry;
}

class DatParser
{
public:
    explicit DatParser(DatSource& source) : source_(source) {}

    // Takes the next part of the file; false once the document is over or broken.
    bool feed(QByteArrayView bytes)
    {
        // The reader keeps its own copy of the bytes, so parse() picks up where the last piece
        // stopped.
        reader_.addData(bytes.toByteArray());
        return parse();
    }

    // The file has ended: whatever is still open is an error.
    void finish()
    {
        if (!done_ && !failed_)
            fail(Text::tr("the file ends before the DAT does"));
    }

    bool failed() const { return failed_; }

private:
    bool parse()
    {
        while (!reader_.atEnd()) {
            const QXmlStreamReader::TokenType token = reader_.readNext();
            if (token == QXmlStreamReader::Invalid)
                break;
            if (token == QXmlStreamReader::StartElement)
                start();
            else if (token == QXmlStreamReader::EndElement)
                end();
            else if (token == QXmlStreamReader::Characters && inDescription_)
                description_ += reader_.text();
            else if (token == QXmlStreamReader::EndDocument)
                done_ = true;
        }
        // Running out of the bytes fed so far is no error here; more pieces may follow. A file
        // that really stops early leaves done_ false, and finish() reports that.
        if (reader_.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return true;
        if (reader_.hasError()) {
            fail(reader_.errorString());
            return false;
        }
        return !done_ && !failed_;
    }

    void start()
    {
        const QStringView name = reader_.name();
        // The root element, seen at depth 0 before the increment, decides the format. Any other
        // root fails the whole file.
        if (depth_++ == 0) {
            if (name == u"datafile")
                source_.format = QStringLiteral("Logiqx");
            else if (name == u"softwarelist")
                source_.format = QStringLiteral("MAME software list");
            else
                fail(Text::tr("<%1> is no DAT: a Logiqx datafile or a MAME softwarelist "
                              "was expected")
                         .arg(name));
            return;
        }
        // gameDepth_ takes the depth after the increment, so end() can recognise this element's
        // own closing tag.
        if (name == u"game" || name == u"machine" || name == u"software") {
            gameDepth_ = depth_;
            gameName_ = reader_.attributes().value(QLatin1String("name")).toString();
            description_.clear();
            pending_.clear();
        } else if (gameDepth_ && name == u"description" && depth_ == gameDepth_ + 1) {
            inDescription_ = true;
        } else if (gameDepth_ && name == u"dataarea") {
            // Save memory is described beside the ROM; it is no dump of a game.
            inNvram_ = reader_.attributes().value(QLatin1String("name")) != u"rom";
        } else if (gameDepth_ && name == u"rom" && !inNvram_) {
            if (std::optional<DatEntry> entry = romEntry(reader_.attributes(), {}))
                pending_.append(*entry);
        }
    }

    void end()
    {
        const QStringView name = reader_.name();
        if (name == u"description")
            inDescription_ = false;
        else if (name == u"dataarea")
            inNvram_ = false;
        // depth_ is not yet decremented, so it still equals the game's depth when the game element
        // itself closes. Its pending roms take the trimmed description, or the game's name when
        // that is blank: <description> Tetris </description> gives "Tetris".
        if (gameDepth_ && depth_ == gameDepth_) {
            const QString shown =
                description_.trimmed().isEmpty() ? gameName_ : description_.trimmed();
            for (DatEntry& entry : pending_) {
                entry.name = shown;
                source_.entries.append(entry);
            }
            pending_.clear();
            gameDepth_ = 0;
        }
        --depth_;
    }

    void fail(const QString& why)
    {
        // Only the first fault is kept. Clearing the entries means a broken file adds nothing to a
        // catalogue.
        if (failed_)
            return;
        failed_ = true;
        source_.entries.clear();
        source_.fault =
            FileFault(source_.path, Text::tr("line %1: %2").arg(reader_.lineNumber()).arg(why),
                      Text::tr("cannot read the DAT file %1").arg(source_.path));
        // Raising the error on the reader makes hasError() true, so parse() returns false from
        // here on.
        reader_.raiseError(why);
    }

    DatSource& source_;
    QXmlStreamReader reader_;
    int depth_ = 0;
    int gameDepth_ = 0; // the depth of the game being read; 0 outside one
    QString gameName_;
    QString description_;
    bool inDescription_ = false;
    bool inNvram_ = false;
    bool done_ = false;
    bool failed_ = false;
    QList<DatEntry> pending_; // the roms of the game being read
};

} // namespace

DatSource readDat(const QString& path, RomHashes* bytesRead)
{
    DatSource source;
    source.path = path;
    InputFile file;
    if (!file.open(path)) {
        FileFault fault = file.fault();
        fault.what = Text::tr("cannot read the DAT file %1").arg(path);
        source.fault = fault;
        return source;
    }
    DatParser parser(source);
    // Only a CRC is computed, over the same pieces the parser gets, so the caller learns the DAT's
    // checksum without a second read.
    RomHasher hasher(HashKinds::Crc32Only);
    const auto take = [&](QByteArrayView bytes) {
        if (bytesRead)
            hasher.add(bytes.data(), bytes.size());
        return parser.feed(bytes);
    };
    // On a read failure, entries already parsed from the earlier pieces are discarded.
    if (!file.readThrough(0, ChunkBytes, take)) {
        source.entries.clear();
        FileFault fault = file.fault();
        fault.what = Text::tr("cannot read the DAT file %1").arg(path);
        source.fault = fault;
        return source;
    }
    if (!parser.failed())
        parser.finish();
    // *bytesRead is set only when the file was read through, even if the parse failed.
    if (bytesRead)
        *bytesRead = hasher.result();
    return source;
}
