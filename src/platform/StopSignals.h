// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

// Turns the signals that ask a command to end (an interrupt, a terminate, a hang-up) into a
// call from its event loop, for as long as this lives, so that it can leave a transfer run to
// finish alone instead of dying under it: the run's pipe would lose its reader with us, and
// the run its life at its next line (SIGPIPE). Nothing happens on systems without them.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    // "SIGTERM"
    static QString name(int signal);

signals:
    void received(int signal);

private:
    struct Handlers;
    std::unique_ptr<Handlers> handlers_;
};
