// SPDX-License-Identifier: GPL-3.0-or-later
#include "knowledge/KnowledgeServices.h"

#include "knowledge/knowledgebase/KnowledgeBaseViewModel.h"
#include "service/Foundation.h"
#include "shell/ShellServices.h"

// Keeps the shared services and the URL opener and passes them to each knowledge-base view model
// it creates. The two services are held by reference, so they must outlive this object.
KnowledgeServices::KnowledgeServices(Foundation &base, ShellServices &shell,
    std::function<void(const QString &)> openUrl, QObject *parent)
    : QObject(parent)
    , m_base(base)
    , m_shell(shell)
    , m_openUrl(std::move(openUrl))
{ }

KnowledgeBaseViewModel *KnowledgeServices::knowledgeBaseViewModel(QObject *page)
{
    // toasts() and confirm() are dereferenced here, so both must exist before a page asks.
    return new KnowledgeBaseViewModel(m_base.api, m_base.router, *m_shell.toasts(),
        *m_shell.confirm(), m_openUrl, m_base.router.currentNickname(), page);
}
