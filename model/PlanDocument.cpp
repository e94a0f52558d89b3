// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "PlanDocument.h"

PlanDocument::PlanDocument(QObject *parent) : QObject(parent) {}

void PlanDocument::edit(const SetUp &plan)
{
    if (plan == m_result.setUp)
        return;
    m_result = evaluate(plan);
    emit changed();
    setModified(!(plan == m_saved));
}

void PlanDocument::open(const SetUp &plan)
{
    m_saved = plan;
    if (!(plan == m_result.setUp)) {
        m_result = evaluate(plan);
        emit changed();
    }
    setModified(false);
}

void PlanDocument::markSaved()
{
    m_saved = m_result.setUp;
    setModified(false);
}

void PlanDocument::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    // cppcheck-suppress shadowFunction ; a signal, which cppcheck reads as a declaration
    emit modifiedChanged(modified);
}
