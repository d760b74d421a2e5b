// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PersistedStore.h"

#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr auto UserOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto UserOnlyDir
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Token values and anything shaped like a JWT, wherever they stand in a file
// that no longer parses: "access_token": "<value>" keeps its key and loses
// its value (also when the value runs to the end of a truncated file).
const QRegularExpression &secretFields()
{
    static const QRegularExpression re(
        uR"re(("(?:access_token|refresh_token|app_access_token)"\s*:\s*)"(?:[^"\\]|\\.)*"?)re"_s);
    return re;
}
const QRegularExpression &jwtLike()
{
    static const QRegularExpression re(uR"re(eyJ[A-Za-z0-9_-]*\.[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_-]*)?)re"_s);
    return re;
}

} // namespace

PersistedStore::PersistedStore(const QString &filePath, QObject *parent)
    : KeyValueStore(parent)
    , m_path(filePath)
{
    load();
}

QString PersistedStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/state.json"_s;
}

void PersistedStore::load()
{
    QFile file(m_path);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "[store] cannot read" << m_path << file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        setAside(bytes);
        return;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Values are strings; anything else written by hand is kept as its JSON text.
        if (it->isString())
            m_values.insert(it.key(), it->toString());
        else if (it->isObject())
            m_values.insert(it.key(),
                QString::fromUtf8(QJsonDocument(it->toObject()).toJson(QJsonDocument::Compact)));
    }
}

QByteArray PersistedStore::withoutSecrets(const QByteArray &damaged)
{
    QString text = QString::fromUtf8(damaged);
    text.replace(secretFields(), u"\\1\"\""_s);
    text.replace(jwtLike(), QString());
    return text.toUtf8();
}

void PersistedStore::setAside(const QByteArray &damaged)
{
    // One copy at most, user-only, and without the tokens: the copy is for a
    // person looking into what went wrong, not a second home for secrets.
    const QString aside = m_path + u".corrupt"_s;
    const QFileInfo info(m_path);
    const QStringList older = info.dir().entryList(
        { info.fileName() + u".corrupt.*"_s }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : older)
        QFile::remove(info.dir().filePath(name)); // numbered copies of earlier versions

    QSaveFile copy(aside);
    bool kept = false;
    if (copy.open(QIODevice::WriteOnly)) {
        copy.setPermissions(UserOnlyFile);
        copy.write(withoutSecrets(damaged));
        kept = copy.commit();
    }
    if (kept) QFile::setPermissions(aside, UserOnlyFile);
    // The damaged file goes either way; the store starts empty.
    if (!QFile::remove(m_path))
        qCWarning(lcStore) << "[store] damaged store file could not be removed:" << m_path;
    else if (kept)
        qCWarning(lcStore) << "[store] damaged store file kept as" << aside << "- starting empty";
    else
        qCWarning(lcStore) << "[store] damaged store file removed - starting empty";
}

bool PersistedStore::save()
{
    const QFileInfo info(m_path);
    QDir dir = info.dir();
    if (!dir.exists() && !dir.mkpath(u"."_s)) {
        qCWarning(lcStore) << "[store] cannot create" << dir.path();
        return false;
    }
    QFile::setPermissions(dir.path(), UserOnlyDir);

    QJsonObject object;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        object.insert(it.key(), *it);

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStore) << "[store] cannot write" << m_path << file.errorString();
        return false;
    }
    // Narrow the permissions before any byte is written.
    file.setPermissions(UserOnlyFile);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qCWarning(lcStore) << "[store] cannot write" << m_path << file.errorString();
        return false;
    }
    QFile::setPermissions(m_path, UserOnlyFile);
    return true;
}

std::optional<QString> PersistedStore::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd()) return std::nullopt;
    return *it;
}

bool PersistedStore::setValue(const QString &key, const QString &value)
{
    const auto it = m_values.constFind(key);
    if (it != m_values.constEnd() && *it == value) return true;
    const auto previous = this->value(key);
    m_values.insert(key, value);
    if (!save()) {
        // Keep memory and file in step: a failed write changes nothing.
        if (previous)
            m_values.insert(key, *previous);
        else
            m_values.remove(key);
        return false;
    }
    Q_EMIT changed(key);
    return true;
}

bool PersistedStore::remove(const QString &key)
{
    const auto previous = value(key);
    if (!previous) return true;
    m_values.remove(key);
    if (!save()) {
        m_values.insert(key, *previous);
        return false;
    }
    Q_EMIT changed(key);
    return true;
}

QStringList PersistedStore::keys() const
{
    return m_values.keys();
}
