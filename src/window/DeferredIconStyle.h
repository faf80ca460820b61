// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The platform's own style, except that the menu bar's overflow arrow is looked up only when it
// is first drawn. Qt looks it up as the menu bar is made, and that one look-up loads every image
// format plugin before the window can be shown; our menu bar never overflows at its usual size.
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
