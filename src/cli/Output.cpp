// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "core/rom/ImageContents.h"
#include "core/rom/RomText.h"
#include "platform/ConsoleText.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"
#include "platform/UserSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <functional>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Output)
};

// The first failed write of results: lost output must not end with status 0.
bool outputLost = false;
int outputError = 0;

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
    noteOutput(std::fflush(stdout) == 0);
    writeText(stderr, CliName + QStringLiteral(": ") + text + u'\n');
}

int finishOutput(int status)
{
    noteOutput(std::fflush(stdout) == 0 && !std::ferror(stdout));
    if (!outputLost)
        return status;
    printError(Text::tr("cannot write the results to standard output: %1")
                   .arg(outputError ? qt_error_string(outputError) : Text::tr("write error")));
    return status == ExitOk ? int(ExitRefused) : status;
}

std::optional<int> refuseStandardStream(const QString& command, const QString& name,
                                        const QString& why)
{
    if (name != StandardStream)
        return std::nullopt;
    return usageError(command, Text::tr("%1 (a file named '-' is ./-)").arg(why));
}

std::optional<QString> StandardInput::pathFor(const QString& name)
{
    if (name != StandardStream)
        return name;
    const QString copy = path();
    if (copy.isEmpty()) {
        printError(Text::tr("cannot read standard input: %1").arg(error_));
        return std::nullopt;
    }
    return copy;
}

QString StandardInput::path()
{
    if (read_)
        return error_.isEmpty() ? file_.fileName() : QString();
    read_ = true;
    readStandardInputAsBytes();
    QFile in;
    if (!file_.open() || !in.open(stdin, QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        return {};
    }
    // In pieces: a ROM may be large, and standard input a pipe.
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (file_.write(chunk) != chunk.size()) {
            error_ = file_.errorString();
            return {};
        }
    }
    if (in.error() != QFileDevice::NoError || !file_.flush()) {
        error_ = in.error() != QFileDevice::NoError ? in.errorString() : file_.errorString();
        return {};
    }
    return file_.fileName();
}

void prepareParser(QCommandLineParser& parser, const QString& command, const QString& description)
{
    parser.setApplicationDescription(description);
    parser.addPositionalArgument(command, Text::tr("The subcommand."));
    parser.addHelpOption();
}

void printHelp(const QCommandLineParser& parser)
{
    // The usage line names the program as it was called; a path there reads badly.
    QString text = parser.helpText();
    const QString called = QCoreApplication::arguments().value(0);
    const qsizetype at =
        called.isEmpty() ? -1 : text.first(text.indexOf(u'\n') + 1).indexOf(called);
    if (at >= 0)
        text.replace(at, called.size(), CliName);
    printOut(text);
}

std::optional<int> parse(QCommandLineParser& parser, const QStringList& arguments)
{
    // The program's own name first, as parse() expects it.
    if (!parser.parse(QStringList{CliName} + arguments))
        return usageError(arguments.value(0), parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        printHelp(parser);
        return ExitOk;
    }
    // Files an option names are read by path, a DAT or a template more than once.
    const QStringList given = parser.optionNames();
    for (const auto& [option, why] :
         {std::pair{QStringLiteral("template"), Text::tr("the menu template is read from a file")},
          std::pair{QStringLiteral("dat"), Text::tr("DAT files are read from files")}}) {
        for (const QString& value :
             given.contains(option) ? parser.values(option) : QStringList()) {
            if (const std::optional<int> status =
                    refuseStandardStream(arguments.value(0), value, why))
                return status;
        }
    }
    return std::nullopt;
}

int usageError(const QString& command, const QString& message)
{
    printError(message);
    printError(Text::tr("see '%1 %2 --help'").arg(CliName, command));
    return ExitUsage;
}

std::optional<int> takeOneImage(const QCommandLineParser& parser, const QStringList& arguments,
                                QString& image)
{
    const QStringList images = parser.positionalArguments().mid(1);
    if (images.size() != 1)
        return usageError(arguments.first(), images.isEmpty() ? Text::tr("no image given")
                                                              : Text::tr("one image at a time"));
    image = images.first();
    return std::nullopt;
}

QCommandLineOption cardSizeOption()
{
    return {QStringLiteral("card"), Text::tr("The card's size in Mbit: 4 or 16 (default: 16)."),
            Text::tr("MBIT"), QStringLiteral("16")};
}

std::optional<int> readCardSize(const QCommandLineParser& parser, const QStringList& arguments,
                                const QCommandLineOption& option, Card& card)
{
    const QString text = parser.value(option);
    if (text != u"4" && text != u"16")
        return usageError(arguments.first(), Text::tr("--card is 4 or 16, not '%1'").arg(text));
    card = text == u"4" ? Card::Mbit4 : Card::Mbit16;
    return std::nullopt;
}

namespace {

// A file of the card as `find` finds it in the current folder, else in the card folder the
// window remembers: run from anywhere, dorvel-cli uses the card the user chose, and says so.
QString cardFilePath(const QString& name, const std::function<QString(const QString& folder)>& find)
{
    const QString here = workingFolder();
    if (QString found = find(here); !found.isEmpty())
        return found;
    const QString card = rememberedCardFolder();
    if (card.isEmpty() || QFileInfo(card) == QFileInfo(here))
        return {};
    QString found = find(card);
    if (!found.isEmpty())
        printError(Text::tr("%1 is not in the current folder: using the one of the card folder %2")
                       .arg(name, QDir::toNativeSeparators(card)));
    return found;
}

} // namespace

QString menuTemplatePath(const QString& given)
{
    if (!given.isEmpty())
        return given;
    return cardFilePath(MenuTemplateName, [](const QString& folder) {
        const QString name = findNameCaseBlind(folder, MenuTemplateName);
        return name.isEmpty() ? QString() : folderPrefix(folder) + name;
    });
}

QString transferProgramPath()
{
    return cardFilePath(TransferProgramName, [](const QString& folder) {
        return findProgramCaseBlind(folder, TransferProgramName);
    });
}

QString layoutTable(const QList<LayoutRow>& rows)
{
    QString text = Text::tr("offset    bank  length    saves      title\n");
    for (const LayoutRow& row : rows) {
        text += QStringLiteral("%1 %2  %3 %4 %5\n")
                    .arg(hexOffset(row.offset))
                    .arg(row.offset / BankBytes, 5)
                    .arg(row.length, -9)
                    .arg(row.saves, -10)
                    .arg(row.title);
    }
    return text;
}

namespace {

QJsonValue present(const std::optional<bool>& value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

QString saveKindName(SaveKind kind)
{
    switch (kind) {
    case SaveKind::None:
        return QStringLiteral("none");
    case SaveKind::Battery:
        return QStringLiteral("battery");
    case SaveKind::Mbc2BuiltIn:
        return QStringLiteral("mbc2");
    case SaveKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace

void addFeatures(QJsonObject& object, const CartridgeFeatures& features)
{
    const SaveMemory& saves = features.saves;
    object["saves"] = QJsonObject{
        {"kind", saveKindName(saves.kind)},
        {"bytes", saves.bytes ? QJsonValue(double(*saves.bytes)) : QJsonValue()},
        {"text", savesText(saves)},
    };
    object["clock"] = present(features.clock);
    object["rumble"] = present(features.rumble);
}
