// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KeyValueStore.h"

#include <QJsonDocument>

// Layers JSON objects over string values and implements the in-memory session store. The JSON
// helpers go through the virtual value and setValue, so each store applies its own change signals
// and failure results to them.
std::optional<QJsonObject> KeyValueStore::jsonObject(const QString &key) const
{
    const auto raw = value(key);
    if (!raw) return std::nullopt;
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(raw->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

bool KeyValueStore::setJson(const QString &key, const QJsonObject &object)
{
    return setValue(key, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

std::optional<QString> SessionStore::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd()) return std::nullopt;
    return *it;
}

bool SessionStore::setValue(const QString &key, const QString &value)
{
    const auto it = m_values.constFind(key);
    // Writing an equal value succeeds silently, so a listener that writes the same value back does
    // not loop.
    if (it != m_values.constEnd() && *it == value) return true;
    m_values.insert(key, value);
    Q_EMIT changed(key);
    return true;
}

bool SessionStore::remove(const QString &key)
{
    // Removing an absent key also succeeds, but emits nothing.
    if (m_values.remove(key)) Q_EMIT changed(key);
    return true;
}

QStringList SessionStore::keys() const
{
    return m_values.keys();
}
