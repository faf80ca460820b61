#include "CreateCommand.h"

#include "app/MessageBox.h"
#include "image/MenuArea.h"
#include "image/PackImage.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "rom/RomHeader.h"
#include "selection/FolderList.h"
#include "selection/SelectionFigures.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtDebug>

CreateCommand::CreateCommand(const Controls& controls, const SelectionFigures& figures,
                             const Platform& platform, std::function<QString()> programFolder)
    : controls_(controls), figures_(figures), platform_(platform),
      programFolder_(std::move(programFolder))
{
}

void CreateCommand::run()
{
    // Abort shows only in the naming view, where a press writes.
    const bool naming = !controls_.abortButton->isHidden();
    if (naming)
        writeImage();
    else
        collectSelection();
}

void CreateCommand::collectSelection()
{
    // The box's colour and the count shown are the verdicts of the figures.
    if (controls_.imageSizeBox->palette().color(QPalette::Text) == SelectionFigures::TooBig) {
        MessageBox::show(controls_.window, QStringLiteral("File is to big"));
        return;
    }
    if (leadingNumber(controls_.gameCountBox->text()) < 2) {
        MessageBox::show(controls_.window, QStringLiteral("Select more files"));
        return;
    }
    const QStringList games = figures_.selectedGames();
    if (!mayPack(games))
        return;
    pendingList_.clear();
    for (const QString& path : games)
        pendingList_.append(path);
    emit namingViewWanted();
}

bool CreateCommand::mayPack(const QStringList& games) const
{
    const QByteArray menuArea = readMenuArea(templatePath());
    QStringList doubtful;
    for (const QString& path : games) {
        const RomReport report = readRom(path, menuArea);
        if (isSerious(report.verdict))
            doubtful.append(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(),
                                                         verdictText(report.verdict)));
    }
    if (doubtful.isEmpty())
        return true;
    // A box taller than the screen hides its buttons.
    constexpr qsizetype MostNamed = 20;
    if (doubtful.size() > MostNamed) {
        const qsizetype more = doubtful.size() - MostNamed;
        doubtful.resize(MostNamed);
        doubtful.append(QStringLiteral("and %1 more").arg(more));
    }
    return MessageBox::ask(controls_.window,
                           QStringLiteral("These files will not work as games on the card:\n\n%1")
                               .arg(doubtful.join(u'\n')),
                           QStringLiteral("Pack anyway"), QStringLiteral("Cancel"));
}

QString CreateCommand::templatePath() const
{
    return platform_.pathIn(programFolder_(), MenuTemplateName);
}

void CreateCommand::writeImage()
{
    const QString name = controls_.imageNameBox->text();
    if (name.isEmpty()) {
        MessageBox::show(controls_.window, QStringLiteral("Select a Imagename"));
        return;
    }
    controls_.abortButton->setEnabled(false);
    controls_.createButton->setEnabled(false);

    const QString targetPath = folderPrefix(controls_.folderList->path()) + name;
    // The games checked against the card are the ones collected; the figures may since
    // describe another folder the user walked to for the destination.
    QStringList games;
    while (const std::optional<QString> path = pendingList_.takeFirst())
        games.append(*path);

    const PackResult result = writePackImage(templatePath(), targetPath, games);
    if (!result.ok) {
        qWarning().noquote() << "Image not written:" << result.error;
        // Standard error is thrown away by a desktop launch; the box must say what failed.
        MessageBox::show(controls_.window, QStringLiteral("Error Reading File"),
                         result.informativeText());
        emit writeFailed();
        return;
    }
    emit imageWritten();
}
