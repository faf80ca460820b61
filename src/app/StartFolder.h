#pragma once

#include <QStringList>
#include <optional>

class QTextStream;

// Reads the window's command line, `dorvel [FOLDER]`, and moves the process into FOLDER, so
// that the window starts exactly as if it had been started there. Returns the status to end
// with at once (help, version, a wrong command line, a folder that cannot be entered), having
// written what the user should read to `out` or `err`; nullopt when the window should open.
std::optional<int> enterStartFolder(const QStringList& arguments, QTextStream& out,
                                    QTextStream& err);
