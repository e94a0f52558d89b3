// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SelectionTableModel.h"

#include "FieldReport.h"

#include <QBrush>
#include <QPalette>

namespace {

using FieldReport::figure;
using FieldSelection::Verdict;

// ColumnCount stays last, so it counts the columns and sizes captions. The captions must keep this
// order, and data() relies on Distance through Spacing being adjacent.
enum Column { Engine, Field, Distance, Size, Depth, Height, Spacing, Note, ColumnCount };

const char *const captions[ColumnCount] = {"光机",           "规划幅面",  "工作距离 (MM)",
                                           "幅面 (MM)",      "景深 (MM)", "高度在景深内",
                                           "点距 (MM/像素)", "说明"};

QString pair(double a, double b)
{
    return figure(a) + QString::fromUtf8(" × ") + figure(b);
}

} // namespace

SelectionTableModel::SelectionTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void SelectionTableModel::setJob(const FieldSelection::Job &job)
{
    // The whole row set is replaced, so views are told by a reset rather than per-row signals.
    beginResetModel();
    m_job = job;
    m_answers.clear();
    if (FieldSelection::valid(job)) {
        m_answers = FieldSelection::select(job);
        // rank reorders the answers in place, which gives the table its row order.
        FieldSelection::rank(m_answers);
    }
    endResetModel();
}

void SelectionTableModel::setPixels(int model, const PointSpacing::Pixels &camera,
                                    const PointSpacing::Pixels &projector)
{
    // Model numbers that FieldRules::model rejects are ignored, so no pixels are stored for them.
    if (!FieldRules::model(model))
        return;
    m_camera[model] = camera;
    m_projector[model] = projector;
    // Only the spacing column depends on pixels. With no rows the signal is skipped, since
    // rowCount() - 1 would be -1.
    if (!m_answers.isEmpty())
        emit dataChanged(index(0, Spacing), index(rowCount() - 1, Spacing));
}

const FieldSelection::Answer *SelectionTableModel::answerAt(int row) const
{
    return row >= 0 && row < m_answers.size() ? &m_answers.at(row) : nullptr;
}

int SelectionTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_answers.size());
}

int SelectionTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SelectionTableModel::data(const QModelIndex &index, int role) const
{
    const FieldSelection::Answer *a = answerAt(index.row());
    if (!a || index.column() >= ColumnCount)
        return {};
    // The accessible text is the same as the shown text, so screen readers read each cell.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return cell(*a, index.column());
    // NoAnswer rows are drawn in the palette's disabled text colour.
    if (role == Qt::ForegroundRole && a->verdict == Verdict::NoAnswer)
        return QPalette().brush(QPalette::Disabled, QPalette::Text);
    // Distance through Spacing are right-aligned; by the enum order this includes Height.
    if (role == Qt::TextAlignmentRole && index.column() >= Distance && index.column() <= Spacing)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QString SelectionTableModel::spacing(const FieldSelection::Answer &a) const
{
    const int model = a.engine.model;
    // A scan-field answer uses the camera's pixels with the scanned field, otherwise the
    // projector's pixels with the projected field. An absent model yields a default-constructed
    // Pixels, which known() then tests.
    const PointSpacing::Pixels pixels = a.onScan ? m_camera.value(model) : m_projector.value(model);
    if (!pixels.known())
        return QString();
    const FieldResult &r = a.figures;
    const PointSpacing::Spacing s = a.onScan ? PointSpacing::of(r.scanLength, r.scanWidth, pixels)
                                             : PointSpacing::of(r.projLength, r.projWidth, pixels);
    return pair(s.lengthMm, s.widthMm);
}

QString SelectionTableModel::cell(const FieldSelection::Answer &a, int column) const
{
    // Views counts as an answer here, so its figures are shown.
    const bool answers = a.verdict != Verdict::NoAnswer;
    const FieldResult &r = a.figures;
    switch (column) {
    case Engine:
        return FieldSelection::engineName(a.engine);
    case Field:
        return QString::fromUtf8(a.onScan ? "扫描幅面" : "光机幅面");
    case Distance:
        return answers ? figure(a.distanceMm) : QString();
    case Size:
        return !answers   ? QString()
               : a.onScan ? pair(r.scanLength, r.scanWidth)
                          : pair(r.projLength, r.projWidth);
    case Depth:
        return answers && r.depthValid ? QString::fromUtf8("±") + figure(r.depth) : QString();
    case Height:
        // Height is shown whenever it is known, even on a NoAnswer row.
        return a.heightKnown ? QString::fromUtf8(a.heightFits ? "是" : "否") : QString();
    case Spacing:
        return answers ? spacing(a) : QString();
    case Note: {
        QString note = FieldSelection::reason(m_job, a);
        // The "；" separator is added only when the engine's reason is non-empty.
        if (a.beyondDepthRange)
            note += QString::fromUtf8(note.isEmpty() ? "" : "；") +
                    QString::fromUtf8("景深超出标定范围 (100–1000 MM)");
        return note;
    }
    }
    return QString();
}

QVariant SelectionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Anything but a horizontal display caption in range goes to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(captions[section]);
}
