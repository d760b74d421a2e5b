// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/contacts/form/ContactEditViewModel.h"

#include "core/ClientState.h"
#include "core/Router.h"
#include "customers/api/ContactApis.h"
#include "customers/contacts/details/ContactFormTexts.h"
#include "customers/contacts/form/ContactFormServices.h"
#include "service/ApiClient.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// Fills the edit form from a stored contact and sends the changed contact back. load() starts the
// record and the choices as two independent coroutines. The record fills the shared fields and the
// details rows, and m_loaded then unlocks canSave(). save() passes through canSave() to
// saveFlow(), which sends updateBody() and leaves for the contact list on success. Values with no
// field on the form are held in members between loadRecord() and updateBody().
ContactEditViewModel::ContactEditViewModel(
    const ContactFormServices &services, QString nickname, QString contactId, QObject *parent)
    : ContactFormViewModel(services, std::move(nickname), parent)
    , m_contactId(std::move(contactId))
{
    // The base class starts the title at "Mr."; clearing it keeps the form from showing a title
    // before the record supplies one.
    m_title.clear();
}

ContactEditViewModel::~ContactEditViewModel() = default;

QVariantMap ContactEditViewModel::texts() const
{
    return {
        { u"heading"_s, u"Create Contacts"_s },
        { u"subtitle"_s,
            m_contactId.isEmpty() ? u"Fill in the details below"_s : u"Edit existing contact details"_s },
        { u"back"_s, u"← Back"_s },
        { u"errorMark"_s, u"⚠️ "_s },
        { u"successMark"_s, u"✅ "_s },
        { u"codePlaceholder"_s, u"CONT-00001"_s },
        { u"mapTitle"_s, u"Select location on map"_s },
        { u"mapHint"_s, u"Click on the map to select latitude & longitude."_s },
    };
}

QVariantMap ContactEditViewModel::cardTexts() const
{
    return ContactFormTexts::detailsCards(u"edit"_s);
}

// m_loaded is set only at the end of a successful loadRecord(), so a failed load keeps saving
// blocked even if the user types a company name.
bool ContactEditViewModel::canSave() const
{
    return m_loaded && ContactFormViewModel::canSave();
}

void ContactEditViewModel::load()
{
    // Neither task is awaited: a QCoro task starts at once and carries on after its handle is
    // dropped, so both requests overlap and may finish in either order.
    loadRecord();
    loadChoices(true);
}

QCoro::Task<> ContactEditViewModel::loadRecord()
{
    // The form can be destroyed while the request is pending, so self is checked after the await
    // before a member is touched.
    QPointer<ContactEditViewModel> self(this);
    m_loading = true;
    Q_EMIT stateChanged();
    const ApiResponse res = co_await m_services.contacts.get(m_nickname, m_contactId);
    if (!self) co_return;
    m_loading = false;
    if (!res.isSuccess()) {
        setError(res.message(u"Failed to load contact"_s));
        // setError() emits only when the text changes, so this signal is needed to announce that
        // loading ended.
        Q_EMIT stateChanged();
        co_return;
    }
    const QJsonValue data = res.data();
    // The raw JSON is kept beside the parsed contact because number() must tell an absent amount
    // from a present one.
    const QJsonObject raw = data.isObject() ? data.toObject() : res.object();
    const Contact c = ContactApi::contactOf(res);
    m_title = c.title;
    m_firstName = c.firstName;
    m_lastName = c.lastName;
    m_companyName = c.companyName;
    m_code = c.code;
    m_displayName = c.displayName;
    m_taxNumber = c.taxNumber;
    m_placeOfSupply = c.placeOfSupply;
    m_type = c.type;
    m_currencyId = c.currencyId;
    m_paymentTermsId = c.paymentTermsId;
    // What the record did not carry stays out of the update rather than going back as a
    // guess: a missing status is not "Inactive", and a missing amount is not "".
    m_entryStatus = c.entryStatus ? QJsonValue(*c.entryStatus) : QJsonValue(QJsonValue::Undefined);
    // Accepts a JSON number or a numeric string: 12.5 and "12.5" both give 12.5, while "", null or
    // a missing key gives Undefined, which updateBody() leaves out.
    const auto number = [&raw](const QString &key) {
        const QJsonValue v = raw.value(key);
        if (v.isDouble()) return v;
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        return ok ? QJsonValue(d) : QJsonValue(QJsonValue::Undefined);
    };
    m_creditLimit = number(u"credit_limit"_s);
    m_defaultDiscount = number(u"default_discount_percentage"_s);
    m_details.setPhones(c.phoneNumbers);
    m_details.setEmails(c.emails);
    m_details.setAddresses(c.addresses);
    if (m_choicesLoaded) reapplyLabels();
    m_loaded = true;
    Q_EMIT fieldsChanged();
    Q_EMIT stateChanged();
}

