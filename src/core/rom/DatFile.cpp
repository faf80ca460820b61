// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/DatFile.h"

#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <vector>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(DatFile)
};

constexpr qint64 ChunkBytes = 64 * 1024;
// libxml2 bounds what it holds of one comment, attribute or tag at 10 MB; texts come in pieces
// and nesting is counted here, so they get bounds of their own, far beyond any DAT's.
constexpr qsizetype MostDescriptionChars = 64 * 1024;
constexpr int MostDepth = 64;

bool is(const xmlChar* name, const char* expected)
{
    return name && std::strcmp(reinterpret_cast<const char*>(name), expected) == 0;
}

QString textOf(const xmlChar* begin, const xmlChar* end)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(begin), end - begin);
}

// The attributes of one start tag as libxml2 hands them over: five pointers each, the value
// between the last two.
class Attributes
{
public:
    Attributes(const xmlChar** attributes, int count) : attributes_(attributes), count_(count) {}

    // One attribute's value as the file writes it; empty when it is missing.
    QByteArrayView bytes(const char* name) const
    {
        for (int i = 0; i < count_; ++i) {
            const xmlChar** attribute = attributes_ + 5 * i;
            if (is(attribute[0], name))
                return QByteArrayView(attribute[3], attribute[4] - attribute[3]);
        }
        return {};
    }
    QString value(const char* name) const { return QString::fromUtf8(bytes(name)); }

private:
    const xmlChar** attributes_;
    int count_;
};

// Software lists write sizes in hexadecimal and in decimal, even within one file.
std::optional<qint64> sizeOf(QByteArrayView text)
{
    bool ok = false;
    const qint64 size = text.startsWith("0x") || text.startsWith("0X")
                            ? text.sliced(2).toLongLong(&ok, 16)
                            : text.toLongLong(&ok, 10);
    return ok && size >= 0 ? std::optional(size) : std::nullopt;
}

// A rom element with what a dump is matched by; nullopt for one that names no dump (a
// continuation of another, or a dump nobody has). Read from the attributes' bytes: a DAT may
// list millions.
std::optional<DatRecord> romEntry(const Attributes& attributes)
{
    const QByteArrayView status = attributes.bytes("status");
    if (status == "nodump")
        return std::nullopt;
    const std::optional<qint64> size = sizeOf(attributes.bytes("size"));
    bool crcOk = false;
    const quint32 crc = attributes.bytes("crc").toUInt(&crcOk, 16);
    if (!size || !crcOk)
        return std::nullopt;
    DatRecord entry;
    entry.size = *size;
    entry.crc32 = crc;
    if (status != "baddump")
        entry.flags |= DatRecord::GoodDump;
    const QByteArray sha1 = QByteArray::fromHex(attributes.bytes("sha1").toByteArray());
    if (sha1.size() == qsizetype(entry.sha1.size())) {
        std::copy_n(sha1.constData(), sha1.size(), entry.sha1.data());
        entry.flags |= DatRecord::HasSha1;
    }
    return entry;
}

