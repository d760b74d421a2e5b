// SPDX-License-Identifier: GPL-3.0-or-later
// CustomFieldInput through real QML: the control each field type gets, the
// caption, placeholder and tooltip, and the multi-select and checkbox values
// as a screen reader presses them. The details editor's country pickers show
// each row's own country.
#include "customers/contacts/details/ContactDetails.h"
#include "support/Accessibility.h"

#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The QML modules are linked in as static plugins. Nothing in C++ refers to them, so without these
// lines the linker could drop them and the Ombrel imports below would fail at run time.
Q_IMPORT_QML_PLUGIN(Ombrel_CustomersPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_UiPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

// Three active options and one inactive. The tests lean on both the count and the order: pickers
// and check boxes are expected to show 3 entries, and index 2 is Gamma with the value "c".
QVariantList options()
{
    auto option = [](const QString &label, const QString &value, bool active = true) {
        return QVariantMap { { u"label"_s, label }, { u"value"_s, value }, { u"color"_s, QString() },
            { u"isActive"_s, active } };
    };
    return { option(u"Alpha"_s, u"a"_s), option(u"Beta"_s, u"b"_s), option(u"Gamma"_s, u"c"_s),
        option(u"Old"_s, u"old"_s, false) };
}

// The items under \a root that are shown and have \a className in their meta class name.
QList<QQuickItem *> itemsOf(QQuickItem *root, const char *className)
{
    // A hidden child is skipped with its whole subtree. The class name is matched as a substring,
    // because QML types carry generated prefixes and suffixes around the plain name. A match is
    // still searched further, so a match nested inside another counts as well.
    QList<QQuickItem *> out;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible()) continue;
        if (QByteArray(child->metaObject()->className()).contains(className)) out.append(child);
        out += itemsOf(child, className);
    }
    return out;
}

} // namespace

