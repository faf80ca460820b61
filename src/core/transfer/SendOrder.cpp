// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/SendOrder.h"

#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

// Found by the stream operators of QList, so outside the anonymous namespace.
static QDataStream& operator<<(QDataStream& out, const ImagePrint& print)
{
    // The size goes as a flag followed by a value, with 0 written when it is absent, so the number
    // of fields is the same either way.
    return out << print.size.has_value() << print.size.value_or(0) << print.modified << print.sha256
               << print.fault;
}
static QDataStream& operator>>(QDataStream& in, ImagePrint& print)
{
    bool known = false;
    qint64 size = 0;
    in >> known >> size >> print.modified >> print.sha256 >> print.fault;
    // Without the flag, the size reads back as unknown, whatever value was written.
    print.size = known ? std::optional(size) : std::nullopt;
    return in;
}
static QDataStream& operator<<(QDataStream& out, const TransferRun& run)
{
    return out << run.step << run.arguments << quint8(run.kind);
}
static QDataStream& operator>>(QDataStream& in, TransferRun& run)
{
    quint8 kind = 0;
    in >> run.step >> run.arguments >> kind;
    // A kind byte beyond Verify reads as Verify; values up to Verify keep their own kind.
    run.kind = kind <= quint8(RunKind::Verify) ? RunKind(kind) : RunKind::Verify;
    return in;
}
static QDataStream& operator<<(QDataStream& out, const RunEnd& end)
{
    // The exit status goes as a fixed 32-bit value, so both ends agree on its width.
    return out << end.step << end.crashed << qint32(end.exitStatus) << end.lastLines;
}
static QDataStream& operator>>(QDataStream& in, RunEnd& end)
{
    qint32 status = 0;
    in >> end.step >> end.crashed >> status >> end.lastLines;
    end.exitStatus = status;
    return in;
}
static QDataStream& operator<<(QDataStream& out, const RunAttempt& attempt)
{
    return out << quint8(attempt.outcome) << attempt.end << attempt.startError << attempt.output;
}
static QDataStream& operator>>(QDataStream& in, RunAttempt& attempt)
{
    quint8 outcome = 0;
    in >> outcome >> attempt.end >> attempt.startError >> attempt.output;
    // Any outcome byte other than NotStarted reads as Ended.
    attempt.outcome =
        outcome == RunAttempt::NotStarted ? RunAttempt::NotStarted : RunAttempt::Ended;
    return in;
}

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(SendOrder)
};

// The largest event: an order with thousands of findings, or a run's kept lines.
constexpr quint32 MostPayload = 16 << 20;
// The head of a frame: one kind byte, then the payload's length as four big-endian bytes.
constexpr int HeadBytes = 5;

template <typename Write> QByteArray written(Write write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Writer and reader both use this one stream version, so they agree on the format.
    out.setVersion(QDataStream::Qt_6_4);
    write(out);
    return bytes;
}

// Reads the payload with `read`; nullopt when it is cut short or holds more.
template <typename T, typename Read> std::optional<T> readBack(const QByteArray& payload, Read read)
{
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_4);
    T value{};
    read(in, value);
    // A short payload leaves the stream in a failed state, and atEnd() is false when bytes are
    // left over. Either case rejects the value, so a mismatch in field order shows up here.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return value;
}

} // namespace

ImagePrint fingerprint(const QString& imagePath)
{
    ImagePrint print;
    InputFile file;
    // When the file cannot be opened, the print holds only the fault.
    if (!file.open(imagePath)) {
        print.fault = file.fault().reason;
        return print;
    }
    // The size and time are set before the read, so a read that fails midway leaves them in the
    // print beside the fault.
    print.size = file.size();
    print.modified = QFileInfo(imagePath).lastModified();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.readThrough(0, 256 * 1024, [&](QByteArrayView bytes) {
            hash.addData(bytes);
            return true;
        })) {
        print.fault = file.fault().reason;
        return print;
    }
    // The hash is stored as 64 lowercase hex characters, the same form that changedSince()
    // compares.
    print.sha256 = hash.result().toHex();
    return print;
}

QString changedSince(const ImagePrint& checked, const QString& imagePath)
{
    const ImagePrint now = fingerprint(imagePath);
    const QString name = QDir::toNativeSeparators(imagePath);
    // An unreadable file is reported before any comparison. After that, a change in size, time or
    // hash means the file changed.
    if (!now.fault.isEmpty())
        return Text::tr("%1 can no longer be read (%2), so the load did not follow")
            .arg(name, now.fault);
    if (now.size != checked.size || now.modified != checked.modified ||
        now.sha256 != checked.sha256)
        return Text::tr("%1 was changed after the check, so the load did not follow").arg(name);
    return {};
}

