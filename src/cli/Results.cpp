// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes results share between commands: the layout table, a cartridge's features as JSON.
#include "cli/Commands.h"
#include "core/rom/ImageContents.h"
#include "core/rom/RomText.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Results)
};

} // namespace

// Field widths come from QString::arg: a positive width pads on the left and a negative one on the
// right. So the bank is right-aligned in five columns, while length and saves are left-aligned in
// nine and ten, under the header's columns.
QString layoutTable(const QList<LayoutRow>& rows, bool numbered)
{
    QString text = numbered ? Text::tr("  #  offset    bank  length    saves      title\n")
                            : Text::tr("offset    bank  length    saves      title\n");
    for (const LayoutRow& row : rows) {
        if (numbered)
            text += QStringLiteral("%1  ").arg(row.number, 3);
        // The bank is the offset divided by BankBytes in whole numbers, so every offset inside one
        // bank shows that bank's number.
        text += QStringLiteral("%1 %2  %3 %4 %5\n")
                    .arg(hexOffset(row.offset))
                    .arg(row.offset / BankBytes, 5)
                    .arg(row.length, -9)
                    .arg(row.saves, -10)
                    .arg(row.title);
    }
    return text;
}

QString noGameText(const QString& image, const ImageContents& contents)
{
    return Text::tr("no game found in %1: stopped at %2: %3")
        .arg(image, hexOffset(contents.stoppedAt), stopReason(contents));
}

namespace {

QJsonValue present(const std::optional<bool>& value)
{
    // An absent value becomes JSON null, so the key is still written and a reader can tell "not
    // known" from false.
    return value ? QJsonValue(*value) : QJsonValue();
}

QString saveKindName(SaveKind kind)
{
    switch (kind) {
    case SaveKind::None:
        return QStringLiteral("none");
    case SaveKind::Battery:
        return QStringLiteral("battery");
    case SaveKind::Mbc2BuiltIn:
        return QStringLiteral("mbc2");
    case SaveKind::Unknown:
        break;
    }
    // SaveKind::Unknown, and any value not named in a case, fall through to "unknown".
    return QStringLiteral("unknown");
}

} // namespace

void addFeatures(QJsonObject& object, const CartridgeFeatures& features)
{
    const SaveMemory& saves = features.saves;
    // The byte count is written as a JSON number (a double), or null when the size is not known.
    object["saves"] = QJsonObject{
        {"kind", saveKindName(saves.kind)},
        {"bytes", saves.bytes ? QJsonValue(double(*saves.bytes)) : QJsonValue()},
        {"text", savesText(saves)},
    };
    object["clock"] = present(features.clock);
    object["rumble"] = present(features.rumble);
}
