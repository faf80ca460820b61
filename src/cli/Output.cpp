// SPDX-License-Identifier: GPL-3.0-or-later
// What goes out on the standard streams, and what comes in on standard input.
#include "cli/Commands.h"
#include "platform/ConsoleText.h"
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdio>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Output)
};

// The first failed write of results: lost output must not end with status 0.
bool outputLost = false;
// This holds the errno of the first failed write. Zero makes finishOutput report a plain "write
// error".
int outputError = 0;

// This is set by tellFailuresAsJson. When set, fail() also prints its failure as a JSON object on
// standard output.
bool failuresAsJson = false;

// Only the first failure is recorded. errno is read here, just after the write or flush whose
// result is passed in, before another call can change it.
void noteOutput(bool written)
{
    if (written || outputLost)
        return;
    outputLost = true;
    outputError = errno;
}

} // namespace

void printOut(const QString& text)
{
    noteOutput(writeText(stdout, text));
}

void printError(const QString& text)
{
    // Standard output is flushed before anything goes to standard error, so results and messages
    // keep their order on a shared terminal. A failed flush counts as lost output. The stderr
    // write's own result is not noted.
    noteOutput(std::fflush(stdout) == 0);
    writeText(stderr, CliName + QStringLiteral(": ") + text + u'\n');
}

void tellFailuresAsJson(bool asked)
{
    failuresAsJson = asked;
}

// text is a callable and is called twice: once for standard error, and once while SourceTexts is
// alive for the JSON copy. With no file, "file" is JSON null.
int fail(int status, const FailureText& text, const std::optional<QString>& file)
{
    printError(text());
    if (failuresAsJson) {
        const SourceTexts english;
        const QJsonObject object{{"error", text()},
                                 {"file", file ? QJsonValue(*file) : QJsonValue()}};
        printOut(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
    }
    return status;
}

int failTemplate(const QString& templatePath, const FileFault& fault)
{
    return fail(
        ExitRefused,
        [&] {
            return Text::tr("cannot read the menu template %1: %2").arg(templatePath, fault.reason);
        },
        templatePath);
}

int finishOutput(int status)
{
    // This is the last flush. The ferror test also catches a write that failed earlier without
    // being noted.
    noteOutput(std::fflush(stdout) == 0 && !std::ferror(stdout));
    if (!outputLost)
        return status;
    printError(Text::tr("cannot write the results to standard output: %1")
                   .arg(outputError ? qt_error_string(outputError) : Text::tr("write error")));
    // Lost output turns a success into ExitRefused. Any other status is kept as it was, so a usage
    // error stays a usage error.
    return status == ExitOk ? int(ExitRefused) : status;
}

// Any name other than StandardStream is returned unchanged. For StandardStream the stream is
// copied once; a failure is reported through fail(), and nullopt tells the caller to return
// ExitRefused.
std::optional<QString> StandardInput::pathFor(const QString& name)
{
    if (name != StandardStream)
        return name;
    const QString copy = path();
    if (copy.isEmpty()) {
        fail(
            ExitRefused,
            [this] { return Text::tr("cannot read standard input: %1").arg(fault_->reason); },
            StandardStream);
        return std::nullopt;
    }
    return copy;
}

QString StandardInput::path()
{
    // read_ is set before the stream is read. So the stream is consumed at most once, and a failed
    // copy is not retried: later calls return empty.
    if (read_)
        return fault_ ? QString() : file_.fileName();
    read_ = true;
    readStandardInputAsBytes();
    QFile in;
    if (!file_.open() || !in.open(stdin, QIODevice::ReadOnly)) {
        fault_ = FileFault(StandardStream, file_.errorString());
        return {};
    }
    // In pieces: a ROM may be large, and standard input a pipe.
    QByteArray chunk;
    // The stream is read in pieces of 1 << 20 = 1,048,576 bytes. An empty piece ends the loop, at
    // end of stream or on a read error, so in.error() is checked after the loop.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (file_.write(chunk) != chunk.size()) {
            fault_ = FileFault(StandardStream, file_.errorString());
            return {};
        }
    }
    // The flush puts every byte into the file before other code opens it by its name.
    if (in.error() != QFileDevice::NoError || !file_.flush()) {
        fault_ =
            FileFault(StandardStream,
                      in.error() != QFileDevice::NoError ? in.errorString() : file_.errorString());
        return {};
    }
    return file_.fileName();
}
