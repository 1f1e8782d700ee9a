#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <vector>

#include "flows/condizioni.h"
#include "flows/tests/entry_fixture.h"

namespace vestaro {
namespace {

// The window's panels as the user sees them: what lies where, and what the pointer reaches.
class Layout : public test::EntryWindow {
protected:
    void SetUp() override {
        EntryWindow::SetUp();
        window->Activate();
        window->resize(1200, 900);
        window->show();
    }
    // The views lay their scroll bars out a turn of the event loop after their layouts.
    static void settle() {
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }
    static void hover(QWidget* button) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(button, &enter);
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &move);
        settle();
    }
    static QRect onScreen(const QWidget* widget) {
        return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
    }
    // Where every visible widget under `top` lies, the hints left out.
    static std::vector<std::pair<QWidget*, QRect>> places(QWidget* top) {
        std::vector<std::pair<QWidget*, QRect>> out;
        for (QWidget* child : top->findChildren<QWidget*>())
            if (child->isVisible() && !child->objectName().startsWith(QLatin1String("iperte")))
                out.emplace_back(child, onScreen(child));
        return out;
    }

    // Every named widget under `top` that shows lies whole inside each of its parents up to `top`.
    static void expectNothingClipped(QWidget* top) {
        settle();
        for (QWidget* child : top->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->objectName().isEmpty() ||
                child->objectName().startsWith(QLatin1String("qt_")))
                continue;
            for (QWidget* parent = child->parentWidget(); parent && parent != top->parentWidget();
                 parent = parent->parentWidget())
                EXPECT_TRUE(parent->rect().contains(QRect(child->mapTo(parent, QPoint(0, 0)), child->size())))
                    << child->objectName().toStdString() << " cut by " << parent->objectName().toStdString();
        }
    }

    // Hovers each button of the row: its hint shows whole inside its parent, covers none of the
    // row's buttons, moves no widget, and a press where the pointer is still reaches the button.
    static void expectHintBesideButtons(QWidget* top, QLabel* hint, const std::vector<QWidget*>& row,
                                        const char* text) {
        settle();
        for (QWidget* button : row) {
            if (!button->isVisible()) continue;
            SCOPED_TRACE(button->objectName().toStdString());
            const auto before = places(top);
            hover(button);
            ASSERT_TRUE(hint->isVisible());
            EXPECT_FALSE(hint->text().isEmpty());
            if (button == row.front() && text) {
                EXPECT_EQ(hint->text(), text);
            }
            for (const auto& [widget, place] : before)
                EXPECT_EQ(onScreen(widget), place) << widget->objectName().toStdString();
            EXPECT_TRUE(hint->parentWidget()->rect().contains(hint->geometry()));
            // A hidden button has no place on the screen to cover.
            for (QWidget* other : row)
                if (other->isVisible()) EXPECT_FALSE(onScreen(other).intersects(onScreen(hint)));
            QWidget* reached = top->childAt(top->mapFromGlobal(button->mapToGlobal(QPoint(3, 3))));
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(button, &leave);
            EXPECT_TRUE(hint->isHidden()) << "the pointer left the button";
            EXPECT_EQ(reached, button)
                << (reached ? reached->objectName().toStdString() + " " + reached->metaObject()->className()
                            : "");
        }
    }
};

