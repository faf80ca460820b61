/*
 * Moves the drive box, the folder list and both file lists to one folder together. moveTo reads
 * the folder and changes the process's current folder before touching any widget, so a failure
 * changes nothing on screen. Each successful move records the folder under its volume root in
 * lastFolderOn_, and driveChosen uses that record to return to the last folder shown on a drive.
 * Changes made here to the drive box are made with its signals blocked.
 */
#include "Navigation.h"

#include "app/Form1.h"
#include "platform/Platform.h"
#include "selection/SelectionFigures.h"
#include "ui_Form1.h"

#include <QDir>
#include <QSignalBlocker>

namespace {

void fill(QListWidget& list, const QStringList& names)
{
    list.clear();
    list.addItems(names);
}

} // namespace

Navigation::Navigation(Form1& form, Platform& platform) : form_(form), platform_(platform) {}

void Navigation::start(const QString& folder)
{
    // Blocks the drive box's signals while it is filled, so adding entries does not report a
    // choice.
    const QSignalBlocker blocker(form_.ui().Drive1);
    for (const Volume& volume : platform_.volumes()) {
        const QString text = volume.label.isEmpty()
                                 ? QDir::toNativeSeparators(volume.root)
                                 : QStringLiteral("%1  [%2]")
                                       .arg(QDir::toNativeSeparators(volume.root), volume.label);
        form_.ui().Drive1->addItem(text, volume.root);
    }
    // starting is true here, so the figures keep their start-up texts after the first filling.
    if (!moveTo(folder, true)) {
        // The folder the program started in cannot be listed; show it, empty.
        form_.ui().Dir1->display(folder, {});
        showVolume(platform_.volumeOf(folder));
    }
}

void Navigation::driveChosen()
{
    const QString root = form_.ui().Drive1->currentData().toString();
    // A drive not visited yet in this run opens at its root.
    const QString folder = lastFolderOn_.value(root, root);
    if (!openFolder(folder))
        showVolume(platform_.volumeOf(form_.ui().Dir1->path()));
}

bool Navigation::openFolder(const QString& path)
{
    return moveTo(path, false);
}

bool Navigation::moveTo(const QString& path, bool starting)
{
    // cleanPath normalises the path, so the same folder gives the same lastFolderOn_ entry and the
    // same folder-list chain.
    const QString folder = QDir::cleanPath(path);
    const std::optional<FolderContents> contents = platform_.readFolder(folder);
    if (!contents || !platform_.setCurrentFolder(folder))
        return false;

    Ui::Form1& ui = form_.ui();
    ui.Dir1->display(folder, contents->folders);
    {
        // The Hold covers only the File1 fill; its closing brace ends it, and the figures are
        // worked out once there rather than on every step of the refill.
        const SelectionFigures::Hold hold(form_.figures(),
                                          starting ? SelectionFigures::After::KeepStartTexts
                                                   : SelectionFigures::After::WorkOut);
        fill(*ui.File1, contents->games);
    }
    fill(*ui.File2, contents->games);

    const QString root = platform_.volumeOf(folder);
    lastFolderOn_.insert(root, folder);
    showVolume(root);
    return true;
}

void Navigation::refreshImages()
{
    const std::optional<FolderContents> contents = platform_.readFolder(form_.ui().Dir1->path());
    if (!contents)
        return;
    QListWidget& images = *form_.ui().File2;
    const QList<QListWidgetItem*> chosen = images.selectedItems();
    // Only the first selected name is remembered; with nothing selected the name is empty and
    // nothing is reselected.
    const QString chosenName = chosen.isEmpty() ? QString() : chosen.first()->text();
    fill(images, contents->games);
    const QList<QListWidgetItem*> again = images.findItems(chosenName, Qt::MatchExactly);
    // The image is reselected only if a file with exactly that name is still listed.
    if (!chosenName.isEmpty() && !again.isEmpty()) {
        images.setCurrentItem(again.first());
        again.first()->setSelected(true);
    }
}

void Navigation::showVolume(const QString& root)
{
    QComboBox& drives = *form_.ui().Drive1;
    const QSignalBlocker blocker(drives);
    // findData gives -1 when the root is absent; an empty root stays at -1, and
    // setCurrentIndex(-1) leaves the drive box with no entry chosen.
    int index = drives.findData(root);
    if (index < 0 && !root.isEmpty()) {
        // A volume reached through the folder list that the drive list did not offer.
        drives.addItem(QDir::toNativeSeparators(root), root);
        index = drives.count() - 1;
    }
    drives.setCurrentIndex(index);
}
