#pragma once

// The Frame fixture in a test program that links the ledger, the money flows, the budget, the
// letters, the agenda and the phone book: every Frame test opens their real windows, registered as the
// program registers them at start. Included by the frame tests and by the areas' own window tests; a
// program that links no area includes frame_fixture.h alone.
#include "agenda/Agenda.h"
#include "budget/budget.h"
#include "flows/assegni.h"
#include "ledger/Home.h"
#include "letters/frm_editor.h"
#include "phonebook/Phone.h"
#include "tests/support/frame_fixture.h"

namespace vestaro::test {

inline const bool kAreeRegistrate = [] {
    aree_del_programma() = [] {
        registra_bilancio();
        registra_banca();
        registra_budget();
        registra_posta();
        registra_rubrica();
        registra_agenda();
    };
    return true;
}();

}  // namespace vestaro::test
