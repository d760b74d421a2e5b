// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/conversation/ChatViewModel.h"

#include "core/ClientState.h"
#include "core/Clock.h"
#include "core/KeyValueStore.h"
#include "core/TokenClaims.h"
#include "service/ApiClient.h"
#include "shell/layout/ConfirmDialogService.h"
#include "tickets/TicketsLogging.h"
#include "tickets/api/ChatApi.h"
#include "tickets/api/TicketApi.h"
#include "tickets/api/TicketConfigApis.h"
#include "tickets/conversation/ConversationRules.h"

#include <QJsonDocument>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int ErrorBannerMs = 5000;

// An empty or malformed createdAt gives an invalid QDateTime rather than an error, so callers get
// no separate sign that parsing failed.
QDateTime timeOf(const TicketMessage &m)
{
    return QDateTime::fromString(m.createdAt, Qt::ISODateWithMs);
}
} // namespace

// --- ChatViewModel

ChatViewModel::ChatViewModel(ApiClient &api, ClientState &state, ConfirmDialogService &confirm,
    RandomSource &random, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_state(state)
    , m_confirm(confirm)
    , m_random(random)
{
    // Single shot, because each wait is worked out afresh: onClosed starts this timer with a new
    // delay after every drop.
    m_reconnect.setSingleShot(true);
    connect(&m_reconnect, &QTimer::timeout, this, &ChatViewModel::connectChannel);
    m_errorTimer.setSingleShot(true);
    m_errorTimer.setInterval(ErrorBannerMs);
    connect(&m_errorTimer, &QTimer::timeout, this, &ChatViewModel::dismissError);
    m_highlightTimer.setSingleShot(true);
    m_highlightTimer.setInterval(HighlightMs);
    connect(&m_highlightTimer, &QTimer::timeout, this, [this] {
        m_highlightId.clear();
        Q_EMIT highlightChanged();
    });
    // Unlike the other timers set up here this one repeats, so participants and their read times
    // are fetched again until stop() halts it.
    m_participantsTimer.setInterval(ParticipantsRefreshMs);
    connect(&m_participantsTimer, &QTimer::timeout, this, [this] { loadParticipants(); });
    m_draftTimer.setSingleShot(true);
    m_draftTimer.setInterval(DraftWriteMs);
    connect(&m_draftTimer, &QTimer::timeout, this, &ChatViewModel::flushDraft);
    setVoiceRecorder(
        new VoiceRecorder(std::make_unique<MicrophoneCapture>(), Clock::system(), this));
    // The channel lives as long as the session: signed out, or the tokens
    // could no longer be renewed, it closes and stays closed.
    connect(&m_state, &ClientState::sessionCleared, this, &ChatViewModel::stop);
}

// stop() writes a pending draft and detaches the socket, so no late socket signal reaches an
// object that is being torn down.
ChatViewModel::~ChatViewModel()
{
    stop();
}

// Takes ownership: the previous recorder is deleted and the new one becomes a child of this
// object. The early return matters, since passing the current recorder again would otherwise
// delete it and then keep the dangling pointer.
void ChatViewModel::setVoiceRecorder(VoiceRecorder *recorder)
{
    if (m_voice == recorder) return;
    delete m_voice;
    m_voice = recorder;
    m_voice->setParent(this);
    connect(m_voice, &VoiceRecorder::notice, this, &ChatViewModel::showError);
    Q_EMIT voiceChanged();
}

QString ChatViewModel::sendTitle() const
{
    return m_connected ? u"Send"_s : u"Reconnecting to chat…"_s;
}

// Builds the channel address from the server's web address. Trailing slashes go first, so the path
// is not joined with a double one. Then only the scheme is swapped: "https" is five characters, so
// mid(5) keeps everything from "://" on and puts "wss" in front; "http" becomes "ws" the same way.
// An address with another scheme keeps it. Ticket id and token are escaped because they land in a
// path segment and a query value.
QUrl ChatViewModel::channelUrl(
    const QString &serverUrl, const QString &ticketId, const QString &token)
{
    QString base = serverUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    if (base.startsWith(u"https"))
        base = u"wss"_s + base.mid(5);
    else if (base.startsWith(u"http"))
        base = u"ws"_s + base.mid(4);
    return QUrl(base + u"/api/chat/"_s + UrlTools::segment(ticketId) + u"/ws?token="_s
        + QString::fromLatin1(UrlTools::encode(token)));
}

// Switches this object to another conversation: close the old one, reset the state, show the
// draft, load the history, then open the channel. Both arguments are taken by value because the
// coroutine goes on after its caller has returned, when a reference could already be dangling.
QCoro::Task<> ChatViewModel::open(QString nickname, QString ticketId)
{
    // Must come before m_nick and m_ticketId change: stop() flushes the pending draft, which is
    // filed under the ids held at that moment. With the ids changed first, the old ticket's text
    // would be saved to the new ticket.
    stop();
    m_nick = nickname;
    m_ticketId = ticketId;
    m_token = m_state.orgTokenForRequest();
    // Has to follow stop(), which sets the flag, and precede loadParticipants(), which returns at
    // once while it is set.
    m_stopped = false;
    // Makes the first connection of this conversation count as new, so the connected handler does
    // not fetch the history a second time right after the load below.
    m_everConnected = false;
    m_reconnectAttempt = 0;
    m_historyPage = 1;
    m_hasMore = false;
    const auto stored = m_state.persisted().jsonObject(QString::fromLatin1(StoreKeys::User));
    const QString userId = stored ? jsonText(stored->value(u"id")) : QString();
    // Knowing the user matters beyond display: the id is passed to the receipt rules. The stored
    // user record comes first, and the access token's claim stands in when that has no id.
    m_model.setCurrentUser(!userId.isEmpty() ? userId : TokenClaims::userId(m_state.accessToken()));
    // Empties the list at once, so the previous ticket's messages are not shown under the new one
    // while the request runs.
    m_model.reset({});
    Q_EMIT historyChanged();
    restoreDraft();
    // The participants (mentions, read receipts) load beside the history and stay fresh.
    m_participants.clear();
    Q_EMIT participantsChanged();
    loadParticipants();
    m_participantsTimer.start();
    QPointer<ChatViewModel> self(this);
    // Returns after a failed request too, so the channel is still opened when the history could
    // not be loaded.
    co_await loadNewest(false);
    // The object may have been destroyed, or stop() called, while the request was under way;
    // connecting then would bring back a channel that was meant to stay closed.
    if (!self || m_stopped) co_return;
    connectChannel();
    dropDraftsOfMissingTickets();
}

// Fetches the first history page. With merge the rows are folded into what is shown and the paging
// state stays as it is, so older pages already loaded survive a reconnect. Without merge the list
// is replaced and paging starts again from page one.
QCoro::Task<> ChatViewModel::loadNewest(bool merge)
{
    QPointer<ChatViewModel> self(this);
    // A copy of the id the request is made for. If another ticket has been opened by the time the
    // answer arrives, the two differ and the answer is dropped instead of filling the wrong
    // conversation.
    const QString ticket = m_ticketId;
    ChatApi chat(m_api);
    const ApiResponse answer
        = co_await chat.messages(m_nick, ticket, 1, ConversationRules::HistoryPageSize);
    if (!self || ticket != m_ticketId) co_return;
    if (!answer.isSuccess()) {
        qCWarning(lcTickets) << "[tickets] conversation history failed with status"
                             << answer.status();
        co_return;
    }
    MessagePage page = MessagePage::fromBody(answer.json());
    // The page is turned round before it reaches the model, as in loadOlder(), so that older pages
    // can simply be put in front and the rows run from old to new.
    std::reverse(page.messages.begin(), page.messages.end());
    m_total = page.total;
    // A message sent before a restart may have come back meanwhile.
    for (const TicketMessage &m : page.messages)
        noticeEcho(m);
    if (merge) {
        m_model.merge(page.messages);
    } else {
        m_model.reset(page.messages);
        m_historyPage = 1;
        m_hasMore = m_total > ConversationRules::HistoryPageSize;
    }
    Q_EMIT historyChanged();
}

// Fetches the page after the last one loaded and puts it in front of the list. m_loadingOlder
// keeps a second scroll to the top from asking for the same page again while the first request
// runs.
QCoro::Task<> ChatViewModel::loadOlder()
{
    if (!m_hasMore || m_loadingOlder || m_stopped) co_return;
    m_loadingOlder = true;
    Q_EMIT historyChanged();
    QPointer<ChatViewModel> self(this);
    const QString ticket = m_ticketId;
    ChatApi chat(m_api);
    const ApiResponse answer = co_await chat.messages(
        m_nick, ticket, m_historyPage + 1, ConversationRules::HistoryPageSize);
    if (!self || ticket != m_ticketId) co_return;
    m_loadingOlder = false;
    if (answer.isSuccess()) {
        MessagePage page = MessagePage::fromBody(answer.json());
        if (page.messages.isEmpty()) {
            m_hasMore = false;
        } else {
            std::reverse(page.messages.begin(), page.messages.end());
            m_model.prepend(page.messages);
            // Moves on only after a page with rows arrived, so a failed request is repeated for
            // the same page next time.
            ++m_historyPage;
            // Compares the rows held with the total from this answer. If a page held 50 and the
            // total were 120, the list would grow from 50 to 100, where 100 < 120 leaves more to
            // load, and then to 120, where the test turns false.
            m_hasMore = m_model.rowCount() < page.total;
        }
    } else {
        qCWarning(lcTickets) << "[tickets] older messages failed with status" << answer.status();
    }
    m_loadingOlder = false; // after the rows are in, so the list keeps its place
    Q_EMIT historyChanged();
}

// Opens one socket for the current ticket. It is called once the history is in and again by the
// reconnect timer, so the stop flag is checked here as well. Nothing is opened without a known
// organisation, which supplies the server address, or without a token.
void ChatViewModel::connectChannel()
{
    if (m_stopped) return;
    const auto org = m_state.organisation(m_nick);
    if (!org) return;
    // A reconnect goes with the token stored now: the one the page opened
    // with may have been renewed since.
    m_token = m_state.orgTokenForRequest();
    if (m_token.isEmpty()) return;
    m_socket = std::make_unique<QWebSocket>();
    QWebSocket *socket = m_socket.get();
    connect(socket, &QWebSocket::connected, this, [this] {
        // Read before the flag is set: on the first connection it is false and the history just
        // loaded is enough, on later ones it is true and the gap has to be filled.
        const bool again = m_everConnected;
        m_everConnected = true;
        // A connection that succeeds ends the series of retries, so the next drop starts again
        // from the delay for attempt 0.
        m_reconnectAttempt = 0;
        setConnected(true);
        // What came while the channel was down is only in the history.
        if (again) loadNewest(true);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &frame) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(frame.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) return; // not a message
        const TicketMessage message = TicketMessage::fromJson(doc.object());
        // append() decides whether the message counts as an arrival. The echo check below runs
        // either way, since a sent message that is already listed must still clear its draft.
        if (m_model.append(message)) Q_EMIT messageArrived(message.id);
        noticeEcho(message);
    });
    connect(socket, &QWebSocket::disconnected, this, &ChatViewModel::onClosed);
    socket->open(channelUrl(org->serverUrl, m_ticketId, m_token));
}

