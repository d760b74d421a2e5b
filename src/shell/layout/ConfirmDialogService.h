// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <coroutine>
#include <memory>
#include <qcorotask.h>
#include <qqmlintegration.h>

/// The program's one confirmation prompt. A screen asks and awaits the
/// answer; the shell renders the dialog from these properties and answers
/// through accept() and reject(). Every destructive action goes through it.
///
///     ConfirmDialogService::Options o;
///     o.message = u"Delete this status?"_s;
///     o.destructive = true;
///     if (!co_await m_confirm.confirm(o)) co_return;
class ConfirmDialogService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY changed)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY changed)
    Q_PROPERTY(bool destructive READ destructive NOTIFY changed)
public:
    struct Options {
        Options() = default; // not an aggregate: it is passed into a coroutine
        QString message;
        QString title = defaultTitle();
        QString confirmText = defaultConfirmText();
        QString cancelText = defaultCancelText();
        bool destructive = false;
    };

    explicit ConfirmDialogService(QObject *parent = nullptr);
    ~ConfirmDialogService() override;

    static QString defaultTitle();
    static QString defaultConfirmText();
    static QString defaultCancelText();

    bool isOpen() const { return m_open; }
    QString title() const { return m_options.title; }
    QString message() const { return m_options.message; }
    QString confirmText() const { return m_options.confirmText; }
    QString cancelText() const { return m_options.cancelText; }
    bool destructive() const { return m_options.destructive; }

    /// Opens the dialog; true when the user confirms, false when they cancel
    /// or close it. A prompt still open when another one is asked for is
    /// answered false first, so no caller waits forever.
    QCoro::Task<bool> confirm(Options options);

    Q_INVOKABLE void accept() { answer(true); }
    /// Cancel, Escape and closing the dialog.
    Q_INVOKABLE void reject() { answer(false); }

Q_SIGNALS:
    void changed();
    void answered(bool yes);

private:
    void answer(bool yes);

    struct Pending {
        Pending() = default;
        std::coroutine_handle<> waiter;
        bool answered = false;
        bool yes = false;
    };
    class AnswerAwaiter;

    bool m_open = false;
    std::shared_ptr<Pending> m_pending;
    Options m_options;
};