void ContactEditViewModel::choicesLoaded()
{
    m_choicesLoaded = true;
}

void ContactEditViewModel::reapplyLabels()
{
    // The choices came first: rows of the record without a label take the default now.
    for (ContactDetails::Kind kind : { ContactDetails::Phone, ContactDetails::Email, ContactDetails::Address }) {
        LabelChoices choices;
        choices.choices = m_details.labelChoices(kind);
        choices.defaultAttributeId = m_details.defaultAttributeId(kind);
        // Hands the editor its own choices and default back; the true argument keeps labels that
        // rows already have.
        m_details.setLabelChoices(kind, choices, true);
    }
}

QJsonObject ContactEditViewModel::updateBody() const
{
    // With false, blank phone and e-mail rows are not skipped.
    QJsonObject body = commonBody(false);
    body.insert(u"code"_s, m_code);
    body.insert(u"display_name"_s, m_displayName);
    if (!m_entryStatus.isUndefined()) body.insert(u"entry_status"_s, m_entryStatus);
    if (!m_creditLimit.isUndefined()) body.insert(u"credit_limit"_s, m_creditLimit);
    if (!m_defaultDiscount.isUndefined()) body.insert(u"default_discount_percentage"_s, m_defaultDiscount);
    if (!m_currencyId.isEmpty()) body.insert(u"currency_id"_s, m_currencyId);
    // The record's own terms win; the organisation's first terms are the fallback, and the key is
    // omitted when both are empty.
    const QString terms = !m_paymentTermsId.isEmpty() ? m_paymentTermsId : firstPaymentTermsId();
    if (!terms.isEmpty()) body.insert(u"payment_terms_id"_s, terms);
    body.insert(u"tax_number"_s, m_taxNumber);
    body.insert(u"place_of_supply"_s, m_placeOfSupply);
    body.insert(u"type"_s, m_type);
    return body;
}

void ContactEditViewModel::save()
{
    if (!canSave()) return;
    saveFlow();
}

QCoro::Task<> ContactEditViewModel::saveFlow()
{
    QPointer<ContactEditViewModel> self(this);
    // Messages of an earlier attempt are cleared before the checks, so an old success never stands
    // beside a new error.
    setError({});
    setSuccess({});
    if (m_services.api.state().currentOrganisationId().isEmpty()) {
        setError(u"Organization ID missing"_s);
        co_return;
    }
    if (m_contactId.isEmpty()) {
        setError(u"Contact ID missing"_s);
        co_return;
    }
    // While saving is set, canSave() is false, so a second press of Save sends nothing.
    setSaving(true);
    // The body is built before the coroutine suspends, so edits made during the request are not
    // part of it.
    const ApiResponse res = co_await m_services.contacts.update(m_nickname, m_contactId, updateBody());
    if (!self) co_return;
    setSaving(false);
    if (!res.isSuccess()) {
        setError(failureText(res));
        co_return;
    }
    setSuccess(u"Customer updated"_s);
    m_services.router.navigate(u'/' + m_nickname + u"/contacts"_s);
}
