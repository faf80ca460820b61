// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolder.h"

#include "card/Card.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(ProgramFolder)
};

// The key under which the chosen card folder is kept in the settings file.
const QString CardFolderKey = QStringLiteral("cardFolder");

// An empty folder never holds the template, so it is skipped without asking the platform.
bool holdsTemplate(const QString& folder, const Platform& platform)
{
    return !folder.isEmpty() && !platform.findFile(folder, MenuTemplateName).isEmpty();
}

// One file in the user's configuration folder, as INI everywhere, so that it is found (and
// moved aside by tests) the same way on every system.
QSettings settings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vexo-dorvel"),
                     QStringLiteral("dorvel"));
}

} // namespace

// A folder given as an argument wins even when it lacks the template. Otherwise the first of the
// current, remembered and games folders that holds the template is taken, in that order.
ProgramFolderChoice chooseProgramFolder(const ProgramFolderSources& sources,
                                        const Platform& platform)
{
    QString folder = sources.argument;
    if (folder.isEmpty()) {
        for (const QString& candidate :
             {sources.current, sources.remembered, sources.gamesFolder}) {
            if (holdsTemplate(candidate, platform)) {
                folder = candidate;
                break;
            }
        }
    }
    // When none holds the template, the current folder is used all the same. The notice computed
    // below then says what it lacks.
    if (folder.isEmpty())
        folder = sources.current;
    return {folder, programFolderNotice(folder, platform)};
}

// Empty only when the folder holds both the template and the transfer program. Otherwise one line
// names whatever is missing and what cannot be done without it.
QString programFolderNotice(const QString& folder, const Platform& platform)
{
    const bool noTemplate = !holdsTemplate(folder, platform);
    const bool noProgram = platform.findProgram(folder, TransferProgramName).isEmpty();
    // The folder is shown with the system's own separators, as the user would type it.
    const QString shown = QDir::toNativeSeparators(folder);
    if (noTemplate && noProgram)
        return Text::tr("No %1 and no %2 in %3").arg(MenuTemplateName, TransferProgramName, shown);
    if (noTemplate)
        return Text::tr("No %1 in %2: images cannot be written").arg(MenuTemplateName, shown);
    if (noProgram)
        return Text::tr("No %1 in %2: images cannot be sent").arg(TransferProgramName, shown);
    return {};
}

QString rememberedCardFolder()
{
    return settings().value(CardFolderKey).toString();
}

// QSettings writes the value out when the store is destroyed at the end of this function.
void rememberCardFolder(const QString& folder)
{
    QSettings store = settings();
    store.setValue(CardFolderKey, folder);
}
