// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/KeyValueStore.h"

#include <QMap>

/// The persisted store: one JSON object in a file of the user's
/// application-data folder. The folder is made user-only (0700) and the file
/// user-only (0600); every change is written atomically, so a crash leaves
/// either the old or the new file. A file that does not parse is set aside as
/// "<name>.corrupt" (one copy at most, user-only, its token values removed)
/// and the store starts empty.
class PersistedStore : public KeyValueStore {
    Q_OBJECT
public:
    explicit PersistedStore(const QString &filePath, QObject *parent = nullptr);

    /// <AppDataLocation>/state.json
    static QString defaultPath();

    QString filePath() const { return m_path; }
    std::optional<QString> value(const QString &key) const override;
    bool setValue(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;
    QStringList keys() const override; // in the order of the file (sorted)

    /// \a damaged with every token value and anything shaped like a JWT removed.
    static QByteArray withoutSecrets(const QByteArray &damaged);

private:
    void load();
    void setAside(const QByteArray &damaged);
    bool save();

    QString m_path;
    QMap<QString, QString> m_values;
};
