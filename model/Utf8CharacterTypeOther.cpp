// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

// Windows, whose manifest makes narrow strings UTF-8, and the web page, whose C
// library knows UTF-8 only.

#include "Utf8CharacterType.h"

void useUtf8CharacterType() {}
