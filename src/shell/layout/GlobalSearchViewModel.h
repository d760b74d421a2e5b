// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/layout/SearchRules.h"

#include "service/ApiResponse.h"

#include <QAbstractListModel>
#include <QTimer>

#include <functional>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ApiClient;
class Router;

/// The Ctrl+K dialog: one query, six requests one after another, one grouped
/// list with a keyboard selection. Lives as long as the shell.
class GlobalSearchViewModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    /// The one line shown instead of results: the error, "No results for ...",
    /// the prompt, or empty while busy or with results.
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TypeRole,
        TitleRole,
        SubtitleRole,
        StatusRole,
        NumberRole,
        HrefRole,
        HeadingRole,
        FirstInGroupRole,
    };

    /// The contacts' search operation (page, limit, one type), lent by the
    /// customers feature.
    using ContactSearch = std::function<QCoro::Task<ApiResponse>(
        QString nickname, QString q, int page, int limit, int types)>;

    /// \a debounceMs: the wait after the last keystroke before searching.
    GlobalSearchViewModel(ApiClient &api, Router &router, int debounceMs = 300, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isOpen() const { return m_open; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    int count() const { return int(m_results.size()); }
    int selectedIndex() const { return m_selected; }
    QString statusText() const;
    QList<SearchRules::Result> results() const { return m_results; }

    /// Without one the people, customer and supplier groups stay empty.
    void setContactSearch(ContactSearch search) { m_contactSearch = std::move(search); }

    Q_INVOKABLE void openDialog();
    Q_INVOKABLE void close();
    Q_INVOKABLE void toggle();
    /// Moves the selection by \a delta, clamped to the list's ends.
    Q_INVOKABLE void moveSelection(int delta);
    Q_INVOKABLE void select(int index);
    /// Closes the dialog and goes to the result's address.
    Q_INVOKABLE void openResult(int index);
    Q_INVOKABLE void openSelected() { openResult(m_selected); }

    /// Runs the six requests for \a query and shows what they found.
    QCoro::Task<> search(QString query);

Q_SIGNALS:
    void openChanged();
    void queryChanged();
    void stateChanged();
    void selectedIndexChanged();
    /// The input should take the focus (a moment after opening).
    void focusRequested();

private:
    QCoro::Task<ApiResponse> request(SearchRules::Kind kind, const QString &nickname, const QString &q);
    void reset();
    void setResults(QList<SearchRules::Result> results);
    void setSelected(int index);

    ApiClient &m_api;
    Router &m_router;
    ContactSearch m_contactSearch;
    QTimer m_debounce;
    bool m_open = false;
    QString m_query;
    bool m_busy = false;
    QString m_error;
    QList<SearchRules::Result> m_results;
    int m_selected = -1;
    quint64 m_seq = 0;
};
