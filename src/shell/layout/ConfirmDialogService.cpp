// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout/ConfirmDialogService.h"

#include <QCoreApplication>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

// Runs one yes/no dialog for coroutines. confirm() publishes the options and suspends on a Pending
// record that it shares with answer(). answer() closes the dialog, writes the result into that
// record and queues the resume. The record outlives the service, so a waiter can still finish
// after the destructor has answered it.
ConfirmDialogService::ConfirmDialogService(QObject *parent)
    : QObject(parent)
{
}

ConfirmDialogService::~ConfirmDialogService()
{
    // Whoever still waits gets "no" rather than never an answer.
    answer(false);
}

/// Suspends the asking coroutine until answer() is called.
class ConfirmDialogService::AnswerAwaiter {
public:
    explicit AnswerAwaiter(std::shared_ptr<Pending> pending) : m_pending(std::move(pending)) { }
    // A slot of changed() may answer before confirm() gets to its co_await. The coroutine then
    // goes on at once, and the queued resume finds no waiter.
    bool await_ready() const noexcept { return m_pending->answered; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_pending->waiter = waiter; }
    void await_resume() const noexcept { }

private:
    std::shared_ptr<Pending> m_pending;
};

QString ConfirmDialogService::defaultTitle()
{
    return u"Are you sure?"_s;
}

QString ConfirmDialogService::defaultConfirmText()
{
    return u"Confirm"_s;
}

QString ConfirmDialogService::defaultCancelText()
{
    return u"Cancel"_s;
}

QCoro::Task<bool> ConfirmDialogService::confirm(Options options)
{
    answer(false);
    m_options = std::move(options);
    if (m_options.title.isEmpty())
        m_options.title = defaultTitle();
    if (m_options.confirmText.isEmpty())
        m_options.confirmText = defaultConfirmText();
    if (m_options.cancelText.isEmpty())
        m_options.cancelText = defaultCancelText();
    m_open = true;
    auto pending = std::make_shared<Pending>();
    m_pending = pending;
    Q_EMIT changed();
    co_await AnswerAwaiter(pending);
    // Reads the local record, not a member, because the service may be gone or showing another
    // prompt by now.
    co_return pending->yes;
}

void ConfirmDialogService::answer(bool yes)
{
    if (!m_open)
        return;
    // Cleared before the signals, so a second answer from a slot returns early.
    m_open = false;
    std::shared_ptr<Pending> pending = std::move(m_pending);
    if (pending) {
        pending->answered = true;
        pending->yes = yes;
        // The asker goes on from the event loop, not from inside the button's
        // handler or this object's destructor.
        if (QCoreApplication *app = QCoreApplication::instance())
            QTimer::singleShot(0, app, [pending] {
                // The handle is emptied before resuming, so it is resumed at most once.
                if (pending->waiter)
                    std::exchange(pending->waiter, nullptr).resume();
            });
    }
    Q_EMIT changed();
    Q_EMIT answered(yes);
}
