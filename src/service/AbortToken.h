// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

/// The shared flag behind an AbortToken; emits aborted() once.
class AbortSignal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isAborted() const { return m_aborted; }
    void abort();

Q_SIGNALS:
    void aborted();

private:
    bool m_aborted = false;
};

/// Handed to a service operation so that its owner can cancel it when a newer
/// request supersedes it (a new search, a new page). Aborting cancels the
/// reply in flight and prevents any resend; the operation then answers with
/// an ApiResponse whose isAborted() is true, which the caller drops.
/// A default-constructed token never aborts.
class AbortToken {
public:
    AbortToken() = default;

    bool isAborted() const { return m_signal && m_signal->isAborted(); }
    /// The signal to connect to; null for a token that never aborts.
    AbortSignal *signal() const { return m_signal.get(); }

private:
    friend class AbortController;
    explicit AbortToken(std::shared_ptr<AbortSignal> s)
        : m_signal(std::move(s))
    { }
    std::shared_ptr<AbortSignal> m_signal;
};

/// Owned by whoever issues superseding requests (a list view model). Each
/// renew() aborts the previous token and hands out a fresh one.
class AbortController {
public:
    AbortController()
        : m_current(std::make_shared<AbortSignal>())
    { }
    ~AbortController() = default;
    AbortController(const AbortController &) = delete;
    AbortController &operator=(const AbortController &) = delete;

    /// The current token (not aborted until abort() or renew()).
    AbortToken token() const { return AbortToken(m_current); }
    /// Aborts the current token; the next token() is a fresh one.
    void abort();
    /// abort(), then token().
    AbortToken renew();

private:
    std::shared_ptr<AbortSignal> m_current;
};
