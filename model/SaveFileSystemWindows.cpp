// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SaveFileSystem.h"

#include <QDir>

#include <windows.h>

namespace SaveFileSystem {

bool syncToDisk(QFileDevice & /*file*/, QString * /*reason*/)
{
    return true; // QSaveFile::commit() flushes the file's buffers itself
}

// Replacing a file needs delete access to it, which a program that opened it
// without sharing (a spreadsheet showing a CSV) denies.
bool heldByAnotherProgram(const QString &path)
{
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                    DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

} // namespace SaveFileSystem
