// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Placement.h"
#include "core/rom/ConsoleMode.h"
#include "core/rom/DatCatalogue.h"

#include <QHash>
#include <QListWidget>
#include <functional>
#include <optional>
#include <vector>

// The list of games. One press, key or refill can change the selection and the current entry
// several times over; `settled` follows once it is all over, and while `isSettling()` the
// finer change signals are only steps on the way.
class GameList : public QListWidget
{
    Q_OBJECT

public:
    explicit GameList(QWidget* parent = nullptr);

    // Each entry shows its text, by default its name; a game inside a pack image is named
    // IMAGE#N and shown as "IMAGE ▸ TITLE".
    void setNames(const QStringList& names, const QStringList& texts = {});
    // The names listed, as given to setNames, and what the entries show.
    const QStringList& names() const { return names_; }
    const QStringList& texts() const { return texts_; }
    bool isSettling() const { return settling_; }
    // The selected rows in list order, read from the selection's ranges.
    QList<int> selectedRows() const;

    // Selects exactly the entries of these names, as one change; the entry under the focus
    // becomes the first of them that is listed.
    void selectNames(const QStringList& names);
    // The row of the entry of this name; -1 when none is listed.
    int rowOf(const QString& name) const { return int(names_.indexOf(name)); }

    // What the header scan found of an entry: its length and where the card can start it, and
    // what a good game asks of the card. Forgotten when the list is refilled.
    void setScanned(int row, qint64 length, qint64 alignment,
                    const std::optional<GameTraits>& traits, bool warns = false);
    // Whether the scan found the entry will not work as a game (the warning icon).
    bool warns(int row) const;
    std::optional<GameTraits> traits(int row) const;
    // The entry's length and alignment as the scan found them; nullopt before.
    std::optional<GameSpan> span(int row) const;
    // What the DAT files say of an entry's dump, once it was looked up; forgotten at a refill.
    void setDump(int row, const DatMatch& dump);
    std::optional<DatMatch> dump(int row) const;

    // Entries not selected that would no longer fit on the card beside the selection are drawn
    // in the disabled text colour (and stay selectable). `fits` is asked for the entries drawn,
    // once the scan has read them; an empty one marks none.
    void setFits(std::function<bool(int row)> fits);
    // Would no longer fit, selected or not.
    bool exceedsRoom(int row) const;

signals:
    void settled();
    // The list holds the names of another listing.
    void refilled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <typename Change> void settle(Change change);

    // Sixteen bytes an entry: a list of 100,000 names keeps them all.
    struct Scanned
    {
        qint64 length = -1; // not scanned yet
        GameTraits traits;
        bool good = false;          // traits hold what a good game's header says
        quint8 alignmentPower = 15; // the alignment is 2 to this power
        bool warns = false;
    };

    bool settling_ = false;
    QStringList names_;
    QStringList texts_;
    std::vector<Scanned> scanned_;
    QHash<int, DatMatch> dumps_; // few are looked up in a large folder
    std::function<bool(int)> fits_;
};
