// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/contacts/form/ContactFormViewModel.h"

#include "core/Router.h"
#include "customers/CustomersLogging.h"
#include "customers/api/ContactApis.h"
#include "customers/contacts/form/ContactFormServices.h"
#include "customers/customfields/api/CustomFieldApis.h"

#include <QPointer>

#include <optional>

using namespace Qt::Literals::StringLiterals;

// Holds the fields and the saving state that the create and edit forms have in common, and loads
// the choices their editor offers. Setters emit fieldsChanged() for field values, while
// stateChanged() covers saving, messages and whether Save is possible. A subclass calls
// loadChoices(), which fills m_details and ends in the choicesLoaded() hook, and builds its
// request on commonBody().
ContactFormViewModel::ContactFormViewModel(
    const ContactFormServices &services, QString nickname, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_nickname(std::move(nickname))
{
    // The country id and number are taken by value so they live in the coroutine across the await;
    // after it only the answer is used, not the form.
    m_details.setPhoneChecker([this](QString countryId, QString number) -> QCoro::Task<PhoneCheck> {
        const ApiResponse res = co_await m_services.countries.validatePhone(m_nickname, countryId, number);
        co_return PhoneCheck::fromAnswer(res.status(), res.body());
    });
}

ContactFormViewModel::~ContactFormViewModel() = default;

void ContactFormViewModel::setTitle(const QString &v)
{
    // Setting the same value emits nothing, so a two-way binding does not keep triggering itself.
    if (m_title == v) return;
    m_title = v;
    Q_EMIT fieldsChanged();
}

void ContactFormViewModel::setFirstName(const QString &v)
{
    if (m_firstName == v) return;
    m_firstName = v;
    Q_EMIT fieldsChanged();
}

void ContactFormViewModel::setLastName(const QString &v)
{
    if (m_lastName == v) return;
    m_lastName = v;
    Q_EMIT fieldsChanged();
}

void ContactFormViewModel::setCompanyName(const QString &v)
{
    if (m_companyName == v) return;
    // Of the text fields only the company name affects canSave(), so it is compared before and
    // after. On a form otherwise ready, "" to "A" emits stateChanged(), "A" to "Ab" does not.
    const bool couldSave = canSave();
    m_companyName = v;
    Q_EMIT fieldsChanged();
    if (couldSave != canSave()) Q_EMIT stateChanged();
}

void ContactFormViewModel::setCode(const QString &v)
{
    if (m_code == v) return;
    m_code = v;
    Q_EMIT fieldsChanged();
}

QStringList ContactFormViewModel::titles() const
{
    return { u"Mr."_s, u"Mrs."_s, u"Ms."_s, u"Miss"_s, u"Dr."_s, u"Prof."_s, u"Mx."_s };
}

bool ContactFormViewModel::canSave() const
{
    // A name made only of spaces counts as empty.
    return !m_saving && !m_companyName.trimmed().isEmpty();
}

void ContactFormViewModel::back()
{
    m_services.router.back();
}

void ContactFormViewModel::setSaving(bool saving)
{
    if (m_saving == saving) return;
    m_saving = saving;
    // canSave() depends on m_saving, so this signal refreshes the Save button as well as the
    // saving indicator.
    Q_EMIT stateChanged();
}

void ContactFormViewModel::setError(const QString &text)
{
    if (m_error == text) return;
    m_error = text;
    Q_EMIT stateChanged();
}

void ContactFormViewModel::setSuccess(const QString &text)
{
    if (m_success == text) return;
    m_success = text;
    Q_EMIT stateChanged();
}

QString ContactFormViewModel::failureText(const ApiResponse &res)
{
    // The bracketed text is the fallback: a status of 500 without a message gives "Failed (500)".
    return res.message(u"Failed ("_s + QString::number(res.status()) + u')');
}

QCoro::Task<> ContactFormViewModel::loadChoices(bool keepLabels, bool paymentTerms, bool currencies)
{
    QPointer<ContactFormViewModel> self(this);
    const QString nick = m_nickname;
    // The label lists at once; a failed one counts as none.
    auto emails = m_services.attributeTypes.getType(nick, LabelType::Email);
    // Each task starts when it is created, so the requests overlap; the awaits below only collect
    // the answers, and their order does not matter.
    auto phones = m_services.attributeTypes.getType(nick, LabelType::Phone);
    auto addresses = m_services.attributeTypes.getType(nick, LabelType::Address);
    std::optional<QCoro::Task<ApiResponse>> terms;
    if (paymentTerms) terms.emplace(m_services.attributeTypes.getType(nick, LabelType::PaymentTerms));
    const ApiResponse emailRes = co_await emails;
    const ApiResponse phoneRes = co_await phones;
    const ApiResponse addressRes = co_await addresses;
    ApiResponse termsRes;
    if (terms) termsRes = co_await *terms;
    // One check after all the label awaits is enough, because nothing between them touches a
    // member.
    if (!self) co_return;
    const auto choices = [](const ApiResponse &res) {
        return res.isSuccess() ? LabelChoices::fromData(res.data()) : LabelChoices();
    };
    m_details.setLabelChoices(ContactDetails::Email, choices(emailRes), keepLabels);
    m_details.setLabelChoices(ContactDetails::Phone, choices(phoneRes), keepLabels);
    m_details.setLabelChoices(ContactDetails::Address, choices(addressRes), keepLabels);
    m_firstPaymentTermsId = choices(termsRes).defaultAttributeId;

    // The countries are asked for only after the labels are set, so rows can show label choices
    // before this answer arrives. A failure is only logged and leaves the countries as they were.
    const ApiResponse countries = co_await m_services.countries.getAddressPhoneFilter(nick);
    if (!self) co_return;
    if (countries.isSuccess())
        m_details.setCountries(CountryEntry::listFromJson(countries.data()));
    else
        qCWarning(lcCustomers) << "[customers] countries did not load:" << countries.message(u"no answer"_s);

    if (currencies) {
        // Held for the record; the forms offer no currency field.
        const ApiResponse list = co_await m_services.currencies.filter(nick);
        if (!self) co_return;
        if (list.isSuccess()) m_currencies = CurrencyEntry::listFromJson(list.data());
    }
    // Reached even when requests failed, so the hook means that loading ended, not that every list
    // arrived. It is skipped only when the form is gone.
    choicesLoaded();
}

QJsonObject ContactFormViewModel::commonBody(bool skipBlankRows) const
{
    // The skip flag applies to e-mails and phones; addresses are passed without it.
    return {
        { u"addresses"_s, m_details.addressEntries() },
        { u"company_name"_s, m_companyName },
        { u"emails"_s, m_details.emailEntries(skipBlankRows) },
        { u"first_name"_s, m_firstName },
        { u"last_name"_s, m_lastName },
        { u"phone_numbers"_s, m_details.phoneEntries(skipBlankRows) },
        { u"title"_s, m_title },
    };
}
