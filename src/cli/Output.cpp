#include "Commands.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"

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

QString menuTemplatePath(const QString& given)
{
    if (!given.isEmpty())
        return given;
    const QString folder = workingFolder();
    const QString name = findNameCaseBlind(folder, MenuTemplateName);
    return name.isEmpty() ? QString() : folderPrefix(folder) + name;
}
