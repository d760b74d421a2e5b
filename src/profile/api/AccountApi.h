// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/ApiResponse.h"
#include "ui/ImageDownscale.h"

#include <QString>
#include <qcorotask.h>

class ApiClient;

/// The signed-in user's own account at the identity server. Each call is one identity
/// request and answers the raw response.
class AccountApi {
public:
    explicit AccountApi(ApiClient &api)
        : m_api(api)
    { }

    struct ProfileUpdate {
        ProfileUpdate() = default;
        QString firstName;
        QString lastName;
        QString username;
        QString countryId; // sent with the phone only when both are set
        QString phone;
    };

    QCoro::Task<ApiResponse> getUser();
    QCoro::Task<ApiResponse> updateProfile(ProfileUpdate update);
    QCoro::Task<ApiResponse> updateEmail(QString email);
    QCoro::Task<ApiResponse> changePassword(QString current, QString next, QString confirm);
    /// Multipart form, the file in the field `avatar`.
    QCoro::Task<ApiResponse> uploadAvatar(ImageFile file);
    QCoro::Task<ApiResponse> removeAvatar();
    QCoro::Task<ApiResponse> deleteAccount(QString confirmEmail, QString password);
    /// The country list (with dial prefixes and digit counts).
    QCoro::Task<ApiResponse> countries();

private:
    ApiClient &m_api;
};
