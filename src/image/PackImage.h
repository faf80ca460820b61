#pragma once

#include <QString>
#include <QStringList>

struct PackResult
{
    bool ok = false;
    QString error;      // for the developer: what failed, naming the file, when !ok
    QString failedPath; // the file to blame; empty when none is
    QString reason;     // why, in the system's words ("No space left on device") or ours

    // The line a user reads under "Error Reading File": "NAME in FOLDER: REASON", or the bare
    // reason when no file is to blame.
    QString informativeText() const;
};

// Writes a pack image: the template's first 32768 bytes (zero-padded), then the games (full
// paths) back to back in their order, then whatever of the template lies past the games. The image
// appears at `targetPath` only when complete and flushed to disk; on failure the target is left
// exactly as it was. The target may be absent, a regular file or a link to one; the template and
// each game must be regular files.
PackResult writePackImage(const QString& templatePath, const QString& targetPath,
                          const QStringList& games);
