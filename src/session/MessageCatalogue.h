// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <qqmlintegration.h>

class KeyValueStore;

/// The interface's own labels in "en" and "ar". A key missing in the current
/// locale falls back to "en", and to the key itself after that. Arabic lays
/// the interface out right to left.
class MessageCatalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString locale READ locale WRITE setLocale NOTIFY localeChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY localeChanged)
public:
    /// The initial locale is the stored "language", else the system's, else "en".
    explicit MessageCatalogue(const KeyValueStore &persisted, QObject *parent = nullptr);

    static QStringList locales() { return { QStringLiteral("en"), QStringLiteral("ar") }; }
    /// "ar_EG" and "ar-EG" become "ar"; unsupported locales become "en".
    static QString supportedLocale(const QString &code);

    QString locale() const { return m_locale; }
    void setLocale(const QString &code);
    bool rightToLeft() const { return m_locale == QLatin1String("ar"); }

    Q_INVOKABLE QString t(const QString &key) const;

Q_SIGNALS:
    void localeChanged();

private:
    QString m_locale;
};
