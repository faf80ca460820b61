// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/SendTexts.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(SendTexts)
};

} // namespace

QString capitalised(QString text)
{
    // Only the first character is raised; an empty text is returned as it is.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString runEndText(const RunEnd& run)
{
    // After a crash the exit status is left out.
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
    // Native separators show the path the way the platform writes it.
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

QString windowClosedText()
{
    return Text::tr("the window was closed");
}

QString wentAwayText(const QString& who)
{
    return Text::tr("%1 went away").arg(who);
}

QString elapsedText(qint64 milliseconds)
{
    // Time is cut to whole seconds. Under an hour the minutes are not padded: 7000 ms gives "0:07"
    // and 750000 ms gives "12:30".
    const qint64 seconds = milliseconds / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
    // From one hour on, minutes and seconds are padded to two digits: 3723000 ms is 3723 s, which
    // gives "1:02:03".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}
