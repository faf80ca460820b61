#include "GameList.h"

GameList::GameList(QWidget* parent) : QListWidget(parent)
{
    // Rows of one height lay out 100,000 names at once; the warning icon is kept within it.
    setUniformItemSizes(true);
    setIconSize(QSize(12, 12));
}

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
    names_ = names;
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
