// SPDX-License-Identifier: GPL-3.0-or-later
// dorvel-cli's reading of its command line, on any arguments. Nothing is written and nothing
// is sent: pack and send are only read, and inspect and list, which only read files, run in an
// empty folder of their own with every name kept inside it.
#include "cli/Commands.h"
#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    QCoreApplication::setApplicationName(CliName);
    QCoreApplication::setApplicationVersion(QStringLiteral("0"));
    static QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The arguments, as the system hands them over: byte strings ended by a zero byte.
    QStringList given{CliName};
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& argument : bytes.split('\0'))
        given.append(decodeFileName(argument));

    const std::variant<int, QStringList> line = readCommandLine(given);
    const QStringList* arguments = std::get_if<QStringList>(&line);
    if (!arguments)
        return 0;
    const QString command = arguments->first();
    if (command == u"pack") {
        (void)readPackCommand(*arguments);
    } else if (command == u"send") {
        (void)readSendCommand(*arguments);
    } else if (command == u"inspect" || command == u"list") {
        QStringList inside = *arguments;
        for (QString& argument : inside)
            argument.replace(u'/', u'_');
        (void)runCommand(inside);
    } else {
        (void)runCommand(*arguments); // only tells the command is unknown
    }
    return 0;
}