// One engine and one shown window serve all tests. Each test, and each data row, makes its own
// item and drops it when it returns, so no field state passes from one to the next.
class TestCustomerInput : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    // Declared after the engine, so it is destroyed before it.
    std::unique_ptr<QQuickWindow> m_window;

    // Builds a CustomFieldInput with the given properties already set when it completes, and
    // places it in the shared window. The caller owns the result: setParentItem sets only the
    // visual parent. Null when the QML did not compile or create, so callers check it first.
    std::unique_ptr<QQuickItem> make(const QVariantMap &props)
    {
        QQmlComponent component(&m_engine);
        // The handler stands in for the form around the field: it writes each edit back to value
        // and logs it in sent. The log is assigned anew with concat, since a push into the
        // existing array would not signal a change of the property.
        component.setData(R"(
            import QtQuick
            import Ombrel.Customers
            CustomFieldInput {
                width: 400
                property var sent: []
                onEdited: (v) => { value = v; sent = sent.concat([v]) }
            })",
            QUrl(u"qrc:/test/Input.qml"_s));
        // Prints the QML error, because the caller's QVERIFY(item) would only report a null
        // pointer.
        if (!component.isReady()) qWarning() << component.errorString();
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(props));
        if (item) item->setParentItem(m_window->contentItem());
        return std::unique_ptr<QQuickItem>(item);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // This replaces the engine's default list rather than adding to it, so the directory with
        // Qt's own modules has to be named again.
        m_engine.setImportPathList({ u"qrc:/"_s, u"qrc:/qt-project.org/imports"_s,
            QLibraryInfo::path(QLibraryInfo::QmlImportsPath) });
        // Shown once for the whole class. If it is not exposed, the failure here keeps all the
        // tests from running.
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(500, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void controlPerType_data()
    {
        QTest::addColumn<QString>("fieldType");
        QTest::addColumn<QByteArray>("control");
        QTest::newRow("text") << u"text"_s << QByteArray("TextField");
        QTest::newRow("email") << u"email"_s << QByteArray("TextField");
        QTest::newRow("phone") << u"phone"_s << QByteArray("TextField");
        QTest::newRow("url") << u"url"_s << QByteArray("TextField");
        QTest::newRow("number") << u"number"_s << QByteArray("TextField");
        QTest::newRow("decimal") << u"decimal"_s << QByteArray("TextField");
        QTest::newRow("date") << u"date"_s << QByteArray("TextField");
        QTest::newRow("datetime") << u"datetime"_s << QByteArray("TextField");
        QTest::newRow("multi_line") << u"multi_line"_s << QByteArray("TextArea");
        QTest::newRow("select") << u"select"_s << QByteArray("ComboBox");
        QTest::newRow("radio") << u"radio"_s << QByteArray("ComboBox");
        QTest::newRow("multi_select") << u"multi_select"_s << QByteArray("CheckBox");
        QTest::newRow("checkbox") << u"checkbox"_s << QByteArray("CheckBox");
        // An empty control name means that no control is expected. Caption mark and tooltip are
        // still checked for this row before the test returns early.
        QTest::newRow("unknown type") << u"signature"_s << QByteArray();
    }

    void controlPerType()
    {
        QFETCH(QString, fieldType);
        QFETCH(QByteArray, control);
        // Each type gets the full set of properties, including ones it has no use for, such as
        // options on a text field.
        auto item = make({ { u"label"_s, u"Plan"_s }, { u"fieldType"_s, fieldType },
            { u"required"_s, true }, { u"placeholder"_s, u"Pick one"_s },
            { u"tooltip"_s, u"Shown under"_s }, { u"options"_s, options() } });
        QVERIFY(item);
        QQuickItem *shown = item->property("control").value<QQuickItem *>();
        bool sawStar = false, sawTooltip = false;
        // findChildren follows QObject ownership, not the visual tree, so visibility is checked
        // for each item. An item without a text property yields an empty string here and simply
        // does not match.
        for (QQuickItem *child : item->findChildren<QQuickItem *>()) {
            if (!child->isVisible()) continue;
            sawStar = sawStar || child->property("text").toString() == u"*"_s;
            sawTooltip = sawTooltip || child->property("text").toString() == u"Shown under"_s;
        }
        QVERIFY(sawStar);
        QVERIFY(sawTooltip);
        QCOMPARE(item->property("kind").toString().isEmpty(), control.isEmpty());
        if (control.isEmpty()) {
            QVERIFY(!shown);
            return;
        }
        QVERIFY(shown);
        // The boxes are named by their options and not by the caption, so this type leaves before
        // the caption lookup below.
        if (fieldType == u"multi_select") {
            // One box per active option, named by it.
            QCOMPARE(itemsOf(item.get(), "CheckBox").size(), 3);
            QVERIFY(Accessibility::find(item.get(), u"Beta"_s));
            QVERIFY(!Accessibility::find(item.get(), u"Old"_s));
            return;
        }
        // The control itself carries the caption (and the required mark) as its name.
        QQuickItem *named = Accessibility::find(item.get(), u"Plan (required)"_s);
        QVERIFY(named);
        QVERIFY2(QByteArray(named->metaObject()->className()).contains(control),
            named->metaObject()->className());
        // From here the checks read the item that the accessible name led to, which is the one a
        // screen reader would operate.
        shown = named;
        if (control == "TextField" || control == "TextArea") {
            const QString placeholder = shown->property("placeholderText").toString();
            // The two types starting with "date" may show a placeholder of their own, so whatever
            // they show is accepted. The other text types must show the given one.
            QCOMPARE(placeholder, fieldType.startsWith(u"date"_s) ? placeholder : u"Pick one"_s);
        }
        if (control == "ComboBox") {
            // The picker shows the placeholder until something is chosen, then the label.
            QCOMPARE(shown->property("displayText").toString(), u"Pick one"_s);
            // Four options less the inactive one. The placeholder is therefore not a row of the
            // list.
            QCOMPARE(shown->property("count").toInt(), 3);
            item->setProperty("value", u"b"_s);
            QCOMPARE(shown->property("displayText").toString(), u"Beta"_s);
        }
    }

    void pickerWithoutPlaceholder()
    {
        auto item = make({ { u"label"_s, u"Plan"_s }, { u"fieldType"_s, u"select"_s },
            { u"options"_s, options() } });
        QVERIFY(item);
        QQuickItem *box = item->property("control").value<QQuickItem *>();
        QCOMPARE(box->property("displayText").toString(), u"Select option"_s);
        // Invoking the signal runs the handler as a user's choice would, without opening the
        // popup. Index 2 counts active options from 0, so it stands for Gamma and the value
        // becomes "c".
        QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 2)));
        QCOMPARE(item->property("value").toString(), u"c"_s);
    }

    void multiSelectAddsAndRemovesInOrder()
    {
        auto item = make({ { u"label"_s, u"Tags"_s }, { u"fieldType"_s, u"multi_select"_s },
            { u"value"_s, u"a,b"_s }, { u"options"_s, options() } });
        QVERIFY(item);
        // These pointers are read again after every change below, so the boxes have to survive a
        // change of value. If the field rebuilt them, the pointers would dangle.
        QQuickItem *alpha = Accessibility::find(item.get(), u"Alpha"_s);
        QQuickItem *gamma = Accessibility::find(item.get(), u"Gamma"_s);
        QVERIFY(alpha && gamma);
        QVERIFY(alpha->property("checked").toBool());
        QVERIFY(!gamma->property("checked").toBool());

        // The value is a comma-separated list. Removing "a" from "a,b" leaves "b" without a stray
        // comma, and adding "c" then gives "b,c".
        QVERIFY(Accessibility::press(alpha));
        QCOMPARE(item->property("value").toString(), u"b"_s);
        QVERIFY(Accessibility::press(gamma));
        QCOMPARE(item->property("value").toString(), u"b,c"_s);
        QVERIFY(!alpha->property("checked").toBool());
        QVERIFY(gamma->property("checked").toBool());
        // A value set from outside shows in the boxes.
        item->setProperty("value", u"a"_s);
        // This comes after two presses, so it also shows that pressing a box does not cut it off
        // from the field's value.
        QVERIFY(alpha->property("checked").toBool());
        QVERIFY(!gamma->property("checked").toBool());
    }

    void checkboxIsTrueOrFalse()
    {
        // The value is the text "true" or "false", not a boolean, both coming in and going out.
        auto item = make({ { u"label"_s, u"Reproducible"_s }, { u"fieldType"_s, u"checkbox"_s },
            { u"value"_s, u"false"_s } });
        QVERIFY(item);
        QQuickItem *box = Accessibility::find(item.get(), u"Reproducible"_s);
        QVERIFY(box);
        QVERIFY(!box->property("checked").toBool());
        QVERIFY(Accessibility::press(box));
        QCOMPARE(item->property("value").toString(), u"true"_s);
        QVERIFY(Accessibility::press(box));
        QCOMPARE(item->property("value").toString(), u"false"_s);
        // Exactly one edit for each press. The initial "false" is not reported as an edit.
        QCOMPARE(item->property("sent").toStringList(), QStringList({ u"true"_s, u"false"_s }));
        item->setProperty("value", u"true"_s);
        QVERIFY(box->property("checked").toBool());
    }

    void pickersShowEachRowsOwnChoice()
    {
        // The rows are there before the countries arrive, as on an edit form.
        ContactDetails details;
        // One row with a country and one without, to tell a real match from a fallback to the
        // first entry.
        ContactPhone france;
        france.attributeId = u"p-office"_s;
        france.countryId = u"fr"_s;
        france.number = u"+33 1 23 45 67 89"_s;
        ContactPhone none;
        none.number = u"555"_s;
        details.setPhones({ france, none });
        QQmlComponent component(&m_engine);
        component.setData(R"(
            import QtQuick
            import Ombrel.Customers
            ContactDetailsEditor { width: 900; showMap: false })",
            QUrl(u"qrc:/test/Editor.qml"_s));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The editor holds a plain pointer to details. As it is declared later, it is destroyed
        // first and does not outlive what it points to.
        std::unique_ptr<QQuickItem> editor(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { u"details"_s, QVariant::fromValue(&details) } })));
        QVERIFY(editor);
        editor->setParentItem(m_window->contentItem());
        const auto country = [](const QString &id, const QString &name, const QString &code) {
            return CountryEntry::fromJson({ { u"id"_s, id }, { u"name"_s, name }, { u"phone_number_code"_s, code } });
        };
        // France is second on purpose: a picker that fell back to the first entry would show index
        // 0, Germany, and fail.
        details.setCountries({ country(u"de"_s, u"Germany"_s, u"+49"_s), country(u"fr"_s, u"France"_s, u"+33"_s) });
        LabelChoices labels;
        // Office is second for the same reason, and the default is the other choice, Home.
        labels.choices = { { u"p-home"_s, u"Home"_s }, { u"p-office"_s, u"Office"_s } };
        labels.defaultAttributeId = u"p-home"_s;
        details.setLabelChoices(ContactDetails::Phone, labels, true);
        // The first row's name has no number; the second row's ends in 2.
        QQuickItem *first = Accessibility::find(editor.get(), u"Phone country"_s);
        QQuickItem *second = Accessibility::find(editor.get(), u"Phone country 2"_s);
        QVERIFY(first && second);
        // Retried, since the picker may settle only after the event loop has run. The plain
        // comparisons that follow rely on this wait.
        QTRY_COMPARE(first->property("currentIndex").toInt(), 1);
        QCOMPARE(first->property("displayText").toString(), u"France"_s);
        // A row without a country shows none, not the first of the list.
        QCOMPARE(second->property("currentIndex").toInt(), -1);
        QCOMPARE(second->property("displayText").toString(), u"Country"_s);
        // The same for the labels: the row's own, not the first choice.
        QQuickItem *label = Accessibility::find(editor.get(), u"Phone label"_s);
        QVERIFY(label);
        QTRY_COMPARE(label->property("displayText").toString(), u"Office"_s);
    }
};

// The test class is declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestCustomerInput)
#include "tst_customers_input.moc"
