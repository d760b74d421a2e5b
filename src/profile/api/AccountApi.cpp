// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/api/AccountApi.h"

#include "service/ApiClient.h"

#include <QHttpMultiPart>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file name fit for a Content-Disposition header: no quotes, no line breaks.
QByteArray dispositionName(const QString &name)
{
    // A quote or backslash would break the quoted file name, and a line break would start a new
    // header line. Each such character becomes an underscore, so my"cat.png is sent as my_cat.png.
    // Other characters stay and go out as UTF-8.
    QString safe = name;
    for (QChar &c : safe) {
        if (c == u'"' || c == u'\\' || c.category() == QChar::Other_Control) c = u'_';
    }
    // The part carries a file name even when the picture came without one.
    return safe.isEmpty() ? QByteArray("avatar") : safe.toUtf8();
}

} // namespace

QCoro::Task<ApiResponse> AccountApi::getUser()
{
    co_return co_await m_api.identityRequest(u"/api/auth/user"_s);
}

// The parameters of these coroutines are taken by value because the body can go on after the
// caller's own objects are gone.
QCoro::Task<ApiResponse> AccountApi::updateProfile(ProfileUpdate update)
{
    // The three names are sent even when empty, so the caller has to fill them all, not just the
    // changed one.
    QJsonObject body { { u"first_name"_s, update.firstName }, { u"last_name"_s, update.lastName },
        { u"username"_s, update.username } };
    // A phone without its country, or a country without a phone, leaves both keys out of the body;
    // the request still goes ahead with the names.
    if (!update.countryId.isEmpty() && !update.phone.isEmpty()) {
        body.insert(u"country_id"_s, update.countryId);
        body.insert(u"phone"_s, update.phone);
    }
    co_return co_await m_api.identityRequest(
        u"/api/auth/profile"_s, RequestOptions::json("PUT", body));
}

// The e-mail has its own request: updateProfile() does not carry it, so changing both takes two
// calls.
QCoro::Task<ApiResponse> AccountApi::updateEmail(QString email)
{
    QJsonObject body;
    body.insert(u"email"_s, email);
    co_return co_await m_api.identityRequest(
        u"/api/auth/update-email"_s, RequestOptions::json("PUT", body));
}

// Whether the new password and its repetition agree is not compared here; both are passed on as
// given.
QCoro::Task<ApiResponse> AccountApi::changePassword(QString current, QString next, QString confirm)
{
    const QJsonObject body { { u"current_password"_s, current }, { u"new_password"_s, next },
        { u"confirm_password"_s, confirm } };
    co_return co_await m_api.identityRequest(
        u"/api/auth/change-password"_s, RequestOptions::json("PUT", body));
}

QCoro::Task<ApiResponse> AccountApi::uploadAvatar(ImageFile file)
{
    // Built anew for every send: a refresh resends the request.
    const std::function<QHttpMultiPart *()> form = [file] {
        // Made without a parent, so whoever calls the function takes over the object. The lambda
        // holds its own copy of the file, which keeps the bytes available for a later call.
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
            "form-data; name=\"avatar\"; filename=\"" + dispositionName(file.fileName) + '"');
        // An unknown type is declared as plain bytes, so the part never has an empty Content-Type.
        part.setRawHeader("Content-Type",
            file.mimeType.isEmpty() ? QByteArray("application/octet-stream")
                                    : file.mimeType.toLatin1());
        part.setBody(file.data);
        multipart->append(part);
        return multipart;
    };
    co_return co_await m_api.identityRequest(
        u"/api/auth/profile/avatar"_s, RequestOptions::form("POST", form));
}

QCoro::Task<ApiResponse> AccountApi::removeAvatar()
{
    co_return co_await m_api.identityRequest(
        u"/api/auth/profile/avatar"_s, RequestOptions::bare("DELETE"));
}

// The acknowledgement is always sent as true, so call this only after the user has given it;
// DeleteAccountViewModel requires it in canSubmit().
QCoro::Task<ApiResponse> AccountApi::deleteAccount(QString confirmEmail, QString password)
{
    const QJsonObject body { { u"confirm_email"_s, confirmEmail }, { u"password"_s, password },
        { u"acknowledged"_s, true } };
    co_return co_await m_api.identityRequest(
        u"/api/auth/account"_s, RequestOptions::json("DELETE", body));
}

QCoro::Task<ApiResponse> AccountApi::countries()
{
    co_return co_await m_api.identityRequest(u"/api/country/validate_phone"_s);
}
