// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// Each word holding * or ? becomes the entries of its folder whose names match its last part,
// in the order of their names, as a POSIX shell expands it: neither matches a leading dot, and
// a word that matches nothing stays as it is. [ ] are no wildcards here: ROM names are full of
// them ("Tetris (W) [!].gb"), and Windows users do not expect them to be.
QStringList expandWildcards(const QStringList& words, Qt::CaseSensitivity caseSensitivity);

// The command line's words after the program's name as a POSIX shell hands them over: on
// Windows, whose shells leave wildcards to each program, expanded here.
QStringList shellExpanded(const QStringList& arguments);
