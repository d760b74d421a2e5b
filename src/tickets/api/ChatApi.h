// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "service/ApiResponse.h"
#include "service/Request.h"

#include <QJsonArray>
#include <QString>
#include <qcorotask.h>

#include <functional>

class ApiClient;
class QHttpMultiPart;

/// The conversation operations of a ticket (history, attachments, edits).
/// Apart from upload(), requests go through ApiClient's organisation request;
/// none carries `organization_id`. Holds no state and may be destroyed while
/// requests run.
class ChatApi {
public:
    explicit ChatApi(ApiClient &api)
        : m_api(api)
    { }

    /// Newest first.
    QCoro::Task<ApiResponse> messages(
        QString nickname, QString ticketId, int page = 1, int limit = 50, AbortToken abort = {});
    /// \a files: objects of `file_name`, `size_bytes`, `mime_type`.
    QCoro::Task<ApiResponse> uploadGrant(QString nickname, QString ticketId, QJsonArray files);
    /// \a files: objects of `key`, `file_name`, `mime_type`. Creates the message.
    QCoro::Task<ApiResponse> uploadComplete(
        QString nickname, QString ticketId, QString content, QJsonArray files);
    /// POST of a multipart form (`content` and one `attachments` per file).
    /// \a form is called once per send (a form cannot be sent twice). Its own
    /// token handling: the organisation token for a request; on 401 (with a
    /// refresh token) refresh, drop the organisation token, exchange again and
    /// send once more; on 403 without an organisation token exchange and, when
    /// that gives one, send once more. A rejected refresh signs the user out.
    QCoro::Task<ApiResponse> upload(
        QString nickname, QString ticketId, std::function<QHttpMultiPart *()> form);
    QCoro::Task<ApiResponse> editMessage(
        QString nickname, QString ticketId, QString messageId, QString content);
    QCoro::Task<ApiResponse> deleteMessage(QString nickname, QString ticketId, QString messageId);

private:
    ApiClient &m_api;
};
