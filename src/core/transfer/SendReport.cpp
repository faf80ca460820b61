// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/SendReport.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(SendReport)
};

// Enough for the lines the log keeps, even long ones; a transfer may print megabytes.
constexpr qsizetype KeptBytes = 512 * 1024;

QString statusText(const RunEnd& run)
{
    return capitalised(runEndText(run));
}

} // namespace

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

void OutputTail::append(QByteArrayView bytes)
{
    bytes_.append(bytes);
    // Cut seldom, and much at a time: a chatty program sends many small pieces.
    if (bytes_.size() <= 2 * KeptBytes)
        return;
    // Keep whole lines where there are any, so that no line is shown with its start cut off.
    qsizetype from = bytes_.size() - KeptBytes;
    const qsizetype lineStart = bytes_.indexOf('\n', from);
    if (lineStart >= 0 && lineStart + 1 < bytes_.size())
        from = lineStart + 1;
    bytes_.remove(0, from);
}

QStringList OutputTail::lastLines(int count, qsizetype longest) const
{
    // From the end backwards: the newest line is read several times a second.
    QStringList lines;
    const QByteArrayView all(bytes_);
    for (qsizetype end = all.size(); end >= 0 && lines.size() < count;) {
        const qsizetype start = end == 0 ? -1 : all.lastIndexOf('\n', end - 1);
        QByteArrayView line = all.sliced(start + 1, end - start - 1);
        end = start;
        if (line.endsWith('\r'))
            line.chop(1);
        if (const qsizetype restart = line.lastIndexOf('\r'); restart >= 0)
            line = line.sliced(restart + 1);
        QString text = QString::fromLocal8Bit(line).trimmed();
        if (text.isEmpty())
            continue;
        if (text.size() > longest)
            text = text.left(longest - 1) + QChar(0x2026);
        lines.append(text);
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

QString runEndText(const RunEnd& run)
{
    return run.crashed ? Text::tr("%1 crashed").arg(run.step)
                       : Text::tr("%1 ended with exit status %2").arg(run.step).arg(run.exitStatus);
}

QString eraseStep()
{
    return Text::tr("erasing the card");
}

QString loadStep(const QString& imageName)
{
    return Text::tr("loading %1").arg(imageName);
}

QString programNotStartedText(const QString& program)
{
    return Text::tr("The transfer program %1 could not be started.")
        .arg(QDir::toNativeSeparators(program));
}

QString folderGoneText(const QString& folder)
{
    return Text::tr("The folder %1 is gone; the image cannot be sent from it.")
        .arg(QDir::toNativeSeparators(folder));
}

QString notTextText(const QString& path)
{
    return Text::tr("The transfer program takes the image's name and folder as UTF-8 text, "
                    "and %1 is not; rename it to send it.")
        .arg(QDir::toNativeSeparators(path));
}

SendReport reportSend(const QList<RunEnd>& failedRuns, const QString& stopped)
{
    QStringList texts;
    QStringList steps;
    QStringList details;
    for (const RunEnd& run : failedRuns) {
        steps.append(Text::tr("while %1").arg(run.step));
        details.append(run.lastLines.isEmpty()
                           ? Text::tr("%1, printing nothing.").arg(statusText(run))
                           : Text::tr("%1. The last lines it printed:\n%2")
                                 .arg(statusText(run), run.lastLines.join(u'\n')));
    }
    if (!steps.isEmpty())
        texts.append(Text::tr("The transfer failed %1.").arg(steps.join(Text::tr(" and "))));
    if (!stopped.isEmpty())
        texts.append(stopped);
    return {texts.join(u'\n'), details.join(QStringLiteral("\n\n"))};
}
