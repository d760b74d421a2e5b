// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Groups references to the API client, the router and the service objects so that a form's
// constructor takes one argument; it owns none of them, and forward declarations suffice because
// only references are stored.
class ApiClient;
class AttributeTypeApi;
class ContactApi;
class CountryApi;
class CurrencyApi;
class CustomFieldApi;
class CustomFieldValueApi;
class Router;

/// The service objects and the router the contact forms use, handed over
/// together (CustomerServices owns them).
class ContactFormServices {
public:
    ContactFormServices(ApiClient &api, Router &router, ContactApi &contacts, CountryApi &countries,
        CurrencyApi &currencies, AttributeTypeApi &attributeTypes, CustomFieldApi &fields,
        CustomFieldValueApi &fieldValues)
        : api(api)
        , router(router)
        , contacts(contacts)
        , countries(countries)
        , currencies(currencies)
        , attributeTypes(attributeTypes)
        , fields(fields)
        , fieldValues(fieldValues)
    { }

    // References cannot be rebound, so these objects must outlive the bundle, and the bundle must
    // outlive the forms, which hold a reference to it.
    ApiClient &api;
    Router &router;
    ContactApi &contacts;
    CountryApi &countries;
    CurrencyApi &currencies;
    AttributeTypeApi &attributeTypes;
    CustomFieldApi &fields;
    CustomFieldValueApi &fieldValues;
};
