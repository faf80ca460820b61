// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The six letters that end a temporary's hidden name ".NAME.XXXXXX", chosen afresh each call.
QByteArray randomLetters();
