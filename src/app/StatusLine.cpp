// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

StatusLine::StatusLine(QStatusBar& bar)
    : QObject(&bar), bar_(bar), notice_(new QWidget), noticeText_(new QLabel),
      chooseButton_(new QToolButton)
{
    notice_->setObjectName(QStringLiteral("Notice"));
    noticeText_->setObjectName(QStringLiteral("NoticeText"));
    chooseButton_->setObjectName(QStringLiteral("ChooseCardFolder"));
    chooseButton_->setText(tr("Card Folder…"));
    chooseButton_->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(notice_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(noticeText_, 1);
    layout->addWidget(chooseButton_);
    bar_.setSizeGripEnabled(false);
    bar_.addWidget(notice_, 1);
    // One line high whether the notice shows or not: the controls above keep their room.
    notice_->show();
    bar_.setFixedHeight(bar_.sizeHint().height());
    notice_->hide();
    connect(chooseButton_, &QToolButton::clicked, this, &StatusLine::cardFolderWanted);
    // A menu's status tip, even an empty one, replaces the bar's message as the pointer
    // passes: the confirmation comes back once the tip is gone.
    connect(&bar_, &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty() && !confirmation_.isEmpty())
            bar_.showMessage(confirmation_);
    });
}

QWidget* StatusLine::button() const
{
    return chooseButton_;
}

void StatusLine::setNotice(const QString& text)
{
    noticeText_->setText(text);
    // A long folder is cut at the right; the whole text stays in reach.
    noticeText_->setToolTip(text);
    showWhatIsDue();
}

bool StatusLine::hasNotice() const
{
    return !noticeText_->text().isEmpty();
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

void StatusLine::showWhatIsDue()
{
    // The bar hides its widgets behind a message by itself, but shows them again only if
    // nobody hid them: keep the notice's state here.
    notice_->setVisible(hasNotice() && bar_.currentMessage().isEmpty());
}
