#pragma once

#include <QString>

class Platform;

// Opens the program folder's ReadMe.TXT in the system's text editor and returns at once.
void viewReadMe(Platform& platform, const QString& programFolder);
