// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/ConsoleMode.h"
#include "core/selection/HeaderScan.h"

#include <QFutureWatcher>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

class FolderList;
class GameList;
class Platform;

// Reads the cartridge header of every game listed, away from the window's thread, and gives
// each entry a tooltip of what it holds and a warning icon when it should not be packed, and
// the list each entry's length and traits for the figures; then unpacks each archive's game
// whole, so that one that does not unpack is told as inspect and the pack tell it. With
// DAT files present, each game's dump is looked up too: every game of a folder small enough,
// else the games selected and the one whose tooltip is asked for. A refill of the list drops
// whatever the scan of the folder left would still have said.
class GameScan : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        GameList* gameList;
        FolderList* folderList; // the folder the games are in
    };

    // One entry's findings, by row and name so a stale one can be told.
    struct Finding
    {
        int row;
        QString name;
        QString details;     // rich text, whatever the file holds
        QString description; // the verdict in words, "Warning: " first when it warns
        bool warn;
        qint64 length;                    // -1 when it could not be read
        qint64 alignment;                 // where the card can start it
        std::optional<GameTraits> traits; // of a good game
        std::optional<DatMatch> dump;     // when it was looked up
    };

    GameScan(const Controls& controls, const Platform& platform,
             std::function<QString()> programFolder);
    ~GameScan() override;

    // The scan of the present listing; finished when there is none. The window follows the
    // entries as they are filled in; this is for those who must wait for the end (tests).
    QFuture<QList<Finding>> scan() const { return watcher_.future(); }
    // The mode the menu template starts the console in, as read for the present listing;
    // nullopt when its header is not valid or there is none.
    const std::optional<MenuMode>& menuMode() const { return menuMode_; }

    // While held, a listing's scan and the look-ups of its games wait: the window's first
    // paint must not share the processor with them. Letting go starts what waits for the
    // present listing.
    void hold();
    void letGo();

    // The dumps looked up on demand; finished when none is being looked up. Like scan(), for
    // those who must wait for the end.
    QFuture<QList<Finding>> lookUps() const { return demand_.future(); }

    // Who looks the listing's dumps up, as the scan finds out.
    using SharedLookUp = std::shared_ptr<std::atomic<DumpLookUp>>;
    // Set as the scan goes away, to end a DAT's reading under way.
    using SharedStop = std::shared_ptr<std::atomic<bool>>;

signals:
    // Findings were given to the list.
    void applied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void launch();
    void apply(const QFutureWatcher<QList<Finding>>& watcher, int begin, int end);
    // Looks these rows' dumps up, unless that was done or the scan does it.
    void lookUp(const QList<int>& rows);
    // Those asked for while another look-up ran, or while held.
    void lookUpDemanded();

    Controls controls_;
    const Platform& platform_;
    std::function<QString()> programFolder_;
    std::optional<MenuMode> menuMode_;
    QThreadPool thread_;
    QFutureWatcher<QList<Finding>> watcher_;
    QFutureWatcher<QList<Finding>> demand_;
    SharedLookUp dumpLookUp_ = std::make_shared<std::atomic<DumpLookUp>>(DumpLookUp::Unknown);
    SharedStop stop_ = std::make_shared<std::atomic<bool>>(false);
    QSet<int> lookedUp_;   // rows of this listing whose dumps were looked up or are on their way
    QStringList demanded_; // waiting for the look-up under way to end, or to be let go
    bool held_ = false;
    bool waiting_ = false; // a listing's scan waits to be let go
    QIcon warning_;        // looked up at the first warning: a theme look-up is dear
};
