#include "ImageContents.h"

#include "image/MenuArea.h"
#include "platform/SafeFiles.h"

QString hexOffset(qint64 offset)
{
    return QStringLiteral("0x%1").arg(
        QString::number(offset, 16).toUpper().rightJustified(6, u'0'));
}

ImageContents readImageContents(const QString& imagePath)
{
    ImageContents contents;
    InputFile file;
    if (!file.open(imagePath)) {
        contents.error = file.fault().reason;
        return contents;
    }
    contents.length = file.size();

    qint64 offset = MenuAreaBytes;
    QByteArray start(RomHeaderBytes, Qt::Uninitialized);
    for (;;) {
        contents.stoppedAt = offset;
        const qint64 left = contents.length - offset;
        if (left <= 0) {
            contents.stopReason = left == 0 ? QStringLiteral("end of the image")
                                            : QStringLiteral("the image ends inside the menu area");
            break;
        }
        if (left < RomHeaderBytes) {
            contents.stopReason = QStringLiteral("%1 bytes left, too few for a header").arg(left);
            break;
        }
        if (file.readAt(start.data(), RomHeaderBytes, offset) != RomHeaderBytes) {
            contents.error = file.fault().reason;
            contents.stopReason = QStringLiteral("cannot read: %1").arg(contents.error);
            break;
        }
        const RomHeader header = parseRomHeader(start);
        if (!header.logoOk) {
            contents.stopReason = QStringLiteral("no Game Boy header at %1").arg(hexOffset(offset));
            break;
        }
        if (!header.romBytes) {
            contents.stopReason =
                QStringLiteral("unknown ROM size code 0x%1 at %2")
                    .arg(QString::number(header.romSizeCode, 16).toUpper(), hexOffset(offset));
            break;
        }
        if (*header.romBytes > left) {
            contents.stopReason =
                QStringLiteral("the game at %1 declares %2 but only %3 bytes are left")
                    .arg(hexOffset(offset), sizeText(*header.romBytes))
                    .arg(left);
            break;
        }
        contents.games.append({offset, *header.romBytes, header});
        offset += *header.romBytes;
    }
    return contents;
}
