// SPDX-License-Identifier: GPL-3.0-or-later
// Attribute and custom field records, the definition write body and the
// rules of the custom field input.
#include "customers/customfields/input/CustomFieldFormModel.h"
#include "customers/customfields/input/CustomFieldInputRules.h"
#include "customers/customfields/records/AttributeRecords.h"
#include "customers/customfields/records/CustomFieldRecords.h"
#include "customers/customfields/records/CustomFieldWrite.h"
#include "service/CustomFieldValue.h"
#include "tickets/records/TicketRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// JSON fixtures live apart: moc cannot read raw string literals.
namespace fixtures {
// The three page templates below are each filled with this same item list through QString::arg, so
// one set of items is parsed out of every envelope.
const char *pageItems();
const char *pageInDataData();
const char *pageInData();
const char *pageInBody();
const char *definitionsWithAlternatives();
const char *valuesWithIdSpellings();
const char *ticketWithFieldId();
const char *storedSelectDefinition();
const char *expectedWriteBody();
const char *formDefinitions();
} // namespace fixtures

namespace {
// Malformed text gives a null document and so an empty object, which means a broken fixture shows
// up as a failed comparison, not as a parse error.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
// The text is wrapped in brackets and taken out again as element 0, so a fixture can be any JSON
// value and not just a whole document. Malformed text ends as an undefined value, because at(0) on
// an empty array returns that.
QJsonValue val(const char *json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}
} // namespace

