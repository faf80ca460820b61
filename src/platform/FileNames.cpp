#include "FileNames.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <vector>

QString folderPrefix(const QString& folder)
{
    const QString native = QDir::toNativeSeparators(folder);
    if (native.endsWith(QDir::separator()))
        return native;
    return native + QDir::separator();
}

QString findNameCaseBlind(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return {};
    if (QFileInfo::exists(folderPrefix(folder) + name))
        return name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QString findProgramCaseBlind(const QString& folder, const QString& name)
{
#ifdef Q_OS_WIN
    const QStringList candidates = {name + QStringLiteral(".exe"), name + QStringLiteral(".com"),
                                    name + QStringLiteral(".bat"), name + QStringLiteral(".cmd")};
#else
    const QStringList candidates = {name};
#endif
    for (const QString& candidate : candidates) {
        const QString found = findNameCaseBlind(folder, candidate);
        if (!found.isEmpty() && QFileInfo(folderPrefix(folder) + found).isFile())
            return folderPrefix(folder) + found;
    }
    return {};
}

void sortNames(QStringList& names)
{
    // The C locale compares code points and ignores numeric mode; users of it still expect
    // "game9" before "game10".
    const QLocale locale;
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // A key per name, then plain byte compares: several times quicker than asking the
    // collator at every step of a sort of 100,000 names.
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (QString& name : names)
        keyed.emplace_back(collator.sortKey(name), std::move(name));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[size_t(i)].second);
}
