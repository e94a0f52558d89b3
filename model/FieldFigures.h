// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef FIELDFIGURES_H
#define FIELDFIGURES_H

#include "FieldModel.h"

#include <QString>

#include <array>

// The five figures of a calculation, described once: their order, their keys in
// CSV and JSON, their captions in the window, and whether a result gives them.
// The table, the plot, the copy text and every export read them from here.
namespace FieldFigures {

enum class Figure { ProjLength, ProjWidth, ScanLength, ScanWidth, Depth };

struct Description
{
    Figure figure;
    const char *key;     // CSV and JSON, e.g. "proj_length_mm"
    const char *caption; // the window's caption, e.g. "光机幅面长"
    const char *sign;    // written before the figure: "±" for the depth
};

// All figures are in millimetres, in the window's order.
constexpr std::array<Description, 5> all{{
    {Figure::ProjLength, "proj_length_mm", "光机幅面长", ""},
    {Figure::ProjWidth, "proj_width_mm", "光机幅面宽", ""},
    {Figure::ScanLength, "scan_length_mm", "扫描幅面长", ""},
    {Figure::ScanWidth, "scan_width_mm", "扫描幅面宽", ""},
    {Figure::Depth, "depth_mm", "景深", "±"},
}};

// The column every row starts with.
constexpr const char *distanceKey = "distance_mm";
constexpr const char *distanceCaption = "工作距离";

const Description &describe(Figure figure);
// The figure that a side of the field is.
Figure of(FieldModel::Side side);

// Whether the model gives the figure; a figure it does not give holds 0.
bool given(const FieldResult &result, Figure figure);
double value(const FieldResult &result, Figure figure);

QString caption(Figure figure);
// The caption with its sign, as a legend shows it: "景深 ±".
QString label(Figure figure);
// A column header: "景深 ± (MM)", "工作距离 (MM)".
QString header(Figure figure);
QString distanceHeader();

} // namespace FieldFigures

#endif // FIELDFIGURES_H
