#include "FileNames.h"
#include "SystemPlatform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>
#include <algorithm>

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

QString SystemPlatform::findProgram(const QString& folder, const QString& name) const
{
    const QString found = findFile(folder, name);
    return QFileInfo(found).isFile() ? found : QString();
}

void SystemPlatform::prepareTransferRun(QProcess&) const
{
    // A window state means nothing to a program started here.
}

bool SystemPlatform::openTextFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
