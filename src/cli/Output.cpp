#include "Commands.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"
#include "rom/ImageContents.h"
#include "rom/RomText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

void printOut(const QString& text)
{
    // Names print as the bytes they are.
    std::fputs(encodeFileName(text).constData(), stdout);
}

void printError(const QString& text)
{
    std::fflush(stdout);
    std::fputs(encodeFileName(CliName + QStringLiteral(": ") + text + u'\n').constData(), stderr);
}

void prepareParser(QCommandLineParser& parser, const QString& command, const QString& description)
{
    parser.setApplicationDescription(description);
    parser.addPositionalArgument(command, QStringLiteral("The subcommand."));
    parser.addHelpOption();
}

void printHelp(const QCommandLineParser& parser)
{
    // The usage line names the program as it was called; a path there reads badly.
    QString text = parser.helpText();
    const QString called = QCoreApplication::arguments().value(0);
    if (!called.isEmpty() && text.startsWith(QStringLiteral("Usage: ") + called))
        text.replace(7, called.size(), CliName);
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
    return std::nullopt;
}

int usageError(const QString& command, const QString& message)
{
    printError(message);
    printError(QStringLiteral("see '%1 %2 --help'").arg(CliName, command));
    return ExitUsage;
}

std::optional<int> takeOneImage(const QCommandLineParser& parser, const QStringList& arguments,
                                QString& image)
{
    const QStringList images = parser.positionalArguments().mid(1);
    if (images.size() != 1)
        return usageError(arguments.first(), images.isEmpty()
                                                 ? QStringLiteral("no image given")
                                                 : QStringLiteral("one image at a time"));
    image = images.first();
    return std::nullopt;
}

QCommandLineOption cardSizeOption()
{
    return {QStringLiteral("card"),
            QStringLiteral("The card's size in Mbit: 4 or 16 (default: 16)."),
            QStringLiteral("MBIT"), QStringLiteral("16")};
}

std::optional<int> readCardSize(const QCommandLineParser& parser, const QStringList& arguments,
                                const QCommandLineOption& option, Card& card)
{
    const QString text = parser.value(option);
    if (text != u"4" && text != u"16")
        return usageError(arguments.first(),
                          QStringLiteral("--card is 4 or 16, not '%1'").arg(text));
    card = text == u"4" ? Card::Mbit4 : Card::Mbit16;
    return std::nullopt;
}

QString menuTemplatePath(const QString& given)
{
    if (!given.isEmpty())
        return given;
    const QString folder = workingFolder();
    const QString name = findNameCaseBlind(folder, MenuTemplateName);
    return name.isEmpty() ? QString() : folderPrefix(folder) + name;
}

QString layoutTable(const QList<LayoutRow>& rows)
{
    QString text = QStringLiteral("offset    bank  length    saves      title\n");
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
