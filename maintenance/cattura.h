#pragma once

// The capture of an earlier edition's data, without its window. The window looks the chosen edition
// up, saves the working database to the floppies (so that the capture can be undone), then:
//
//     const EsitoCattura esito = start_capture(precedente.dbase_prec, titolare, avanzamento);
//     mostra_avviso(esito.avviso_non_trasferiti);     // the records left out, per table; may be empty
//     if (esito.completa) mostra_avviso(avviso_cattura_ultimata());
//     else mostra_avviso(esito.avviso_interrotta);    // the table that could not be written
//
// The earlier database is read through a read-only connection: nothing of it is ever written. Each
// phase runs in one engine transaction: a phase whose working table cannot be written is rolled back
// and ends the run; the phases before it stay done. An earlier record with a value its working field
// cannot hold is left out whole and counted.

#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "app/avviso.h"
#include "maintenance/avanzamento.h"

namespace vestaro {

// An earlier edition: its text in the list and the settings file it left in the Windows folder.
struct VersionePrecedente {
    QString testo;
    QString file_ini;
};
inline constexpr int kVersioniPrecedenti = 5;
const std::array<VersionePrecedente, kVersioniPrecedenti>& versioni_precedenti();
// The settings file of a list text; empty for a text that is none.
QString file_ini_di(const QString& testo);

// Where an earlier edition lies.
struct Precedente {
    QString ini_prec;     // its settings file, as found (the name's case ignored)
    QString path_lavoro;  // its installation folder: [Root] dir whole, as a native path
    QString dbase_prec;   // its database folder, path_lavoro/dbase
};

// The edition of that settings file (a bare name, looked up in the Windows folder ignoring case):
// none when the file is missing, when the folder its [Root] dir names (default "c:\") does not exist,
// or when that folder or its database folder is, holds or lies inside one of ours (the working, backup,
// park or history folder): a folder of ours is never read as an earlier edition's.
std::optional<Precedente> cerca_precedente(const QString& nome_ini_prec);

// The outcome of if_isdir (esito_ricerca).
enum class EsitoRicerca {
    Annullata = 0,  // the user gave up
    Trovata = 1,
    Riprova = 2,  // the user chooses again
};
// cerca_precedente, and when the edition is not found the question "Versione precedente non trovata"
// (OK: Riprova, Annulla: Annullata). trovata receives the edition found.
EsitoRicerca if_isdir(const QString& nome_ini_prec, Precedente& trovata);

// The earlier records of one table that were not transferred.
struct NonTrasferiti {
    QString tabella;      // the earlier table
    int record = 0;       // records with a value their working field cannot hold
    QString illeggibile;  // why the table could not be read; empty when it was read
    bool operator==(const NonTrasferiti&) const = default;
};

// How a run ended.
struct EsitoCattura {
    bool completa = false;                // every phase ran to its end
    QString tabella_fallita;              // the working table whose phase stopped the run
    QList<NonTrasferiti> non_trasferiti;  // in phase order, only tables with something left out
    std::optional<double> titolare;       // the holder of the captured ledger entries, when phase 3 ran
    bool titolare_creato = false;         // that holder was added by the run
    Avviso avviso_non_trasferiti;         // one message naming them; empty when none was left out
    Avviso avviso_interrotta;             // why the run stopped; empty for a complete run
};

// The thirteen phases in their order, from the earlier database folder dbase_prec (read only) into
// the working folder (stato().dir_dbase); titolare: the holder of the earlier ledger entries, as typed
// (found ignoring case, else added with the next code). Each phase gives its progress line and
// caption through avanzamento, and phases 1 to 4 their message when the earlier table holds no
// record; the run's end hides the window (termina). stato().tit_corrente becomes the holder once
// phase 3 is done. Throws nothing: a failure is in the result.
EsitoCattura start_capture(const QString& dbase_prec, const QString& titolare,
                           const Avanzamento& avanzamento = {});

// The closing message of a complete run ("Trasferimento DATABASE completato").
Avviso avviso_cattura_ultimata();

}  // namespace vestaro
