#pragma once

#include <QString>
#include <QStringList>

// `folder` followed by the platform's separator, unless it already ends in one (a root does).
QString folderPrefix(const QString& folder);

// The name of the entry in `folder` that equals `name` without regard to case; the exact
// match wins when several differ only by case. Empty when there is none.
QString findNameCaseBlind(const QString& folder, const QString& name);

// The program `name` in `folder`, found case-blind, with the extensions a program has on this
// system (none on Linux; .exe, .com, .bat, .cmd on Windows). Empty when there is none.
QString findProgramCaseBlind(const QString& folder, const QString& name);

// Sorts file names the way a user reads them: case-blind, numbers by value.
void sortNames(QStringList& names);
