// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets/MessageBox.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace MessageBox {
namespace {

// Fits a text into `room`: a word too wide for it (a deep folder's path has no blank to break
// at) loses its middle, and lines that would run below it are left out. What a box says must
// never push its buttons off the screen.
QString fitted(const QString& text, const QFontMetrics& metrics, QSize room)
{
    if (text.isEmpty())
        return text;
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        QStringList words = line.split(u' ');
        for (QString& word : words) {
            if (metrics.horizontalAdvance(word) > room.width())
                word = metrics.elidedText(word, Qt::ElideMiddle, room.width());
        }
        line = words.join(u' ');
    }
    const auto height = [&](const QStringList& shown) {
        return metrics
            .boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, shown.join(u'\n'))
            .height();
    };
    if (height(lines) <= room.height())
        return lines.join(u'\n');
    const QString more = QString(QChar(0x2026));
    while (lines.size() > 1 && height(lines + QStringList{more}) > room.height())
        lines.removeLast();
    return (lines + QStringList{more}).join(u'\n');
}

Presenter& presenter()
{
    static Presenter current;
    return current;
}

int present(QWidget* parent, const Box& box)
{
    if (presenter())
        return presenter()(parent, box);

    QMessageBox real(box.buttons.isEmpty() ? QMessageBox::NoIcon : QMessageBox::Warning, Title, {},
                     QMessageBox::NoButton, parent);
    // The icon stays the style's warning for the system's sound and screen readers; only what
    // is drawn is ours.
    if (auto* icon = real.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        icon && !box.buttons.isEmpty())
        icon->setPixmap(warningSign(real.devicePixelRatio()));
    // Names are the user's to choose: "<b>x</b>.gb" reads as written, not in bold.
    real.setTextFormat(Qt::PlainText);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // Half the screen's width is where the box itself starts to wrap its lines; a third of
    // its height is left for the caption, the margins and the buttons.
    const QSize room(std::min(available.width() / 2, 500), available.height() * 2 / 3);
    const QFontMetrics metrics(real.font());
    const int textHeight = box.informative.isEmpty() ? room.height() : room.height() / 2;
    real.setText(fitted(box.text, metrics, {room.width(), textHeight}));
    real.setInformativeText(
        fitted(box.informative, metrics, {room.width(), room.height() - textHeight}));
    for (QLabel* label : real.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    if (box.buttons.isEmpty()) {
        real.setStandardButtons(QMessageBox::Ok);
        real.exec();
        return 0;
    }
    QPushButton* goOn = real.addButton(box.buttons.value(0), QMessageBox::AcceptRole);
    QPushButton* stop = real.addButton(box.buttons.value(1), QMessageBox::RejectRole);
    QPushButton* third = box.buttons.size() > 2
                             ? real.addButton(box.buttons.value(2), QMessageBox::ActionRole)
                             : nullptr;
    real.setDefaultButton(box.defaultButton == 0 ? goOn : stop);
    real.setEscapeButton(stop);
    real.exec();
    if (third && real.clickedButton() == third)
        return 2;
    return real.clickedButton() == goOn ? 0 : 1;
}

} // namespace

void show(QWidget* parent, const QString& text, const QString& informative)
{
    present(parent, {text, informative, {}});
}

bool ask(QWidget* parent, const QString& text, const QString& goOn, const QString& stop,
         Default preferred, const QString& informative)
{
    return present(parent, {text, informative, {goOn, stop}, preferred == Default::GoOn ? 0 : 1}) ==
           0;
}

int choose(QWidget* parent, const QString& text, const QString& goOn, const QString& stop,
           const QString& other)
{
    return present(parent, {text, {}, {goOn, stop, other}, 1});
}

QPixmap warningSign(qreal ratio)
{
    constexpr int Side = 32; // as the styles draw a box's icon, in pixels
    QPixmap sign(QSize(Side, Side) * ratio);
    sign.setDevicePixelRatio(ratio);
    sign.fill(Qt::transparent);
    QPainter painter(&sign);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(16, 3);
    triangle.lineTo(30, 28);
    triangle.lineTo(2, 28);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(0x7a, 0x56, 0x00), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xf5, 0xb8, 0x00));
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(14.5, 10, 3, 11), 1.5, 1.5);
    painter.drawEllipse(QPointF(16, 24.3), 1.7, 1.7);
    return sign;
}

Presenter setPresenter(Presenter replacement)
{
    return std::exchange(presenter(), std::move(replacement));
}

} // namespace MessageBox
