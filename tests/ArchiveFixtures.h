// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
#include <utility>
// archive.h brings windows.h, whose MessageBox macro would rename the tests' MessageBox.
#undef MessageBox

struct Member
{
    QString name;
    QByteArray bytes;
    bool link = false; // a symbolic link to the path `bytes` names
};

// An archive written by libarchive: `format` "zip" or "7zip", `options` as bsdtar takes them
// ("zip:compression=store"), and a passphrase that encrypts each member when given.
inline QByteArray makeArchive(const char* format, const QList<Member>& members,
                              const char* options = "", const char* passphrase = nullptr)
{
    QByteArray written(members.size() * 64 + 1024, '\0');
    for (const Member& member : members)
        written.resize(written.size() + member.bytes.size() * 2);
    size_t used = 0;
    archive* out = archive_write_new();
    archive_write_set_format_by_name(out, format);
    archive_write_set_options(out, options);
    if (passphrase)
        archive_write_set_passphrase(out, passphrase);
    archive_write_open_memory(out, written.data(), size_t(written.size()), &used);
    for (const Member& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, member.name.toUtf8().constData());
        archive_entry_set_filetype(entry, member.link ? AE_IFLNK : AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        if (member.link)
            archive_entry_set_symlink(entry, member.bytes.constData());
        archive_entry_set_size(entry, member.link ? 0 : member.bytes.size());
        archive_write_header(out, entry);
        if (!member.link)
            archive_write_data(out, member.bytes.constData(), size_t(member.bytes.size()));
        archive_entry_free(entry);
    }
    archive_write_close(out);
    archive_write_free(out);
    written.resize(qsizetype(used));
    return written;
}

// Sets a .zip's every record of the one member's uncompressed size (its local header and its
// central directory entry) to `size`, as an archive that lies about it would.
inline void claimZipSize(QByteArray& zip, quint32 size)
{
    const auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = char(size >> (8 * i));
    };
    put(zip.indexOf(QByteArray("PK\x03\x04", 4)) + 22);
    put(zip.indexOf(QByteArray("PK\x01\x02", 4)) + 24);
}

// The archive with one byte near the end of the first member's packed data changed, its
// directory left whole: the header still unpacks, the whole game does not.
inline QByteArray withDataDamaged(QByteArray zip)
{
    qsizetype end = zip.indexOf(QByteArray("PK\x07\x08", 4));
    if (end < 0)
        end = zip.indexOf(QByteArray("PK\x01\x02", 4));
    zip[end - 20] = char(zip[end - 20] ^ 0x55);
    return zip;
}

// A .zip's one member's name, in its local header and its directory entry, as `name`'s bytes
// (as long as the name it had), marked as UTF-8 or not.
inline QByteArray withMemberName(QByteArray zip, const QByteArray& from, const QByteArray& name,
                                 bool markedUtf8)
{
    for (const auto& [record, flagsAt] :
         {std::pair{QByteArray("PK\x03\x04", 4), 6}, std::pair{QByteArray("PK\x01\x02", 4), 8}}) {
        const qsizetype at = zip.indexOf(record);
        zip.replace(zip.indexOf(from, at), name.size(), name);
        zip[at + flagsAt + 1] =
            char(markedUtf8 ? zip[at + flagsAt + 1] | 0x08 : zip[at + flagsAt + 1] & ~0x08);
    }
    return zip;
}

// A .zip's one member as packed by `method`, in its local header and its directory entry.
inline QByteArray withMethod(QByteArray zip, quint16 method)
{
    for (const auto& [record, methodAt] :
         {std::pair{QByteArray("PK\x03\x04", 4), 8}, std::pair{QByteArray("PK\x01\x02", 4), 10}}) {
        const qsizetype at = zip.indexOf(record);
        zip[at + methodAt] = char(method);
        zip[at + methodAt + 1] = char(method >> 8);
    }
    return zip;
}
