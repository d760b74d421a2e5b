// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SecretStore.h"

#include "core/Logging.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <qcorosignal.h>
#include <qt6keychain/keychain.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// All secrets live in one keychain entry, so a change is one write.
const QString KeychainService = u"io.ombrel.ombreldesk"_s;
const QString KeychainKey = u"session-tokens"_s;
// Upper limit for the wait in open(); a keychain that has not answered by then counts as absent.
constexpr auto ProbeTimeout = std::chrono::seconds(5);
} // namespace

SecretStore::SecretStore(KeyValueStore &fallback, QObject *parent)
    : KeyValueStore(parent)
    , m_fallback(fallback)
{ }

QStringList SecretStore::secretKeys()
{
    return { u"access_token"_s, u"refresh_token"_s, u"app_access_token"_s };
}

bool SecretStore::isSecretKey(const QString &key)
{
    return secretKeys().contains(key);
}

QCoro::Task<SecretStore::Backend> SecretStore::open(bool tryKeychain)
{
    // File stays the backend while the probe runs, so reads and writes made during the wait go to
    // m_fallback.
    m_backend = Backend::File;
    if (!tryKeychain) {
        setReady();
        co_return m_backend;
    }

    // The store can be destroyed while this coroutine is suspended; the guarded pointer shows that
    // after the wait, before any member is touched.
    QPointer<SecretStore> self(this);
    auto *job = new QKeychain::ReadPasswordJob(KeychainService);
    // The job must outlive its finished signal, as its error and data are read afterwards; both
    // paths below delete it themselves.
    job->setAutoDelete(false);
    job->setKey(KeychainKey);
    job->setInsecureFallback(false);
    // Starting from the event loop lets the co_await below connect to finished first; a job that
    // finished at once would otherwise be missed.
    QTimer::singleShot(0, job, &QKeychain::Job::start);
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, ProbeTimeout);
    if (!self) {
        job->deleteLater();
        co_return Backend::File;
    }
    const auto error = job->error();
    const QByteArray stored = job->binaryData();
    job->deleteLater();
    // EntryNotFound means that a keychain answered but holds no tokens yet, as on a first run. It
    // counts as success, and the empty data then parses to an empty object.
    if (!finished || (error != QKeychain::NoError && error != QKeychain::EntryNotFound)) {
        qCInfo(lcStore) << "[store] no keychain answered; tokens stay in the user-only store file";
        setReady();
        co_return m_backend;
    }

    // No co_await follows, so loading the cache, moving tokens and announcing them run in one go
    // on this thread.
    m_backend = Backend::Keychain;
    const QJsonObject object = QJsonDocument::fromJson(stored).object();
    for (const QString &key : secretKeys()) {
        if (const auto v = object.value(key); v.isString() && !v.toString().isEmpty())
            m_cache.insert(key, v.toString());
    }
    // Tokens left in the file by a run without keychain move into the keychain.
    bool moved = false;
    for (const QString &key : secretKeys()) {
        if (const auto v = m_fallback.value(key)) {
            // A token already in the keychain wins and the file's copy only fills a gap; in both
            // cases the key leaves the file.
            if (!m_cache.contains(key)) m_cache.insert(key, *v);
            m_fallback.remove(key);
            moved = true;
        }
    }
    if (moved) writeToKeychain();
    // Reads now come from the cache instead of the file, so each secret key is announced, with or
    // without a value. This happens before setReady(), so listeners to readyChanged() find the
    // values in place.
    for (const QString &key : secretKeys())
        Q_EMIT changed(key);
    setReady();
    co_return m_backend;
}

void SecretStore::setReady()
{
    // A second open() must not announce readiness again; readyChanged() goes out at most once.
    if (m_ready) return;
    m_ready = true;
    Q_EMIT readyChanged();
}

std::optional<QString> SecretStore::value(const QString &key) const
{
    if (m_backend == Backend::File) return m_fallback.value(key);
    const auto it = m_cache.constFind(key);
    if (it == m_cache.constEnd()) return std::nullopt;
    return *it;
}

bool SecretStore::setValue(const QString &key, const QString &value)
{
    if (m_backend == Backend::File) {
        const bool ok = m_fallback.setValue(key, value);
        if (ok) Q_EMIT changed(key);
        return ok;
    }
    // The contains() test tells a missing key from a stored empty text, as value() gives an empty
    // string for both. An unchanged value costs no keychain write.
    if (m_cache.value(key) == value && m_cache.contains(key)) return true;
    m_cache.insert(key, value);
    writeToKeychain();
    Q_EMIT changed(key);
    // True means that the cache holds the value; the keychain job ends later and its failure only
    // reaches the log.
    return true;
}

bool SecretStore::remove(const QString &key)
{
    if (m_backend == Backend::File) {
        // Asked before the removal, since afterwards it can't be known whether changed() is due.
        const bool had = m_fallback.contains(key);
        const bool ok = m_fallback.remove(key);
        if (ok && had) Q_EMIT changed(key);
        return ok;
    }
    if (!m_cache.remove(key)) return true;
    writeToKeychain();
    Q_EMIT changed(key);
    return true;
}

QStringList SecretStore::keys() const
{
    if (m_backend == Backend::File) {
        QStringList present;
        // The fallback also holds keys that are not secrets, so only the secret ones are looked
        // up.
        for (const QString &key : secretKeys())
            if (m_fallback.contains(key)) present << key;
        return present;
    }
    return m_cache.keys();
}

void SecretStore::writeToKeychain()
{
    // The whole cache is written each time; jobs run in the order they start,
    // so the last write wins and always holds the newest state.
    QJsonObject object;
    for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it)
        object.insert(it.key(), *it);
    QKeychain::Job *job = nullptr;
    // With no tokens left the entry itself is deleted instead of storing an empty object.
    if (object.isEmpty()) {
        auto *del = new QKeychain::DeletePasswordJob(KeychainService);
        job = del;
    } else {
        auto *write = new QKeychain::WritePasswordJob(KeychainService);
        write->setBinaryData(QJsonDocument(object).toJson(QJsonDocument::Compact));
        job = write;
    }
    job->setKey(KeychainKey);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    // The handler captures nothing and the job deletes itself, so a write still running when the
    // store is destroyed can finish. EntryNotFound is no failure here: a delete then has nothing
    // to do.
    QObject::connect(job, &QKeychain::Job::finished, [](QKeychain::Job *j) {
        if (j->error() != QKeychain::NoError && j->error() != QKeychain::EntryNotFound)
            qCWarning(lcStore) << "[store] keychain write failed:" << j->errorString();
    });
    job->start();
}
