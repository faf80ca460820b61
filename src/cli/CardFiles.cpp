// SPDX-License-Identifier: GPL-3.0-or-later
// The card's own files, the menu template and the transfer program, wherever dorvel-cli runs.
#include "card/Card.h"
#include "cli/Commands.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"
#include "platform/UserSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(CardFiles)
};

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
