// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "ViewsTab.h"

#include "FieldReport.h"
#include "FieldRules.h"
#include "Numbers.h"
#include "Platform.h"
#include "ViewsView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using FieldReport::figure;

// Overlap and spacing edits are passed on as edited. A room edit only lays out the views again
// within this tab.
ViewsTab::ViewsTab(const Widgets &widgets, QWidget *dialog)
    : QObject(dialog), m_ui(widgets), m_dialog(dialog)
{
    m_ui.table->setModel(&m_table);
    m_ui.table->verticalHeader()->hide();
    m_ui.table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ui.table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (QLineEdit *edit : {m_ui.overlap, m_ui.spacing})
        connect(edit, &QLineEdit::textChanged, this, &ViewsTab::edited);
    connect(m_ui.room, &QLineEdit::textChanged, this, &ViewsTab::update);
    connect(m_ui.toWorking, &QPushButton::clicked, this, [this] {
        // A click does nothing unless a layout was found; the button is also disabled then.
        if (m_layout.status == FieldViews::Layout::Status::Found)
            emit adopted(m_layout.distanceMm);
    });
    connect(m_ui.copy, &QPushButton::clicked, this, [this] {
        // Tab-separated rows, numbered from 1, one per view, with figures formatted as shown in
        // the table.
        QString text = QString::fromUtf8("序号\tX (MM)\tY (MM)\n");
        for (int i = 0; i < m_layout.positions.size(); ++i)
            text += QStringLiteral("%1\t%2\t%3\n")
                        .arg(i + 1)
                        .arg(figure(m_layout.positions.at(i).x()),
                             figure(m_layout.positions.at(i).y()));
        QGuiApplication::clipboard()->setText(text);
    });
    connect(m_ui.exportCsv, &QPushButton::clicked, this, [this] {
        // The suggested file name carries the plan's model name.
        Platform::saveFile(
            m_dialog, QString::fromUtf8("导出 CSV"),
            QStringLiteral("fieldcalc-views-%1.csv").arg(FieldRules::modelName(m_plan.model)),
            QString::fromUtf8("CSV 文件 (*.csv)"), csv());
    });
}

void ViewsTab::setPlan(const SetUp &plan)
{
    m_plan = plan;
    update();
}

// A blank field leaves that member at its default in views. A text that is no number adds a line
// to problems, which must then be non-null. With overlap "20" and spacing blank, overlapPct
// becomes 20 and given becomes true.
SetUp::Views ViewsTab::settings(QStringList *problems) const
{
    SetUp::Views views;
    const auto read = [problems](const QLineEdit *edit, double *value) {
        if (!edit->text().trimmed().isEmpty() && !Numbers::read(edit->text(), value))
            *problems << Numbers::notANumber(edit->text().trimmed());
    };
    read(m_ui.overlap, &views.overlapPct);
    read(m_ui.spacing, &views.maxSpacingMm);
    views.given =
        !m_ui.overlap->text().trimmed().isEmpty() || !m_ui.spacing->text().trimmed().isEmpty();
    return views;
}

void ViewsTab::showSettings(const SetUp::Views &views)
{
    // Fields are left blank when nothing was given. Spacing is also blank when it is NaN, so an
    // unset spacing does not show as a number.
    m_ui.overlap->setText(views.given ? Numbers::exact(views.overlapPct) : QString());
    m_ui.spacing->setText(views.given && !std::isnan(views.maxSpacingMm)
                              ? Numbers::exact(views.maxSpacingMm)
                              : QString());
}

// The part laid out within the room, at the distance the plan chooses.
FieldViews::Job ViewsTab::job() const
{
    // Unreadable inputs are ignored here; the layout uses whatever could be read.
    QStringList ignored;
    SetUp plan = m_plan;
    plan.views = settings(&ignored);
    FieldViews::Job job = viewsJob(plan);
    // Clearing the distance to NaN replaces whatever viewsJob set.
    job.distanceMm = std::nan("");
    double room = 0.0;
    // Only a positive number overrides the room; otherwise the job keeps what viewsJob gave.
    if (Numbers::read(m_ui.room->text(), &room) && room > 0.0)
        job.roomMm = room;
    return job;
}

void ViewsTab::update()
{
    const FieldViews::Job j = job();
    // Without an entered part there is nothing to lay out. An empty layout carries the hint that
    // the summary shows.
    if (m_plan.partEntered) {
        m_layout = FieldViews::plan(j);
    } else {
        m_layout = FieldViews::Layout();
        m_layout.reason = QString::fromUtf8("在“部件”中输入部件的长、宽和高");
    }
    m_ui.view->setLayout(j, m_layout);
    // Adopting, copying and exporting are possible only for a found layout.
    const bool found = m_layout.status == FieldViews::Layout::Status::Found;
    m_ui.summary->setText(found ? QString::fromUtf8("%1，工作距离 %2 MM，部件顶面 %3 MM")
                                      .arg(SetUpText::viewsSummary(m_layout),
                                           figure(m_layout.distanceMm), figure(m_layout.topMm))
                                : m_layout.reason);
    m_ui.view->setAccessibleDescription(m_ui.summary->text());
    m_ui.toWorking->setEnabled(found);
    m_ui.copy->setEnabled(found);
    m_ui.exportCsv->setEnabled(found);
    // Clearing also removes the header labels, so they are set again on every update.
    m_table.clear();
    m_table.setHorizontalHeaderLabels(
        {QString::fromUtf8("序号"), QString::fromUtf8("X (MM)"), QString::fromUtf8("Y (MM)")});
    for (int i = 0; i < m_layout.positions.size(); ++i) {
        QList<QStandardItem *> row{new QStandardItem(QString::number(i + 1)),
                                   new QStandardItem(figure(m_layout.positions.at(i).x())),
                                   new QStandardItem(figure(m_layout.positions.at(i).y()))};
        // Positions are computed, so the cells are made read-only.
        for (QStandardItem *item : row)
            item->setEditable(false);
        m_table.appendRow(row);
    }
}

QByteArray ViewsTab::csv() const
{
    // The header constant comes first, then one CSV line per view from the layout.
    return (QLatin1String(FieldViews::csvHeader) + FieldViews::csvRows(m_layout)).toUtf8();
}
