// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/api/ContactApis.h"

#include "service/ApiClient.h"
#include "service/Endpoint.h"

#include <QHttpMultiPart>

using namespace Qt::Literals::StringLiterals;
using Endpoint::Scope;

// --- contacts -----------------------------------------------------------------

QCoro::Task<ApiResponse> ContactApi::getNextCode(QString nickname, int type)
{
    // Returns the task of Endpoint::send() directly, as the other request methods here do, instead
    // of being a coroutine: no frame here keeps the parameters, so all the request needs goes over
    // in this call. m_api is held by reference and must outlive the request.
    return Endpoint::send(m_api, nickname, u"/api/contacts/code", {}, Scope::OrganisationQuery,
        { { u"type"_s, type } }, RequestOptions::get());
}

// \a id fills the `{}` of the path. The abort token is moved into the request options; a caller
// that passes none keeps no handle to cancel the read.
QCoro::Task<ApiResponse> ContactApi::get(QString nickname, QString id, AbortToken abort)
{
    return Endpoint::send(m_api, nickname, u"/api/contacts/{}", { id }, Scope::OrganisationQuery,
        {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> ContactApi::create(QString nickname, QJsonObject body)
{
    return Endpoint::send(m_api, nickname, u"/api/contacts", {}, Scope::OrganisationQuery, {},
        RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> ContactApi::update(QString nickname, QString id, QJsonObject body)
{
    return Endpoint::send(m_api, nickname, u"/api/contacts/{}", { id }, Scope::OrganisationQuery,
        {}, RequestOptions::json("PUT", body));
}

QCoro::Task<ApiResponse> ContactApi::remove(QString nickname, QString id)
{
    return Endpoint::send(m_api, nickname, u"/api/contacts/{}", { id }, Scope::OrganisationQuery,
        {}, RequestOptions::bare("DELETE"));
}

// \a types goes out as one query item, so a call lists one type; listAllTypes() asks for several.
QCoro::Task<ApiResponse> ContactApi::list(
    QString nickname, int page, int limit, int types, AbortToken abort)
{
    return Endpoint::send(m_api, nickname, u"/api/contacts", {}, Scope::OrganisationQuery,
        { { u"types"_s, types }, { u"page"_s, page }, { u"limit"_s, limit } },
        RequestOptions::get(std::move(abort)));
}

// Apart from the path, differs from filter() only in the blank test: a query of two spaces is sent
// as `q` here and left out there.
QCoro::Task<ApiResponse> ContactApi::search(
    QString nickname, QString q, int page, int limit, int types, AbortToken abort)
{
    QueryItems query { { u"page"_s, page }, { u"limit"_s, limit }, { u"types"_s, types } };
    if (!q.isEmpty()) query.append({ u"q"_s, q });
    return Endpoint::send(m_api, nickname, u"/api/contacts/search", {}, Scope::OrganisationQuery,
        query, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> ContactApi::filter(
    QString nickname, QString q, int page, int limit, int types, AbortToken abort)
{
    QueryItems query { { u"page"_s, page }, { u"limit"_s, limit }, { u"types"_s, types } };
    // Trimming is only for the test: " ann " is sent with its spaces, while "  " sends no `q` at
    // all.
    if (!q.trimmed().isEmpty()) query.append({ u"q"_s, q });
    return Endpoint::send(m_api, nickname, u"/api/contacts/filter", {}, Scope::OrganisationQuery,
        query, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> ContactApi::listAllTypes(QString nickname, int page, int limit, AbortToken abort)
{
    // Repeats one key, giving types=0&types=1&types=2, so the query must stay a list of pairs; a
    // map keyed by name would keep one type.
    return Endpoint::send(m_api, nickname, u"/api/contacts", {}, Scope::OrganisationQuery,
        { { u"types"_s, 0 }, { u"types"_s, 1 }, { u"types"_s, 2 }, { u"page"_s, page },
            { u"limit"_s, limit } },
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> ContactApi::overview(QString nickname, QString id, AbortToken abort)
{
    return Endpoint::send(m_api, nickname, u"/api/contacts/overview/{}", { id },
        Scope::OrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> ContactApi::uploadLogo(QString nickname, QString id, QByteArray jpeg)
{
    // A factory, not a finished form: each call builds a separate multipart over the same bytes.
    // The lambda holds its own QByteArray, which shares the data, so the caller's may go away. The
    // multipart has no parent, so whoever calls the factory takes ownership.
    auto form = [jpeg] {
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
            QByteArrayLiteral("form-data; name=\"logo\"; filename=\"logo.jpg\""));
        // Declared without looking at the bytes, so the caller must have encoded the picture as
        // JPEG already.
        part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("image/jpeg"));
        part.setBody(jpeg);
        multipart->append(part);
        return multipart;
    };
    return Endpoint::send(m_api, nickname, u"/api/contacts/{}/logo", { id },
        Scope::OrganisationQuery, {}, RequestOptions::form("POST", std::move(form)));
}

QCoro::Task<ApiResponse> ContactApi::removeLogo(QString nickname, QString id)
{
    return Endpoint::send(m_api, nickname, u"/api/contacts/{}/logo", { id },
        Scope::OrganisationQuery, {}, RequestOptions::bare("DELETE"));
}

// Takes no abort token, so an answer that is no longer wanted still arrives and the caller has to
// ignore it.
QCoro::Task<ApiResponse> ContactApi::associated(QString nickname, QString id)
{
    return Endpoint::send(m_api, nickname, u"/api/contacts/{}/associated", { id },
        Scope::OrganisationQuery, {}, RequestOptions::get());
}

QCoro::Task<ApiResponse> ContactApi::createAssociated(QString nickname, QString id, QJsonObject body)
{
    return Endpoint::send(m_api, nickname, u"/api/contacts/{}/associated", { id },
        Scope::OrganisationQuery, {}, RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> ContactApi::updateAssociated(QString nickname, QString id, QJsonObject body)
{
    return Endpoint::send(m_api, nickname, u"/api/contacts/{}/associated", { id },
        Scope::OrganisationQuery, {}, RequestOptions::json("PUT", body));
}

// The request carries the one id and no body; AssociatedContactApi::remove() addresses a single
// association by its own id.
QCoro::Task<ApiResponse> ContactApi::deleteAssociated(QString nickname, QString id)
{
    return Endpoint::send(m_api, nickname, u"/api/contacts/{}/associated", { id },
        Scope::OrganisationQuery, {}, RequestOptions::bare("DELETE"));
}

// Does not look at the status: a failed answer is parsed like any other, so check isSuccess()
// first. Both {"data":{"id":"7"}} and {"id":"7"} give record 7; a `data` that is null, a list or
// text also falls back to the body.
Contact ContactApi::contactOf(const ApiResponse &answer)
{
    const QJsonValue data = answer.data();
    return Contact::fromJson(data.isObject() ? data.toObject() : answer.object());
}

// Text comes back unchanged, so a code "0042" keeps its zeros; a missing code, null or any other
// kind gives an empty string.
QString ContactApi::nextCodeOf(const ApiResponse &answer)
{
    const QJsonValue data = answer.data();
    const QJsonValue code = data.isObject() ? data.toObject().value("code"_L1) : data;
    if (code.isString()) return code.toString();
    // Fifteen significant digits print 1234567 as "1234567"; the default of six would give
    // "1.23457e+06".
    if (code.isDouble()) return QString::number(code.toDouble(), 'g', 15);
    return {};
}

// --- associations -------------------------------------------------------------

QCoro::Task<ApiResponse> AssociatedContactApi::listForContact(
    QString nickname, QString contactId, AbortToken abort)
{
    return Endpoint::send(m_api, nickname, u"/api/associated-contacts/contact/{}", { contactId },
        Scope::OrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> AssociatedContactApi::create(QString nickname, QJsonObject body)
{
    return Endpoint::send(m_api, nickname, u"/api/associated-contacts", {},
        Scope::OrganisationQuery, {}, RequestOptions::json("POST", body));
}

// The path takes the id of the association, not of either contact it links.
QCoro::Task<ApiResponse> AssociatedContactApi::update(
    QString nickname, QString associationId, QJsonObject body)
{
    return Endpoint::send(m_api, nickname, u"/api/associated-contacts/{}", { associationId },
        Scope::OrganisationQuery, {}, RequestOptions::json("PUT", body));
}

QCoro::Task<ApiResponse> AssociatedContactApi::remove(QString nickname, QString associationId)
{
    return Endpoint::send(m_api, nickname, u"/api/associated-contacts/{}", { associationId },
        Scope::OrganisationQuery, {}, RequestOptions::bare("DELETE"));
}

// --- reference lists ------------------------------------------------------------

QCoro::Task<ApiResponse> CountryApi::getAddressPhoneFilter(QString nickname, AbortToken abort)
{
    // The scope only leaves `organization_id` off; the nickname is still needed to send the
    // request.
    return Endpoint::send(m_api, nickname, u"/api/country/address_phone_filter", {},
        Scope::NoOrganisationQuery, {}, RequestOptions::get(std::move(abort)));
}

// The number is passed on as given, with no trimming or formatting here.
QCoro::Task<ApiResponse> CountryApi::validatePhone(QString nickname, QString countryId, QString number)
{
    return Endpoint::send(m_api, nickname, u"/api/country/validate_phone", {},
        Scope::NoOrganisationQuery, { { u"country_id"_s, countryId }, { u"phone_number"_s, number } },
        RequestOptions::get());
}

QCoro::Task<ApiResponse> CurrencyApi::filter(QString nickname, AbortToken abort)
{
    return Endpoint::send(m_api, nickname, u"/api/currency/filter", {}, Scope::NoOrganisationQuery,
        {}, RequestOptions::get(std::move(abort)));
}

// --- ERP synchronisation -----------------------------------------------------------

QCoro::Task<ApiResponse> ErpSyncApi::syncContacts(QString nickname)
{
    // A POST without a body or query items of its own: the nickname alone tells which organisation
    // to import for.
    return Endpoint::send(m_api, nickname, u"/api/erp/sync/contacts", {}, Scope::OrganisationQuery,
        {}, RequestOptions::bare("POST"));
}

QCoro::Task<ApiResponse> ErpSyncApi::syncObContacts(QString nickname)
{
    return Endpoint::send(m_api, nickname, u"/api/erp/sync/ob-contacts", {},
        Scope::OrganisationQuery, {}, RequestOptions::bare("POST"));
}