// Reads a DAT as libxml2's push parser hands its pieces over: no tree is built, so what is
// held is the game being read and the entries kept.
class DatParser
{
public:
    explicit DatParser(DatSource& source) : source_(source)
    {
        xmlSAXHandler handler{};
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = &DatParser::startElement;
        handler.endElementNs = &DatParser::endElement;
        handler.characters = &DatParser::characters;
        handler.cdataBlock = &DatParser::characters;
        handler.reference = &DatParser::reference;
        handler.serror = &DatParser::takeError;
        // No entity is declared, no DTD read and nothing fetched: a DAT needs none of it.
        context_ = xmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr);
        if (context_)
            xmlCtxtUseOptions(context_, XML_PARSE_NONET);
    }
    ~DatParser()
    {
        if (!context_)
            return;
        // A document type declaration makes the parser start a document, which is ours to free.
        xmlFreeDoc(context_->myDoc);
        xmlFreeParserCtxt(context_);
    }
    DatParser(const DatParser&) = delete;
    DatParser& operator=(const DatParser&) = delete;

    // Takes the next part of the file; false once the DAT is broken.
    bool feed(QByteArrayView bytes)
    {
        if (!context_)
            return fail(Text::tr("there is not memory enough to read it"));
        if (!failed_)
            xmlParseChunk(context_, bytes.data(), int(bytes.size()), 0);
        return !failed_ && !parserFailed();
    }

    // The file has ended; false when it holds no whole, well-formed DAT.
    bool finish()
    {
        if (!failed_)
            xmlParseChunk(context_, nullptr, 0, 1);
        if (failed_)
            return false;
        // The push parser takes a file cut short for one with something after its end.
        if (!rootClosed_ && (error_.isEmpty() || errorCode_ == XML_ERR_DOCUMENT_END ||
                             errorCode_ == XML_ERR_DOCUMENT_EMPTY))
            return fail(Text::tr("the file ends before the DAT does"));
        return !parserFailed();
    }

private:
    bool parserFailed()
    {
        if (error_.isEmpty())
            return false;
        return fail(error_, errorLine_);
    }

    static void takeError(void* user, xmlErrorPtr error)
    {
        auto* parser = static_cast<DatParser*>(user);
        if (!error || error->level < XML_ERR_ERROR || !parser->error_.isEmpty())
            return;
        const QString message = QString::fromUtf8(error->message).trimmed();
        // libxml2's words for its own bound.
        parser->error_ = message.contains(u"Huge input lookup")
                             ? Text::tr("a comment, a tag or an attribute is longer than 10 MB")
                             : message;
        parser->errorLine_ = error->line;
        parser->errorCode_ = error->code;
    }

    static void startElement(void* user, const xmlChar* name, const xmlChar*, const xmlChar*, int,
                             const xmlChar**, int attributeCount, int, const xmlChar** attributes)
    {
        static_cast<DatParser*>(user)->start(name, Attributes(attributes, attributeCount));
    }

    static void endElement(void* user, const xmlChar* name, const xmlChar*, const xmlChar*)
    {
        static_cast<DatParser*>(user)->end(name);
    }

    static void characters(void* user, const xmlChar* text, int length)
    {
        auto* parser = static_cast<DatParser*>(user);
        if (parser->inDescription_)
            parser->takeDescription(text, length);
    }

    static void reference(void* user, const xmlChar*)
    {
        // A DAT uses only the entities every XML file has.
        static_cast<DatParser*>(user)->fail(
            Text::tr("the file refers to entities of its own, which no DAT does"));
    }

    void start(const xmlChar* name, const Attributes& attributes)
    {
        if (failed_)
            return;
        if (++depth_ > MostDepth) {
            fail(Text::tr("elements are nested more than %1 deep").arg(MostDepth));
            return;
        }
        if (depth_ == 1) {
            if (is(name, "datafile"))
                source_.format = QStringLiteral("Logiqx");
            else if (is(name, "softwarelist"))
                source_.format = QStringLiteral("MAME software list");
            else
                fail(Text::tr("<%1> is no DAT: a Logiqx datafile or a MAME softwarelist "
                              "was expected")
                         .arg(QString::fromUtf8(reinterpret_cast<const char*>(name))));
            return;
        }
        if (is(name, "game") || is(name, "machine") || is(name, "software")) {
            gameDepth_ = depth_;
            gameName_ = attributes.value("name");
            description_.clear();
            pending_.clear();
        } else if (gameDepth_ && is(name, "description") && depth_ == gameDepth_ + 1) {
            inDescription_ = true;
        } else if (gameDepth_ && is(name, "dataarea")) {
            // Save memory is described beside the ROM; it is no dump of a game.
            inNvram_ = attributes.value("name") != u"rom";
        } else if (gameDepth_ && is(name, "rom") && !inNvram_) {
            if (const std::optional<DatRecord> entry = romEntry(attributes))
                pending_.push_back(*entry);
        }
    }

    void end(const xmlChar* name)
    {
        if (failed_)
            return;
        if (is(name, "description"))
            inDescription_ = false;
        else if (is(name, "dataarea"))
            inNvram_ = false;
        if (gameDepth_ && depth_ == gameDepth_) {
            const QString shown =
                description_.trimmed().isEmpty() ? gameName_ : description_.trimmed();
            const QByteArray name = shown.toUtf8();
            for (const DatRecord& entry : pending_)
                source_.entries.append(entry, name);
            pending_.clear();
            gameDepth_ = 0;
        }
        if (--depth_ == 0)
            rootClosed_ = true;
    }

    void takeDescription(const xmlChar* text, int length)
    {
        if (failed_)
            return;
        description_ += textOf(text, text + length);
        if (description_.size() > MostDescriptionChars)
            fail(Text::tr("a description is longer than %1 characters").arg(MostDescriptionChars));
    }

    bool fail(const QString& why, int line = -1)
    {
        if (failed_)
            return false;
        failed_ = true;
        if (line < 0)
            line = context_ ? xmlSAX2GetLineNumber(context_) : 0;
        if (context_)
            xmlStopParser(context_);
        source_.entries.clear();
        source_.fault = FileFault(source_.path, Text::tr("line %1: %2").arg(line).arg(why),
                                  Text::tr("cannot read the DAT file %1").arg(source_.path));
        return false;
    }

    DatSource& source_;
    xmlParserCtxtPtr context_ = nullptr;
    QString error_; // the parser's first complaint
    int errorLine_ = 0;
    int errorCode_ = XML_ERR_OK;
    int depth_ = 0;
    int gameDepth_ = 0; // the depth of the game being read; 0 outside one
    bool rootClosed_ = false;
    QString gameName_;
    QString description_;
    bool inDescription_ = false;
    bool inNvram_ = false;
    bool failed_ = false;
    std::vector<DatRecord> pending_; // the roms of the game being read
};

