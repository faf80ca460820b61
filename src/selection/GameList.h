#pragma once

#include <QListWidget>

// The list of games. One press, key or refill can change the selection and the current entry
// several times over; `settled` follows once it is all over, and while `isSettling()` the
// finer change signals are only steps on the way.
class GameList : public QListWidget
{
    Q_OBJECT

public:
    explicit GameList(QWidget* parent = nullptr);

    void setNames(const QStringList& names);
    // The names listed, as given to setNames.
    const QStringList& names() const { return names_; }
    bool isSettling() const { return settling_; }
    // The selected rows in list order, read from the selection's ranges.
    QList<int> selectedRows() const;

    // Selects exactly the entries of these names, as one change; the entry under the focus
    // becomes the first of them that is listed.
    void selectNames(const QStringList& names);

signals:
    void settled();
    // The list holds the names of another listing.
    void refilled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <typename Change> void settle(Change change);

    bool settling_ = false;
    QStringList names_;
};
