#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every message the program shows goes through here, so that tests can answer it.
namespace MessageBox {

// The caption every box carries.
inline const QString Title = QStringLiteral("Vexo Dorvel");

using Presenter = std::function<void(QWidget* parent, const QString& text)>;

// A modal box with the text, no icon and an OK button; returns when it is closed.
void show(QWidget* parent, const QString& text);

// Replaces how boxes are shown; an empty presenter restores the real box. Returns the old one.
Presenter setPresenter(Presenter presenter);

} // namespace MessageBox