// Runs when the channel drops without stop() having been called, and schedules the next try.
// stop() detaches the socket before closing it, so a deliberate close does not come through here.
void ChatViewModel::onClosed()
{
    setConnected(false);
    if (m_stopped) return;
    // The delay is taken for the count before it is raised: the first drop asks for attempt 0 and
    // the log line then reports attempt 1.
    const qint64 wait = ConversationRules::reconnectDelayMs(m_reconnectAttempt, m_random);
    ++m_reconnectAttempt;
    qCWarning(lcTickets) << "[tickets] conversation channel closed with code"
                         << (m_socket ? int(m_socket->closeCode()) : 0) << "attempt"
                         << m_reconnectAttempt << "retry in" << wait << "ms";
    if (m_socket) {
        m_socket->disconnect(this);
        // This slot runs inside a signal of that same socket, so deleting it directly would
        // destroy the sender in the middle of its emission. release() empties m_socket at once,
        // which sendComposedTask() checks, and deleteLater() frees the object from the event loop.
        m_socket.release()->deleteLater();
    }
    m_reconnect.start(int(wait));
}

// Ends the conversation's activity and can be called repeatedly: the timers and the socket may
// already be idle or gone. Only open() clears m_stopped again.
void ChatViewModel::stop()
{
    flushDraft();
    m_stopped = true;
    m_reconnect.stop();
    m_errorTimer.stop();
    m_participantsTimer.stop();
    m_highlightTimer.stop();
    if (m_socket) {
        // Detached before close(), otherwise the disconnected signal would call onClosed(). That
        // is also why setConnected(false) is called by hand below.
        m_socket->disconnect(this);
        m_socket->close();
        m_socket.release()->deleteLater();
    }
    setConnected(false);
}

