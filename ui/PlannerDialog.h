// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef PLANNERDIALOG_H
#define PLANNERDIALOG_H

#include "FieldTableModel.h"
#include "PlanDocument.h"
#include "SelectionTab.h"
#include "ViewsTab.h"
#include "ui_PlannerDialog.h"

#include <QDialog>

#include <functional>

#include <cmath>

// Planning a set-up beside the calculator: a table and a plot of the figures over
// a range of distances, the distance for a wanted side, and the distance at which
// a part fits. Non-modal; the calculator keeps working beside it.
class PlannerDialog : public QDialog
{
    Q_OBJECT

public:
    // distance: the calculator's working distance as typed, where the set-up starts.
    explicit PlannerDialog(int model, const QString &lens, const QString &distance = QString(),
                           QWidget *parent = nullptr);

    // A planner for the calculator window: a window of its own (the calculator's
    // widget tree stays as it is), kept in front of it, closed with it, and not
    // keeping the program running once the calculator is closed.
    static PlannerDialog *openFor(QWidget *calculator, int model, const QString &lens,
                                  const QString &distance);

    // The table as fieldcalc-cli --sweep --format csv writes it: the bytes
    // 导出 CSV… saves.
    QByteArray csv() const;
    // The set-up sheet (PDF) and the working volume (STL), the bytes the export
    // buttons save; empty where the set-up has none.
    QByteArray sheet() const;
    QByteArray workingVolumeStl() const;

    // The set-up as the planner holds it, as 保存… keeps it.
    SetUp setUp() const;
    // A set-up put into the planner's fields and shown on 安装示意; name is the
    // planner's title where the set-up has none. The plan opened is not modified.
    void apply(const SetUp &setUp, const QString &name);
    // The plan the planner edits.
    const PlanDocument &document() const { return m_document; }
    // The 拼接 tab's views, the bytes its 导出 CSV… saves.
    QByteArray viewsCsv() const { return m_views->csv(); }

    // Closing an edited plan asks first: 保存, 不保存 or 取消.
    void reject() override;

private:
    enum class Mark { None, Target, Part };
    // A distance found and the size wanted there, drawn on the plot; NaN for none.
    struct Answer
    {
        double distanceMm = std::nan("");
        double sizeMm = std::nan("");
    };

    void fillFields(int model, const QString &lens, const QString &distance);
    void connectEdits();
    void connectButtons();
    void modelChanged();
    void updateTable();
    void updateTarget();
    void updatePart();
    void updateMark();
    void updateSetUp();
    SetUp planFromFields(QStringList *problems) const;
    void showSetUp();
    void whenEditsMayGo(const std::function<void()> &then);
    void updateSelection();
    void adopt(int model, const QString &lens, double distanceMm, bool severalViews);
    bool saveSetUp();
    void openSetUp();
    void showPixels();
    void pixelsEdited();
    bool readPixels(PointSpacing::Pixels *camera, PointSpacing::Pixels *projector) const;
    void copyTable();
    void exportCsv();
    void exportSheet();
    void exportStl();
    void connectSetUp();
    QString exportName(const char *suffix) const;

    int model() const;
    // The built-in models, then the user's catalogue, with chosen selected.
    void fillModels(int chosen);
    void openLibrary();
    void keepPlanEngine();
    void enginesChanged(int chosen);
    void selectModel(int model);

    Ui::PlannerDialogClass ui;
    FieldTableModel m_table;
    SelectionTab *m_selection = nullptr;
    ViewsTab *m_views = nullptr;
    PlanDocument m_document;  // the set-up as typed, worked out once per edit
    QStringList m_problems;   // what the fields hold that is no part of a plan
    SetUp::Table m_range;     // the table's range, where it makes one
    QString m_title;          // the set-up's own title, kept in its file
    QString m_name;           // the file or link it came from, for the title
    bool m_opening = false;   // a plan going into the fields keeps no settings
    Mark m_mark = Mark::None; // the answer edited last is the one marked
    Answer m_targetAnswer;
    Answer m_partAnswer;
};

#endif // PLANNERDIALOG_H
