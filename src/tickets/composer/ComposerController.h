// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QVariantList>
#include <qqmlintegration.h>


/// The rich text box of the conversation's composer: works on the text
/// area's QTextDocument. It keeps the serialised markup, turns typed markup
/// into formatting on Space, applies the format shortcuts, keeps mention
/// chips whole, finds mention candidates, and counts drags over the
/// conversation. Text only ever enters the box as plain text or as what the
/// composer formats itself: a paste or drop never brings in rich content.
class ComposerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The TextArea (a TextEdit with rich text); its document is the box.
    Q_PROPERTY(QQuickItem *editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool hasText READ hasText NOTIFY textChanged)
    /// Each { user_id, user_name, user_email }.
    Q_PROPERTY(QVariantList participants READ participants WRITE setParticipants NOTIFY participantsChanged)
    Q_PROPERTY(bool mentionOpen READ mentionOpen NOTIFY mentionChanged)
    Q_PROPERTY(QString mentionQuery READ mentionQuery NOTIFY mentionChanged)
    Q_PROPERTY(int mentionIndex READ mentionIndex WRITE setMentionIndex NOTIFY mentionChanged)
    /// Each { id, name, email, initial }.
    Q_PROPERTY(QVariantList mentionCandidates READ mentionCandidates NOTIFY mentionChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    Q_PROPERTY(int dragCount READ dragCount NOTIFY draggingChanged)
    Q_PROPERTY(QStringList emoji READ emoji CONSTANT)
    /// The file chooser's filter.
    Q_PROPERTY(QStringList fileFilters READ fileFilters CONSTANT)
public:
    explicit ComposerController(QObject *parent = nullptr);
    ~ComposerController() override;

    QQuickItem *editor() const { return m_editor; }
    void setEditor(QQuickItem *editor);
    /// For tests and tools without a screen: work on \a document directly.
    void setDocument(QTextDocument *document);
    QTextDocument *document() const { return m_document; }

    QString text() const { return m_text; }
    bool hasText() const { return m_hasText; }
    QVariantList participants() const { return m_participantsVariant; }
    void setParticipants(const QVariantList &participants);
    void setParticipantList(const QList<TicketParticipant> &participants);
    bool mentionOpen() const { return m_mentionOpen; }
    QString mentionQuery() const { return m_mentionQuery; }
    int mentionIndex() const { return m_mentionIndex; }
    void setMentionIndex(int index);
    QVariantList mentionCandidates() const;
    bool dragging() const { return m_dragCount > 0; }
    int dragCount() const { return m_dragCount; }
    QStringList emoji() const;
    QStringList fileFilters() const;

    /// The box as formatted runs (see ComposerText::runs).
    Q_INVOKABLE QJsonArray runs() const;
    /// Rebuilds the box from \a runs, caret at the end; not a user edit.
    Q_INVOKABLE void setRuns(const QJsonArray &runs);
    /// Empties the box after a send; not a user edit.
    Q_INVOKABLE void clear();

    /// Space with a collapsed caret: turns a marked-up ending into
    /// formatting. True when it did (the key is then consumed).
    Q_INVOKABLE bool handleSpace();
    /// Toggles a format (ComposerText::Format) on the selection, or for
    /// what is typed next at the caret.
    Q_INVOKABLE void toggleFormat(int format);
    /// Typed text the box must format itself (after a format toggle, right
    /// after a chip). True when it was inserted here.
    Q_INVOKABLE bool typeText(const QString &text);
    /// Backspace (\a forward false) or Delete: removes a chip as a whole.
    /// True when it did.
    Q_INVOKABLE bool deleteChip(bool forward);
    /// Arrow keys, Enter, Tab and Escape while the mention list shows
    /// candidates. True when the key was used.
    Q_INVOKABLE bool mentionKey(int key);
    Q_INVOKABLE void insertMention(int index);
    Q_INVOKABLE void closeMention();
    /// Types \a text at the caret in the typing format (emoji).
    Q_INVOKABLE void insertText(const QString &text);
    /// Inserts the clipboard's text (never its rich content) at the caret.
    Q_INVOKABLE void pastePlain();
    /// Plain text dropped on the conversation goes in at the caret.
    Q_INVOKABLE void insertPlain(const QString &text);

    Q_INVOKABLE void dragEntered();
    Q_INVOKABLE void dragLeft();
    Q_INVOKABLE void dropped();
    /// Whether the chooser's filter takes \a url (image, video, audio, or a
    /// listed document or archive).
    Q_INVOKABLE static bool acceptsFile(const QUrl &url);

    int cursorPosition() const;
    void setCursorPosition(int position);

Q_SIGNALS:
    void editorChanged();
    void textChanged();
    void participantsChanged();
    void mentionChanged();
    void draggingChanged();
    /// The user changed the box (typing, deleting, formatting, a mention, an
    /// emoji, a paste); never for setRuns() or clear().
    void userEdited();

private Q_SLOTS:
    void onCursorMoved();

private:
    void attachDocument(QTextDocument *document);
    void onContentsChange(int position, int removed, int added);
    void reserialise();
    void updateMention();
    /// The caret's line up to the caret, from the last chip or break.
    QString textBeforeCaret(int *lineStart) const;
    /// The chip at \a position: its start and end; false when none.
    bool chipAt(int position, int *start, int *end) const;
    /// The format typed text gets at \a position.
    QTextCharFormat typingFormat(int position) const;
    void repairChips();
    void setDragCount(int count);
    void focusEditor();

    QPointer<QQuickItem> m_editor;
    QPointer<QTextDocument> m_document;
    QString m_text;
    bool m_hasText = false;
    int m_programmatic = 0;
    bool m_repairQueued = false;
    int m_lastCursor = 0; // where the caret was before its last move
    int m_caret = 0; // the caret, when there is no editor
    int m_pendingFormats = -1;
    int m_pendingAt = -1;
    QList<TicketParticipant> m_participants;
    QVariantList m_participantsVariant;
    bool m_mentionOpen = false;
    QString m_mentionQuery;
    int m_mentionIndex = 0;
    int m_mentionStart = -1;
    QList<TicketParticipant> m_candidates;
    int m_dragCount = 0;
};
