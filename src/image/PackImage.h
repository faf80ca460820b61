#pragma once

#include "platform/FileFault.h"

#include <QString>
#include <QStringList>
#include <optional>

// Writes a pack image: the template's first 32768 bytes (zero-padded), then the games (full
// paths) back to back in their order, then whatever of the template lies past the games. The image
// appears at `targetPath` only when complete and flushed to disk; on failure the target is left
// exactly as it was. The target may be absent, a regular file or a link to one; the template and
// each game must be regular files. Returns the fault, nullopt when the image was written.
std::optional<FileFault> writePackImage(const QString& templatePath, const QString& targetPath,
                                        const QStringList& games);
