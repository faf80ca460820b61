// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/selection/Navigation.h"

#include "core/rom/ImageGames.h"
#include "core/selection/ListedGames.h"
#include "platform/Platform.h"
#include "window/selection/FolderList.h"
#include "window/selection/GameList.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QtConcurrent>

namespace {

QString driveLabel(const Volume& volume)
{
    const QString root = QDir::toNativeSeparators(volume.root);
    return volume.label.isEmpty() ? root : QStringLiteral("%1  [%2]").arg(root, volume.label);
}

} // namespace

Navigation::Navigation(const Controls& controls, Platform& platform)
    : controls_(controls), platform_(platform)
{
    QObject::connect(&walker_, &QFutureWatcher<QList<ListedImage>>::finished,
                     [this] { imagesWalked(); });
    QObject::connect(&gameWalker_, &QFutureWatcher<void>::finished, [this] { imageGamesWalked(); });
}

Navigation::~Navigation()
{
    // A walk stops at the next file: none is held open past the window (Windows would refuse
    // to remove it), and the program's end waits for no walk of thousands of files.
    walker_.cancel();
    walker_.waitForFinished();
    gameWalker_.waitForFinished();
}

void Navigation::start(const QString& folder)
{
    {
        const QSignalBlocker blocker(controls_.driveList);
        for (const Volume& volume : platform_.volumes())
            controls_.driveList->addItem(driveLabel(volume), volume.root);
    }
    if (!openFolder(folder)) {
        // The folder the program started in cannot be listed; show it, empty.
        controls_.folderList->display(folder, {});
        selectDrive(platform_.volumeOf(folder));
    }
}

void Navigation::driveChosen()
{
    const QString root = controls_.driveList->currentData().toString();
    // The folder last shown on the drive may have gone since: the nearest one above it then.
    QString folder = QDir::cleanPath(lastFolderOn_.value(root, root));
    while (!openFolder(folder)) {
        const QString above = QFileInfo(folder).path();
        if (folder == QDir::cleanPath(root) || above == folder) {
            selectDrive(platform_.volumeOf(controls_.folderList->path()));
            return;
        }
        folder = above;
    }
}

bool Navigation::openFolder(const QString& path)
{
    const QString folder = QDir::cleanPath(path);
    const std::optional<FolderContents> contents = platform_.readFolder(folder, listingPatterns());
    if (!contents || !platform_.setCurrentFolder(folder))
        return false;

    controls_.folderList->display(folder, contents->folders);
    listedGames_ = listedGames(folder, contents->files);
    // The pack images' games as last walked at once; the walk tells what changed since.
    const GameEntries entries = withImageGames(folder, listedGames_);
    controls_.gameList->setNames(entries.names, entries.texts);
    walkForImageGames();
    fillImages(listedImages(contents->files));

    const QString root = platform_.volumeOf(folder);
    lastFolderOn_.insert(root, folder);
    selectDrive(root);
    return true;
}

