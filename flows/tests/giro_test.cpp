#include "flows/giro.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/date_picker.h"
#include "app/shared_state.h"
#include "app/table_handles.h"
#include "flows/tests/flows_fixture.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/file_io.h"
#include "tests/support/failing_writes.h"

namespace vestaro::test {
namespace {

using Tipo = LatoGiroconto::Tipo;

const QString kConto = QStringLiteral("IT001");
const QDate kDay(2026, 12, 21);

LatoGiroconto conto(const QString& number, bool deposit) { return {Tipo::Conto, number, 0, {}, deposit}; }
LatoGiroconto cassa(double tit, const QString& name, bool deposit) {
    return {Tipo::Cassa, {}, tit, name, deposit};
}

// The money-flows window on the test's tables; the file named failing fails its writes while fail is set.
class Giro : public Flows {
protected:
    void SetUp() override {
        dbase::setFileOpener([this](const QString& path, dbase::OpenMode mode,
                                    QString* error) -> std::unique_ptr<dbase::FileIo> {
            auto real = dbase::openPosixFile(path, mode, error);
            if (!real || failing.isEmpty() || !path.endsWith(failing, Qt::CaseInsensitive)) return real;
            return std::make_unique<FailingFile>(std::move(real), &fail);
        });
        Flows::SetUp();
        account(kConto);
        account(QStringLiteral("IT002"), QStringLiteral("Verdi Anna"));
        holder(1, QStringLiteral("Mario"));
        holder(2, QStringLiteral("Anna"));
    }
    void TearDown() override {
        Flows::TearDown();
        dbase::setFileOpener({});
    }

    QStringList movements() const { return rows(QStringLiteral("select * from t96mov")); }
    QStringList cashRows() const { return rows(QStringLiteral("select * from cassa")); }

    // Opens the dialog from the window's account page, hands it to fill, and waits for it to close.
    void transfer(assegni& w, const std::function<void(giro&)>& fill) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<giro*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            fill(*dialog);
            if (dialog->isVisible()) dialog->Ok_Click(1);
        });
        w.menuItem("MGiro")->trigger();
        EXPECT_TRUE(seen);
    }

    QString failing;
    bool fail = false;
};

TEST_F(Giro, EachKindOfTransferWritesItsTwoRowsWithOppositeDirections) {
    open();
    struct Case {
        const char* name;
        LatoGiroconto da;
        LatoGiroconto a;
        QStringList movements;
        QStringList cash;
    };
    const Case cases[] = {
        {"account to cash",
         conto(kConto, false),
         cassa(2, "Anna", true),
         {"IT001|2026-12-21|2026-12-21|Giroconto|150000|D|Cassa Anna|-|affitto|-"},
         {"2|2026-12-21|Giroconto|A|150000|-"}},
        {"cash to account",
         cassa(1, "Mario", false),
         conto("IT002", true),
         {"IT002|2026-12-21|2026-12-21|Giroconto|150000|A|Cassa Mario|-|affitto|-"},
         {"1|2026-12-21|Giroconto|D|150000|-"}},
        {"cash to cash",
         cassa(1, "Mario", true),
         cassa(2, "Anna", false),
         {},
         {"1|2026-12-21|Giroconto|A|150000|-", "2|2026-12-21|Giroconto|D|150000|-"}},
        {"the same account on both sides",
         conto(kConto, true),
         conto(kConto, false),
         {"IT001|2026-12-21|2026-12-21|Giroconto|150000|A|c/c IT001|-|affitto|-",
          "IT001|2026-12-21|2026-12-21|Giroconto|150000|D|c/c IT001|-|affitto|-"},
         {}},
    };
    const TableHandles& t = tabelle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype movementsBefore = movements().size();
        const qsizetype cashBefore = cashRows().size();
        registra_giroconto(t.db_t96mov, t.db_cassa, {c.da, c.a, kDay, 150000, QStringLiteral("affitto")});
        EXPECT_EQ(movements().mid(movementsBefore), c.movements);
        EXPECT_EQ(cashRows().mid(cashBefore), c.cash);
    }
}

