// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/info/About.h"

#include "ui_About.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace {

// Designer keeps whole points only, and the old bitmap fonts are rarely installed: ask for
// the size exactly and let a face of the same kind stand in.
void setLabelFont(QLabel& label, qreal points, QFont::StyleHint kind)
{
    QFont font = label.font();
    if (points > 0)
        font.setPointSizeF(points);
    font.setStyleHint(kind);
    label.setFont(font);
}

} // namespace

About::About(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::About>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setLabelFont(*ui_->Label1, 0, QFont::SansSerif);
    setLabelFont(*ui_->Label3, 0, QFont::SansSerif);
    setLabelFont(*ui_->Label4, 6.75, QFont::Serif);
    setLabelFont(*ui_->Label7, 8.25, QFont::SansSerif);
    growToTheTexts();
    // The version --version prints, in the contact line, where there is room for it. The
    // line is narrow: the pointer to the ReadMe gives up its first words before any of it is
    // cut off.
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty()) {
        QLabel& line = *ui_->Label4;
        const QFontMetrics metrics(line.font());
        QStringList words = line.text().split(u' ');
        QString text = QStringLiteral("v%1 · %2").arg(version, words.join(u' '));
        while (metrics.horizontalAdvance(text) > line.width() && words.size() > 1) {
            words.removeFirst();
            text = QStringLiteral("v%1 · %2").arg(version, words.join(u' '));
        }
        line.setText(text);
    }
    connect(ui_->Command1, &QPushButton::clicked, this, &QWidget::hide);
}

About::~About() = default;

void About::growToTheTexts()
{
    // The places were made for the design's faces; a larger desktop face would clip a text,
    // so the box grows as a whole, each place by the same factor, as far as its tightest text
    // needs. The contact line gives up words instead (below).
    double scale = 1.0;
    const auto need = [&scale](const QWidget& place, const QString& text, int padding) {
        const QFontMetrics metrics(place.font());
        scale = std::max({scale, double(metrics.horizontalAdvance(text) + padding) / place.width(),
                          double(metrics.ascent()) / place.height()});
    };
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (label != ui_->Label4)
            need(*label, label->text(), 0);
    }
    // A button's frame takes a few pixels of each side.
    need(*ui_->Command1, ui_->Command1->text(), 6);
    const auto scaled = [scale](int length) { return int(std::ceil(length * scale)); };
    for (QWidget* place : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect at = place->geometry();
        // The rule under the names stays one pixel high.
        place->setGeometry(scaled(at.x()), scaled(at.y()), scaled(at.width()),
                           at.height() == 1 ? 1 : scaled(at.height()));
    }
    setFixedSize(scaled(120), scaled(147)); // client area of 1800 x 2205 twips
}

void About::showCentredOn(const QWidget& window)
{
    // The outer size counts the frame, which is known only once the window exists.
    winId();
    const QRect outer = window.frameGeometry();
    const QRect own = frameGeometry();
    const double top = outer.top() + outer.height() / 2.0 - own.height() / 2.0;
    const double left = outer.left() + outer.width() / 2.0 - own.width() / 2.0;
    move(qRound(left), qRound(top));
    exec();
}

void About::closeEvent(QCloseEvent* event)
{
    closedByCloseBox_ = true;
    QDialog::closeEvent(event);
}
