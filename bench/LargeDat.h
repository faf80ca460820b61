// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

// A Logiqx DAT of `games` games, one dump each, as No-Intro writes them: each its own name,
// size, CRC32 and SHA-1, about 200 bytes a game. False when it cannot be written.
inline bool writeLargeDat(const QString& path, qint64 games)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray part = "<?xml version=\"1.0\"?>\n<datafile>\n<header><name>Large</name></header>\n";
    for (qint64 game = 0; game < games; ++game) {
        const QByteArray name =
            "Game " + QByteArray::number(game).rightJustified(7, '0') + " (World)";
        const QByteArray sha1 = QCryptographicHash::hash(name, QCryptographicHash::Sha1);
        const quint32 crc = quint32(game * 2654435761u);
        part += "<game name=\"" + name + "\"><description>" + name + "</description><rom name=\"" +
                name + ".gb\" size=\"" + QByteArray::number(32768 << (game % 6)) + "\" crc=\"" +
                QByteArray::number(crc, 16).rightJustified(8, '0') + "\" sha1=\"" + sha1.toHex() +
                "\"/></game>\n";
        if (part.size() > (1 << 20)) {
            if (file.write(part) != part.size())
                return false;
            part.clear();
        }
    }
    part += "</datafile>\n";
    return file.write(part) == part.size();
}
