// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/ProgramFolder.h"

#include "card/Card.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(ProgramFolder)
};

// An empty folder counts as holding nothing, without asking the platform. An empty result from
// findFile means the template was not found.
bool holdsTemplate(const QString& folder, const Platform& platform)
{
    return !folder.isEmpty() && !platform.findFile(folder, MenuTemplateName).isEmpty();
}

} // namespace

// A folder given as an argument wins even if it holds no template. Otherwise the candidates are
// tried in order: current, remembered, then games folder. An empty candidate is skipped. When none
// holds the template, the current folder is used.
QString chooseProgramFolder(const ProgramFolderSources& sources, const Platform& platform)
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
    return folder.isEmpty() ? sources.current : folder;
}

// True only when both the template and the transfer program are missing. A folder with either one
// counts as a card folder.
bool lacksCardKit(const QString& folder, const Platform& platform)
{
    return !holdsTemplate(folder, platform) &&
           platform.findProgram(folder, TransferProgramName).isEmpty();
}

// Chooses one of four texts: both missing, template only, program only, or nothing missing, which
// gives an empty string.
QString programFolderNotice(const QString& folder, const Platform& platform)
{
    const bool noTemplate = !holdsTemplate(folder, platform);
    const bool noProgram = platform.findProgram(folder, TransferProgramName).isEmpty();
    const QString shown = QDir::toNativeSeparators(folder);
    if (noTemplate && noProgram)
        return Text::tr("No card kit (%1, %2) in %3")
            .arg(MenuTemplateName, TransferProgramName, shown);
    if (noTemplate)
        return Text::tr("No %1 in %2: images cannot be written").arg(MenuTemplateName, shown);
    if (noProgram)
        return Text::tr("No %1 in %2: images cannot be sent").arg(TransferProgramName, shown);
    return {};
}