void ChatViewModel::setConnected(bool connected)
{
    if (m_connected == connected) return;
    m_connected = connected;
    Q_EMIT connectedChanged();
}

void ChatViewModel::showError(const QString &text)
{
    m_errorText = text;
    Q_EMIT errorTextChanged();
    // Starting a running timer restarts it, so a text that replaces an earlier one gets its full
    // five seconds.
    m_errorTimer.start();
}

// Serves both the timer and a dismissal by hand. With no text on show it emits nothing.
void ChatViewModel::dismissError()
{
    m_errorTimer.stop();
    if (m_errorText.isEmpty()) return;
    m_errorText.clear();
    Q_EMIT errorTextChanged();
}

// --- composing

void ChatViewModel::setMode(const QString &mode)
{
    // Any value other than "note" selects reply mode.
    const bool note = mode == u"note";
    if (note == m_note) return;
    // Before m_note changes, because the draft is stored under the current mode: flushed later, a
    // reply's text would be filed as a note.
    flushDraft();
    const QString from = this->mode();
    m_note = note;
    if (!m_drafts) {
        Q_EMIT composeChanged();
        return;
    }
    const QString org = organisationId();
    // The other mode's own draft comes back; without one, what is in the
    // box goes along (typed first, then made a note).
    if (!m_drafts->draft(org, m_ticketId, this->mode(), userId())) {
        ComposerDraft inBox;
        inBox.runs = m_draftRuns;
        // With an empty box nothing is moved, and a draft stored for the mode being left stays
        // there.
        if (!inBox.isEmpty()) {
            if (const auto moving = m_drafts->draft(org, m_ticketId, from, userId())) {
                ComposerDraft moved = *moving;
                // The stored draft is copied under the new mode and then removed from the old one,
                // so the text is not left in both. The copy keeps its other fields, the quoted
                // message among them.
                moved.mode = this->mode();
                m_drafts->save(moved);
                m_drafts->remove(org, m_ticketId, from);
            }
        }
        Q_EMIT composeChanged();
        return;
    }
    // Reached only when the new mode has a draft of its own, so the fallback to the other mode
    // inside restoreDraft() does not undo the switch.
    restoreDraft();
}

