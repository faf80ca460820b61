// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <memory>
#include <vector>

// The output of a program we start, read as it arrives. Whoever reads it, or if nobody does any
// longer, the program's writes succeed: on POSIX systems it writes to a spool file without a
// name, given back to the disk as it is read; on Windows to pipes, whose writes without a
// reader fail without ending the writer.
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

    // Before the program starts: hands it the spool or the pipes. When none can be made, it
    // writes where we write.
    void prepare(QProcess& process);
    // Once it has started, or failed to: our copies of the write ends go, and reading begins.
    void started();
    // Once it has ended: reads what it left, without waiting for more.
    void drain();

signals:
    void arrived(QProcess::ProcessChannel channel, const QByteArray& bytes);

private:
    struct Pipe;
    // True when more may wait at once.
    bool readOn(Pipe& pipe, qint64 most);

    Channels channels_;
    std::vector<std::unique_ptr<Pipe>> pipes_;
    QProcess* process_ = nullptr; // where the pipes are the process's own
};
