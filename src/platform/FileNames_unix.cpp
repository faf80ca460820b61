// SPDX-License-Identifier: GPL-3.0-or-later
// File names on POSIX systems: bytes, kept whole even where they are not UTF-8.
#include "platform/FileNames.h"
#include "platform/SystemNames.h"

#include <QCollator>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// Bytes that escape a name: U+DC80..U+DCFF stand for 0x80..0xFF.
constexpr char16_t EscapeBase = 0xDC00;

bool isEscape(QChar c)
{
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF;
}

// The length of the well-formed UTF-8 sequence at `at` and its code point; 0 when the bytes
// there are none (a stray continuation, an overlong form, a surrogate, past U+10FFFF, cut off).
int sequenceAt(QByteArrayView bytes, qsizetype at, char32_t& code)
{
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? uchar(bytes[i]) : 0u; };
    const uchar lead = uchar(bytes[at]);
    int length = 0;
    uchar low = 0x80; // the bounds of the second byte, which rule out the bad forms
    uchar high = 0xBF;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        const uchar next = uchar(byte(at + i));
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    return length;
}

} // namespace

QString decodeFileName(QByteArrayView bytes)
{
    // Most names are ASCII, and a folder of 100,000 of them must still open at once.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    // Not QString::fromUtf8: it drops a byte order mark at the start, which is part of a name.
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t code = 0;
        const int length = sequenceAt(bytes, at, code);
        if (length == 0) {
            name.append(QChar(char16_t(EscapeBase + uchar(bytes[at]))));
            ++at;
            continue;
        }
        if (QChar::requiresSurrogates(code)) {
            name.append(QChar(QChar::highSurrogate(code)));
            name.append(QChar(QChar::lowSurrogate(code)));
        } else {
            name.append(QChar(char16_t(code)));
        }
        at += length;
    }
    return name;
}

bool holdsRawBytes(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        // The second half of a pair is no escape, whatever its value.
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            ++i;
        else if (isEscape(name[i]))
            return true;
    }
    return false;
}

QString withoutRawBytes(const QString& name)
{
    if (!holdsRawBytes(name))
        return name;
    QString text = name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (isEscape(text[i]))
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QByteArray encodeFileName(const QString& name)
{
    if (!holdsRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    qsizetype runStart = 0; // of the text not yet encoded
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i; // a pair stands for one character above U+FFFF, never for a byte
            continue;
        }
        if (!isEscape(name[i]))
            continue;
        bytes += QStringView(name).sliced(runStart, i - runStart).toUtf8();
        bytes += char(name[i].unicode() - EscapeBase);
        runStart = i + 1;
    }
    bytes += QStringView(name).sliced(runStart).toUtf8();
    return bytes;
}

QStringList commandLineArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(decodeFileName(argv[i]));
    return arguments;
}

QStringList namesInFolder(const QString& folder)
{
    // Not Qt's listing: it drops a name that is not UTF-8 without a word.
    QStringList names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(encodeFileName(folder).constData()),
                                                  ::closedir);
    while (const dirent* entry = dir ? ::readdir(dir.get()) : nullptr) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(decodeFileName(entry->d_name));
    }
    return names;
}

bool isRegularFile(const QString& path)
{
    struct stat status = {};
    return ::stat(encodeFileName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QString findNameCaseBlind(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return {};
    struct stat status = {};
    if (::stat(encodeFileName(folderPrefix(folder) + name).constData(), &status) == 0)
        return name;
    const QStringList entries = namesInFolder(folder);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QStringList programFileNames(const QString& name)
{
    return {name};
}

void sortByCollator(QStringList& names, const QCollator& collator)
{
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

std::optional<qint64> fileLength(const QString& path)
{
    // A bare stat: a selection of thousands of games is measured on every change of it.
    struct stat info = {};
    if (::stat(encodeFileName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return qint64(info.st_size);
}

std::optional<FileStamp> fileStamp(const QString& path)
{
    struct stat info = {};
    if (::stat(encodeFileName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return stampOf(info);
}

FileStamp stampOf(const struct stat& info)
{
    // The change time follows every write, and no one can set it back.
    return FileStamp{
        qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
        qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec, qint64(info.st_ino)};
}
