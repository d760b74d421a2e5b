// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QVariantMap>
#include <qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

/// The wording of the contact details cards. The create forms (contacts and
/// customer organisations) and the edit forms word the same cards
/// differently; ContactDetailsEditor.qml takes one of these maps as `texts`.
namespace ContactFormTexts {
/// "create" or "edit" (anything else: "create").
QVariantMap detailsCards(const QString &style);
} // namespace ContactFormTexts

/// ContactFormTexts for QML.
class ContactFormWording : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ContactFormWording(QObject *parent = nullptr)
        : QObject(parent)
    { }
    static ContactFormWording *create(QQmlEngine *, QJSEngine *) { return new ContactFormWording; }

    Q_INVOKABLE QVariantMap detailsCards(const QString &style) const
    {
        return ContactFormTexts::detailsCards(style);
    }
};
