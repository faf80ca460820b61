// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(UserSettings)
};

const QString CardFolderKey = QStringLiteral("cardFolder");
const QString CardMbitKey = QStringLiteral("cardMbit");

// Far more than a folder's path takes; past it the file is no settings file of ours.
constexpr qint64 MostSettingsBytes = 64 * 1024;

const QString Organization = QStringLiteral("vexo-dorvel");
const QString Application = QStringLiteral("dorvel");

// Whether the file can be read without waiting on a named pipe or a device, or reading a file
// of any size; what cannot is passed over, said once on standard error.
bool usable(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists() || (file.isFile() && file.size() <= MostSettingsBytes))
        return true;
    static bool said = false;
    if (!std::exchange(said, true))
        std::fprintf(stderr, "%s\n",
                     qPrintable(Text::tr("dorvel: the settings file %1 is passed over: %2")
                                    .arg(QDir::toNativeSeparators(file.filePath()),
                                         file.isFile() ? Text::tr("it is larger than %1 KiB")
                                                             .arg(MostSettingsBytes / 1024)
                                                       : Text::tr("it is not a regular file"))));
    return false;
}

// One file in the user's configuration folder, as INI everywhere, so that it is found (and
// moved aside by tests) the same way on every system; null when it is not usable. QSettings
// reads its file as it is made, so where it lies is learnt from a name that holds none.
std::unique_ptr<QSettings> settings()
{
    const QFileInfo probe(
        QSettings(QSettings::IniFormat, QSettings::UserScope, Organization, QStringLiteral(".none"))
            .fileName());
    if (!usable(probe.dir().filePath(Application + QStringLiteral(".ini"))))
        return nullptr;
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, Organization,
                                       Application);
}

} // namespace

QString rememberedCardFolder()
{
    const std::unique_ptr<QSettings> store = settings();
    return store ? store->value(CardFolderKey).toString() : QString();
}

void rememberCardFolder(const QString& folder)
{
    if (const std::unique_ptr<QSettings> store = settings())
        store->setValue(CardFolderKey, folder);
}

std::optional<int> rememberedCardMbit()
{
    const std::unique_ptr<QSettings> store = settings();
    bool number = false;
    const int mbit = store ? store->value(CardMbitKey).toInt(&number) : 0;
    return number && mbit > 0 ? std::optional(mbit) : std::nullopt;
}

void rememberCardMbit(int mbit)
{
    if (const std::unique_ptr<QSettings> store = settings())
        store->setValue(CardMbitKey, mbit);
}
