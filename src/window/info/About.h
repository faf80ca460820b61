// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class About;
}

class About : public QDialog
{
    Q_OBJECT

public:
    explicit About(QWidget* parent = nullptr);
    ~About() override;

    // Centres the dialog on `window` by their outer frames and shows it modal; returns when
    // it is hidden by its button or closed.
    void showCentredOn(const QWidget& window);

    bool closedByCloseBox() const { return closedByCloseBox_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void growToTheTexts();

    std::unique_ptr<Ui::About> ui_;
    bool closedByCloseBox_ = false;
};
