#pragma once

#include "transfer/TransferPlan.h"

#include <QObject>
#include <functional>

class FolderList;
class Platform;
class QListWidget;
class QProcess;
class QPushButton;
class QEventLoop;
class QWidget;

// Sends the image chosen in the image list to the card by running the transfer program
// twice: "GBT -e", then "GBT -l <name>". The window goes on handling events meanwhile. The
// runs' output goes on to our standard output as it comes; a run that fails is reported
// with the last lines of it once the send is over.
class Send : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QWidget* window; // parent of the message boxes
        QListWidget* imageList;
        FolderList* folderList; // the folder the images are listed from
        QPushButton* sendButton;
    };

    Send(const Controls& controls, Platform& platform, std::function<QString()> programFolder);

    void SendImage();

    bool isSending() const { return sending_; }

    // An image has been written: it may be sent, unless a send is under way.
    void offerSend();

    // The window is going away: a send under way stops waiting and its run goes on alone.
    void letGo();

private:
    RunAttempt runAndWait(const QString& program, const QStringList& arguments,
                          const QString& folder);

    Controls controls_;
    Platform& platform_;
    std::function<QString()> programFolder_;
    bool sending_ = false;
    bool lettingGo_ = false;
    QEventLoop* wait_ = nullptr; // the wait of the run under way
};
