// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Demo.h"

#include "platform/FileNames.h"
#include "platform/StateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Demo)
};

// Where a package installs prepare-demo, and where a build leaves it (beside the programs,
// or above the tests).
QString demoProgram()
{
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& folder :
         {here + QStringLiteral("/../libexec/vexo-dorvel"), here + QStringLiteral("/../demo-kit"),
          here + QStringLiteral("/demo-kit"), here}) {
        if (QString found = findProgramCaseBlind(folder, QStringLiteral("prepare-demo"));
            !found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

DemoLayout layOutDemo()
{
    DemoLayout layout{dataFolder() + QStringLiteral("/demo"), {}};
    const QString program = demoProgram();
    if (program.isEmpty()) {
        layout.fault = Text::tr("prepare-demo is not installed beside the tool");
        return layout;
    }
    QProcess process;
#ifdef Q_OS_WIN
    // Installed in a folder of its own, it finds Qt's libraries beside the tool only so.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + u';' +
                           environment.value(QStringLiteral("PATH")));
    process.setProcessEnvironment(environment);
#endif
    process.start(program, {layout.folder});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        layout.fault = said.isEmpty() ? process.errorString() : said;
    }
    return layout;
}
