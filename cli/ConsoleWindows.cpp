// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "Console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace Console {

bool prepareStandardStreams()
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return false;
}

// A console reads bytes in its own code page (936 on Chinese Windows), whatever
// the program's: give it UTF-16 through its own API.
bool writeToConsole(std::FILE *stream, const QString &text, bool *written)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return false;
    std::fflush(stream);
    auto next = reinterpret_cast<const wchar_t *>(text.utf16());
    DWORD left = static_cast<DWORD>(text.size());
    *written = true;
    while (left > 0) {
        DWORD done = 0;
        if (!WriteConsoleW(handle, next, left, &done, nullptr) || done == 0) {
            *written = false;
            break;
        }
        next += done;
        left -= done;
    }
    return true;
}

} // namespace Console