namespace SendEvent {

QByteArray frame(Kind kind, const QByteArray& payload)
{
    QByteArray bytes(HeadBytes, Qt::Uninitialized);
    // For example, Output (kind 4) with a 3-byte payload is framed as 04 00 00 00 03, followed by
    // those three bytes.
    bytes[0] = char(kind);
    qToBigEndian(quint32(payload.size()), bytes.data() + 1);
    return bytes + payload;
}

QByteArray encode(const SendOrder& order)
{
    return written([&](QDataStream& out) {
        // The fields must stay in exactly this order to match decodeOrder(). card and channels go
        // as bytes, and input as a qint64 so its width does not depend on the platform.
        out << order.from << order.who << order.imagePath << quint8(order.card) << order.findings
            << order.print << order.plan.program << order.plan.folder << order.plan.image
            << order.plan.runs << order.shownFolder << order.missingProgram
            << quint8(order.channels) << qint64(order.input) << order.logPath;
    });
}

std::optional<SendOrder> decodeOrder(const QByteArray& payload)
{
    return readBack<SendOrder>(payload, [](QDataStream& in, SendOrder& order) {
        quint8 card = 0;
        quint8 channels = 0;
        qint64 input = -1;
        in >> order.from >> order.who >> order.imagePath >> card >> order.findings >> order.print >>
            order.plan.program >> order.plan.folder >> order.plan.image >> order.plan.runs >>
            order.shownFolder >> order.missingProgram >> channels >> input >> order.logPath;
        // Any card byte other than Mbit4 reads as Mbit16, and any channels byte other than
        // Separate reads as Merged.
        order.card = card == quint8(Card::Mbit4) ? Card::Mbit4 : Card::Mbit16;
        order.channels = channels == quint8(RunOutput::Channels::Separate)
                             ? RunOutput::Channels::Separate
                             : RunOutput::Channels::Merged;
        order.input = qintptr(input);
    });
}

QByteArray encode(int run, const RunAttempt& attempt)
{
    return written([&](QDataStream& out) { out << qint32(run) << attempt; });
}

std::optional<std::pair<int, RunAttempt>> decodeRunEnded(const QByteArray& payload)
{
    return readBack<std::pair<int, RunAttempt>>(payload, [](QDataStream& in, auto& value) {
        qint32 run = 0;
        in >> run >> value.second;
        value.first = run;
    });
}

QByteArray encode(QProcess::ProcessChannel channel, QByteArrayView bytes)
{
    // An Output payload is not streamed: one byte, 2 for standard error and 1 otherwise, followed
    // by the bytes exactly as read.
    return char(channel == QProcess::StandardError ? 2 : 1) + bytes.toByteArray();
}

std::optional<std::pair<QProcess::ProcessChannel, QByteArray>>
decodeOutput(const QByteArray& payload)
{
    // An empty payload has no channel byte. Any first byte other than 2 reads as standard output.
    if (payload.isEmpty())
        return std::nullopt;
    return std::pair{payload[0] == 2 ? QProcess::StandardError : QProcess::StandardOutput,
                     payload.mid(1)};
}

QByteArray encode(const QStringList& findings)
{
    return written([&](QDataStream& out) { out << findings; });
}

std::optional<QStringList> decodeFindings(const QByteArray& payload)
{
    return readBack<QStringList>(payload,
                                 [](QDataStream& in, QStringList& findings) { in >> findings; });
}

QByteArray encode(const SendEnd& end)
{
    return written([&](QDataStream& out) {
        // When there is no log fault, an empty FileFault is written in its place, so the three
        // strings always follow the flag.
        out << end.outcome.failedRuns << end.outcome.stopped << end.outcome.unwatched
            << quint8(end.outcome.card) << end.logFault.has_value()
            << end.logFault.value_or(FileFault()).path << end.logFault.value_or(FileFault()).reason
            << end.logFault.value_or(FileFault()).what << end.milliseconds;
    });
}

std::optional<SendEnd> decodeEnd(const QByteArray& payload)
{
    return readBack<SendEnd>(payload, [](QDataStream& in, SendEnd& end) {
        quint8 card = 0;
        bool logFault = false;
        FileFault fault;
        in >> end.outcome.failedRuns >> end.outcome.stopped >> end.outcome.unwatched >> card >>
            logFault >> fault.path >> fault.reason >> fault.what >> end.milliseconds;
        // The fault fields are always read, but they are kept only when the flag says there was a
        // fault.
        if (logFault)
            end.logFault = fault;
        // A card state byte beyond PartlyErased reads as PartlyLoaded.
        end.outcome.card =
            card <= quint8(CardState::PartlyErased) ? CardState(card) : CardState::PartlyLoaded;
    });
}

std::optional<std::pair<Kind, QByteArray>> Reader::next()
{
    // Read frames are dropped from the front now and then, not one by one: a flood of output
    // comes as many frames at once.
    if (read_ > 0 && read_ >= bytes_.size() / 2) {
        bytes_.remove(0, read_);
        read_ = 0;
    }
    const qsizetype left = bytes_.size() - read_;
    // Once broken, the reader never hands out another frame. Fewer than five bytes do not yet hold
    // a full head.
    if (broken_ || left < HeadBytes)
        return std::nullopt;
    const char* head = bytes_.constData() + read_;
    const quint32 length = qFromBigEndian<quint32>(head + 1);
    // A length over 16 MiB or a kind past Stop means the frame boundaries are lost, and nothing
    // after this point can be read reliably.
    if (length > MostPayload || quint8(head[0]) > Stop) {
        broken_ = true;
        return std::nullopt;
    }
    // The head has arrived but the payload has not: nothing is consumed, and the same head is read
    // again on the next call.
    if (left < HeadBytes + qsizetype(length))
        return std::nullopt;
    std::pair<Kind, QByteArray> frame{Kind(quint8(head[0])), bytes_.mid(read_ + HeadBytes, length)};
    // Only now does read_ move past the frame, so that the compaction at the top can drop it.
    read_ += HeadBytes + length;
    return frame;
}

} // namespace SendEvent
