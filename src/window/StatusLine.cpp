// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/StatusLine.h"

#include "platform/FileNames.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>

StatusLine::StatusLine(QStatusBar& bar)
    : QObject(&bar), bar_(bar), notice_(new QWidget), noticeText_(new QLabel),
      chooseButton_(new QToolButton), demoButton_(new QToolButton), selectionNotes_(new QLabel),
      message_(new QLabel)
{
    notice_->setObjectName(QStringLiteral("Notice"));
    noticeText_->setObjectName(QStringLiteral("NoticeText"));
    chooseButton_->setObjectName(QStringLiteral("ChooseCardFolder"));
    chooseButton_->setText(tr("Card Folder…"));
    chooseButton_->setFocusPolicy(Qt::StrongFocus);
    demoButton_->setObjectName(QStringLiteral("TryTheDemo"));
    demoButton_->setText(tr("Try the Demo"));
    demoButton_->setToolTip(tr("Info ▸ Try the Demo: a card folder with sample games, whose GBT "
                               "writes to a file rather than a card"));
    demoButton_->setFocusPolicy(Qt::StrongFocus);
    demoButton_->hide();
    auto* layout = new QHBoxLayout(notice_);
    layout->setContentsMargins(0, 0, 0, 0);
    // The line takes the room it is given, whatever the text's length.
    noticeText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    noticeText_->installEventFilter(this);
    layout->addWidget(noticeText_, 1);
    layout->addWidget(chooseButton_);
    layout->addWidget(demoButton_);
    bar_.setSizeGripEnabled(false);
    bar_.addWidget(notice_, 1);
    selectionNotes_->setObjectName(QStringLiteral("SelectionNotes"));
    selectionNotes_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    selectionNotes_->installEventFilter(this);
    selectionNotes_->hide();
    bar_.addWidget(selectionNotes_, 1);
    // The bar draws its message in one line and cuts it where the line ends, mid-word; a
    // label beside the hidden items shows it instead, elided. Permanent, since the bar hides
    // its other items while a message stands.
    message_->setObjectName(QStringLiteral("Message"));
    message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    message_->installEventFilter(this);
    message_->hide();
    bar_.addPermanentWidget(message_, 1);
    bar_.installEventFilter(this);
    connect(&bar_, &QStatusBar::messageChanged, this, &StatusLine::showMessage);
    // One line high whether the notice shows or not: the controls above keep their room.
    notice_->show();
    bar_.setFixedHeight(bar_.sizeHint().height());
    notice_->hide();
    connect(chooseButton_, &QToolButton::clicked, this, &StatusLine::cardFolderWanted);
    connect(demoButton_, &QToolButton::clicked, this, &StatusLine::demoWanted);
    // A menu's status tip, even an empty one, replaces the bar's message as the pointer
    // passes: the confirmation comes back once the tip is gone.
    connect(&bar_, &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty() && !confirmation_.isEmpty())
            bar_.showMessage(confirmation_);
    });
}

QList<QWidget*> StatusLine::buttons() const
{
    return {chooseButton_, demoButton_};
}

void StatusLine::setNotice(const QString& text, const QString& folder, bool offerDemo)
{
    noticeFull_ = text;
    noticeFolder_ = folder;
    demoButton_->setVisible(offerDemo && !text.isEmpty());
    // The whole text stays in reach: in the tooltip and for screen readers.
    noticeText_->setToolTip(text);
    noticeText_->setAccessibleName(text);
    fitNotice();
    showWhatIsDue();
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &bar_ && event->type() == QEvent::Paint && !bar_.currentMessage().isEmpty()) {
        // The bar's own drawing of the message would show through under the label.
        QPainter painter(&bar_);
        QStyleOption option;
        option.initFrom(&bar_);
        bar_.style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, &bar_);
        return true;
    }
    if (watched == message_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fitMessage();
    else if (watched == noticeText_ && event->type() == QEvent::Resize)
        fitNotice();
    else if (watched == selectionNotes_ && event->type() == QEvent::Resize)
        fitSelectionNotes();
    return QObject::eventFilter(watched, event);
}

void StatusLine::fitNotice()
{
    // A long folder is cut in its middle, so that what is missing, before it, and where it
    // comes from, after it, stay in sight.
    // The home folder, where a menu starts us, is "~" on the line: its full path would leave
    // nothing of itself once cut.
    const QFontMetrics metrics = noticeText_->fontMetrics();
    const int width = noticeText_->width();
    QString shown = noticeFull_;
    const qsizetype at = noticeFolder_.isEmpty() ? -1 : shown.indexOf(noticeFolder_);
    if (at >= 0) {
        const QString before = shown.left(at);
        const QString after = shown.mid(at + noticeFolder_.size());
        const QString folder = homeShortened(noticeFolder_);
        shown = before + folder + after;
        // Where the rest leaves no room, the folder still leaves its "…" behind.
        const int room = std::max(width - metrics.horizontalAdvance(before + after),
                                  metrics.horizontalAdvance(QStringLiteral("…")));
        if (metrics.horizontalAdvance(shown) > width)
            shown = before + metrics.elidedText(folder, Qt::ElideMiddle, room) + after;
    }
    noticeText_->setText(metrics.elidedText(shown, Qt::ElideMiddle, width));
}

bool StatusLine::hasNotice() const
{
    return !noticeFull_.isEmpty();
}

void StatusLine::confirm(const QString& text)
{
    confirmation_ = text;
    bar_.showMessage(text);
    showWhatIsDue();
}

void StatusLine::clearConfirmation()
{
    confirmation_.clear();
    bar_.clearMessage();
    showWhatIsDue();
}

void StatusLine::setSelectionNotes(const QString& line, const QString& whole)
{
    selectionNotesLine_ = line;
    selectionNotes_->setToolTip(whole);
    selectionNotes_->setAccessibleName(line);
    selectionNotes_->setAccessibleDescription(whole);
    fitSelectionNotes();
    showWhatIsDue();
}

void StatusLine::showSelectionNotes(bool shown)
{
    selectionNotesShown_ = shown;
    showWhatIsDue();
}

void StatusLine::fitSelectionNotes()
{
    selectionNotes_->setText(selectionNotes_->fontMetrics().elidedText(
        selectionNotesLine_, Qt::ElideRight, selectionNotes_->width()));
}

void StatusLine::showMessage(const QString& text)
{
    message_->setToolTip(text);
    message_->setAccessibleName(text);
    fitMessage();
    message_->setVisible(!text.isEmpty());
}

void StatusLine::fitMessage()
{
    message_->setText(message_->fontMetrics().elidedText(bar_.currentMessage(), Qt::ElideRight,
                                                         message_->contentsRect().width()));
}

void StatusLine::showWhatIsDue()
{
    // The bar hides its widgets behind a message by itself, but shows them again only if
    // nobody hid them: keep their state here.
    const bool free = bar_.currentMessage().isEmpty();
    notice_->setVisible(hasNotice() && free);
    selectionNotes_->setVisible(selectionNotesShown_ && !selectionNotesLine_.isEmpty() &&
                                !hasNotice() && free);
}
