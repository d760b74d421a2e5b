// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/contacts/details/ContactFormTexts.h"

using namespace Qt::Literals::StringLiterals;

// Returns the wording of the contact details cards as a map from text name to text, in one of two
// styles. Both maps carry the same keys, so the cards can read each text without asking which
// style is in use; a key added to one must be added to the other.
QVariantMap ContactFormTexts::detailsCards(const QString &style)
{
    // The match is exact and case-sensitive, so "Edit" gets the create wording.
    if (style == u"edit"_s) {
        return {
            { u"phonesHint"_s, u"Add multiple numbers and mark one as primary."_s },
            { u"phonesAdd"_s, u"+ Add Phone"_s },
            { u"phonesAddName"_s, u"+ Add Phone"_s },
            { u"phonePrimaryName"_s, u"Set primary phone"_s },
            { u"emailsHint"_s, u"Add multiple emails and choose a primary one."_s },
            { u"emailsAdd"_s, u"+ Add Email"_s },
            { u"emailsAddName"_s, u"+ Add Email"_s },
            { u"emailPrimaryName"_s, u"Set primary email"_s },
            { u"addressesHint"_s, u"Add multiple addresses. Use 📍 above to add at top."_s },
            { u"addressesAdd"_s, u"+ Add Address"_s },
            { u"addressesAddName"_s, u"+ Add Address"_s },
            { u"line2Caption"_s, u"Line 2"_s },
            { u"line2Placeholder"_s, u"Line 2"_s },
            { u"noCountries"_s, u"No countries"_s },
            { u"removeText"_s, u"✕"_s },
        };
    }
    // Texts that this style does not use are present as empty strings and not left out, because a
    // missing key would reach QML as undefined.
    return {
        { u"phonesHint"_s, u"Add multiple numbers, mark one as primary"_s },
        { u"phonesAdd"_s, u"Add"_s },
        { u"phonesAddName"_s, u"Add phone"_s },
        { u"phonePrimaryName"_s, u"Primary phone"_s },
        { u"emailsHint"_s, u"Add multiple emails, choose a primary one"_s },
        { u"emailsAdd"_s, u"Add"_s },
        { u"emailsAddName"_s, u"Add email"_s },
        { u"emailPrimaryName"_s, u"Primary email"_s },
        { u"addressesHint"_s, u"Add multiple addresses"_s },
        { u"addressesAdd"_s, u"Add"_s },
        { u"addressesAddName"_s, u"Add address"_s },
        { u"line2Caption"_s, u"Line 2 (optional)"_s },
        { u"line2Placeholder"_s, QString() },
        { u"noCountries"_s, u"Country"_s },
        { u"removeText"_s, QString() },
    };
}
