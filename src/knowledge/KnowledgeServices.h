// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <qqmlintegration.h>

class Foundation;
class KnowledgeBaseViewModel;
class ShellServices;

/// The knowledge area's wiring: the knowledge base's view model now (API tokens, WhatsApp and
/// connected apps later). \a openUrl is the host's URL opener; the view model hands it only
/// http and https links.
class KnowledgeServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_MOC_INCLUDE("knowledge/knowledgebase/KnowledgeBaseViewModel.h")
public:
    KnowledgeServices(Foundation &base, ShellServices &shell,
        std::function<void(const QString &)> openUrl, QObject *parent = nullptr);

    /// The knowledge base of the organisation the route is in, owned by \a page.
    Q_INVOKABLE KnowledgeBaseViewModel *knowledgeBaseViewModel(QObject *page);

private:
    Foundation &m_base;
    ShellServices &m_shell;
    std::function<void(const QString &)> m_openUrl;
};
