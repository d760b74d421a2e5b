// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/api/ChatUpload.h"
#include "tickets/conversation/DraftStore.h"
#include "tickets/conversation/MessageListModel.h"
#include "tickets/composer/VoiceRecorder.h"
#include "tickets/records/TicketRecords.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <optional>

class ApiClient;
class ClientState;
class ConfirmDialogService;
class RandomSource;

/// The conversation of one ticket: history, its live channel, sending.
/// A sent message is not added locally; it appears when the service echoes
/// it on the channel. After every reconnect the newest page is fetched and
/// merged, so messages that arrived while the channel was down are shown.
class ChatViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the ticket view")
    Q_PROPERTY(MessageListModel *messages READ messages CONSTANT)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY historyChanged)
    Q_PROPERTY(bool loadingOlder READ loadingOlder NOTIFY historyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString sendTitle READ sendTitle NOTIFY connectedChanged)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY composeChanged) // "reply" or "note"
    Q_PROPERTY(QString replyingTo READ replyingTo NOTIFY composeChanged)
    Q_PROPERTY(QString attachmentName READ attachmentName NOTIFY composeChanged)
    /// "image", "audio", "video" or "file"; empty without an attachment.
    Q_PROPERTY(QString attachmentKind READ attachmentKind NOTIFY composeChanged)
    Q_PROPERTY(QString attachmentSize READ attachmentSize NOTIFY composeChanged)
    /// The participants as { user_id, user_name, user_email }, for mentions.
    Q_PROPERTY(QVariantList participantList READ participantList NOTIFY participantsChanged)
    Q_PROPERTY(bool uploading READ uploading NOTIFY composeChanged)
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY composeChanged) // -1 unknown
    Q_PROPERTY(bool sending READ sending NOTIFY composeChanged)
    Q_PROPERTY(QString highlightId READ highlightId NOTIFY highlightChanged)
    /// Changes whenever read receipts may read differently.
    Q_PROPERTY(int receiptsRevision READ receiptsRevision NOTIFY participantsChanged)
    Q_PROPERTY(VoiceRecorder *voice READ voice NOTIFY voiceChanged)
public:
    static constexpr int HighlightMs = 1500;
    static constexpr qint64 MediaReloadEveryMs = 60000;
    static constexpr int ParticipantsRefreshMs = 15000;
    /// A draft is written this long after the last keystroke.
    static constexpr int DraftWriteMs = 500;

    ChatViewModel(ApiClient &api, ClientState &state, ConfirmDialogService &confirm,
        RandomSource &random, QObject *parent = nullptr);
    ~ChatViewModel() override;

    MessageListModel *messages() { return &m_model; }
    VoiceRecorder *voice() { return m_voice; }
    /// Where the composer's drafts are kept; without one nothing is kept.
    void setDrafts(DraftStore *drafts) { m_drafts = drafts; }
    /// Another sample source for the voice recorder than the microphone.
    void setVoiceRecorder(VoiceRecorder *recorder);
    bool connected() const { return m_connected; }
    bool hasMore() const { return m_hasMore; }
    bool loadingOlder() const { return m_loadingOlder; }
    QString errorText() const { return m_errorText; }
    QString sendTitle() const;
    int reconnectAttempt() const { return m_reconnectAttempt; }

    /// Opens the conversation of \a ticketId in the organisation \a nickname.
    QCoro::Task<> open(QString nickname, QString ticketId);
    Q_INVOKABLE void start(const QString &nickname, const QString &ticketId)
    {
        open(nickname, ticketId);
    }
    Q_INVOKABLE void requestOlder() { loadOlder(); }
    Q_INVOKABLE void attachUrl(const QUrl &url) { attach(url.toLocalFile()); }
    /// Asks "Delete this message?" and deletes it on yes.
    Q_INVOKABLE void deleteMessage(const QString &id) { askAndRemove(id); }
    QCoro::Task<bool> askAndRemove(QString messageId);
    /// An image, audio or video failed to load (its signed link may have
    /// expired): the history is reloaded, at most once a minute.
    Q_INVOKABLE void mediaFailed();
    /// The ticket view asks for a fresh history (its refresh trigger).
    Q_INVOKABLE void refresh() { loadNewest(false); }
    Q_INVOKABLE void saveEdit(const QString &id, const QString &text) { edit(id, text); }
    /// The row of the message a rendered quote ("Name: text") came from, or
    /// -1; that message is highlighted for a moment.
    Q_INVOKABLE int findQuoted(const QString &quote);
    QString highlightId() const { return m_highlightId; }
    int receiptsRevision() const { return m_receiptsRevision; }
    /// Closes the channel and stops reconnecting.
    void stop();
    QCoro::Task<> loadOlder();
    Q_INVOKABLE void dismissError();

    QString mode() const { return m_note ? QStringLiteral("note") : QStringLiteral("reply"); }
    void setMode(const QString &mode);
    /// " Replying to <name>" and the quoted line, or empty.
    QString replyingTo() const;
    QString attachmentName() const { return m_attachment ? m_attachment->name() : QString(); }
    QString attachmentKind() const;
    QString attachmentSize() const;
    QVariantList participantList() const;
    bool uploading() const { return m_uploading; }
    double uploadProgress() const { return m_uploadProgress; }
    bool sending() const { return m_sending; }

    /// The composer's box was changed by the user; its runs are written as
    /// the ticket's draft for the current mode shortly after.
    Q_INVOKABLE void draftEdited(const QJsonArray &runs);
    /// The box's runs as last restored or edited.
    Q_INVOKABLE QJsonArray draftRuns() const { return m_draftRuns; }
    /// Writes a pending draft now.
    void flushDraft();

    /// The previewed voice note goes out as the attachment, with \a text.
    Q_INVOKABLE void sendVoice(const QString &text) { sendVoiceTask(text); }
    QCoro::Task<bool> sendVoiceTask(QString text);

    Q_INVOKABLE void replyTo(const QString &messageId);
    Q_INVOKABLE void cancelReply();
    /// Attaches a local file; refused (with the size message) above 500 MB.
    Q_INVOKABLE bool attach(const QString &path);
    void attachFile(UploadFile file);
    Q_INVOKABLE void dropAttachment();

    /// The composer's send: the quote, the text and the attachment together.
    /// A reply too long for one frame is offered as a text file (asked
    /// through the shared confirmation); a note is refused.
    Q_INVOKABLE void sendComposed(const QString &text) { sendComposedTask(text); }
    QCoro::Task<bool> sendComposedTask(QString text);
    /// After the user agreed: the text goes as a .txt attachment.
    QCoro::Task<bool> sendAsTextFile(QString text);
    QCoro::Task<bool> edit(QString messageId, QString text);
    /// Deletes one's own message (the screen has asked first).
    QCoro::Task<bool> remove(QString messageId);
    QCoro::Task<> loadParticipants();
    QList<TicketParticipant> participants() const { return m_participants; }
    /// "Sent <time>" and, when read by someone else, " · Seen <time>".
    Q_INVOKABLE QString receipt(const QString &messageId) const;
    /// Readers and the others, for "Message Info".
    Q_INVOKABLE QVariantMap messageInfo(const QString &messageId) const;

    /// The channel's URL for an organisation service and a ticket.
    static QUrl channelUrl(const QString &serverUrl, const QString &ticketId, const QString &token);

