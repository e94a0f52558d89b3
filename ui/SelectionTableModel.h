// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SELECTIONTABLEMODEL_H
#define SELECTIONTABLEMODEL_H

#include "FieldRules.h"
#include "FieldSelection.h"
#include "PointSpacing.h"

#include <QAbstractTableModel>
#include <QHash>

#include <array>

// Every engine's answer to one job, a row each in the planner's order: where it
// stands, its planned field there, the depth, the point spacing where the
// model's pixels are known, and why it cannot where it cannot.
class SelectionTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SelectionTableModel(QObject *parent = nullptr);

    void setJob(const FieldSelection::Job &job); // an invalid job: no rows
    // The pixel counts the user gave for a model, shown as point spacing.
    void setPixels(int model, const PointSpacing::Pixels &camera,
                   const PointSpacing::Pixels &projector);
    const FieldSelection::Answer *answerAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString cell(const FieldSelection::Answer &a, int column) const;
    QString spacing(const FieldSelection::Answer &a) const;

    FieldSelection::Job m_job;
    QVector<FieldSelection::Answer> m_answers;
    QHash<int, PointSpacing::Pixels> m_camera; // by model number
    QHash<int, PointSpacing::Pixels> m_projector;
};

#endif // SELECTIONTABLEMODEL_H
