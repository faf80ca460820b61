// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;
class QToolButton;
class QWidget;

// The line below the controls. It says at once what the program folder lacks, with a button
// to choose the card folder, and confirms what was just done; a confirmation stands in front
// of the notice until it is cleared. Below both, the selection's notes, where they concern
// the view. The status bar is what screen readers read as such. Whatever does not fit the
// line's width ends in "…", whole in the tooltip and for screen readers.
class StatusLine : public QObject
{
    Q_OBJECT

public:
    explicit StatusLine(QStatusBar& bar);

    // What the program folder lacks, naming `folder`, which is what is cut where the line is
    // short; empty when nothing. `offerDemo` where nothing of a card is there, as on a first
    // start from a menu.
    void setNotice(const QString& text, const QString& folder = {}, bool offerDemo = false);
    bool hasNotice() const;
    void confirm(const QString& text);
    void clearConfirmation();

    // The selection's notes in one line, whole in `whole`; empty when none.
    void setSelectionNotes(const QString& line, const QString& whole);
    void showSelectionNotes(bool shown);

    // The notice's buttons, last in the window's tab order.
    QList<QWidget*> buttons() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void cardFolderWanted();
    void demoWanted();

private:
    void showWhatIsDue();
    void fitNotice();
    void fitSelectionNotes();
    void showMessage(const QString& text);
    void fitMessage();

    QStatusBar& bar_;
    QWidget* notice_;
    QLabel* noticeText_;
    QToolButton* chooseButton_;
    QToolButton* demoButton_;
    QString noticeFull_;   // the notice as told; the label shows what fits of it
    QString noticeFolder_; // the part of it that is cut where the line is short
    QString confirmation_; // stands until cleared, whatever passes over the bar meanwhile
    QLabel* selectionNotes_;
    QString selectionNotesLine_;
    bool selectionNotesShown_ = true;
    QLabel* message_; // the bar's message, drawn here rather than cut off by the bar
};