// --- drafts

QString ChatViewModel::organisationId() const
{
    const auto org = m_state.organisation(m_nick);
    return org ? org->id : QString();
}

// Fills the composer from the store, or empties it when there is no draft. A pending write is
// dropped here, not saved, so unsaved text has to be flushed first; open() does so through stop(),
// and setMode() directly.
void ChatViewModel::restoreDraft()
{
    m_draftTimer.stop();
    m_draftDirty = false;
    const QString org = organisationId();
    std::optional<ComposerDraft> draft;
    if (m_drafts) {
        draft = m_drafts->draft(org, m_ticketId, mode(), userId());
        // A ticket opened afresh shows the mode that has a draft.
        const QString other = m_note ? u"reply"_s : u"note"_s;
        if (!draft) {
            if (auto elsewhere = m_drafts->draft(org, m_ticketId, other, userId())) {
                draft = std::move(elsewhere);
                m_note = !m_note;
            }
        }
    }
    m_draftRuns = draft ? draft->runs : QJsonArray();
    m_replyTo.reset();
    if (draft && !draft->quotedId.isEmpty()) {
        // Only the three quoted fields are stored, and they are enough for replyingTo() and for
        // composing the quote. The message itself need not be loaded yet, as open() restores the
        // draft before the history arrives.
        TicketMessage quoted;
        quoted.id = draft->quotedId;
        quoted.senderName = draft->quotedSender;
        quoted.content = draft->quotedContent;
        m_replyTo = quoted;
    }
    Q_EMIT composeChanged();
    // Sent with empty runs as well, so that the text box lets go of what the previous ticket or
    // mode left in it.
    Q_EMIT draftRestored(m_draftRuns);
}

void ChatViewModel::draftEdited(const QJsonArray &runs)
{
    m_draftRuns = runs;
    draftChanged();
}

void ChatViewModel::draftChanged()
{
    if (!m_drafts || m_ticketId.isEmpty()) return;
    m_draftDirty = true;
    // Each change restarts the single-shot timer, so the store is written once typing has paused
    // for DraftWriteMs and not at every keystroke.
    m_draftTimer.start();
}

void ChatViewModel::flushDraft()
{
    m_draftTimer.stop();
    // Without unsaved changes nothing is written, which makes it cheap to call before every step
    // that switches ticket or mode or sends.
    if (!m_draftDirty || !m_drafts) return;
    m_draftDirty = false;
    ComposerDraft draft;
    draft.organisationId = organisationId();
    draft.ticketId = m_ticketId;
    draft.mode = mode();
    draft.userId = userId();
    draft.runs = m_draftRuns;
    if (m_replyTo) {
        draft.quotedId = m_replyTo->id;
        draft.quotedSender = m_replyTo->senderName;
        draft.quotedContent = m_replyTo->content;
    }
    m_drafts->save(draft);
}

// Records on the stored draft the content about to go out. The flush comes first so that the mark
// lands on the latest text and not on an older save. The draft itself stays until noticeEcho()
// sees the message come back or upload() succeeds.
void ChatViewModel::expectEcho(const QString &content)
{
    if (!m_drafts) return;
    flushDraft();
    m_drafts->markSent(organisationId(), m_ticketId, mode(), content);
}

