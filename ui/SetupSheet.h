// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SETUPSHEET_H
#define SETUPSHEET_H

#include "SetUp.h"

#include <QByteArray>
#include <QDate>

class QFont;

// The set-up sheet: one A4 page in PDF with the set-up's title and inputs, the
// five figures as the window prints them, the part and the tilt, the drawing in
// vector form and the table around the working distance. Text stays text, in
// embedded font subsets of font.
namespace SetupSheet {

QByteArray pdf(const SetUpResult &result, const QFont &font, const QDate &date);

} // namespace SetupSheet

#endif // SETUPSHEET_H
