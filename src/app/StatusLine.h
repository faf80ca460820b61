// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;
class QToolButton;
class QWidget;

// The line below the controls. It says at once what the program folder lacks, with a button
// to choose the card folder, and confirms what was just done; a confirmation stands in front
// of the notice until it is cleared. The status bar is what screen readers read as such.
class StatusLine : public QObject
{
    Q_OBJECT

public:
    explicit StatusLine(QStatusBar& bar);

    // What the program folder lacks; empty when nothing.
    void setNotice(const QString& text);
    bool hasNotice() const;
    void confirm(const QString& text);
    void clearConfirmation();

    // The button of the notice, last in the window's tab order.
    QWidget* button() const;

signals:
    void cardFolderWanted();

private:
    void showWhatIsDue();

    QStatusBar& bar_;
    QWidget* notice_;
    QLabel* noticeText_;
    QToolButton* chooseButton_;
    QString confirmation_; // stands until cleared, whatever passes over the bar meanwhile
};
