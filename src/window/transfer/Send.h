// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/transfer/OutputTail.h"
#include "core/transfer/SendReport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class FolderList;
class Platform;
class QAbstractButton;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class SendProcedure;

// Sends the image chosen in the image list to the card by running the transfer program
// twice: "GBT -e", then "GBT -l <name>". The image is checked before the card is erased; the
// window goes on handling events meanwhile and shows how the send goes. The runs' output goes
// on to our standard output as it comes; a send that fails is reported with the last lines of
// its runs once it is over, and every send is kept in the send log.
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

    bool isSending() const;
    // The image of the send under way, as an absolute path; empty when none is.
    QString imageBeingSent() const;

    // An image has been written: it may be sent, unless a send is under way.
    void offerSend();

    // Ends a transfer program that hangs; the send then ends and says what the card holds.
    void stopTransfer();
    // The window is going away: a send under way goes on without it.
    void letGo();

    // The send view has been shown, or left: the line of how the last send ended goes.
    void sendViewShown(bool shown);

    // Opens the send log in the system's text editor.
    void viewLog();

signals:
    // How a send ended, in a line for the status line.
    void ended(const QString& summary);
    // What a press did not do, and why, in a line for the status line.
    void notice(const QString& text);

private:
    void showProgress();
    void showText(const QString& text, int mostLines);

    Controls controls_;
    Platform& platform_;
    std::function<QString()> programFolder_;
    SendProcedure* procedure_;
    bool inSendView_ = false;
    QString step_;
    OutputTail tail_; // of the run under way
    QElapsedTimer clock_;
    QTimer progressTimer_;
};
