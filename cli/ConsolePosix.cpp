// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "Console.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Console {

bool prepareStandardStreams()
{
    bool outClosed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        outClosed = outClosed || fd == 1;
        // Filled from the lowest up, so open() returns fd itself.
        open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
    return outClosed;
}

bool writeToConsole(std::FILE * /*stream*/, const QString & /*text*/, bool * /*written*/)
{
    return false; // a terminal reads UTF-8 like a file
}

} // namespace Console
