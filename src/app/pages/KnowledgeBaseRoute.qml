// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Ombrel.App
import Ombrel.Knowledge
import Ombrel.Team

// "/<nick>/knowledge-base", for those who may read it.
PermissionGuard {
    id: guard

    required property AppServices app

    checker: app.team.permissions
    resource: "knowledge_base"
    KnowledgeBasePage {
        id: p
        viewModel: guard.app.knowledge.knowledgeBaseViewModel(p)
    }
}
