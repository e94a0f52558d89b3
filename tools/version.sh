#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the fieldcalc developers
# SPDX-License-Identifier: MIT

# Prints the program's version, which the CMake project holds for everything:
# the programs, the packages, the web page and the Windows installer.
set -euo pipefail
sed -n '/^project(fieldcalc/,/)/s/^ *VERSION *\([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt"
