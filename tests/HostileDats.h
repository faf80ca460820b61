// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// DAT files made to cost a reader time or memory: a head, one unit repeated, a tail.
struct HostileDat
{
    const char* name;
    QByteArray head;
    QByteArray unit;
    QByteArray tail;

    // Writes the file with the unit repeated until it is about `bytes` long.
    bool write(const QString& path, qint64 bytes) const
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
            return false;
        QByteArray block;
        while (block.size() < 64 * 1024)
            block += unit;
        for (qint64 left = bytes - head.size() - tail.size(); left > 0; left -= block.size()) {
            if (file.write(block) != block.size())
                return false;
        }
        return file.write(tail) == tail.size();
    }
};

inline QList<HostileDat> hostileDats()
{
    const QByteArray game = "<datafile><game name=\"g\">";
    const QByteArray entity = "<!DOCTYPE datafile [<!ENTITY e \"" + QByteArray(1000, 'x') +
                              "\">]>\n<datafile><game name=\"g\">";
    return {
        {"one long comment", "<datafile>\n<!--", "comment ", "--></datafile>\n"},
        {"deep nesting", "<datafile>\n", "<game>", "</datafile>\n"},
        {"a long text node", game + "<description>", "text ", "</description></game></datafile>\n"},
        {"a long attribute", "<datafile>\n<game name=\"", "name ", "\"></game></datafile>\n"},
        {"many character references", game + "<description>", "&amp;",
         "</description></game></datafile>\n"},
        {"many entity references", entity + "<description>", "&e;",
         "</description></game></datafile>\n"},
    };
}

// A well-formed DAT of many games, each with one dump.
inline HostileDat manyGamesDat()
{
    return {"many games", "<datafile>\n",
            "<game name=\"g\"><description>A game</description><rom name=\"g.gb\" "
            "size=\"32768\" crc=\"0000abcd\" sha1=\"0982bcc82deb9c4db08e602a22a2bb4f31e7e6ae\"/>"
            "</game>\n",
            "</datafile>\n"};
}