TEST_F(Giro, AReferenceNamingALongHolderIsCutToTheFieldsWidth) {
    EXPECT_EQ(riferimento_giroconto(cassa(3, "Bartolomeo Giustiniani", true)), "Cassa Bartolomeo Giu");
    EXPECT_EQ(riferimento_giroconto(cassa(3, "Bartolomeo Giustiniani", true)).size(), 20);
    EXPECT_EQ(riferimento_giroconto(conto("123456789012345", true)), "c/c 123456789012345");
}

TEST_F(Giro, AFailingWriteOfTheSecondRowLeavesBothTablesAsTheyWere) {
    movement(kConto, QDate(2026, 12, 1), {}, QStringLiteral("Stipendio"), 900000, QStringLiteral("A"));
    cash(1, QDate(2026, 12, 2), QStringLiteral("D"), 5000);
    settings({{data::kTr9figNumerocc, kConto}});
    for (const char* file : {data::kCassaFile, data::kT96movFile}) {
        SCOPED_TRACE(file);
        failing = QString::fromLatin1(file);
        assegni& w = openJournal();
        const QStringList before = movements();
        const QStringList cashBefore = cashRows();
        fail = true;
        transfer(w, [&](giro& d) {
            // Account to cash fails on cassa, cash to account on t96mov: the second row each time.
            const bool accountFirst = failing == QLatin1String(data::kCassaFile);
            d.Check[accountFirst ? 0 : 1]->click();
            d.Check[accountFirst ? 3 : 2]->click();
            choose(d.Conto_cc[accountFirst ? 0 : 1], kConto);
            choose(d.Tit_cassa[accountFirst ? 1 : 0], QStringLiteral("Mario"));
            d.impo->setText(QStringLiteral("1.000"));
            d.Ok_Click(0);
            EXPECT_TRUE(d.isVisible()) << "a failed transfer keeps the dialog open";
        });
        fail = false;
        EXPECT_EQ(messages.last().style, msg::Critical);
        EXPECT_TRUE(messages.last().text.endsWith("L'operazione di giroconto non è stata effettuata."));
        EXPECT_FALSE(messages.texts().contains("L'operazione di giroconto è stata effettuata"));
        EXPECT_EQ(movements(), before);
        EXPECT_EQ(cashRows(), cashBefore);
        w.close();
        QCoreApplication::processEvents();
        chiudi_db();
        messages.clear();
    }
}

TEST_F(Giro, TheDialogRegistersATransferToCashAndTheJournalShowsIt) {
    settings({{data::kTr9figNumerocc, kConto}});
    assegni& w = openJournal();
    ASSERT_EQ(w.vista().giornale()->movimenti(), 0);
    transfer(w, [&](giro& d) {
        EXPECT_EQ(d.windowTitle(), "Operazione di Giroconto");
        EXPECT_EQ(d.Daravere[0]->text(), "A");
        EXPECT_EQ(d.Daravere[1]->text(), "D");
        EXPECT_EQ(d.pnl_datareg->text(), "21-dic-2026");
        for (QComboBox* list : {d.Conto_cc[0], d.Conto_cc[1], d.Tit_cassa[0], d.Tit_cassa[1]})
            EXPECT_FALSE(list->isEnabled());
        EXPECT_EQ(items(d.Conto_cc[1]), (QStringList{kConto, "IT002"}));
        EXPECT_EQ(items(d.Tit_cassa[0]), (QStringList{"Mario", "Anna"}));

        d.Check[0]->click();
        EXPECT_TRUE(d.Conto_cc[0]->isEnabled());
        d.Check[1]->click();
        EXPECT_FALSE(d.Check[0]->isChecked()) << "a side has one kind at most";
        EXPECT_FALSE(d.Conto_cc[0]->isEnabled());
        d.Check[0]->click();
        choose(d.Conto_cc[0], kConto);
        EXPECT_EQ(d.Tit_cc[0]->text(), "Rossi Mario");
        d.Check[3]->click();
        choose(d.Tit_cassa[1], QStringLiteral("anna"));
        EXPECT_EQ(d.tit_a, 2);
        d.Daravere[1]->click();
        EXPECT_EQ(d.Daravere[0]->text(), "D");
        EXPECT_EQ(d.Daravere[1]->text(), "A");
        d.impo->setText(QStringLiteral("1.250.000"));
        d.rif->setText(QStringLiteral("per la spesa"));
        d.Ok_Click(0);
    });
    EXPECT_EQ(messages.last().text, "L'operazione di giroconto è stata effettuata");
    EXPECT_EQ(messages.last().title, kAppTitle);
    EXPECT_EQ(soundNames().last(), "Pausa");
    EXPECT_EQ(movements(),
              QStringList{"IT001|2026-12-21|2026-12-21|Giroconto|1250000|D|Cassa Anna|-|per la spesa|-"});
    EXPECT_EQ(cashRows(), QStringList{"2|2026-12-21|Giroconto|A|1250000|-"});
    EXPECT_EQ(w.vista().giornale()->movimenti(), 1) << "the journal is rebuilt when the dialog closes";
}

