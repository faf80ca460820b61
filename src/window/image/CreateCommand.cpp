// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/image/CreateCommand.h"

#include "card/Card.h"
#include "core/image/PackCheck.h"
#include "core/image/PackImage.h"
#include "core/rom/GameInput.h"
#include "core/rom/RomFile.h"
#include "core/selection/SizeAccounting.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "window/selection/FolderList.h"
#include "window/selection/GameList.h"
#include "window/selection/Navigation.h"
#include "window/selection/SelectionFigures.h"
#include "window/widgets/MessageBox.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtDebug>

CreateCommand::CreateCommand(const Controls& controls, const SelectionFigures& figures,
                             const Platform& platform, std::function<QString()> programFolder,
                             std::function<QString()> imageBeingSent)
    : controls_(controls), figures_(figures), platform_(platform),
      programFolder_(std::move(programFolder)), imageBeingSent_(std::move(imageBeingSent))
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
    const QPalette& sizePalette = controls_.imageSizeBox->palette();
    if (sizePalette.color(QPalette::Text) ==
        SelectionFigures::tooBigOn(sizePalette.color(QPalette::Base))) {
        const QString size = controls_.imageSizeBox->text();
        // Games whose lengths fit may still need more room in the places the card starts them.
        const QString advice = placementAdvice(figures_.figures().spans, figures_.selectedGames(),
                                               figures_.chosenCard());
        MessageBox::show(controls_.window, tr("File is to big"),
                         !advice.isEmpty() ? advice
                         : figures_.chosenCard() == Card::Mbit4
                             ? tr("The image would take %1; the 4 Mbit card holds 4 Mbit. Leave "
                                  "some games out, or choose the 16 Mbit card.")
                                   .arg(size)
                             : tr("The image would take %1; the 16 Mbit card holds 16 Mbit. "
                                  "Leave some games out.")
                                   .arg(size));
        return;
    }
    if (leadingNumber(controls_.gameCountBox->text()) < FewestGames) {
        MessageBox::show(controls_.window, tr("Select more files"),
                         tr("A pack holds two games or more: click each game you want in the "
                            "list."));
        return;
    }
    const QStringList games = figures_.selectedGames();
    bool listsPending = false;
    if (!mayPack(games, listsPending))
        return;
    pendingList_.clear();
    checked_ = {figures_.chosenCard(), {}};
    for (const QString& path : games) {
        pendingList_.append(path);
        checked_.lengths.append(gameLength(path).value_or(0));
    }
    emit namingViewWanted();
    QStringList notices;
    // The card's menu lists the games in the order they stand on the card.
    const Figures& figures = figures_.figures();
    if (figures.placement.reordered(figures.spans))
        notices.append(tr("The card's menu will list these games in another order: the image "
                          "size's tooltip shows it."));
    if (listsPending)
        notices.append(
            tr("Checking the lists…: these games are not checked against the DAT files."));
    if (!notices.isEmpty())
        emit notice(notices.join(u' '));
}

bool CreateCommand::mayPack(const QStringList& games, bool& listsPending) const
{
    // The window never waits on a DAT: lists still being read give no verdicts yet.
    const QStringList lists = datSourcePaths(programFolder_());
    const std::shared_ptr<const DatCatalogue> catalogue = catalogueAtHand(lists);
    listsPending = !catalogue && !lists.isEmpty();
    // The dumps the list has looked up are not read again.
    QList<std::optional<DatMatch>> lookedUp;
    for (const int row : controls_.gameList->selectedRows())
        lookedUp.append(controls_.gameList->dump(row));
    const PackCheck check = checkPack(games, readMenuArea(templatePath()),
                                      catalogue ? *catalogue : DatCatalogue(), lookedUp);
    // Notes alone tell of games that work, so going on is the likely answer; a game that
    // will not work keeps Cancel the default.
    return check.concerns.isEmpty() ||
           MessageBox::ask(
               controls_.window, packQuestion(check), tr("Go on to naming"), tr("Cancel"),
               check.hasSerious() ? MessageBox::Default::Stop : MessageBox::Default::GoOn);
}

