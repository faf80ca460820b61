// SPDX-License-Identifier: GPL-3.0-or-later
// Standard streams where names are bytes and every stream takes them as they are.
#include "platform/ConsoleText.h"
#include "platform/FileNames.h"

bool writeText(std::FILE* stream, const QString& text)
{
    return std::fputs(encodeFileName(text).constData(), stream) != EOF;
}

bool writeToStarter(std::FILE* stream, const QString& text)
{
    return writeText(stream, text) && std::fflush(stream) == 0;
}

void readStandardInputAsBytes() {}

bool writeBytes(std::FILE* stream, QByteArrayView bytes)
{
    return std::fwrite(bytes.data(), 1, size_t(bytes.size()), stream) == size_t(bytes.size()) &&
           std::fflush(stream) == 0;
}