TEST_F(Giro, RefusalsKeepTheDialogOpenAndWriteNothing) {
    settings({{data::kTr9figNumerocc, kConto}});
    assegni& w = openJournal();
    transfer(w, [&](giro& d) {
        struct Step {
            std::function<void()> act;
            const char* text;
            const char* title;
        };
        const Step steps[] = {
            {[&] { d.impo->setText(QStringLiteral("1.000,50")); }, "inserire l'importo dell'operazione",
             " Attenzione "},
            {[&] { d.impo->setText(QStringLiteral("1.000")); }, "selezionare una casella \"Da\"",
             " Attenzione "},
            {[&] { d.Check[0]->click(); }, "selezionare una casella \"A\"", " Attenzione "},
            {[&] { d.Check[3]->click(); }, "c/c nullo o caratteri nulli iniziali",
             " inserire il numero di c/c"},
            {[&] { choose(d.Conto_cc[0], kConto); }, "selezionare il Titolare di cassa",
             " Titolare di cassa mancante"},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.text);
            step.act();
            d.Ok_Click(0);
            EXPECT_EQ(messages.last().text, step.text);
            EXPECT_EQ(messages.last().title, step.title);
            EXPECT_EQ(messages.last().style, msg::Information);
            EXPECT_TRUE(d.isVisible());
        }
        EXPECT_EQ(d.impo->text(), "1000");
        EXPECT_EQ(d.Conto_cc[0]->palette().color(QPalette::Base), QColor(0, 255, 255)) << "refused before";
    });
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_TRUE(cashRows().isEmpty());
}

TEST_F(Giro, TheButtonsShowTheirHintsAndAMoveOverAFrameHidesThem) {
    giro d;
    for (int i = 0; i < 2; ++i) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(d.Ok[size_t(i)], &enter);
        EXPECT_EQ(d.ipertesto->text(), i == 0 ? " Registra " : " Annulla ");
        EXPECT_FALSE(d.ipertesto->isHidden());
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), d.SSFrame1[size_t(i)]->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d.SSFrame1[size_t(i)], &move);
        EXPECT_TRUE(d.ipertesto->isHidden());
    }
}

TEST_F(Giro, APageWithNothingChosenRefusesTheTransfer) {
    assegni& w = open();
    w.banca_menu_Click();
    ASSERT_TRUE(w.conto().numerocc->currentText().isEmpty());
    w.menuItem("MGiro")->trigger();
    EXPECT_EQ(messages.last().text, "Selezionare un Conto Corrente");
    EXPECT_EQ(messages.last().title, " Funzione Giroconto annullata ");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace vestaro::test
