// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/image/ExtractGames.h"

#include "core/image/ChunkedWriter.h"
#include "platform/SafeFiles.h"

namespace {

// What Windows, vfat and the shell take badly in a name; a title is the game's to choose.
QString safeTitle(const QString& title)
{
    QString safe;
    for (const QChar c : title)
        safe.append(c.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(c) ? u'_' : c);
    // Windows drops trailing dots and blanks, and would then name another file.
    while (safe.endsWith(u'.') || safe.endsWith(u' '))
        safe.chop(1);
    return safe;
}

} // namespace

QString extractedName(qsizetype position, qsizetype count, const RomHeader& header)
{
    const int width = std::max(2, int(QString::number(count).size()));
    QString name = QString::number(position).rightJustified(width, u'0');
    if (const QString title = safeTitle(header.title); !title.isEmpty())
        name += u' ' + title;
    return name + ((header.colourFlag & 0x80) ? QStringLiteral(".gbc") : QStringLiteral(".gb"));
}

std::optional<FileFault> extractGame(InputFile& image, const ImageGame& game,
                                     const QString& targetPath, bool replace)
{
    OutputFile target;
    if (!target.open(targetPath,
                     replace ? OutputFile::Existing::Replace : OutputFile::Existing::Refuse))
        return target.fault();
    if (!image.seek(game.offset))
        return image.fault();
    ChunkedWriter writer(target);
    if (!writer.copy(image, game.length))
        return writer.fault();
    if (!target.commit())
        return target.fault();
    return std::nullopt;
}
