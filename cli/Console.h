// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef CONSOLE_H
#define CONSOLE_H

#include <QString>

#include <cstdio>

// The standard streams as each system hands them over. One file per system,
// chosen by CMake: ConsolePosix.cpp, ConsoleWindows.cpp.
namespace Console {

// Call first. Windows: the same bytes as on Linux, no CR before each LF. POSIX: a
// stream closed by the caller (>&-) leaves its descriptor free, and the next file
// opened would take it and receive our output; it is held with /dev/null instead.
// True if standard output was closed.
bool prepareStandardStreams();

// If stream is a console that reads text in a code page of its own (Windows),
// writes text through the console and sets written; false if stream is a file
// or a pipe, which get UTF-8 bytes from the caller.
bool writeToConsole(std::FILE *stream, const QString &text, bool *written);

} // namespace Console

#endif // CONSOLE_H
