#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <functional>

class FolderList;
class GameList;
class Platform;

// Reads the cartridge header of every game listed, away from the window's thread, and gives
// each entry a tooltip of what it holds and a warning icon when it should not be packed. A
// refill of the list drops whatever the scan of the folder left would still have said.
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
        QString details; // rich text, whatever the file holds
        bool warn;
    };

    GameScan(const Controls& controls, const Platform& platform,
             std::function<QString()> programFolder);
    ~GameScan() override;

    // The scan of the present listing; finished when there is none.
    QFuture<QList<Finding>> scan() const { return watcher_.future(); }

private:
    void start();
    void apply(int begin, int end);

    Controls controls_;
    const Platform& platform_;
    std::function<QString()> programFolder_;
    QThreadPool thread_;
    QFutureWatcher<QList<Finding>> watcher_;
};
