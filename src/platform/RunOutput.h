// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <memory>
#include <vector>

// The output of a program we start, read through pipes of our own as it arrives. Nothing of it
// lands on disk: what we have not yet read waits in the pipe, and a program that outruns us
// waits for us, however much it prints.
class RunOutput : public QObject
{
    Q_OBJECT

public:
    enum class Channels {
        Merged,   // standard error joins standard output, in the order written
        Separate, // each arrives as what it is
    };

    explicit RunOutput(Channels channels, QObject* parent = nullptr);
    ~RunOutput() override;

    // Before the program starts: hands it the pipes. When none can be made, it writes where we
    // write.
    void prepare(QProcess& process);
    // Once it has started, or failed to: our copies of the pipes' write ends go, so that its
    // end is the end of its output.
    void started();
    // Once it has ended: reads what it left in the pipes, without waiting for more.
    void drain();

signals:
    void arrived(QProcess::ProcessChannel channel, const QByteArray& bytes);

private:
    struct Pipe;
    void readOn(Pipe& pipe, qint64 most);

    Channels channels_;
    std::vector<std::unique_ptr<Pipe>> pipes_;
    QProcess* process_ = nullptr; // where the pipes are the process's own
};
