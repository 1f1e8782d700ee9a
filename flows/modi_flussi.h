#pragma once

namespace vestaro {

// The modes the money-flows window and its panels share, by name.

// The window's layout (the shared modo_lavoro): plain, the account view or the conditions, the
// journal.
enum class ModoLavoro { Semplice = 0, Conti = 1, Giornale = 2 };
// What the movement entry does (tipo_mov): a new movement, or the chosen one.
enum class TipoMov { Nuovo = 1, Scelto = 2 };
// The layout of the movement entry panel (modo_mov): none open, an account's or debit card's, a
// credit card's, a cash holder's.
enum class ModoMov { Nessuno = 0, Conto = 1, Carta = 2, Cassa = 3 };
// What a registry's last save did (stato_cc, stato_banco, stato_carta): nothing yet, added a
// record, updated the one shown.
enum class Salvataggio { Nessuno = 0, Aggiunto = 1, Aggiornato = 2 };

}  // namespace vestaro