Q_SIGNALS:
    void connectedChanged();
    void historyChanged();
    void errorTextChanged();
    /// A message came in on the channel.
    void messageArrived(const QString &id);
    void composeChanged();
    void participantsChanged();
    void highlightChanged();
    /// The editor may be cleared: what it held went out.
    void composerCleared();
    /// The box is to show \a runs: the draft of the ticket just opened or of
    /// the mode just chosen (empty when there is none).
    void draftRestored(const QJsonArray &runs);
    void voiceChanged();

private:
    QCoro::Task<> loadNewest(bool merge);
    void connectChannel();
    void onClosed();
    void setConnected(bool connected);
    void showError(const QString &text);
    QCoro::Task<bool> upload(UploadFile file, QString content);
    std::optional<TicketMessage> find(const QString &id) const;
    QString formatTime(const QDateTime &when) const;
    QString organisationId() const;
    QString userId() const { return m_model.currentUserId(); }
    void restoreDraft();
    void draftChanged();
    /// A message of ours came back: the draft it was sent from is done.
    void noticeEcho(const TicketMessage &message);
    /// The draft of the current mode goes out as \a content.
    void expectEcho(const QString &content);
    QCoro::Task<> dropDraftsOfMissingTickets();

    ApiClient &m_api;
    ClientState &m_state;
    ConfirmDialogService &m_confirm;
    RandomSource &m_random;
    MessageListModel m_model;
    QString m_nick;
    QString m_ticketId;
    QString m_token;
    std::unique_ptr<QWebSocket> m_socket;
    QTimer m_reconnect;
    QTimer m_errorTimer;
    bool m_stopped = true;
    bool m_connected = false;
    bool m_hasMore = false;
    bool m_loadingOlder = false;
    bool m_everConnected = false;
    int m_historyPage = 1;
    int m_total = 0;
    int m_reconnectAttempt = 0;
    QString m_errorText;
    bool m_note = false;
    std::optional<TicketMessage> m_replyTo;
    std::optional<UploadFile> m_attachment;
    bool m_uploading = false;
    bool m_sending = false;
    double m_uploadProgress = -1;
    QList<TicketParticipant> m_participants;
    QTimer m_participantsTimer;
    QTimer m_highlightTimer;
    qint64 m_lastMediaReloadMs = -1;
    QString m_highlightId;
    int m_receiptsRevision = 0;
    VoiceRecorder *m_voice = nullptr;
    QPointer<DraftStore> m_drafts;
    QJsonArray m_draftRuns;
    bool m_draftDirty = false;
    QTimer m_draftTimer;
};
