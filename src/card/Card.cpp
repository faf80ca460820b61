#include "Card.h"

int capacityMbit(Card card)
{
    return card == Card::Mbit16 ? 16 : 4;
}

double toMbit(qint64 bytes)
{
    return static_cast<double>(bytes) / 1024.0 / 128.0;
}

double imageMbit(qint64 selectedBytes)
{
    return toMbit(MenuAreaBytes + selectedBytes);
}

bool exceedsCard(qint64 selectedBytes, Card card)
{
    return imageMbit(selectedBytes) > capacityMbit(card);
}

qint64 roomLeft(qint64 selectedBytes, Card card)
{
    return capacityMbit(card) * MbitBytes - MenuAreaBytes - selectedBytes;
}
