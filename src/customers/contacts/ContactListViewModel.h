// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/list/PagedListModel.h"

#include <qqmlintegration.h>

class ContactApi;

/// The contact list: people only, ten a page, the page and search text kept
/// in the address. A blank search lists, anything else searches 350 ms
/// after the last keystroke. A list answered "not found" is an empty list,
/// not a failure. Deleting asks first; when it empties the last page the
/// list steps back to the last page that still has rows.
class ContactListViewModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    Q_PROPERTY(QString totalText READ totalText NOTIFY pagingChanged)
    Q_PROPERTY(QString pageText READ pageText NOTIFY pagingChanged)
    Q_PROPERTY(QString createHref READ createHref CONSTANT)
public:
    ContactListViewModel(ContactApi &api, Options options, QObject *parent = nullptr);

    /// "Total: 42".
    QString totalText() const;
    /// "Page 2 of 5".
    QString pageText() const;
    QString createHref() const;
    /// The contact page of \a id, coming back to this list as it is now.
    Q_INVOKABLE QString viewHref(const QString &id) const;
    Q_INVOKABLE QString editHref(const QString &id) const;
    /// Asks, deletes, reloads; a toast tells a failure.
    Q_INVOKABLE void deleteContact(const QString &id);

    /// The page as every screen here reads it: `data.items` with
    /// `data.pagination`, whichever shape the service sent; "not found" as an
    /// empty page; no answer at all as "Network error".
    static ApiResponse normalisedPage(const ApiResponse &answer, int page, int pageSize);

protected:
    QCoro::Task<ApiResponse> fetch(PageRequest request) override;
    QStringList roleKeys() const override;
    QVariantMap readRow(const QJsonObject &item) const override;

private:
    QCoro::Task<ApiResponse> fetchPage(PageRequest request);

    ContactApi &m_api;
    Router &m_router;
};
