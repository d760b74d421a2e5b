// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/list/PagedListModel.h"

#include <QPointer>
#include <qqmlintegration.h>

class ContactApi;
class ErpSyncApi;
class ReachabilitySource;

/// The customer organisation list (`/<nick>/organizations`): ten a page, the
/// page and search text kept in the address. Every keystroke searches at
/// once (a blank text lists through `filter`, anything else through
/// `search`). Deleting asks first. The ERP menu shows only for the
/// organisation "ombrel" while the network is reachable; each of its items
/// imports, waits, and lists the first page again without a search.
class OrganizationListViewModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    Q_PROPERTY(QString totalText READ totalText NOTIFY pagingChanged)
    Q_PROPERTY(QString createHref READ createHref CONSTANT)
    Q_PROPERTY(bool erpMenuShown READ erpMenuShown NOTIFY erpMenuShownChanged)
public:
    OrganizationListViewModel(ContactApi &api, ErpSyncApi &erp, Options options,
        ReachabilitySource *reachability, QObject *parent = nullptr);

    /// "14 total".
    QString totalText() const;
    QString createHref() const;
    bool erpMenuShown() const;
    /// Whether the ERP menu belongs to \a nickname's list at all.
    static bool erpMenuFor(const QString &nickname, bool online);

    /// The organisation's page, coming back to this list as it is now.
    Q_INVOKABLE QString viewHref(const QString &id) const;
    Q_INVOKABLE QString editHref(const QString &id) const;
    /// Asks, deletes, reloads; a toast tells a failure.
    Q_INVOKABLE void deleteOrganization(const QString &id);
    /// "Sync Ombrel ERP" ("contacts") and "Sync Ombrel Books" ("ob-contacts").
    Q_INVOKABLE void sync(const QString &source);
    QCoro::Task<> syncTask(QString source);

    /// The name a row shows: the first non-blank of `name`, `company_name`,
    /// `display_name` (trimmed), else "—".
    static QString listName(const QJsonObject &item);

Q_SIGNALS:
    void erpMenuShownChanged();

protected:
    QCoro::Task<ApiResponse> fetch(PageRequest request) override;
    QStringList roleKeys() const override;
    QVariantMap readRow(const QJsonObject &item) const override;

private:
    QCoro::Task<ApiResponse> fetchPage(PageRequest request);

    ContactApi &m_api;
    ErpSyncApi &m_erp;
    Router &m_router;
    QPointer<ReachabilitySource> m_reachability;
};