// Clears a draft once its message is known to have reached the service. Only the user's own
// messages count, and the content must equal the marked one exactly. Messages from the channel and
// from a newly loaded history page both pass through here.
void ChatViewModel::noticeEcho(const TicketMessage &message)
{
    if (!m_drafts || message.senderId.isEmpty() || message.senderId != userId()) return;
    const QString org = organisationId();
    // Both modes are looked at, since the composer may have been switched between sending and the
    // echo.
    for (const QString &mode : { u"reply"_s, u"note"_s }) {
        const auto draft = m_drafts->draft(org, m_ticketId, mode, userId());
        if (!draft || draft->sentContent.isEmpty() || draft->sentContent != message.content)
            continue;
        m_drafts->remove(org, m_ticketId, mode);
        // A draft restored after a restart that went out before it: the box
        // showed it only for want of knowing, and nobody has touched it since.
        if (mode == this->mode() && !m_draftDirty && m_draftRuns == draft->runs) {
            m_draftRuns = {};
            m_replyTo.reset();
            Q_EMIT composeChanged();
            Q_EMIT draftRestored(m_draftRuns);
        }
    }
}

// Tidies up stored drafts whose ticket no longer exists. takeSweep() decides whether a sweep is
// due for this organisation, and the tickets are asked for one after another.
QCoro::Task<> ChatViewModel::dropDraftsOfMissingTickets()
{
    const QString org = organisationId();
    if (!m_drafts || org.isEmpty() || !m_drafts->takeSweep(org)) co_return;
    QPointer<ChatViewModel> self(this);
    QPointer<DraftStore> drafts = m_drafts;
    const QString nick = m_nick;
    QSet<QString> checked;
    for (const ComposerDraft &d : drafts->stale(org)) {
        // One ticket can have both a reply and a note draft; the set keeps it to a single request.
        if (checked.contains(d.ticketId)) continue;
        checked.insert(d.ticketId);
        TicketApi tickets(m_api);
        const ApiResponse answer = co_await tickets.get(nick, d.ticketId);
        // The view model and the store can each disappear during the request, so both are checked
        // before the loop goes on.
        if (!self || !drafts) co_return;
        // Only a ticket the service says is gone: no answer or a refusal keeps the draft.
        if (answer.status() == 404) drafts->removeTicket(org, d.ticketId);
    }
}

// Only the first line of the quoted text is shown, cut to 100 characters: "Hello" followed by a
// second line gives "Hello". A message without text is shown as an attachment.
QString ChatViewModel::replyingTo() const
{
    if (!m_replyTo) return {};
    const QString name = m_replyTo->senderName.isEmpty() ? u"Unknown"_s : m_replyTo->senderName;
    const QString line = m_replyTo->content.isEmpty()
        ? u"Attachment"_s
        : m_replyTo->content.section(u'\n', 0, 0).left(100);
    return u" Replying to "_s + name + u": "_s + line;
}

// Searches the loaded rows only and returns a copy, which stays valid when the model changes
// later.
std::optional<TicketMessage> ChatViewModel::find(const QString &id) const
{
    for (const TicketMessage &m : m_model.messages())
        if (m.id == id) return m;
    return std::nullopt;
}

void ChatViewModel::replyTo(const QString &messageId)
{
    // An id that is not among the loaded messages clears the reply instead of keeping the earlier
    // one.
    m_replyTo = find(messageId);
    Q_EMIT composeChanged();
    draftChanged();
}

void ChatViewModel::cancelReply()
{
    if (!m_replyTo) return;
    m_replyTo.reset();
    Q_EMIT composeChanged();
    draftChanged();
}

// Refuses a file that is too large before it replaces anything, so an attachment chosen earlier
// stays in place.
bool ChatViewModel::attach(const QString &path)
{
    const UploadFile file = UploadFile::fromPath(path);
    if (file.size() > ConversationRules::MaxFileBytes) {
        showError(ConversationRules::tooLargeMessage(file.name(), file.size()));
        return false;
    }
    attachFile(file);
    return true;
}

// Does no size check of its own. Files that come this way directly, such as a voice message, are
// checked in upload().
void ChatViewModel::attachFile(UploadFile file)
{
    m_attachment = std::move(file);
    Q_EMIT composeChanged();
}

QString ChatViewModel::attachmentKind() const
{
    if (!m_attachment) return {};
    const QString type = m_attachment->mimeType();
    if (type.startsWith(u"image/")) return u"image"_s;
    if (type.startsWith(u"audio/")) return u"audio"_s;
    if (type.startsWith(u"video/")) return u"video"_s;
    return u"file"_s;
}

