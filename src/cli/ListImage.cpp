#include "Commands.h"
#include "rom/ImageContents.h"
#include "rom/RomFile.h"

int listCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    prepareParser(
        parser, arguments.first(),
        QStringLiteral(
            "Lists the games inside a pack image: from 0x8000 on, each game's header gives its\n"
            "length by its ROM-size byte, and the next game follows behind it. The walk stops\n"
            "at the end of the image or where no Game Boy header is found, and says why.\n"
            "\n"
            "Exit status: 0 when the image was read (and its menu area equals the template,\n"
            "if one was given), 1 otherwise, 2 on a usage error."));
    parser.addPositionalArgument(QStringLiteral("IMAGE"),
                                 QStringLiteral("A pack image; - for standard input."));
    const QCommandLineOption templateOption(
        QStringLiteral("template"),
        QStringLiteral("Also say whether the image's menu area equals this menu template."),
        QStringLiteral("PATH"));
    parser.addOption(templateOption);
    if (const std::optional<int> status = parse(parser, arguments))
        return *status;
    QString imagePath;
    if (const std::optional<int> status = takeOneImage(parser, arguments, imagePath))
        return *status;
    StandardInput standardInput;
    const QString readPath = imagePath == StandardStream ? standardInput.path() : imagePath;
    if (readPath.isEmpty()) {
        printError(QStringLiteral("cannot read standard input: %1").arg(standardInput.error()));
        return ExitRefused;
    }

    QByteArray templateArea;
    if (parser.isSet(templateOption)) {
        templateArea = readMenuArea(parser.value(templateOption));
        if (templateArea.isEmpty()) {
            printError(QStringLiteral("cannot read the menu template %1")
                           .arg(parser.value(templateOption)));
            return ExitRefused;
        }
    }

    const ImageContents contents = readImageContents(readPath);
    if (contents.games.isEmpty() && contents.fault) {
        printError(QStringLiteral("cannot read %1: %2").arg(imagePath, contents.fault->reason));
        return ExitRefused;
    }

    QString text = QStringLiteral("offset    bank  length    title\n");
    for (const ImageGame& game : contents.games) {
        QString title = game.header.title;
        if (!game.header.headerChecksumOk())
            title += QStringLiteral("  (header checksum wrong: will not start)");
        text += QStringLiteral("%1 %2  %3 %4\n")
                    .arg(hexOffset(game.offset))
                    .arg(game.offset / BankBytes, 5)
                    .arg(game.length, -9)
                    .arg(title);
    }
    text += QStringLiteral("%1 game%2; stopped at %3: %4\n")
                .arg(contents.games.size())
                .arg(contents.games.size() == 1 ? "" : "s")
                .arg(hexOffset(contents.stoppedAt), contents.stopReason);
    bool menuMatches = true;
    if (!templateArea.isEmpty()) {
        menuMatches = readMenuArea(readPath) == templateArea;
        text += QStringLiteral("menu area: %1 the template %2\n")
                    .arg(menuMatches ? "equals" : "differs from", parser.value(templateOption));
    }
    printOut(text);
    if (contents.fault) {
        printError(QStringLiteral("cannot read %1: %2").arg(imagePath, contents.fault->reason));
        return ExitRefused;
    }
    return menuMatches ? ExitOk : ExitRefused;
}
