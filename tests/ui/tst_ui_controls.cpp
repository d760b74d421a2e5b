// SPDX-License-Identifier: GPL-3.0-or-later
// The shared controls as a screen reader and a keyboard user meet them: each
// is found by its accessible name, and its Press action (or a key) does what
// a click does.
#include "support/Accessibility.h"

#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTest>

// Loads a QML fixture window and works its controls by accessibility press, key and mouse, as a
// user would. Most tests look a control up by its accessible name, act on it and compare the
// window's "last" property, where the fixture notes what happened. A fresh engine and window are
// made before each test function or data row and destroyed after it, so toggles, focus and open
// popups do not carry over. Popups open and close over time, so tests wait for their entries to
// appear or vanish before the next step.
Q_IMPORT_QML_PLUGIN(Ombrel_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_UiPlugin)

using namespace Qt::Literals::StringLiterals;

class TestUiControls : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned: it is the engine's root object and dies with m_engine.
    QQuickWindow *m_window = nullptr;

    // Searches the tree as it is at the moment of the call and gives null when nothing matches,
    // which tests also use to prove that something is gone.
    QQuickItem *find(const QString &name) const
    {
        return Accessibility::find(m_window->contentItem(), name);
    }
    // The value stays until the fixture overwrites it, so a test with several steps needs a
    // different outcome for each step to prove anything. A missing property reads as an empty
    // string.
    QString last() const { return m_window->property("last").toString(); }
    /// Presses the control named \a name through the accessibility tree.
    void press(const QString &name)
    {
        QQuickItem *item = find(name);
        // A failing check returns from press() only; the calling test runs on with the failure
        // recorded.
        QVERIFY2(item, qPrintable(u"no visible control named "_s + name));
        QVERIFY2(Accessibility::press(item), qPrintable(name + u" has no Press action"_s));
    }

