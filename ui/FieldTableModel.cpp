// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldTableModel.h"

#include "FieldFigures.h"
#include "FieldModel.h"
#include "FieldReport.h"

FieldTableModel::FieldTableModel(QObject *parent) : QAbstractTableModel(parent) {}

// Resets the whole model, because a new sweep can change the row count and every cell at once;
// views ask for all rows again afterwards.
void FieldTableModel::setSweep(int model, const QString &lens, const FieldPlan::Sweep &sweep)
{
    beginResetModel();
    m_model = model;
    m_lens = lens;
    m_sweep = sweep;
    endResetModel();
}

// Pixel counts decide which point-spacing columns exist, so the column count and the headers can
// change too; a reset covers both.
void FieldTableModel::setPixels(const PointSpacing::Pixels &camera,
                                const PointSpacing::Pixels &projector)
{
    beginResetModel();
    m_camera = camera;
    m_projector = projector;
    endResetModel();
}

// The CLI's column keys, then the point-spacing keys. PointSpacing::columns is called with an
// empty result only to learn which columns the known pixel counts give.
QStringList FieldTableModel::keys() const
{
    return FieldPlan::columnKeys() + PointSpacing::columns({}, m_camera, m_projector).keys;
}

// Follows the order of keys(): the distance header, one header per figure in FieldFigures::all,
// then each point-spacing caption with its unit added.
QStringList FieldTableModel::captions() const
{
    QStringList captions{FieldFigures::distanceHeader()};
    for (const FieldFigures::Description &d : FieldFigures::all)
        captions << FieldFigures::header(d.figure);
    for (const QString &caption : PointSpacing::columns({}, m_camera, m_projector).captions)
        captions << caption + QString::fromUtf8(" (MM/像素)");
    return captions;
}

int FieldTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_sweep.rowCount();
}

int FieldTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(keys().size());
}

// Each call computes the row afresh. The sweep's distance in mm is divided by 10 because compute
// takes centimetres (row at 500 mm is computed at 50 cm), and the point-spacing values follow the
// plan's cells.
QStringList FieldTableModel::cellsOf(int row) const
{
    const double mm = m_sweep.distanceAt(row);
    const FieldResult r = FieldModel::compute(m_model, m_lens, mm / 10.0);
    QStringList cells = FieldPlan::cells(mm, r);
    for (const double value : PointSpacing::columns(r, m_camera, m_projector).values)
        cells << FieldReport::figure(value);
    return cells;
}

QVariant FieldTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    // value() gives an empty string for a column past the row's cells instead of failing.
    return cellsOf(index.row()).value(index.column());
}

QVariant FieldTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    return captions().value(section);
}

// A header line of captions or CLI keys, then one line per row, each row recomputed through
// cellsOf.
QString FieldTableModel::text(QChar separator, bool withCaptions) const
{
    QString out = FieldPlan::csvLine(withCaptions ? captions() : keys(), separator);
    for (int row = 0; row < rowCount(); ++row)
        out += FieldPlan::csvLine(cellsOf(row), separator);
    return out;
}
