// SPDX-License-Identifier: GPL-3.0-or-later
// The knowledge base's pickers through real QML: what they show is what the
// dialog holds, also when the choices arrive after the picker was made.
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Ombrel_KnowledgePlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_UiPlugin)

using namespace Qt::Literals::StringLiterals;

class TestKnowledgePage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pickerShowsTheHeldValue()
    {
        QQmlEngine engine;
        engine.setImportPathList({ u"qrc:/"_s, u"qrc:/qt-project.org/imports"_s,
            QLibraryInfo::path(QLibraryInfo::QmlImportsPath) });
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Ombrel.Knowledge
            KbPicker { placeholder: "Choose a product"; current: "" }
        )", QUrl(u"qrc:/test/Picker.qml"_s));
        std::unique_ptr<QObject> picker(component.create());
        QVERIFY2(picker, qPrintable(component.errorString()));
        QCOMPARE(picker->property("displayText").toString(), u"Choose a product"_s);

        // The products load later: still nothing chosen.
        const QVariantList choices { QVariantMap { { u"value"_s, u"desk"_s }, { u"label"_s, u"Desk"_s } },
            QVariantMap { { u"value"_s, u"mobile"_s }, { u"label"_s, u"Mobile"_s } } };
        picker->setProperty("choices", choices);
        QTRY_COMPARE(picker->property("currentIndex").toInt(), -1);
        QCOMPARE(picker->property("displayText").toString(), u"Choose a product"_s);

        // A value set by the dialog shows, and so does its reset.
        picker->setProperty("current", u"mobile"_s);
        QCOMPARE(picker->property("displayText").toString(), u"Mobile"_s);
        picker->setProperty("current", QString());
        QCOMPARE(picker->property("displayText").toString(), u"Choose a product"_s);
        picker->setProperty("current", u"desk"_s);
        QCOMPARE(picker->property("displayText").toString(), u"Desk"_s);
    }
};

QTEST_MAIN(TestKnowledgePage)
#include "tst_knowledge_page.moc"
