#pragma once

#include "app/MessageBox.h"
#include "platform/SystemPlatform.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTest>

// The real machine, with the failures a test needs to provoke.
class FakePlatform : public SystemPlatform
{
public:
    QSet<QString> unreadable;            // folders that cannot be listed
    std::optional<QList<Volume>> drives; // replaces the machine's volumes
    QStringList openedTextFiles;         // what the editor was asked to open

    QList<Volume> volumes() const override { return drives ? *drives : SystemPlatform::volumes(); }
    QString volumeOf(const QString& path) const override
    {
        if (!drives)
            return SystemPlatform::volumeOf(path);
        // The longest fake root the path lies in.
        QString best;
        for (const Volume& volume : *drives) {
            const QString root = QDir::cleanPath(volume.root);
            if ((path == root || path.startsWith(root + u'/') || root == u'/') &&
                root.size() > best.size())
                best = root;
        }
        return best;
    }
    std::optional<FolderContents> readFolder(const QString& path) const override
    {
        if (unreadable.contains(QDir::cleanPath(path)))
            return std::nullopt;
        return SystemPlatform::readFolder(path);
    }
    bool openTextFile(const QString& path) override
    {
        openedTextFiles.append(path);
        return true;
    }
};

// Answers every message box for the length of a test and keeps its text.
class MessageCatcher
{
public:
    MessageCatcher()
        : previous_(MessageBox::setPresenter(
              [this](QWidget*, const QString& text) { texts.append(text); }))
    {
    }
    ~MessageCatcher() { MessageBox::setPresenter(previous_); }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    QStringList texts;

private:
    MessageBox::Presenter previous_;
};

// Moves the process into a folder for the length of a test.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString& folder) : previous_(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString previous_;
};

// A file of `length` bytes whose content tells files and offsets apart.
inline QByteArray patterned(qint64 length, char seed)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = char(seed + i * 7 + (i >> 8));
    return bytes;
}

inline void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
