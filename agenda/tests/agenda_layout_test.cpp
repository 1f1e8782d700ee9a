// The agenda's windows at the main window's 640x480 and maximised: every visible control inside its
// parent and the window, none over another, no caption cut.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QRadioButton>
#include <QScrollArea>

#include "agenda/Eventi.h"
#include "agenda/Periodo.h"
#include "agenda/calendar.h"
#include "agenda/tests/agenda_window_fixture.h"
#include "app/families/visore_pagine.h"

namespace vestaro::test {
namespace {

using agenda::Periodo;

// Widgets with these names are left out of all the checks, the overlap check included.
bool hint(const QWidget* w) {
    const QString name = w->objectName();
    return name.startsWith(QLatin1String("iperte")) || name == QLatin1String("ipopen");
}

// The widgets a user sees: named, visible, not a hint, not Qt's own parts.
QList<QWidget*> shown(QWidget* top) {
    // The search goes down through all the nested children but leaves out the top itself. A child
    // counts as visible only while its ancestors are, so the top must be shown before this is
    // called.
    QList<QWidget*> out;
    for (QWidget* w : top->findChildren<QWidget*>())
        if (w->isVisible() && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QLatin1String("qt_")) && !hint(w))
            out << w;
    return out;
}

QString name(const QWidget* w) { return w->objectName() + " (" + w->metaObject()->className() + ")"; }

void expectLaidOut(QWidget* top) {
    // Applying one layout can post a request for another, nested or enclosing, so a few turns let
    // the sizes settle before they are measured.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const QList<QWidget*> widgets = shown(top);
    // The parent walk maps the widget into each ancestor in turn and ends with the top itself. It
    // therefore says nothing about whether the top fits its own parent.
    for (QWidget* w : widgets) {
        SCOPED_TRACE(name(w).toStdString());
        // Inside each parent up to the top.
        for (QWidget* parent = w->parentWidget(); parent && parent != top->parentWidget();
             parent = parent->parentWidget())
            EXPECT_TRUE(parent->rect().contains(QRect(w->mapTo(parent, QPoint(0, 0)), w->size())))
                << name(w).toStdString() << " cut by " << name(parent).toStdString();
        // No caption cut.
        if (auto* label = qobject_cast<QLabel*>(w);
            label && !label->text().isEmpty() && label->pixmap().isNull()) {
            // A wrapped label may be narrower than its whole text, so its height at the present
            // width is what counts. A label on one line needs the full width of its size hint.
            if (label->wordWrap()) {
                // Its longest word whole, its lines all there.
                EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            } else
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
            // Only the text is measured. The frame, the icon and the indicator of a check box are
            // not counted, so this is a lower bound.
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                << button->text().toStdString();
        }
        // No sibling over it, unless one holds the other.
        for (QWidget* other : widgets) {
            // Geometries are in the parent's coordinates and can be compared only between
            // siblings. Edges that touch are fine: a widget at x 0 and 10 wide ends at pixel 9 and
            // does not meet one that starts at 10.
            if (other == w || other->parentWidget() != w->parentWidget()) continue;
            EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                << name(w).toStdString() << " over " << name(other).toStdString();
        }
    }
}

class Layout : public AgendaWindow {
protected:
    // The agenda's panel and everything in it, whole in the window's client area.
    void expectAgendaLaidOut(Agenda& agenda) {
        // The assertion leaves only this helper when it fails; the calling test goes on.
        auto* scroll = agenda.findChild<QScrollArea*>("scroll");
        ASSERT_NE(scroll, nullptr);
        expectLaidOut(agenda.argpanel);
        // A scroll area would hide a panel that is too large behind its scroll bars, and the
        // checks inside the panel would still pass. Comparing it with the viewport catches that.
        EXPECT_TRUE(scroll->viewport()->rect().contains(
            QRect(agenda.argpanel->mapTo(scroll->viewport(), QPoint(0, 0)), agenda.argpanel->size())))
            << "the panel fits the window";
        expectLaidOut(agenda.toolbar());
    }
    // Walks the agenda through its deadline panel, appointment panel and preview, measuring each.
    // Every entry panel is left with its Esci before the next step, so nothing is saved and the
    // second run, maximised, finds the same records.
    void everyState(Agenda& agenda) {
        SCOPED_TRACE(window->isMaximized() ? "maximised" : "640x480");
        expectAgendaLaidOut(agenda);
        clickOn(agenda.Open_cmd[0]);
        expectAgendaLaidOut(agenda);
        clickOn(agenda.registra()->Ok[Registra::kEsci]);
        clickOn(agenda.GrdCom[2]);
        clickOn(agenda.Open_cmd[0]);
        expectAgendaLaidOut(agenda);
        clickOn(agenda.incontro()->OkTime[meeting::kEsci]);
        toolbar(agenda, "anteprima");
        ModoAnteprima& p = *agenda.anteprima();
        // The longest place and person the boxes take, chosen in their dialogs.
        for (int button : {1, 2}) {
            // Queued before the button is pressed, because the press opens the modal dialog that
            // this answers. Entry 0 is the place, then the person, of the test's only appointment.
            whenOpen<Periodo>([](Periodo& d) {
                d.LuogoLst->setCurrentIndex(0);
                d.Salva->click();
            });
            clickOn(p.PrtSel[size_t(button)]);
        }
        clickOn(p.OkSel[0]);
        // Shows that the widest strings really were chosen; with shorter ones the layout check
        // that follows would prove little.
        EXPECT_EQ(p.luogo(), QString(40, 'W'));
        EXPECT_EQ(p.persona(), QString(40, 'M'));
        expectAgendaLaidOut(agenda);
        clickOn(p.OkSel[1]);
        clickOn(agenda.GrdCom[2]);
    }
};

TEST_F(Layout, TheAgendaFitsAt640x480AndMaximised) {
    // 72 characters is the most the deadline box accepts. The W and M strings are made of wide
    // letters to put the captions under the greatest strain.
    deadline(kOggi, QString(72, 'X'), true, "nota");
    appointment(kOggi, "10:00:00", QString(40, 'W'), QString(40, 'M'), QString(30, 'A'));
    Agenda& agenda = openList();
    everyState(agenda);
    window->showMaximized();
    // An explicit size keeps the second run from depending on the screen the tests run on.
    window->resize(1280, 1024);
    QCoreApplication::processEvents();
    everyState(agenda);
}

TEST_F(Layout, TheDialogsShowTheirControlsWhole) {
    appointment(kOggi, "10:00:00", QString(40, 'W'), QString(40, 'M'));
    Agenda& agenda = openList();
    // The dialogs are opened with show(), not as modal windows, so they can be measured directly.
    // They live on the stack and are destroyed before the fixture takes down the agenda that is
    // their parent.
    Eventi events(kEventiAttesi, &agenda);
    events.show();
    expectLaidOut(&events);
    for (Periodo::Modo modo : {Periodo::kPeriodo, Periodo::kLuogo, Periodo::kPersona}) {
        // Three modes by two values make six dialogs, each destroyed before the next one is built.
        for (bool scadenze : {true, false}) {
            Periodo dialog(modo, kOggi, scadenze, {QString(40, 'W')}, &agenda);
            dialog.show();
            expectLaidOut(&dialog);
        }
    }
    calendar days(kOggi, &agenda);
    days.show();
    expectLaidOut(&days);
    const QModelIndex cell = days.griglia()->index(60, 1);
    clickOn(days.Grid1->viewport(), Qt::LeftButton, days.Grid1->visualRect(cell).center());
    expectLaidOut(&days);
}

}  // namespace
}  // namespace vestaro::test
