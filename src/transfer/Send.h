// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class FolderList;
class Platform;
class QAbstractButton;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class TransferRunner;

// Sends the image chosen in the image list to the card by running the transfer program
// twice: "GBT -e", then "GBT -l <name>". The image is checked before the card is erased; the
// window goes on handling events meanwhile and shows how the send goes. The runs' output goes
// on to our standard output as it comes; a run that fails is reported with the last lines of
// it once the send is over, and every send is kept in the send log.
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
        QAbstractButton* bigCardOption; // the 16 Mbit card; the 4 Mbit card otherwise
        QLabel* progress; // in the send view: the step, the time and the newest output line
    };

    Send(const Controls& controls, Platform& platform, std::function<QString()> programFolder);
    ~Send() override;

    void SendImage();

    bool isSending() const { return sending_; }

    // An image has been written: it may be sent, unless a send is under way.
    void offerSend();

    // The window is going away: a send under way stops waiting and its run goes on alone.
    void letGo();

    // The send view has been shown, or left: the line of how the last send ended goes.
    void sendViewShown(bool shown);

    // Opens the send log in the system's text editor.
    void viewLog();

private:
    void showProgress();
    void showText(const QString& text, int mostLines);

    Controls controls_;
    Platform& platform_;
    std::function<QString()> programFolder_;
    std::unique_ptr<TransferRunner> runner_;
    bool sending_ = false;
    bool inSendView_ = false;
    QString step_;
    QElapsedTimer clock_;
    QTimer progressTimer_;
};
