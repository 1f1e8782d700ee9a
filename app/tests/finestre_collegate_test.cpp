/*
 * Checks the opening of windows by registered name: the opener and its contesto_collegate() must
 * both reach the maker registered for that name. The maker stores them in a Ricevuto, which the
 * test reads once apri_collegata() has returned. One opener overrides the context and the other
 * keeps the base class's, so filled and empty values are both covered.
 */
#include "app/finestre_collegate.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/areas.h"
#include "tests/support/application.h"

namespace vestaro::test {
namespace {

// An opener that shows an account and a period, as the money-flows window does.
class Apertore : public AreaWindow {
public:
    Apertore() : AreaWindow(kBanca, AreaLayout{}) {}
    ContestoCollegata contesto_collegate() const override {
        return {QStringLiteral("123/45"), QDate(2026, 9, 1), QDate(2026, 12, 27)};
    }
};

// An opener that hands nothing.
class Muto : public AreaWindow {
public:
    Muto() : AreaWindow(kAgenda, AreaLayout{}) {}
};

// A named window that keeps what its opener handed it.
struct Ricevuto {
    const AreaWindow* apertore = nullptr;
    std::optional<ContestoCollegata> contesto;
};

// The maker keeps a reference to ricevuto, so "prova" may be opened only while that object lives.
// Each test registers the name again for its own local object.
void registra_prova(Ricevuto& ricevuto) {
    registra_collegata(QStringLiteral("prova"),
                       [&ricevuto](AreaWindow& apertore, const ContestoCollegata& c) {
                           ricevuto.apertore = &apertore;
                           ricevuto.contesto = c;
                           return new QWidget;
                       });
}

TEST(FinestreCollegate, TheOpenedWindowGetsTheOpenersAccountAndPeriod) {
    application();
    Ricevuto ricevuto;
    registra_prova(ricevuto);
    Apertore apertore;
    // The maker returns a widget without a parent, so the test takes ownership and deletes it.
    const std::unique_ptr<QWidget> aperta(apri_collegata(QStringLiteral("prova"), apertore));
    ASSERT_NE(aperta, nullptr);
    EXPECT_EQ(ricevuto.apertore, &apertore);
    ASSERT_TRUE(ricevuto.contesto.has_value());
    EXPECT_EQ(ricevuto.contesto->conto, "123/45");
    EXPECT_EQ(ricevuto.contesto->dadata, QDate(2026, 9, 1));
    EXPECT_EQ(ricevuto.contesto->adata, QDate(2026, 12, 27));
}

TEST(FinestreCollegate, AnOpenerWithoutAccountOrPeriodHandsNone) {
    application();
    Ricevuto ricevuto;
    registra_prova(ricevuto);
    Muto apertore;
    const std::unique_ptr<QWidget> aperta(apri_collegata(QStringLiteral("prova"), apertore));
    // A context is still passed, with an empty account and invalid dates: the maker can tell
    // "nothing given" only by checking the fields.
    ASSERT_TRUE(ricevuto.contesto.has_value());
    EXPECT_TRUE(ricevuto.contesto->conto.isEmpty());
    EXPECT_FALSE(ricevuto.contesto->dadata.isValid());
    EXPECT_FALSE(ricevuto.contesto->adata.isValid());
    // A name nobody registered opens nothing.
    EXPECT_FALSE(collegata_registrata(QStringLiteral("nessuna")));
    EXPECT_EQ(apri_collegata(QStringLiteral("nessuna"), apertore), nullptr);
}

}  // namespace
}  // namespace vestaro::test
