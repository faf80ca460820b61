// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileNames.h"
#include "platform/SystemPlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Where a user's own volumes live; everything else mounted (proc, sysfs, cgroups, the
// system's tmpfs, container overlays below /) is plumbing nobody picks games from.
bool isUserVolume(const QString& root)
{
    static const QStringList places = {QStringLiteral("/home/"), QStringLiteral("/media/"),
                                       QStringLiteral("/mnt/"), QStringLiteral("/run/media/")};
    if (root == QLatin1String("/") || root == QLatin1String("/home"))
        return true;
    return std::any_of(places.cbegin(), places.cend(),
                       [&](const QString& place) { return root.startsWith(place); });
}

} // namespace

QList<Volume> SystemPlatform::volumes() const
{
    QList<Volume> result;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        const QString root = storage.rootPath();
        const bool listed = std::any_of(result.cbegin(), result.cend(),
                                        [&](const Volume& volume) { return volume.root == root; });
        if (!storage.isValid() || !isUserVolume(root) || listed) // bind mounts repeat a root
            continue;
        result.append({root, storage.displayName() == root ? QString() : storage.displayName()});
    }
    return result;
}

std::optional<FolderContents> SystemPlatform::listFolder(const QString& path,
                                                         const QStringList& patterns)
{
    // What QDir lists, without its stat of every entry: the kind comes with the entry on
    // most file systems, and a folder of 100,000 games must open at once.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(encodeFileName(path).constData()),
                                                  ::closedir);
    if (!dir)
        return std::nullopt;
    QStringList expressions;
    for (const QString& pattern : patterns)
        expressions.append(QRegularExpression::wildcardToRegularExpression(pattern));
    const QRegularExpression matches(expressions.join(u'|'),
                                     QRegularExpression::CaseInsensitiveOption);
    FolderContents contents;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.') // hidden, and the folder itself and its parent
            continue;
        unsigned char kind = entry->d_type;
        if (kind == DT_LNK || kind == DT_UNKNOWN) {
            struct stat target
            {
            };
            if (::fstatat(::dirfd(dir.get()), entry->d_name, &target, 0) != 0)
                continue; // a link to nothing
            kind = S_ISDIR(target.st_mode) ? DT_DIR : S_ISREG(target.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        const QString name = decodeFileName(entry->d_name);
        if (kind == DT_DIR)
            contents.folders.append(name);
        else if (kind == DT_REG && matches.match(withoutRawBytes(name)).hasMatch())
            contents.files.append(name);
    }
    return contents;
}

void SystemPlatform::openTextFile(const QString& path, std::function<void()> failed)
{
    // xdg-open tells by its status whether a program took the file; QDesktopServices only
    // tells whether xdg-open started. It may run the editor in the foreground, so it is
    // never waited for and never destroyed: that would end the editor with us.
    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({path});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failed](int status, QProcess::ExitStatus how) {
                         if (how != QProcess::NormalExit || status != 0)
                             failed();
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         failed();
                         opener->deleteLater();
                     });
    opener->start();
}