QString ChatViewModel::attachmentSize() const
{
    return m_attachment ? ConversationRules::formatSize(m_attachment->size()) : QString();
}

QVariantList ChatViewModel::participantList() const
{
    QVariantList list;
    for (const TicketParticipant &p : m_participants)
        list << QVariantMap { { u"user_id"_s, p.userId }, { u"user_name"_s, p.userName },
            { u"user_email"_s, p.userEmail } };
    return list;
}

void ChatViewModel::dropAttachment()
{
    m_attachment.reset();
    Q_EMIT composeChanged();
}

// The single way out for composed messages. An attachment goes through upload() with the text as
// its caption; text that fits goes over the socket; text that does not fit is offered as a file,
// or refused for a note. The result is false whenever nothing was sent, and the composer then
// keeps its text.
QCoro::Task<bool> ChatViewModel::sendComposedTask(QString text)
{
    // Blank text is allowed when there is an attachment. The two busy flags keep a second press
    // from sending the same message twice.
    if (m_sending || m_uploading || (text.trimmed().isEmpty() && !m_attachment) || m_stopped)
        co_return false;
    // Between a drop and the next try there is no socket at all: say so too.
    if (!m_connected || !m_socket) {
        showError(u"Reconnecting to chat — your message was not sent. Try again in a moment."_s);
        co_return false;
    }
    const QString composed = m_replyTo
        ? ConversationRules::composeWithQuote(text, m_replyTo->senderName, m_replyTo->content)
        : text.trimmed();
    if (m_attachment) {
        const UploadFile file = *m_attachment;
        expectEcho(composed);
        m_sending = true;
        Q_EMIT composeChanged();
        QPointer<ChatViewModel> self(this);
        const bool ok = co_await upload(file, composed);
        // The object may be gone after the upload, so members are touched only behind this check,
        // while the result is a local and can still be returned.
        if (self) {
            m_sending = false;
            Q_EMIT composeChanged();
        }
        co_return ok;
    }
    if (!ConversationRules::fitsInMessage(composed)) {
        if (m_note) {
            showError(u"This note is too long. Shorten it, or split it into more than one note."_s);
            co_return false;
        }
        ConfirmDialogService::Options ask;
        ask.title = u"Message is too long"_s;
        ask.message
            = u"This message is too large to send as a normal message. Would you like to send it as a text file instead?"_s;
        ask.confirmText = u"Send as text file"_s;
        ask.cancelText = u"Cancel"_s;
        QPointer<ChatViewModel> self(this);
        const bool yes = co_await m_confirm.confirm(ask);
        if (!self || !yes) co_return false;
        expectEcho(composed);
        co_return co_await sendAsTextFile(composed);
    }
    QJsonObject frame { { u"content"_s, composed }, { u"type"_s, 1 } };
    // This field is the only thing in the frame that sets a note apart from a reply.
    if (m_note) frame.insert(u"view_type"_s, 1);
    // Marked before the frame is sent, so the mark is already stored when the echo comes back.
    expectEcho(composed);
    m_socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    // The box is emptied right away, but the stored draft is left alone: handing a frame to the
    // socket does not prove that it arrived.
    m_replyTo.reset();
    m_draftRuns = {};
    Q_EMIT composeChanged();
    Q_EMIT composerCleared();
    co_return true;
}

QCoro::Task<bool> ChatViewModel::sendVoiceTask(QString text)
{
    if (m_uploading || !m_voice || m_voice->state() != VoiceRecorder::State::Preview)
        co_return false;
    // From here on the recording lives as the attachment and the recorder is idle again. If
    // sending is refused, for instance because the channel is down, it stays attached for another
    // try.
    attachFile(m_voice->takeRecording());
    co_return co_await sendComposedTask(text);
}

QCoro::Task<bool> ChatViewModel::sendAsTextFile(QString text)
{
    const QString name = ConversationRules::textFileName(QDateTime::currentDateTimeUtc());
    const UploadFile file = UploadFile::fromBytes(text.toUtf8(), name, u"text/plain"_s);
    co_return co_await upload(file, u"Message sent as a text file"_s);
}