// Each private slot is a test that Qt Test finds through moc. A slot whose name ends in _data
// fills a table, and the slot with the matching name then runs once per row, reading the columns
// with QFETCH.
class TestCustomerFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows pin each number to its name, since requests carry the number while records may
    // carry either form.
    void attributeTypesBothWays_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << u"Email"_s;
        QTest::newRow("1") << 1 << u"Phone Number"_s;
        QTest::newRow("2") << 2 << u"Address"_s;
        QTest::newRow("3") << 3 << u"Tag"_s;
        QTest::newRow("4") << 4 << u"Unit"_s;
        QTest::newRow("5") << 5 << u"Payment Terms"_s;
    }
    void attributeTypesBothWays()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QCOMPARE(AttributeType::name(number), name);
        QCOMPARE(AttributeType::number(name), number);
        // Lookup by name ignores case: "EMAIL" still gives 0.
        QCOMPARE(AttributeType::number(name.toUpper()), number);
        // A record may hold the type as a number or as its name, and both must end as the same
        // number.
        QCOMPARE(AttributeType::fromJson(QJsonValue(number)), number);
        QCOMPARE(AttributeType::fromJson(QJsonValue(name)), number);
    }

    void attributeEnumsOutsideTheTables()
    {
        // 6 is one past the last type. A number without a name gives an empty string, while a name
        // without a number gives nullopt, so 0 (Email) cannot be mistaken for "not found".
        QCOMPARE(AttributeType::name(6), QString());
        QCOMPARE(AttributeType::number(u"Colour"_s), std::nullopt);
        // A JSON number is checked against the table too and not passed through as it came.
        QCOMPARE(AttributeType::fromJson(QJsonValue(9)), std::nullopt);
        QCOMPARE(AttributeEntryType::number(u"Custom"_s), 1);
        QCOMPARE(AttributeEntryStatus::number(u"Inactive"_s), 1);
        QCOMPARE(AttributeEntryStatus::name(0), u"Active"_s);
    }

    void attributePageShapes_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        const char *items = fixtures::pageItems();
        // The totals are independent of the item list: one item is parsed in every row, yet this
        // one expects 11 entries on 2 pages. They have to come from the envelope's paging data.
        QTest::newRow("data.data")
            << QString::fromLatin1(fixtures::pageInDataData()).arg(QLatin1String(items)) << 11 << 2;
        QTest::newRow("data")
            << QString::fromLatin1(fixtures::pageInData()).arg(QLatin1String(items)) << 21 << 3;
        QTest::newRow("body")
            << QString::fromLatin1(fixtures::pageInBody()).arg(QLatin1String(items)) << 1 << 1;
    }
    void attributePageShapes()
    {
        QFETCH(QString, body);
        QFETCH(int, total);
        QFETCH(int, pages);
        const AttributePage page
            = AttributePage::fromBody(QJsonDocument::fromJson(body.toUtf8()).object());
        // QCOMPARE leaves the function when it fails, so first() below is not reached with an
        // empty list.
        QCOMPARE(page.items.size(), 1);
        QCOMPARE(page.total, total);
        QCOMPARE(page.totalPages, pages);
        const Attribute &a = page.items.first();
        QCOMPARE(a.entryType, u"Custom"_s); // a number read as its name
        // The search text is one lower-case string holding the names of the type, entry type and
        // status, which lets a lower-cased search term match any of them.
        QCOMPARE(a.searchText(), u"work tag custom active"_s);
    }

    void definitionReadsItsAlternatives()
    {
        const QList<CustomFieldDefinition> list
            = CustomFieldDefinition::listFromData(val(fixtures::definitionsWithAlternatives()));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).id, u"a"_s); // in sort order
        // Both records go through the same reader, so the checks on this one and on b together
        // cover the alternative spellings.
        QVERIFY(list.at(0).isRequired);
        QCOMPARE(list.at(0).entryStatus, 1);
        const CustomFieldDefinition &b = list.at(1);
        QCOMPARE(b.label, u"Second"_s);
        // Here label and value are the same text, the third part is empty and the option counts as
        // active.
        QCOMPARE(b.options.at(0), CustomFieldOption(u"Plain"_s, u"Plain"_s, QString(), true));
        QVERIFY(!b.options.at(1).isActive);
        // Inactive options stay in the full list, because a later write must send them back, but
        // activeOptions() leaves them out.
        QCOMPARE(b.activeOptions().size(), 1);
    }

    void valueEntriesReadEveryIdSpelling()
    {
        const auto entries
            = CustomFieldValueEntry::listFromData(val(fixtures::valuesWithIdSpellings()));
        // Values are held as text whatever they stand for, so "3" and "true" are strings here. An
        // entry with an empty value is kept in its place and not dropped.
        QCOMPARE(entries,
            (QList<CustomFieldValueEntry> { { u"d1"_s, u"x"_s }, { u"d2"_s, u"3"_s },
                { u"d3"_s, u"true"_s }, { u"d4"_s, QString() } }));
        // The ticket record reads them the same way.
        const Ticket t = Ticket::fromJson(obj(fixtures::ticketWithFieldId()));
        QCOMPARE(t.customFieldValues.first().fieldDefinitionId, u"d2"_s);
        QCOMPARE(t.customFieldValues.first().displayValue, u"v"_s);
    }

    void optionValues_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        // Any run of white space, the tab included, becomes one underscore, and the letters are
        // lower-cased.
        QTest::newRow("three words, runs of spaces, capitals")
            << u"Very   Important\tCustomer"_s << u"very_important_customer"_s;
        QTest::newRow("one word") << u"Gold"_s << u"gold"_s;
        // Letters outside ASCII are kept as they are and not replaced or dropped.
        QTest::newRow("non-ascii") << u"Größe XL"_s << u"größe_xl"_s;
    }
    void optionValues()
    {
        QFETCH(QString, label);
        QFETCH(QString, value);
        QCOMPARE(CustomFieldDraft::optionValue(label), value);
    }

    void writeBodyKeepsStoredOptions()
    {
        CustomFieldDefinition d
            = CustomFieldDefinition::fromJson(obj(fixtures::storedSelectDefinition()));
        CustomFieldDraft draft = CustomFieldDraft::fromDefinition(d);
        // Just a label and a colour are given. The value is left to writeBody, which derives it
        // from the label, while options read from the definition keep the value they were stored
        // with.
        draft.options.append({ u"New  Tier"_s, u"#000000"_s });
        const QJsonObject body = draft.writeBody(u"contact"_s);
        QCOMPARE(body, obj(fixtures::expectedWriteBody()));

        // A type without options sends an empty list, whatever the draft held.
        draft.fieldType = u"text"_s;
        // The draft still holds its options at this point, so the empty list follows from the
        // changed type alone.
        QCOMPARE(draft.writeBody(u"contact"_s).value(u"options"_s).toArray(), QJsonArray());
    }

    void optionLabelsThatWouldBreakValues_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("refused");
        // A multi-select value is its chosen options joined by commas, so a comma inside an option
        // would split it in two.
        QTest::newRow("comma") << u"a,b"_s << true;
        QTest::newRow("same label") << u"Gold"_s << true;
        // Surrounding spaces and case do not make a label new: " gold " collides with "Gold".
        QTest::newRow("same label, other case") << u" gold "_s << true;
        // The texts differ, but both derive silver_star, and two options with one value could not
        // be told apart in a stored record.
        QTest::newRow("same derived value") << u"Silver   Star"_s << true;
        QTest::newRow("new") << u"Bronze"_s << false;
    }
    void optionLabelsThatWouldBreakValues()
    {
        QFETCH(QString, label);
        QFETCH(bool, refused);
        CustomFieldDraft draft;
        draft.fieldType = u"multi_select"_s;
        draft.options = { { u"Gold"_s, {} }, { u"Silver Star"_s, {} } };
        // An empty message means the label is accepted, hence the negation before comparing with
        // refused.
        QCOMPARE(!draft.optionLabelError(label).isEmpty(), refused);
        // Appending directly goes round optionLabelError, so the check of the whole draft has to
        // find the same clash by itself.
        draft.options.append({ label, {} });
        QCOMPARE(!draft.validationError().isEmpty(), refused);
    }

    void inputKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("kind");
        // Several types share one kind of input, such as email, phone and url with plain text. The
        // last row is an unknown type, which gives an empty kind and not a text input.
        const std::pair<const char *, const char *> rows[]
            = { { "text", "text" }, { "email", "text" }, { "phone", "text" }, { "url", "text" },
                  { "multi_line", "textarea" }, { "number", "number" }, { "decimal", "number" },
                  { "date", "date" }, { "datetime", "datetime" }, { "select", "choice" },
                  { "radio", "choice" }, { "multi_select", "multi" }, { "checkbox", "check" },
                  { "colour", "" } };
        // The type doubles as the row's name in the test report.
        for (const auto &[type, kind] : rows)
            QTest::newRow(type) << QString::fromLatin1(type) << QString::fromLatin1(kind);
    }
    void inputKinds()
    {
        QFETCH(QString, type);
        QFETCH(QString, kind);
        QCOMPARE(CustomFieldInputRules::inputKind(type), kind);
    }

    void multiSelectAndCheckbox()
    {
        using namespace CustomFieldInputRules;
        QString v = u"a,b"_s;
        // The flag states the wanted end state, so the call does not flip whatever is there. The
        // new text is returned.
        v = multiToggled(v, u"a"_s, false);
        QCOMPARE(v, u"b"_s);
        v = multiToggled(v, u"c"_s, true);
        QCOMPARE(v, u"b,c"_s);
        // Switching on an entry that is already present changes nothing.
        QCOMPARE(multiToggled(v, u"c"_s, true), u"b,c"_s); // once
        QVERIFY(multiContains(v, u"c"_s));
        // Whole entries are compared, not substrings, so "bc" does not contain "b".
        QVERIFY(!multiContains(u"bc"_s, u"b"_s));
        // The first entry must not get a leading comma.
        QCOMPARE(multiToggled(QString(), u"x"_s, true), u"x"_s);
        QVERIFY(checkChecked(u"true"_s));
        // Other words that could mean yes do not tick the box; checkValue writes "false" for an
        // unticked one.
        QVERIFY(!checkChecked(u"yes"_s));
        QCOMPARE(checkValue(false), u"false"_s);
    }

    void pickerText()
    {
        const QList<CustomFieldOption> opts { { u"Gold"_s, u"gold"_s } };
        QCOMPARE(CustomFieldInputRules::pickerText(u"gold"_s, opts, u"Pick"_s), u"Gold"_s);
        // A value whose option no longer exists is shown as itself, so the user still sees what is
        // stored.
        QCOMPARE(CustomFieldInputRules::pickerText(u"gone"_s, opts, u"Pick"_s), u"gone"_s);
        QCOMPARE(CustomFieldInputRules::pickerText({}, opts, u"Pick"_s), u"Pick"_s);
        // With neither a value nor a placeholder, a built-in text is used.
        QCOMPARE(CustomFieldInputRules::pickerText({}, opts, {}), u"Select option"_s);
    }

    void formModelFillsDefaultsAndEdits()
    {
        CustomFieldFormModel model;
        // Fill::Defaults puts each definition's default value into its field.
        model.setDefinitions(CustomFieldDefinition::listFromData(val(fixtures::formDefinitions())),
            CustomFieldFormModel::Fill::Defaults);
        QCOMPARE(model.value(0), u"hello"_s);
        const QVariantList offered
            = model.data(model.index(1), CustomFieldFormModel::OptionsRole).toList();
        QCOMPARE(offered.size(), 1); // inactive options are not offered
        model.setValue(1, u"x"_s);
        // Entries follow the order of the definitions and carry the current value, whether it came
        // from a default or from an edit.
        QCOMPARE(model.entries(),
            (QList<CustomFieldValueEntry> { { u"a"_s, u"hello"_s }, { u"b"_s, u"x"_s } }));
        // Stored values replace the whole state: field a has none, so its "hello" is cleared and
        // not kept beside the stored "y".
        model.setStoredValues({ { u"b"_s, u"y"_s } });
        QCOMPARE(model.value(0), QString());
        QCOMPARE(model.value(1), u"y"_s);
    }
};

// Runs under a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCustomerFields)
#include "tst_customers_fields.moc"
