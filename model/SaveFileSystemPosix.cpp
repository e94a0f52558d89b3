// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SaveFileSystem.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace SaveFileSystem {

bool syncToDisk(QFileDevice &file, QString *reason)
{
    if (::fsync(file.handle()) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP)
        return true; // those mean the file system has nothing to sync
    *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool heldByAnotherProgram(const QString & /*path*/)
{
    return false; // an open file never keeps it from being replaced here
}

} // namespace SaveFileSystem