private Q_SLOTS:
    void init()
    {
        // The list page has a window of its own; every other test shares the controls'.
        const bool listPage = QString::fromLatin1(QTest::currentTestFunction()).startsWith(u"listPage");
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // Replaces the default import paths, so it has to come before load(). Modules compiled
        // into the resources are searched ahead of the installed Qt ones.
        m_engine->setImportPathList({ u"qrc:/"_s, u"qrc:/qt-project.org/imports"_s,
            QLibraryInfo::path(QLibraryInfo::QmlImportsPath) });
        m_engine->load(QUrl::fromLocalFile(QStringLiteral(FIXTURE_DIR)
            + (listPage ? u"/ListPageFixture.qml"_s : u"/ControlsFixture.qml"_s)));
        // load() reports no error to its caller; a fixture that fails to load shows up as an empty
        // root list.
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        // Focus, key and mouse events need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanup()
    {
        // Cleared first because resetting the engine destroys the window.
        m_window = nullptr;
        m_engine.reset();
    }

    void pressByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("button") << u"Save"_s << u"button"_s;
        QTest::newRow("icon button") << u"Search"_s << u"icon button"_s;
        // A press toggles, so "true" relies on the box starting unchecked in this row's new
        // window.
        QTest::newRow("check box") << u"Remember me"_s << u"check true"_s;
        QTest::newRow("switch") << u"Available"_s << u"switch true"_s;
        QTest::newRow("radio option") << u"High"_s << u"radio 1"_s;
        QTest::newRow("list row") << u"Ada Lovelace"_s << u"list row"_s;
        QTest::newRow("table row") << u"Grace Hopper"_s << u"table row"_s;
        QTest::newRow("chip remove") << u"Remove Urgent"_s << u"chip"_s;
        QTest::newRow("tab") << u"Members"_s << u"tab 1"_s;
        QTest::newRow("pager prev") << u"Prev"_s << u"prev"_s;
        QTest::newRow("pager next") << u"Next"_s << u"next"_s;
        QTest::newRow("empty state action") << u"Create Role"_s << u"empty"_s;
    }
    void pressByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, outcome);
        press(name);
        // Compared without waiting: the control has to report before the press returns.
        QCOMPARE(last(), outcome);
    }

    // Names that only decorate or describe are there too.
    void namesOnDisplay_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n : { "Nick Name", "Description", "Country", "Priority", "Name", "Email",
                 "Urgent", "Sections", "Page 2 of 3", "No roles found", "Loading agents...",
                 "Ada's picture" })
            QTest::newRow(n) << QString::fromUtf8(n);
    }
    void namesOnDisplay()
    {
        QFETCH(QString, name);
        QVERIFY(find(name));
    }

    // A button is as wide as its text (and icon), not squeezed to its padding.
    void buttonsFitTheirText()
    {
        for (const QString &name : { u"Save"_s, u"Open Dialog"_s }) {
            QQuickItem *button = find(name);
            QVERIFY(button);
            // Measured in the button's own font, so the bare text width is a fair lower bound
            // whatever style is in use.
            const QFontMetricsF metrics(button->property("font").value<QFont>());
            QVERIFY2(button->width() > metrics.horizontalAdvance(name), qPrintable(name));
        }
    }

    // The icon set is compiled in: an icon button's picture loads.
    void iconsLoad()
    {
        QQuickItem *button = find(u"Search"_s);
        QVERIFY(button);
        // Breadth-first walk: items are taken from the front and their children added at the back,
        // so the image nearest to the button is found first.
        QList<QQuickItem *> todo { button };
        QQuickItem *image = nullptr;
        while (!todo.isEmpty() && !image) {
            QQuickItem *item = todo.takeFirst();
            // Matched by class name because QQuickImage is not part of Qt's public C++ API.
            if (item->inherits("QQuickImage"))
                image = item;
            todo += item->childItems();
        }
        QVERIFY(image);
        QCOMPARE(image->property("source").toUrl(), QUrl(u"qrc:/Ombrel/Assets/icons/search.svg"_s));
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
    }

    // An icon button's tooltip (its accessible name) shows while the pointer
    // rests on it, and is gone when the pointer leaves.
    void iconButtonTipFollowsTheHover()
    {
        QQuickItem *button = find(u"Search"_s);
        QVERIFY(button);
        // Walks QObject children rather than visual items, since a tooltip is a popup and not a
        // QQuickItem. Other tips are skipped by their text, and "opened" rules out one that exists
        // but is not fully shown.
        const auto shownTip = [this]() -> QObject * {
            for (QObject *o : m_window->findChildren<QObject *>())
                if (o->inherits("QQuickToolTip") && o->property("text").toString() == u"Search"_s
                    && o->property("opened").toBool())
                    return o;
            return nullptr;
        };
        // Parks the pointer in the corner first, so the later move is a real entry into the
        // button.
        QTest::mouseMove(m_window, QPoint(1, 1));
        QVERIFY(!shownTip());
        QTest::mouseMove(m_window, button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QTRY_VERIFY(shownTip());
        QTest::mouseMove(m_window, QPoint(1, 1));
        QTRY_VERIFY(!shownTip());
    }

    void selectOpensAndChoosesByPress()
    {
        press(u"Country"_s);
        QTRY_VERIFY(find(u"Beta"_s));
        press(u"Beta"_s);
        QCOMPARE(last(), u"select b"_s);
        QTRY_VERIFY(!find(u"Beta"_s)); // the list closed
        // Indexes start at 0, so Beta is the second entry. The control is still found as
        // "Country": choosing a value does not change its accessible name.
        QCOMPARE(find(u"Country"_s)->property("currentIndex").toInt(), 1);
    }

    void menuEntriesPressAndToggle()
    {
        press(u"More"_s);
        QTRY_VERIFY(find(u"Pinned"_s));
        press(u"Pinned"_s);
        QCOMPARE(last(), u"menu pinned true"_s);
        // Waits for the menu to close; otherwise the next search could find an entry of the menu
        // that is still going away.
        QTRY_VERIFY(!find(u"Rename"_s));
        press(u"More"_s);
        QTRY_VERIFY(find(u"Rename"_s));
        press(u"Rename"_s);
        QCOMPARE(last(), u"menu rename"_s);
        // An entry that opens a submenu keeps the menu open beneath it.
        press(u"More"_s);
        QTRY_VERIFY(find(u"Sort by"_s));
        press(u"Sort by"_s);
        QTRY_VERIFY(find(u"Newest"_s));
        // No waiting here: the parent menu must still be open at this point.
        QVERIFY(find(u"Rename"_s));
        press(u"Newest"_s);
        QCOMPARE(last(), u"menu sort newest"_s);
        QTRY_VERIFY(!find(u"Newest"_s));
    }

    void dialogAcceptsAndCancelsByPress()
    {
        press(u"Open Dialog"_s);
        QTRY_VERIFY(find(u"Delete"_s));
        QVERIFY(find(u"Delete Role"_s)); // its title
        press(u"Delete"_s);
        QCOMPARE(last(), u"dialog accepted"_s);
        // The first dialog has to be gone before the next one opens, or its Cancel button could be
        // the one found.
        QTRY_VERIFY(!find(u"Delete"_s));
        press(u"Open Dialog"_s);
        QTRY_VERIFY(find(u"Cancel"_s));
        press(u"Cancel"_s);
        QCOMPARE(last(), u"dialog rejected"_s);
    }

    void keyboard_data()
    {
        QTest::addColumn<QString>("name");
        // The key travels as a plain int and is cast back to Qt::Key when it is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("button, space") << u"Save"_s << int(Qt::Key_Space) << u"button"_s;
        QTest::newRow("icon button, space") << u"Search"_s << int(Qt::Key_Space) << u"icon button"_s;
        QTest::newRow("check box, space") << u"Remember me"_s << int(Qt::Key_Space) << u"check true"_s;
        QTest::newRow("switch, space") << u"Available"_s << int(Qt::Key_Space) << u"switch true"_s;
        QTest::newRow("radio, space") << u"High"_s << int(Qt::Key_Space) << u"radio 1"_s;
        // Rows are activated with Return, while the buttons, toggles and tab above and below use
        // Space.
        QTest::newRow("list row, enter") << u"Ada Lovelace"_s << int(Qt::Key_Return) << u"list row"_s;
        QTest::newRow("table row, enter") << u"Grace Hopper"_s << int(Qt::Key_Return) << u"table row"_s;
        QTest::newRow("tab, space") << u"Members"_s << int(Qt::Key_Space) << u"tab 1"_s;
    }
    void keyboard()
    {
        QFETCH(QString, name);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        QQuickItem *item = find(name);
        QVERIFY(item);
        item->forceActiveFocus(Qt::TabFocusReason);
        // keyClick sends to the window, which passes the key to whichever item has focus; without
        // this check another control could answer.
        QVERIFY(item->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key(key));
        QCOMPARE(last(), outcome);
    }

    void textFieldsTakeTyping()
    {
        for (const auto &[name, outcome] : { std::pair { u"Nick Name"_s, u"field acme"_s },
                 std::pair { u"Description"_s, u"area acme"_s } }) {
            QQuickItem *item = find(name);
            QVERIFY(item);
            item->forceActiveFocus(Qt::TabFocusReason);
            // Letters go in one at a time, and the outcome compared afterwards holds the whole
            // word, "acme". The "field" and "area" prefixes tell the two inputs apart within the
            // shared window.
            for (const char c : { 'a', 'c', 'm', 'e' })
                QTest::keyClick(m_window, c);
            QCOMPARE(last(), outcome);
        }
    }

    // The list screens' frame over its model: search, new, rows, pager,
    // error box with retry, and the empty state.
    void listPageDrivesItsModel()
    {
        QObject *model = m_window->property("model").value<QObject *>();
        QVERIFY(model);
        QVERIFY(find(u"Roles"_s));
        press(u"Create Role"_s);
        QCOMPARE(last(), u"new"_s);
        press(u"Agent"_s);
        QCOMPARE(last(), u"row Agent"_s);
        press(u"Next"_s);
        QCOMPARE(last(), u"next page"_s);
        // Pressing Next only reports the request, so the page is still 1 here. find() returns
        // disabled controls too.
        QVERIFY(!find(u"Prev"_s)->isEnabled()); // on page 1

        QQuickItem *search = find(u"Search roles..."_s);
        QVERIFY(search);
        search->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, 'o');
        // The typed letter reaches the model at once, with no wait for a pause in typing.
        QCOMPARE(model->property("query").toString(), u"o"_s);

        // Set from outside like a failed load; the page has to show the box immediately, as
        // nothing waits for it.
        model->setProperty("error", u"Failed to load data"_s);
        QVERIFY(find(u"Failed to load data"_s));
        press(u"Retry"_s);
        QCOMPARE(last(), u"reload"_s);

        // Checked before clearing, so that the text found afterwards is known to come from the
        // empty model.
        QVERIFY(!find(u"No roles found"_s));
        QMetaObject::invokeMethod(model, "clear");
        QVERIFY(find(u"No roles found"_s));
        QVERIFY(!find(u"Owner"_s));
    }

    // Tab walks from the text area to the next control instead of typing a tab.
    void tabLeavesTheTextArea()
    {
        QQuickItem *area = find(u"Description"_s);
        QVERIFY(area);
        area->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Tab);
        QVERIFY(!area->hasActiveFocus());
        // Losing focus is not enough: the text must also be empty, which shows that no tab
        // character was typed on the way out.
        QCOMPARE(area->property("text").toString(), QString());
    }
};

// Unlike a guiless main, this creates a GUI application, which the windows, fonts and input events
// above need.
QTEST_MAIN(TestUiControls)
#include "tst_ui_controls.moc"