// Sends one file with its text over the upload interface, not the socket. A network error or a
// refusal by the service leaves attachment, reply and draft as they were, so the agent can try
// again; a file over the limit is dropped, as trying again could not help.
QCoro::Task<bool> ChatViewModel::upload(UploadFile file, QString content)
{
    if (m_note) {
        showError(
            u"Notes are text only. Switch to Reply to send a file or voice message to the customer."_s);
        co_return false;
    }
    if (file.size() > ConversationRules::MaxFileBytes) {
        showError(ConversationRules::tooLargeMessage(file.name(), file.size()));
        m_attachment.reset();
        Q_EMIT composeChanged();
        co_return false;
    }
    m_uploading = true;
    m_uploadProgress = -1;
    Q_EMIT composeChanged();
    // A file sent without words gets a label derived from its type, so the message text is not
    // left empty.
    const QString text
        = !content.isEmpty() ? content : ConversationRules::attachmentLabel(file.mimeType());
    QPointer<ChatViewModel> self(this);
    // The callback may fire after the view model is gone, so it holds a guarded pointer and not a
    // plain this.
    const UploadProgressCallback onProgress = [self](qint64 sent, qint64 total) {
        if (!self) return;
        self->m_uploadProgress = uploadFraction(sent, total);
        Q_EMIT self->composeChanged();
    };
    const QList<UploadFile> files { file };
    const ChatUploadResult result
        = co_await uploadChatFiles(m_api, m_nick, m_ticketId, files, text, onProgress);
    if (!self) co_return false;
    m_uploading = false;
    if (!result.ok) {
        // No answer is tested first, since the other two cases rest on what the service replied.
        // Its own message is shown only when the size was not the reason.
        if (result.noAnswer)
            showError(u"Upload failed due to a network error. Please try again."_s);
        else
            showError(result.tooLarge ? u"File is too large. Please try a smaller file."_s
                                      : result.message);
        Q_EMIT composeChanged();
        co_return false;
    }
    m_attachment.reset();
    m_replyTo.reset();
    // The service has the message: the draft it came from is done, unless
    // the agent typed on meanwhile.
    if (m_drafts) {
        const QString org = organisationId();
        const auto draft = m_drafts->draft(org, m_ticketId, mode(), userId());
        if (draft && !draft->sentContent.isEmpty()) m_drafts->remove(org, m_ticketId, mode());
    }
    m_draftRuns = {};
    m_draftDirty = false;
    m_draftTimer.stop();
    Q_EMIT composeChanged();
    Q_EMIT composerCleared();
    // Fetches the new message from the history, so it shows without waiting for the channel.
    // Merging keeps older pages that were already loaded.
    co_await loadNewest(true);
    co_return true;
}

QCoro::Task<bool> ChatViewModel::edit(QString messageId, QString text)
{
    const QString content = text.trimmed();
    if (content.isEmpty()) co_return false;
    QPointer<ChatViewModel> self(this);
    ChatApi chat(m_api);
    const ApiResponse answer = co_await chat.editMessage(m_nick, m_ticketId, messageId, content);
    if (!self) co_return false;
    if (!answer.isSuccess()) {
        qCWarning(lcTickets) << "[tickets] editing a message failed with status" << answer.status();
        co_return false;
    }
    // The row changes only after the service accepted the edit, so a failed request leaves the old
    // text on show.
    m_model.update(messageId, content);
    co_return true;
}

QCoro::Task<bool> ChatViewModel::askAndRemove(QString messageId)
{
    ConfirmDialogService::Options ask;
    ask.message = u"Delete this message?"_s;
    ask.confirmText = u"Delete"_s;
    ask.destructive = true;
    QPointer<ChatViewModel> self(this);
    const bool yes = co_await m_confirm.confirm(ask);
    if (!self || !yes) co_return false;
    co_return co_await remove(messageId);
}

// Deletes without asking; the question belongs to askAndRemove(). The row goes only once the
// service has confirmed.
QCoro::Task<bool> ChatViewModel::remove(QString messageId)
{
    QPointer<ChatViewModel> self(this);
    ChatApi chat(m_api);
    const ApiResponse answer = co_await chat.deleteMessage(m_nick, m_ticketId, messageId);
    if (!self) co_return false;
    if (!answer.isSuccess()) {
        qCWarning(lcTickets) << "[tickets] deleting a message failed with status"
                             << answer.status();
        co_return false;
    }
    m_model.remove(messageId);
    co_return true;
}

QCoro::Task<> ChatViewModel::loadParticipants()
{
    if (m_stopped) co_return;
    QPointer<ChatViewModel> self(this);
    const QString ticket = m_ticketId;
    ParticipantApi participants(m_api);
    const ApiResponse answer = co_await participants.listTicketParticipants(m_nick, ticket, 1, 50);
    if (!self || ticket != m_ticketId) co_return;
    if (!answer.isSuccess()) {
        qCWarning(lcTickets) << "[tickets] participants failed with status" << answer.status();
        co_return;
    }
    // Cleared only after a successful answer, so a failed refresh keeps the previous names and
    // read times.
    m_participants.clear();
    for (const QJsonValue &v : answer.items())
        m_participants << TicketParticipant::fromJson(v.toObject());
    ++m_receiptsRevision;
    Q_EMIT participantsChanged();
}

