// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SAVEFILESYSTEM_H
#define SAVEFILESYSTEM_H

#include <QString>

class QFileDevice;

// What writing a file needs of each system; CMake builds one of
// SaveFileSystemPosix.cpp and SaveFileSystemWindows.cpp.
namespace SaveFileSystem {

// Forces the open file's bytes to the disk; false with the system's reason where
// the disk refuses them (some file systems only say so here).
bool syncToDisk(QFileDevice &file, QString *reason);
// Whether another program has path open in a way that keeps it from being
// replaced.
bool heldByAnotherProgram(const QString &path);

} // namespace SaveFileSystem

#endif // SAVEFILESYSTEM_H
