// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/records/ContactRecords.h"
#include "service/AbortToken.h"
#include "service/ApiResponse.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <qcorotask.h>

class ApiClient;

// The service objects of contacts, customer organisations and suppliers and
// of the reference lists their forms use. Like every service object they
// hold no state, build one request per operation, hand the raw answer back,
// and fail with "Organization not found" before sending when the nickname
// has no stored record. Ids in paths are single encoded segments.

class ContactApi {
public:
    explicit ContactApi(ApiClient &api)
        : m_api(api)
    { }

    /// The next code of \a type: read it with nextCodeOf().
    QCoro::Task<ApiResponse> getNextCode(QString nickname, int type);
    /// Read `data` (else the body) with Contact::fromJson.
    QCoro::Task<ApiResponse> get(QString nickname, QString id, AbortToken abort = {});
    /// The new record's id is `data.id`.
    QCoro::Task<ApiResponse> create(QString nickname, QJsonObject body);
    QCoro::Task<ApiResponse> update(QString nickname, QString id, QJsonObject body);
    QCoro::Task<ApiResponse> remove(QString nickname, QString id);

    // Lists: read with ContactListPage::fromBody.
    QCoro::Task<ApiResponse> list(QString nickname, int page, int limit, int types, AbortToken abort = {});
    /// `q` is sent whenever the query is not empty (spaces count).
    QCoro::Task<ApiResponse> search(
        QString nickname, QString q, int page, int limit, int types, AbortToken abort = {});
    /// `q` is sent only when the query is not blank.
    QCoro::Task<ApiResponse> filter(
        QString nickname, QString q, int page, int limit, int types, AbortToken abort = {});
    /// Every type at once.
    QCoro::Task<ApiResponse> listAllTypes(QString nickname, int page, int limit, AbortToken abort = {});

    /// Read `data` with ContactOverview::fromJson.
    QCoro::Task<ApiResponse> overview(QString nickname, QString id, AbortToken abort = {});
    /// \a jpeg goes as the one form part `logo`, file name "logo.jpg"; the
    /// new address is `data.logo_url`.
    QCoro::Task<ApiResponse> uploadLogo(QString nickname, QString id, QByteArray jpeg);
    QCoro::Task<ApiResponse> removeLogo(QString nickname, QString id);

    // The record's own association endpoints (screens use AssociatedContactApi).
    QCoro::Task<ApiResponse> associated(QString nickname, QString id);
    QCoro::Task<ApiResponse> createAssociated(QString nickname, QString id, QJsonObject body);
    QCoro::Task<ApiResponse> updateAssociated(QString nickname, QString id, QJsonObject body);
    QCoro::Task<ApiResponse> deleteAssociated(QString nickname, QString id);

    /// The record of a get answer: `data`, else the whole body.
    static Contact contactOf(const ApiResponse &answer);
    /// The code of a getNextCode answer: `data.code`, else `data` itself, as text.
    static QString nextCodeOf(const ApiResponse &answer);

private:
    ApiClient &m_api;
};

class AssociatedContactApi {
public:
    explicit AssociatedContactApi(ApiClient &api)
        : m_api(api)
    { }

    /// Read `data` with ContactAssociation::listFromJson.
    QCoro::Task<ApiResponse> listForContact(QString nickname, QString contactId, AbortToken abort = {});
    /// \a body: `contact_id`, `associated_id`, `related_name` (and
    /// `organization_id` from a customer organisation's page).
    QCoro::Task<ApiResponse> create(QString nickname, QJsonObject body);
    /// \a body: `related_name` (and `id` from a person's page).
    QCoro::Task<ApiResponse> update(QString nickname, QString associationId, QJsonObject body);
    QCoro::Task<ApiResponse> remove(QString nickname, QString associationId);

private:
    ApiClient &m_api;
};

/// Countries with their phone and address hints; no `organization_id`.
class CountryApi {
public:
    explicit CountryApi(ApiClient &api)
        : m_api(api)
    { }

    /// Read `data` with CountryEntry::listFromJson.
    QCoro::Task<ApiResponse> getAddressPhoneFilter(QString nickname, AbortToken abort = {});
    /// Read with PhoneCheck::fromAnswer(status(), body()).
    QCoro::Task<ApiResponse> validatePhone(QString nickname, QString countryId, QString number);

private:
    ApiClient &m_api;
};

/// Currencies; no `organization_id`.
class CurrencyApi {
public:
    explicit CurrencyApi(ApiClient &api)
        : m_api(api)
    { }

    /// Read `data` with CurrencyEntry::listFromJson.
    QCoro::Task<ApiResponse> filter(QString nickname, AbortToken abort = {});

private:
    ApiClient &m_api;
};

/// The ERP product's contacts imported into the organisation by the service.
/// Callers wait for the answer and do not read it.
class ErpSyncApi {
public:
    explicit ErpSyncApi(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<ApiResponse> syncContacts(QString nickname);
    QCoro::Task<ApiResponse> syncObContacts(QString nickname);

private:
    ApiClient &m_api;
};
