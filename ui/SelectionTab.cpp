// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SelectionTab.h"

#include "FieldReport.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// The wiring ends with update(), which only marks the table stale while the view is not yet shown;
// the event filter installed just before catches the view's Show and fills it then.
SelectionTab::SelectionTab(const Widgets &widgets, QObject *parent) : QObject(parent), m_ui(widgets)
{
    m_ui.view->setModel(&m_table);
    m_ui.view->verticalHeader()->hide();
    m_ui.view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ui.view->horizontalHeader()->setStretchLastSection(true);
    m_ui.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ui.view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui.view->setWordWrap(false);
    connect(m_ui.room, &QLineEdit::textChanged, this, &SelectionTab::update);
    // Double-click and Enter both activate a row.
    connect(m_ui.view, &QAbstractItemView::activated, this, &SelectionTab::adoptCurrent);
    connect(m_ui.adopt, &QPushButton::clicked, this, &SelectionTab::adoptCurrent);
    // A current row whose answer is NoAnswer, or no current row at all, leaves the adopt button
    // disabled.
    connect(m_ui.view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { m_ui.adopt->setEnabled(current() != nullptr); });
    m_ui.view->installEventFilter(this);
    update();
}

bool SelectionTab::eventFilter(QObject * /*watched*/, QEvent *event)
{
    if (event->type() == QEvent::Show && m_stale)
        update();
    // Returning false lets the view handle its Show as usual; the filter only watches for it.
    return false;
}

void SelectionTab::setJob(const FieldSelection::Job &job, const QString &described)
{
    m_job = job;
    m_described = described;
    update();
}

void SelectionTab::setPixels(int model, const PointSpacing::Pixels &camera,
                             const PointSpacing::Pixels &projector)
{
    m_table.setPixels(model, camera, projector);
}

// Every engine is asked again on each keystroke in the planner, so only while
// the answers can be seen.
void SelectionTab::update()
{
    // A hidden view skips every engine's selection and records that it must run once the view
    // shows.
    m_stale = !m_ui.view->isVisible();
    if (m_stale)
        return;
    FieldSelection::Job job = m_job;
    const QString room = m_ui.room->text().trimmed();
    bool ok = true;
    // An empty room means no limit, so it becomes infinity; text that does not parse clears ok and
    // gets the message below, as do 0, negatives and a NaN parse.
    job.roomMm = room.isEmpty() ? std::numeric_limits<double>::infinity() : room.toDouble(&ok);
    const bool roomOk = ok && job.roomMm > 0.0 && !std::isnan(job.roomMm);
    if (!roomOk)
        m_ui.job->setText(QString::fromUtf8("最大工作距离须为大于 0 的数，单位 MM"));
    else if (!FieldSelection::valid(job))
        m_ui.job->setText(
            QString::fromUtf8("在“部件”或“目标幅面”中输入要求，这里列出每种光机和镜头"));
    else
        m_ui.job->setText(m_described);
    // With an unusable room the table gets a bare Part-kind job instead, without the planner's
    // requirements.
    m_table.setJob(roomOk ? job : FieldSelection::Job{FieldSelection::Job::Kind::Part});
    // The model reset in setJob drops the current index, so the button is re-evaluated here.
    m_ui.adopt->setEnabled(current() != nullptr);
    m_ui.summary->setText(summary());
}

// "可行 5 种：R91 6 于 359.783 MM、…"; nothing where nothing is asked.
QString SelectionTab::summary() const
{
    // No rows, as for an invalid job, gives an empty line.
    if (m_table.rowCount() == 0)
        return QString();
    QStringList doing;
    for (int row = 0; row < m_table.rowCount(); ++row) {
        const FieldSelection::Answer &a = *m_table.answerAt(row);
        // Only Answers rows are counted. Views and NoAnswer rows are left out, so two Answers rows
        // give "可行 2 种：" and then both entries joined by "、".
        if (a.verdict == FieldSelection::Verdict::Answers)
            doing << QString::fromUtf8("%1 于 %2 MM")
                         .arg(FieldSelection::engineName(a.engine),
                              FieldReport::figure(a.distanceMm));
    }
    if (doing.isEmpty())
        return QString::fromUtf8("没有光机和镜头能完成此要求，原因见说明");
    return QString::fromUtf8("可行 %1 种：").arg(doing.size()) +
           doing.join(QString::fromUtf8("、"));
}

const FieldSelection::Answer *SelectionTab::current() const
{
    // With no current index, row() is -1 and answerAt returns null.
    const FieldSelection::Answer *a = m_table.answerAt(m_ui.view->currentIndex().row());
    return a && a->verdict != FieldSelection::Verdict::NoAnswer ? a : nullptr;
}

void SelectionTab::adoptCurrent()
{
    const FieldSelection::Answer *a = current();
    if (!a)
        return;
    // Copied: adopting one changes the planner, which may list anew.
    const FieldSelection::Engine engine = a->engine;
    const double distanceMm = a->distanceMm;
    // Views rows can be adopted too, and they report severalViews as true.
    emit adopted(engine.model, engine.lens, distanceMm,
                 a->verdict == FieldSelection::Verdict::Views);
}
