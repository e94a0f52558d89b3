// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef NUMBERS_H
#define NUMBERS_H

#include <QString>

// How the planner, the command line, files and links read and write a number.
// The window keeps its own single-precision reading (FieldRules::parseDistanceMm).
namespace Numbers {

// The shortest decimal that reads back to the same double: what files, links and
// the planner's fields carry, so that 655.123456789 stays 655.123456789.
QString exact(double value);

// A number as a user types it: blanks around it, and the full-width digits,
// point and signs of a Chinese input method. False for anything else ("500mm",
// "0x1F4", ""); value is then untouched.
bool read(const QString &text, double *value);

// A distance the program found, at the precision it is shown (six significant
// digits), rounded up or down: what it shows, saves and hands over reads back
// as no less (or no more) than what it found.
double shownAtLeast(double value);
double shownAtMost(double value);

// "“500mm”不是数字" and "\"500mm\" is not a number".
QString notANumber(const QString &text);
QString notANumberEnglish(const QString &text);

} // namespace Numbers

#endif // NUMBERS_H
