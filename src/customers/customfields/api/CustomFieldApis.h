// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "service/ApiResponse.h"
#include "service/CustomFieldValue.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <qcorotask.h>

class ApiClient;

// The service objects of attributes and custom fields. Like every service
// object they hold no state, build one request per operation, hand the raw
// answer back and fail with "Organization not found" before sending when the
// nickname has no stored record. Ids in paths are single encoded segments.

class AttributeApi {
public:
    explicit AttributeApi(ApiClient &api)
        : m_api(api)
    { }

    /// One `types` parameter per type, then `page`, `limit`. Read with AttributePage::fromBody.
    QCoro::Task<ApiResponse> list(
        QString nickname, QList<int> types, int page, int limit, AbortToken abort = {});
    QCoro::Task<ApiResponse> get(QString nickname, QString id, int type);
    /// \a body: `name`, `description`, `attribute_type`, `entry_type`, `entry_status` (numbers).
    QCoro::Task<ApiResponse> create(QString nickname, QJsonObject body);
    QCoro::Task<ApiResponse> update(QString nickname, QString id, int type, QJsonObject body);
    QCoro::Task<ApiResponse> remove(QString nickname, QString id, int type);

private:
    ApiClient &m_api;
};

/// The label choices of one attribute type (contact forms).
class AttributeTypeApi {
public:
    explicit AttributeTypeApi(ApiClient &api)
        : m_api(api)
    { }

    /// `type` first, then `organization_id`.
    QCoro::Task<ApiResponse> getType(QString nickname, int type, AbortToken abort = {});

private:
    ApiClient &m_api;
};

class CustomFieldApi {
public:
    explicit CustomFieldApi(ApiClient &api)
        : m_api(api)
    { }

    /// Every definition of \a entityType. Read with CustomFieldDefinition::listFromData(data()).
    QCoro::Task<ApiResponse> getAll(QString nickname, QString entityType, AbortToken abort = {});
    /// The active definitions only (what forms show).
    QCoro::Task<ApiResponse> active(QString nickname, QString entityType, AbortToken abort = {});
    /// \a body: CustomFieldDraft::writeBody().
    QCoro::Task<ApiResponse> create(QString nickname, QJsonObject body);
    QCoro::Task<ApiResponse> update(QString nickname, QString id, QJsonObject body);
    QCoro::Task<ApiResponse> remove(QString nickname, QString id);
    QCoro::Task<ApiResponse> toggle(QString nickname, QString id);

private:
    ApiClient &m_api;
};

class CustomFieldValueApi {
public:
    explicit CustomFieldValueApi(ApiClient &api)
        : m_api(api)
    { }

    /// Read with CustomFieldValueEntry::listFromData(data()).
    QCoro::Task<ApiResponse> get(
        QString nickname, QString entityType, QString entityId, AbortToken abort = {});
    /// The body is the JSON array of the entries.
    QCoro::Task<ApiResponse> update(QString nickname, QString entityType, QString entityId,
        QList<CustomFieldValueEntry> entries);

private:
    ApiClient &m_api;
};