QString CreateCommand::templatePath() const
{
    return platform_.pathIn(programFolder_(), MenuTemplateName);
}

void CreateCommand::writeImage()
{
    const QString name = controls_.imageNameBox->text();
    if (name.isEmpty()) {
        MessageBox::show(controls_.window, tr("Select a Imagename"),
                         tr("Type the image's name in the box, such as GB-IMG.GB; a name ending "
                            "in .GB is listed for sending."));
        return;
    }
    const QString targetPath = folderPrefix(controls_.folderList->path()) + name;
    // The load reads the image by its name after the erase: a new one under that name would
    // reach the card unchecked.
    if (const QString sent = imageBeingSent_ ? imageBeingSent_() : QString();
        !sent.isEmpty() && QFileInfo(sent) == QFileInfo(targetPath)) {
        MessageBox::show(controls_.window, tr("%1 is being sent to the card.").arg(name),
                         tr("Choose another name, or write the image once the send has "
                            "ended."));
        return;
    }
    // A game being packed, the template or the card kit's files would be lost to the image.
    const QString program = programFolder_();
    if (const std::optional<QString> kept =
            whyTargetIsKept(targetPath, templatePath(), pendingList_.paths(),
                            cardKitFiles(platform_.pathIn(program, TransferProgramName),
                                         platform_.pathIn(program, ReadMeName)))) {
        MessageBox::show(controls_.window, tr("%1 cannot be replaced by the image.").arg(name),
                         tr("%1. Choose another name.").arg(*kept));
        return;
    }
    // The name box offers the same name every time: an earlier image under it is the user's
    // to give up, never replaced unasked, and the question says what it is.
    if (fileLength(targetPath) &&
        !MessageBox::ask(
            controls_.window, tr("%1 already exists. Replace it?").arg(name), tr("Replace"),
            tr("Cancel"), MessageBox::Default::Stop,
            tr("It is %1.").arg(existingFileKind(targetPath, readMenuArea(templatePath())))))
        return;
    controls_.abortButton->setEnabled(false);
    controls_.createButton->setEnabled(false);

    // The games checked against the card are the ones collected; the figures may since
    // describe another folder the user walked to for the destination.
    const QStringList games = pendingList_.takeAll();

    // A game may have grown since the first press: the image must still fit the card it was
    // checked against then.
    PackWriter writer;
    writer.keep(cardKitFiles(platform_.pathIn(program, TransferProgramName),
                             platform_.pathIn(program, ReadMeName)));
    std::optional<FileFault> fault = writer.write(templatePath(), targetPath, games, checked_);
    // Of the image replaced, read before it is.
    const std::optional<ImageChange> change = imageChange(targetPath, games);
    if (!fault)
        fault = writer.commit();
    if (fault) {
        qWarning().noquote() << "Image not written:" << fault->message();
        // Standard error is thrown away by a desktop launch; the box must say what failed.
        MessageBox::show(controls_.window, tr("Error Reading File"), fault->informativeText());
        emit writeFailed();
        return;
    }
    const QString size = mbitText(imageMbit(writer.placement().end - MenuAreaBytes));
    const QString written =
        change ? tr("%1 written: %n games (%2), %3", nullptr, int(games.size()))
                     .arg(name, imageChangeText(*change), size)
               : tr("%1 written: %n games, %2", nullptr, int(games.size())).arg(name, size);
    // What comes next, or why it cannot: the Send list shows only names the lists show.
    const QString next =
        isGameName(name)
            ? tr("Send, on the menu bar, puts it on the card.")
            : tr("Its name does not end in .GB, so the Send list will not show it: rename it to "
                 "send it.");
    emit writtenAt(targetPath);
    emit imageWritten(written + QStringLiteral(". ") + next);
}