std::function<void(const std::atomic<bool>*)>& readPause()
{
    static std::function<void(const std::atomic<bool>*)> pause;
    return pause;
}

FileFault readFault(const FileFault& fault, const QString& path)
{
    FileFault told = fault;
    told.what = Text::tr("cannot read the DAT file %1").arg(path);
    return told;
}

} // namespace

DatSource readDat(const QString& path, RomHashes* bytesRead, const std::atomic<bool>* stop)
{
    // Sets libxml2's shared state up once, before any thread parses.
    static const bool ready = (xmlInitParser(), true);
    Q_UNUSED(ready);

    DatSource source;
    source.path = path;
    InputFile file;
    if (!file.open(path)) {
        source.fault = readFault(file.fault(), path);
        return source;
    }
    DatParser parser(source);
    RomHasher hasher(HashKinds::Crc32Only);
    bool stopped = false;
    const auto take = [&](QByteArrayView bytes) {
        if (readPause())
            readPause()(stop);
        if (stop && stop->load(std::memory_order_relaxed)) {
            stopped = true;
            return false;
        }
        hasher.add(bytes.data(), bytes.size());
        return parser.feed(bytes);
    };
    if (!file.readThrough(0, ChunkBytes, take)) {
        source.entries.clear();
        source.fault = readFault(file.fault(), path);
        return source;
    }
    if (stopped)
        return stoppedDat(path);
    if (!source.fault && parser.finish() && bytesRead)
        *bytesRead = hasher.result();
    return source;
}

DatSource stoppedDat(const QString& path)
{
    DatSource source;
    source.path = path;
    source.stopped = true;
    source.fault = FileFault(path, Text::tr("the reading was stopped"),
                             Text::tr("cannot read the DAT file %1").arg(path));
    return source;
}

void setDatReadPause(std::function<void(const std::atomic<bool>* stop)> pause)
{
    readPause() = std::move(pause);
}