// Regression: a hint lay in its panel's layout, so showing it squeezed the fields and moved the
// buttons away from the pointer, and the press landed on the hint.
TEST_F(Layout, AHintShowsBesideItsButtonsAndMovesNothing) {
    apri_banca();
    auto& w = *qobject_cast<assegni*>(finestra_area(kBanca));
    w.banca_menu_Click();
    struct Case {
        int tab;
        QLabel* hint;
        int first;
        const char* text;
    };
    const Case cases[] = {{0, w.conto().ipertestab, 0, " Nuovo/Modifica "},
                          {1, w.bancomat().ipertesto, 2, " Nuovo "},
                          {2, w.carta().ipertesto, 4, " Nuovo "},
                          {3, w.cassa().ipertestit, 6, " Nuovo "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        w.SSTab1->setCurrentIndex(c.tab);
        expectHintBesideButtons(w.pangrid, c.hint, {w.apricc(c.first), w.apricc(c.first + 1)}, c.text);
    }

    w.SSTab1->setCurrentIndex(0);
    w.apricc(0)->click();
    ASSERT_TRUE(w.conto().PanCC->isVisible());
    expectHintBesideButtons(w.pangrid, w.conto().ipertestoc, {w.conto().out[0], w.conto().out[1]}, " Nuovo ");
    w.conto().out[1]->click();

    w.Movim_cmd_Click();
    RegistraMovimento& e = entryOf(w);
    expectHintBesideButtons(w.pangrid, w.vista().ipertemov, {e.mov[0], e.mov[1], e.mov[2], e.mov[3]},
                            " Nuova Registrazione ");
}

TEST_F(Layout, TheConditionsPanelsHintsMoveNothing) {
    apri_banca();
    auto& w = *qobject_cast<assegni*>(finestra_area(kBanca));
    w.banca_menu_Click();
    w.menuItem("Contratto_cmd")->trigger();
    auto* p = w.Pan_condiz->findChild<Condizioni*>();
    ASSERT_NE(p, nullptr);
    expectHintBesideButtons(p, p->ipertescon, {p->Funz_con.begin(), p->Funz_con.end()},
                            " Apre Tassi a Credito ");
    p->Funz_con_Click(0);
    ASSERT_FALSE(p->reg[3]->isHidden());
    expectHintBesideButtons(p, p->ipertereg, {p->reg.begin(), p->reg.end()}, nullptr);
}

// The conditions grid took only the height of the panel's picture beside it: one row showed.
TEST_F(Layout, TheConditionsGridShowsSeveralRows) {
    apri_banca();
    auto& w = *qobject_cast<assegni*>(finestra_area(kBanca));
    w.banca_menu_Click();
    w.menuItem("Contratto_cmd")->trigger();
    auto* p = w.Pan_condiz->findChild<Condizioni*>();
    ASSERT_NE(p, nullptr);
    p->Funz_con_Click(0);
    settle();
    ASSERT_TRUE(p->Grid1->isVisible());
    EXPECT_GE(p->Grid1->viewport()->height(), 4 * p->Grid1->rowHeight(0));
    expectNothingClipped(p);
    p->reg[3]->click();  // the editor of a new row opens under the grid
    expectNothingClipped(p);
}

TEST_F(Layout, ThePostingDialogsHintsMoveNothing) {
    entry(QDate(2026, 12, 1), 100000, "D", "0", 1);
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    e.mov_Click(RegistraMovimento::kRegistra);
    type(e, QStringLiteral("40.000"), QStringLiteral("Assegno"), true);
    post(e, [](gridfut& d) {
        expectHintBesideButtons(&d, d.ipertesfu2, {d.out[0], d.out[1]}, nullptr);
        d.Grid1_Click(1);
        ASSERT_TRUE(d.Ok[0]->isVisible());
        expectHintBesideButtons(&d, d.ipertesfut, {d.Ok[0], d.Ok[1]}, nullptr);
    });
}

// Regression: after a new account was saved the page kept its old height while its details row
// appeared, and showed its rows cut in half.
TEST_F(Layout, TheAccountPageShowsItsRowsWholeAfterEachRegistryStep) {
    apri_banca();
    auto& w = *qobject_cast<assegni*>(finestra_area(kBanca));
    w.banca_menu_Click();
    expectNothingClipped(w.pangrid);

    const std::pair<const char*, std::function<void()>> steps[] = {
        {"delete",
         [&] {
             w.apricc(1)->click();
             EXPECT_TRUE(rows(QStringLiteral("select conto from infocc")).isEmpty());
         }},
        {"save",
         [&] {
             w.apricc(0)->click();
             w.conto().numcc->setText(QStringLiteral("IT002"));
             w.conto().titolcc->setText(QStringLiteral("Bianchi Luca"));
             w.conto().istitcc->setText(QStringLiteral("Banca Due"));
             w.conto().ABIcc->setText(QStringLiteral("02008"));
             w.conto().CABcc->setText(QStringLiteral("01600"));
             w.conto().out[0]->click();
             EXPECT_EQ(w.conto().numerocc->currentText(), "IT002");
         }},
        {"cancel",
         [&] {
             w.apricc(0)->click();
             w.conto().out[1]->click();
         }},
        {"tab change",
         [&] {
             w.SSTab1->setCurrentIndex(1);
             expectNothingClipped(w.pangrid);
             w.SSTab1->setCurrentIndex(0);
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        ASSERT_TRUE(w.conto().PanCC->isHidden());
        expectNothingClipped(w.pangrid);
    }
}

// Regression: a new entry showed its fields in a panel that kept its old height, over the
// journal's last rows.
TEST_F(Layout, ANewEntryOfEachKindTakesItsOwnRoomUnderTheJournal) {
    void (assegni::*const openings[])() = {&assegni::Conti_Cmd_Click, &assegni::Bancomat_cmd_Click,
                                           &assegni::MCarta_Click, &assegni::MCassa_Click};
    for (const auto opening : openings) {
        assegni& w = openJournal(opening);
        SCOPED_TRACE(w.SSTab1->currentIndex());
        ASSERT_FALSE(w.vista().Movimenti->isHidden());
        RegistraMovimento& e = entryOf(w);
        for (int step = 0; step < 2; ++step) {
            if (step == 0)
                e.mov_Click(RegistraMovimento::kRegistra);
            else
                e.mov_Click(RegistraMovimento::kAnnulla);
            expectNothingClipped(w.pangrid);
            EXPECT_FALSE(onScreen(w.vista().Gridmover).intersects(onScreen(w.vista().Pan_mov)));
        }
        delete finestra_area(kBanca);
    }
}

// At 640x480 the journal of each kind, with an entry open, and the side column fit the window
// without scrolling: the journal gives up rows; maximised it shows twelve again.
TEST_F(Layout, AtSixFortyTheJournalAndItsEntryFitTheWindowWithoutScrolling) {
    void (assegni::*const openings[])() = {&assegni::Conti_Cmd_Click, &assegni::Bancomat_cmd_Click,
                                           &assegni::MCarta_Click, &assegni::MCassa_Click};
    for (const auto opening : openings) {
        window->resize(641, 481);
        assegni& w = openJournal(opening);
        SCOPED_TRACE(w.SSTab1->currentIndex());
        entryOf(w).mov_Click(RegistraMovimento::kRegistra);
        settle();
        const QWidget* shown = w.client()->parentWidget();
        EXPECT_LE(w.client()->minimumWidth(), shown->width());
        EXPECT_LE(w.client()->minimumHeight(), shown->height());
        EXPECT_EQ(w.client()->size(), shown->size()) << "the view scrolls";
        EXPECT_LT(w.vista().righe(), VistaGiornale::kRigheMassime);
        expectNothingClipped(w.client());
        EXPECT_FALSE(onScreen(w.vista().Gridmover).intersects(onScreen(w.vista().Pan_mov)));
        window->resize(1200, 900);
        settle();
        EXPECT_EQ(w.vista().righe(), VistaGiornale::kRigheMassime);
        expectNothingClipped(w.client());
        delete finestra_area(kBanca);
    }
}

}  // namespace
}  // namespace vestaro
