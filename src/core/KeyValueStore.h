// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <optional>

/// A string key-value store. Values are strings; JSON values are read with a
/// tolerant parse (a missing key or a value that does not parse is absent).
class KeyValueStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<QString> value(const QString &key) const = 0;
    /// Returns false when the value could not be written (storage unavailable).
    virtual bool setValue(const QString &key, const QString &value) = 0;
    virtual bool remove(const QString &key) = 0;
    virtual QStringList keys() const = 0;

    bool contains(const QString &key) const { return value(key).has_value(); }
    /// The value, or an empty string when absent.
    QString text(const QString &key) const { return value(key).value_or(QString()); }
    /// The value parsed as a JSON object; absent when missing or not an object.
    std::optional<QJsonObject> jsonObject(const QString &key) const;
    bool setJson(const QString &key, const QJsonObject &object);

    /// Whether the store has its content: a store that opens in the background
    /// (the keychain) is not ready until it has answered, and says so with
    /// readyChanged(). Until then its reads may miss what it holds.
    virtual bool isReady() const { return true; }

Q_SIGNALS:
    void changed(const QString &key);
    void readyChanged();
};

/// The session store: lives as long as the process.
class SessionStore : public KeyValueStore {
    Q_OBJECT
public:
    using KeyValueStore::KeyValueStore;
    std::optional<QString> value(const QString &key) const override;
    bool setValue(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;
    QStringList keys() const override;

private:
    QHash<QString, QString> m_values;
};
