// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/organisations/CreateOrganisationViewModel.h"

#include "core/Records.h"
#include "core/Router.h"
#include "core/UserStore.h"
#include "service/ApiClient.h"
#include "session/SessionController.h"
#include "session/SessionRules.h"
#include "session/organisations/OrganisationService.h"

#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {
// Drives the form that creates an organisation. loadTask() fills the country and address type
// lists, the setters and setCountryId() keep the form values, and submitTask() validates, posts
// and then opens the new dashboard. Field errors, the general error text and the busy flag are
// shared state announced through stateChanged, while form values and lists have signals of their
// own. Both tasks guard against the view model being destroyed while they wait.
QVariantList listOf(const ApiResponse &answer)
{
    QVariantList out;
    // toArray() on anything but an array is empty, so an unexpected answer yields an empty list;
    // entries that are not objects are dropped.
    for (const QJsonValue &v : answer.data().toArray())
        if (v.isObject()) out << v.toObject().toVariantMap();
    return out;
}

// "field: message" lines from an errors object (its `fields` when present) or list.
QString detailsText(const QJsonValue &errors)
{
    QStringList lines;
    QJsonValue source = errors;
    // toObject() is empty for a list, so a list has no "fields" and stays the source.
    if (errors.toObject().value(u"fields").isObject()) source = errors.toObject().value(u"fields");
    if (source.isObject()) {
        const QJsonObject o = source.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Of several messages for one field just the first is shown: {"email": ["taken", "too
            // long"]} gives "email: taken". Other value types give no line.
            const QString text = it->isString() ? it->toString()
                : it->isArray()                 ? it->toArray().first().toString()
                                                : QString();
            if (!text.isEmpty()) lines << it.key() + u": "_s + text;
        }
    } else if (source.isArray()) {
        for (const QJsonValue &v : source.toArray())
            if (v.isString()) lines << v.toString();
    }
    return lines.join(u'\n');
}

bool looksLikeEmail(const QString &text)
{
    static const QRegularExpression shape(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
    return shape.match(text.trimmed()).hasMatch();
}
} // namespace

CreateOrganisationViewModel::CreateOrganisationViewModel(ApiClient &api,
    OrganisationService &organisations, SessionController &session, UserStore &users,
    Router &router, QString appId, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_organisations(organisations)
    , m_session(session)
    , m_users(users)
    , m_router(router)
    , m_appId(std::move(appId))
{ }

void CreateOrganisationViewModel::setCountryId(const QString &id)
{
    m_countryId = id;
    // Cleared before the search, so an id that matches no loaded country does not keep the
    // previous country's phone code and region label.
    m_phoneCode.clear();
    m_regionLabel.clear();
    m_digitCount = 0;
    for (const QVariant &c : std::as_const(m_countries)) {
        const QVariantMap country = c.toMap();
        // The id goes through jsonText() so that it can be compared as text with the QString
        // passed in.
        if (jsonText(QJsonValue::fromVariant(country.value(u"id"_s))) == id) {
            m_phoneCode = country.value(u"phone_number_code"_s).toString();
            m_regionLabel = country.value(u"region_type"_s).toString();
            m_digitCount = country.value(u"phone_digit_count"_s).toInt();
            break;
        }
    }
    m_region.clear(); // a new country starts with an empty region
    Q_EMIT formChanged();
}

bool CreateOrganisationViewModel::showRegion() const
{
    // "NoRegion" is a region type meaning the field stays hidden, just as an empty label does.
    return !m_regionLabel.isEmpty() && m_regionLabel != u"NoRegion";
}

QString CreateOrganisationViewModel::phonePlaceholder() const
{
    return u"Enter %1-digit phone number"_s.arg(m_digitCount);
}

QCoro::Task<> CreateOrganisationViewModel::loadTask()
{
    // The stored user's email is filled in and announced before the requests, so the form shows it
    // while the lists are still loading.
    if (const auto user = m_users.user()) m_email = user->email;
    Q_EMIT formChanged();
    QPointer<CreateOrganisationViewModel> self(this);
    // QCoro tasks start when called, so both requests are under way before the first co_await and
    // the waits overlap.
    auto countriesTask = m_api.identityRequest(u"/api/country/address_phone_filter"_s);
    auto typesTask = m_api.identityRequest(u"/api/attribute/type?type=2"_s);
    const ApiResponse countries = co_await countriesTask;
    const ApiResponse types = co_await typesTask;
    // One check after both waits is enough, as no member is touched between them.
    if (!self) co_return;
    if (countries.isSuccess()) m_countries = listOf(countries);
    // Each list is stored on its own success, so one failed request still leaves the other list
    // usable beside the error.
    if (types.isSuccess()) {
        m_addressTypes = listOf(types);
        // "Work" is preselected, else the first type. An empty list leaves the id empty, which
        // validate() reports as a missing address type.
        QString chosen;
        for (const QVariant &t : std::as_const(m_addressTypes))
            if (t.toMap().value(u"name"_s).toString() == u"Work") {
                chosen = jsonText(QJsonValue::fromVariant(t.toMap().value(u"id"_s)));
                break;
            }
        if (chosen.isEmpty() && !m_addressTypes.isEmpty())
            chosen
                = jsonText(QJsonValue::fromVariant(m_addressTypes.first().toMap().value(u"id"_s)));
        m_addressTypeId = chosen;
    }
    if (!countries.isSuccess() || !types.isSuccess()) {
        m_errorText = u"Failed to load form data"_s;
        Q_EMIT stateChanged();
    }
    Q_EMIT listsChanged();
    Q_EMIT formChanged();
}

bool CreateOrganisationViewModel::validate()
{
    QVariantMap errors;
    // Lengths are taken after trimming: "  abc " counts as 3 and fails the 4 to 20 of the nick
    // name, while blanks alone count as missing.
    const auto length = [&](const QString &field, const QString &value, int min, int max,
                            const QString &label) {
        const qsizetype n = value.trimmed().size();
        if (n == 0)
            errors.insert(field, label + u" is required"_s);
        else if (n < min || n > max)
            errors.insert(field, u"%1 must be %2 to %3 characters"_s.arg(label).arg(min).arg(max));
    };
    length(u"nickName"_s, m_nickName, 4, 20, u"Nick Name"_s);
    length(u"name"_s, m_name, 4, 50, u"Organization Name"_s);
    if (m_email.trimmed().isEmpty())
        errors.insert(u"email"_s, u"Email is required"_s);
    else if (!looksLikeEmail(m_email))
        errors.insert(u"email"_s, u"Enter a valid email"_s);
    if (m_countryId.isEmpty()) errors.insert(u"countryId"_s, u"Country is required"_s);
    if (m_phone.trimmed().isEmpty()) errors.insert(u"phoneNumber"_s, u"Phone Number is required"_s);
    if (m_addressTypeId.isEmpty()) errors.insert(u"addressTypeId"_s, u"Address Type is required"_s);
    // The whole map is replaced, so messages of fields corrected since the last attempt disappear.
    m_fieldErrors = errors;
    Q_EMIT stateChanged();
    return errors.isEmpty();
}

QCoro::Task<> CreateOrganisationViewModel::submitTask()
{
    // m_busy is tested first, so a second submit during a request neither posts again nor touches
    // the errors on show.
    if (m_busy || !validate()) co_return;
    m_errorText.clear();
    m_errorDetails.clear();
    m_busy = true;
    Q_EMIT stateChanged();

    // This one trimmed value goes into the request, the search for the new record and the
    // dashboard path, so the three agree.
    const QString nick = m_nickName.trimmed();
    QJsonObject address {
        { u"line1"_s, m_line1 },
        { u"line2"_s, m_line2 },
        { u"city"_s, m_city },
        { u"region"_s, showRegion() ? m_region : QString() },
        { u"postal_code"_s, m_postalCode },
        { u"country_id"_s, m_countryId },
        { u"attribute_id"_s, m_addressTypeId },
        { u"latitude"_s, QString() },
        { u"longitude"_s, QString() },
    };
    QJsonObject body {
        { u"app_id"_s, m_appId },
        { u"name"_s, m_name.trimmed() },
        { u"nick_name"_s, nick },
        { u"email"_s, m_email.trimmed() },
        { u"phone_number"_s, m_phone.trimmed() },
        { u"address"_s, address },
    };
    QPointer<CreateOrganisationViewModel> self(this);
    const ApiResponse answer = co_await m_api.identityRequest(
        u"/api/organization/create"_s, RequestOptions::json("POST", body));
    if (!self) co_return;
    const QJsonObject envelope = answer.object();
    // An HTTP success alone is not enough: the envelope's own "success" must be true too, else the
    // answer is handled as an error below.
    if (answer.isOk() && envelope.value(u"success").toBool()) {
        const QString newId = jsonText(envelope.value(u"data").toObject().value(u"id"));
        // The account's organisations are fetched again to get the record that makeCurrent()
        // takes; the create answer is used only for its id.
        const QJsonArray mine = co_await m_organisations.listMine();
        // Tested a second time because the view model can also be destroyed during this later
        // wait.
        if (!self) co_return;
        for (const QJsonValue &v : mine) {
            const Organisation org = Organisation::fromJson(v.toObject());
            // Either match will do. The id is compared only when the answer carried one, or an
            // empty id could match a record without an id.
            if (org.nickName == nick || (!newId.isEmpty() && org.id == newId)) {
                m_organisations.makeCurrent(v.toObject());
                break;
            }
        }
        m_busy = false;
        Q_EMIT stateChanged();
        // Reached even when no record matched, since the path needs just the nick name.
        m_router.navigate(SessionRules::dashboardPath(nick));
        co_return;
    }
    // Without a status, or with a non-empty body that has no JSON value, there is no server
    // message to read, so a general text is used.
    if (answer.status() == 0 || (!answer.body().isEmpty() && answer.json().isUndefined())) {
        m_errorText = u"An error occurred"_s;
    } else {
        m_errorText = envelope.value(u"message").toString();
        if (m_errorText.isEmpty()) m_errorText = u"Failed to create organization"_s;
        const QJsonValue errors = envelope.value(u"errors");
        // "errors" may be plain text, shown as it is, or an object or list that detailsText()
        // turns into lines.
        if (errors.isString())
            m_errorDetails = errors.toString();
        else
            m_errorDetails = detailsText(errors);
    }
    m_busy = false;
    Q_EMIT stateChanged();
}

void CreateOrganisationViewModel::back()
{
    // Leaving this page ends the session: signOut() clears the tokens and goes to "/", so going
    // back does not return to an earlier page still signed in.
    m_session.signOut();
}
