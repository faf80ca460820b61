#pragma once

#include <QString>
#include <functional>
#include <optional>

// Hands over the full path of the next game each time it is asked; nullopt when none is left.
using NextGame = std::function<std::optional<QString>()>;

struct PackResult
{
    bool ok = false;
    QString error; // what failed, naming the file, when !ok
};

// Writes a pack image: the template's first 32768 bytes (zero-padded), then `gameCount` games
// back to back, then whatever of the template lies past the games. The image appears at
// `targetPath` only when complete; on failure the target is left exactly as it was.
PackResult writePackImage(const QString& templatePath, const QString& targetPath, int gameCount,
                          const NextGame& nextGame);
