// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcorotask.h>

#include <coroutine>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/// Lets concurrent callers share one running operation per key: the first
/// caller starts it, later callers await the same result, and the slot is
/// emptied as soon as the operation settles, so a failure is not remembered.
/// Everything runs on one event loop; nothing here is thread-safe.
template <typename T, typename Key = int> class SingleFlight {
    struct State {
        SingleFlight *owner = nullptr;
        Key key;
        std::optional<T> result;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Awaiter {
        // Not an aggregate: gcc 12 destroys aggregate and closure temporaries
        // inside a co_await expression twice.
        explicit Awaiter(std::shared_ptr<State> s)
            : state(std::move(s))
        { }
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->result.has_value(); }
        void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
        T await_resume() const { return *state->result; }
    };

public:
    SingleFlight() = default;
    SingleFlight(const SingleFlight &) = delete;
    SingleFlight &operator=(const SingleFlight &) = delete;
    ~SingleFlight()
    {
        for (auto &[key, state] : m_running)
            state->owner = nullptr;
    }

    bool isRunning(const Key &key = Key()) const { return m_running.count(key) != 0; }

    /// Awaits the operation running for \a key, or starts it with \a start
    /// (a callable returning QCoro::Task<T>) when none runs.
    template <typename Start> QCoro::Task<T> join(const Key &key, Start &&start)
    {
        std::shared_ptr<State> state;
        if (auto it = m_running.find(key); it != m_running.end()) {
            state = it->second;
        } else {
            state = std::make_shared<State>();
            state->owner = this;
            state->key = key;
            m_running.emplace(key, state);
            drive(state, start());
        }
        return awaitResult(std::move(state));
    }

    template <typename Start> QCoro::Task<T> join(Start &&start)
    {
        return join(Key(), std::forward<Start>(start));
    }

private:
    // Not a coroutine itself, join() leaves no temporaries alive across a
    // suspension (gcc 12 destroys such temporaries twice).
    static QCoro::Task<T> awaitResult(std::shared_ptr<State> state)
    {
        Awaiter awaiter { state };
        T result = co_await awaiter;
        co_return result;
    }

    static QCoro::Task<> drive(std::shared_ptr<State> state, QCoro::Task<T> task)
    {
        T result = co_await task;
        state->result = result;
        if (SingleFlight *owner = state->owner) {
            auto it = owner->m_running.find(state->key);
            if (it != owner->m_running.end() && it->second == state) owner->m_running.erase(it);
            state->owner = nullptr;
        }
        // Waiters may start the next operation for this key; they see an empty slot.
        const auto waiters = std::exchange(state->waiters, {});
        for (auto h : waiters)
            h.resume();
    }

    std::map<Key, std::shared_ptr<State>> m_running;
};
