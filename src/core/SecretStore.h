// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/KeyValueStore.h"

#include <QPointer>
#include <qcorotask.h>

/// Where the tokens live. When the desktop's secret service answers, tokens
/// go to the OS keychain (QtKeychain) and are cached in memory; otherwise they
/// go to the persisted store, whose file is user-only. Reads are synchronous
/// (from the cache), writes go through to the keychain in the background.
class SecretStore : public KeyValueStore {
    Q_OBJECT
public:
    enum class Backend { Keychain, File };

    /// Uses \a fallback (the persisted store) until open() found a keychain.
    explicit SecretStore(KeyValueStore &fallback, QObject *parent = nullptr);

    /// Probes the keychain and loads the secrets from it. With a keychain,
    /// secrets found in the fallback file (an earlier run without keychain)
    /// move into the keychain and leave the file. Never throws.
    QCoro::Task<Backend> open(bool tryKeychain = true);

    Backend backend() const { return m_backend; }
    /// Ready once open() has finished, whichever backend it chose.
    bool isReady() const override { return m_ready; }
    static QStringList secretKeys(); // access_token, refresh_token, app_access_token
    static bool isSecretKey(const QString &key);

    std::optional<QString> value(const QString &key) const override;
    bool setValue(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;
    QStringList keys() const override;

private:
    void writeToKeychain();

    KeyValueStore &m_fallback;
    void setReady();

    Backend m_backend = Backend::File;
    bool m_ready = false;
    QHash<QString, QString> m_cache;
};
