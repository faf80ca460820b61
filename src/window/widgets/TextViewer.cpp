// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets/TextViewer.h"

#include "platform/Platform.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <vector>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(TextViewer)
};

// The file's text, or a line saying why there is none. A ReadMe of the last century is
// rarely UTF-8; Latin-1 shows its letters nearly right.
QString readText(const QString& path)
{
    InputFile file;
    std::vector<char> bytes;
    if (file.open(path)) {
        bytes.resize(size_t(file.size()));
        if (!file.read(bytes.data(), qint64(bytes.size())))
            bytes.clear();
    }
    if (!file.fault().reason.isEmpty())
        return Text::tr("%1 cannot be read: %2")
            .arg(QFileInfo(path).fileName(), file.fault().reason);
    const QByteArrayView data(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(data);
    if (utf8.hasError())
        text = QString::fromLatin1(data);
    return text;
}

} // namespace

void openText(Platform& platform, const QString& path, QWidget* window, ShownFrom from)
{
    const QPointer<QWidget> owner(window);
    platform.openTextFile(path, [owner, path, from] {
        if (owner)
            (new TextViewer(path, owner, from))->show();
    });
}

TextViewer::TextViewer(const QString& path, QWidget* parent, ShownFrom from) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QFileInfo(path).fileName());
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("TextViewerText"));
    text->setReadOnly(true);
    text->setAccessibleName(windowTitle());
    // Such files are laid out for a fixed-width face.
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(readText(path));
    if (from == ShownFrom::End)
        text->moveCursor(QTextCursor::End);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
    resize(640, 480);
}
