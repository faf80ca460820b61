#include "GameList.h"

template <typename Change> void GameList::settle(Change change)
{
    settling_ = true;
    change();
    settling_ = false;
    emit settled();
}

void GameList::setNames(const QStringList& names)
{
    settle([&] {
        clear();
        addItems(names);
    });
    emit refilled();
}

void GameList::mousePressEvent(QMouseEvent* event)
{
    settle([&] { QListWidget::mousePressEvent(event); });
}

void GameList::keyPressEvent(QKeyEvent* event)
{
    settle([&] { QListWidget::keyPressEvent(event); });
}
