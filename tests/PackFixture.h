// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestSupport.h"
#include "core/image/PackImage.h"

#include <QFileInfo>
#include <QTemporaryDir>

// A template, games and a target named GB-IMG.GB, all in one temporary folder.
// What a failed write says of itself, for a test that expected none.
inline QString faultText(const std::optional<FileFault>& fault)
{
    return fault ? fault->message() : QString();
}

// The classic layout written out plainly: the template, then the games over it one after
// another from 32768 on, no filler.
inline QByteArray listedImage(const QByteArray& templateBytes, const QList<QByteArray>& games)
{
    QByteArray image = templateBytes;
    if (image.size() < 32768)
        image.append(QByteArray(32768 - image.size(), '\0'));
    qsizetype at = 32768;
    for (const QByteArray& game : games) {
        if (image.size() < at + game.size())
            image.resize(at + game.size());
        image.replace(at, game.size(), game);
        at += game.size();
    }
    return image;
}

struct PackFixture
{
    QTemporaryDir dir;
    QString templatePath;
    QString target;
    QStringList gamePaths;

    PackFixture(const QByteArray& templateBytes, const QList<QByteArray>& games)
        : templatePath(dir.filePath("Dorvel.16m")), target(dir.filePath("GB-IMG.GB"))
    {
        writeFile(templatePath, templateBytes);
        for (int i = 0; i < games.size(); ++i) {
            gamePaths.append(dir.filePath(QStringLiteral("game%1.gb").arg(i)));
            writeFile(gamePaths.last(), games[i]);
        }
    }

    // One game after another, as the classic layout has them: what most tests check is how an
    // image is written, not where its games go.
    std::optional<FileFault> write(Layout layout = Layout::Listed)
    {
        return writePackImage(templatePath, target, gamePaths, std::nullopt, layout);
    }

    // What a user reads for a failure blamed on `name` in the fixture's folder.
    QString blame(const QString& name, const QString& reason) const
    {
        return QStringLiteral("%1 in %2: %3")
            .arg(name, QDir::toNativeSeparators(dir.path()), reason);
    }

    // Everything in the folder but the files the test made, hidden ones included.
    QStringList strays() const
    {
        QStringList names =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeOne("Dorvel.16m");
        names.removeOne("GB-IMG.GB");
        for (const QString& path : gamePaths)
            names.removeOne(QFileInfo(path).fileName());
        return names;
    }
};