void Navigation::imageWritten(const QString& path)
{
    const QFileInfo image(path);
    const QString folder = controls_.folderList->path();
    if (QFileInfo(folder) != QFileInfo(image.absolutePath()))
        return;
    // The games inside the image written were those of the image it replaced.
    const QString inWritten = image.fileName() + u'#';
    QStringList selected;
    for (const int row : controls_.gameList->selectedRows()) {
        const QString name = controls_.gameList->names().value(row);
        if (!name.startsWith(inWritten))
            selected.append(name);
    }
    if (!openFolder(folder))
        return;
    controls_.gameList->selectNames(selected);
    QListWidget& images = *controls_.imageList;
    if (const QList<QListWidgetItem*> found = images.findItems(image.fileName(), Qt::MatchExactly);
        !found.isEmpty()) {
        images.setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
}

void Navigation::showImages(bool shown)
{
    imagesShown_ = shown;
    if (!shown) {
        walker_.cancel();
        return;
    }
    const std::optional<FolderContents> contents =
        platform_.readFolder(controls_.folderList->path(), {GamePattern});
    if (!contents)
        return;
    // A long list that has not changed is not built again.
    if (contents->files != imageNames_)
        keepingTheChoice([&] { fillImages(contents->files); });
    else
        walkImages();
}

void Navigation::fillImages(const QStringList& names)
{
    controls_.imageList->clear();
    controls_.imageList->addItems(names);
    imageNames_ = names;
    imagesListed_.clear();
    // Hidden, the list need not read a file: it is told anew when it is shown.
    if (imagesShown_)
        walkImages();
}

void Navigation::walkImages()
{
    // Away from the window: a folder of thousands of files takes seconds to walk.
    walker_.cancel(); // the list it walks is gone
    walker_.setFuture(QtConcurrent::run([folder = controls_.folderList->path(),
                                         names =
                                             imageNames_](QPromise<QList<ListedImage>>& promise) {
        promise.addResult(imagesToSend(folder, names, [&promise] { return promise.isCanceled(); }));
    }));
}

void Navigation::walkForImageGames()
{
    imageGamesShown_ = false;
    // Away from the window: each pack image is a read at every 32 KiB step, and a folder of
    // thousands of games is thousands of reads; each is remembered while its file is unchanged.
    gameWalker_.setFuture(
        QtConcurrent::run([paths = imageCandidates(controls_.folderList->path(), listedGames_)] {
            walkForListing(paths);
        }));
}

void Navigation::imageGamesWalked()
{
    GameList& list = *controls_.gameList;
    const GameEntries entries = withImageGames(controls_.folderList->path(), listedGames_);
    imageGamesShown_ = true;
    if (entries.names == list.names() && entries.texts == list.texts())
        return;
    // What the user chose, and where the list stood, stay.
    QStringList selected;
    for (const int row : list.selectedRows())
        selected.append(list.names().value(row));
    const QString current = list.names().value(list.currentRow());
    const int scrolled = list.verticalScrollBar()->value();
    list.setNames(entries.names, entries.texts);
    list.selectNames(selected);
    if (const int row = list.rowOf(current); row >= 0)
        list.setCurrentRow(row, QItemSelectionModel::NoUpdate);
    list.verticalScrollBar()->setValue(scrolled);
}

void Navigation::imagesWalked()
{
    // Each new list starts a walk of its own in this one's stead, and hiding stops it.
    if (!imagesShown_ || walker_.isCanceled() || walker_.future().resultCount() == 0)
        return;
    const QList<ListedImage> listed = walker_.result();
    if (listed == imagesListed_)
        return;
    keepingTheChoice([&] { fillImages(listed); });
}

void Navigation::keepingTheChoice(const std::function<void()>& refill)
{
    QListWidget& images = *controls_.imageList;
    const QList<QListWidgetItem*> chosen = images.selectedItems();
    const QString chosenName = chosen.isEmpty() ? QString() : chosen.first()->text();
    const QString currentName = images.currentItem() ? images.currentItem()->text() : QString();
    refill();
    // The entry with the keyboard's frame keeps it too, chosen or not.
    if (const QList<QListWidgetItem*> current = images.findItems(currentName, Qt::MatchExactly);
        !currentName.isEmpty() && !current.isEmpty())
        images.setCurrentItem(current.first(), QItemSelectionModel::NoUpdate);
    const QList<QListWidgetItem*> again = images.findItems(chosenName, Qt::MatchExactly);
    if (!chosenName.isEmpty() && !again.isEmpty()) {
        images.setCurrentItem(again.first());
        again.first()->setSelected(true);
    }
}

void Navigation::fillImages(const QList<ListedImage>& images)
{
    QListWidget& list = *controls_.imageList;
    list.clear();
    imagesListed_ = images;
    QFont packFont = list.font();
    packFont.setBold(true);
    for (const ListedImage& image : images) {
        auto* item = new QListWidgetItem(image.name, &list);
        if (image.games > 0) {
            item->setFont(packFont);
            item->setToolTip(image.games == 1
                                 ? tr("A pack image of one game")
                                 : tr("A pack image of %n games", nullptr, image.games));
        } else {
            item->setToolTip(tr("Not a pack image: no game begins behind a menu area"));
        }
    }
}

void Navigation::selectDrive(const QString& root)
{
    QComboBox& drives = *controls_.driveList;
    const QSignalBlocker blocker(drives);
    int index = drives.findData(root);
    if (index < 0 && !root.isEmpty()) {
        // A volume reached through the folder list that the drive list did not offer.
        drives.addItem(driveLabel({root, {}}), root);
        index = drives.count() - 1;
    }
    drives.setCurrentIndex(index);
}