QString ChatViewModel::formatTime(const QDateTime &when) const
{
    return QLocale().toString(when.toLocalTime(), u"d MMM yyyy, HH:mm"_s);
}

namespace {
// A participant whose lastReadAt is empty or cannot be parsed ends up with an invalid date, and is
// still passed on to the rules.
QList<ConversationRules::Reader> readersFrom(const QList<TicketParticipant> &participants)
{
    QList<ConversationRules::Reader> out;
    for (const TicketParticipant &p : participants) {
        ConversationRules::Reader r;
        r.userId = p.userId;
        r.name = ConversationRules::participantName(p.userName, p.userEmail, p.userId);
        r.lastReadAt = QDateTime::fromString(p.lastReadAt, Qt::ISODateWithMs);
        out << r;
    }
    return out;
}
} // namespace

// One line for under a message: when it was sent and, if somebody has read it, the read time of
// the last entry in the readers list. The id must belong to a loaded message, otherwise the text
// is empty.
QString ChatViewModel::receipt(const QString &messageId) const
{
    const auto message = find(messageId);
    if (!message) return {};
    const QDateTime sent = timeOf(*message);
    QString text = u"Sent "_s + formatTime(sent);
    const auto readers
        = ConversationRules::readersOf(sent, readersFrom(m_participants), m_model.currentUserId());
    if (!readers.isEmpty()) text += u" · Seen "_s + formatTime(readers.last().lastReadAt);
    return text;
}

QVariantMap ChatViewModel::messageInfo(const QString &messageId) const
{
    const auto message = find(messageId);
    if (!message) return {};
    const QDateTime sent = timeOf(*message);
    // Filled by readersOf() through its last argument, so one call yields both those who have read
    // the message and those who have not.
    QList<ConversationRules::Reader> others;
    const auto readers = ConversationRules::readersOf(
        sent, readersFrom(m_participants), m_model.currentUserId(), &others);
    const auto line = [this](const ConversationRules::Reader &r, bool read) {
        return QVariantMap { { u"initial"_s, r.name.left(1).toUpper() }, { u"name"_s, r.name },
            { u"detail"_s, read ? u"Read "_s + formatTime(r.lastReadAt) : QString() } };
    };
    QVariantList readBy, notYet;
    for (const auto &r : readers)
        readBy << line(r, true);
    for (const auto &r : others)
        notYet << line(r, false);
    QString sentText = u"Sent "_s + formatTime(sent);
    if (message->isEdited) sentText += u" · edited"_s;
    // "nobody" is true only when both lists are empty, which differs from a message that simply
    // has not been read yet.
    return { { u"message"_s, message->content.isEmpty() ? u"—"_s : message->content },
        { u"sent"_s, sentText }, { u"readBy"_s, readBy }, { u"notYetRead"_s, notYet },
        { u"nobody"_s, readBy.isEmpty() && notYet.isEmpty() } };
}

// Finds the loaded message a quote refers to, highlights it and returns its row, or -1. The text
// is split at the first ": ", so "Ann: See: here" gives the name "Ann" and the start "See: here";
// a later ": " stays part of the text. At most 60 characters are compared, and as a prefix,
// because a quote need not hold the whole message. With several matches the topmost row wins.
int ChatViewModel::findQuoted(const QString &quote)
{
    const qsizetype colon = quote.indexOf(u": "_s);
    if (colon < 0) return -1;
    const QString name = quote.left(colon);
    const QString start = quote.mid(colon + 2).left(60);
    const auto &all = m_model.messages();
    for (qsizetype row = 0; row < all.size(); ++row) {
        const TicketMessage &m = all.at(row);
        if (m.senderName == name && m.content.startsWith(start)) {
            m_highlightId = m.id;
            Q_EMIT highlightChanged();
            // Restarted on every hit, so a second jump made while the first is still highlighted
            // gets its full time.
            m_highlightTimer.start();
            return int(row);
        }
    }
    return -1;
}

// Reloads the first page when a picture or recording could not be loaded, at most once per
// MediaReloadEveryMs. A page full of failing media thus causes one request and not one for each
// item. A negative m_lastMediaReloadMs lets the reload through whatever the time.
void ChatViewModel::mediaFailed()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_stopped || (m_lastMediaReloadMs >= 0 && now - m_lastMediaReloadMs < MediaReloadEveryMs))
        return;
    m_lastMediaReloadMs = now;
    // Replaces the rows instead of merging them, which also takes the list back to its first page.
    loadNewest(false);
}
