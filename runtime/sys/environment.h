#pragma once

#include <QString>

namespace rt {

// Facts about the station the windows read.
struct Environment {
    int screenWidth = 0; // pixels of the primary screen (0 when none is reported)
    int screenHeight = 0;
    QString osName;
    int runtimeMajor = 1;
    int runtimeMinor = 0;
    int runtimeFix = 0;
    int runtimeBuild = 0;
};
Environment environment();

// The process's current folder when the program started.
QString initialDirectory();
bool fileExists(const QString& path);

// Randomize(0) seeds from the clock; rand(n) answers 1..n.
void randomize(unsigned seed);
int rand(int n);

} // namespace rt
