#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/dbase/dynaset.h"

namespace vestaro {

// The program's run-time state: one instance for the whole run, shared by every window and routine.
// Windows hand results back through it (the date picker's pick, the amount just read); a caller
// reads them right after the routine or the modal dialog that wrote them has returned.
// Folders are native paths without a trailing separator.
struct SharedState {
    // --- Settings file (read by loadconfig) ---------------------------------------------------------

    // [Source] dir: the distribution media (video clips, music); dir_cd is the same folder.
    QString dir_sorgente;
    QString dir_cd;
    QString dir_root;  // [Root] dir: installation folder, base of every data folder

    QString setup_qset;           // [Setup] qset: ending in "*" = never configured
    bool intro_attiva = false;    // [Setup] intro: show the introduction at start
    qint16 modem_collegato = 0;   // [Setup] conn: 1 = a modem is connected
    qint16 porta_com = 0;         // [Setup] com: the modem's serial port, 1 to 4
    QString stampante;            // [Setup] printer: device name; empty or "Nessuna" = none
    qint16 stato_finestra = 0;    // [Setup] desk: main window state, 0 normal, 2 maximised
    qint16 immagini_desktop = 0;  // [Setup] yesnoimg: 1 = area windows show their picture first
    qint16 suoni_attivi = 0;      // [Setup] snd: 1 = sound effects and music on
    QString chiave_codifica;      // [Setup] chiave: key of the old access-code scrambler
    QString dir_floppy;           // [Setup] floppy: the floppy drive's folder (the disk in the drive)

    // [Suoni]: music file (full path) of each area.
    QString suono_rubrica;
    QString suono_agenda;
    QString suono_bilancio;
    QString suono_editor;
    QString suono_banca;
    QString suono_budget;

    // [Image]: background picture of each area (the letters editor has none).
    QString immagine_budget;
    QString immagine_agenda;
    QString immagine_bilancio;
    QString immagine_banca;
    QString immagine_rubrica;

    // [Comm]: the modem.
    QString comm_stazione;   // kept and written back unchanged
    QString comm_linea;      // read, never used
    double comm_speed = 0;   // bits per second, 600 to 28800
    qint16 comm_flusso = 0;  // handshaking: 0 none, 1 Xon/Xoff, 2 RTS, 3 both
    qint16 comm_dati = 0;    // data bits, 7 or 8
    qint16 comm_stop = 0;    // stop bits, 1 or 2
    QString comm_chiamata;   // "DT" tone, "DP" pulse
    QString comm_at;         // modem command prefix
    qint16 comm_eco = 0;     // modem echo, 0 or 1
    QString comm_parita;     // "N" none, "E" even, "O" odd

    // --- Folders and files derived from the settings -------------------------------------------------

    QString dir_dbase;     // working database (the history folder after a history restore)
    QString dir_backup;    // copy of the tables made by the history update
    QString dir_park;      // parking copy of the history update
    QString dir_suoni;     // sound effects
    QString dir_picture;   // pictures and icons
    QString file_desktop;  // desktop picture
    QString dir_video;     // video clips of the distribution media
    QString help_manuale;  // the manual: the folder of its pages (platform/ui/help.h)
    QString help_leggimi;  // the read-me: the folder of its pages
    QString suono_avvio;   // start sound
    QString suono_uscita;  // exit sound

    // --- Start-up, windows and dialogs ---------------------------------------------------------------

    // Handshake flag: 0 = the main window's next activation runs the start-up block, 1 = done (resize
    // and exit sounds only then); also the agenda's dialog wait and the ledger's holder checks.
    qint16 segnale = 0;
    qint16 config_chiusa = 0;      // first-run wait: 0 while the forced configuration window is open
    bool storico_attivo = false;   // the run works on the history database restored at login
    QString data_salvataggio;      // date of the floppy series last restored, "dd/mm/yy"
    qint16 suoni_configurati = 0;  // 0 disables every "Base Musicale" menu item
    qint16 modo_aiuto = 0;         // context-help mode: -1 on, 0 off
    qint16 no_ridisegno = 0;       // -1 = an area window's resize does nothing
    bool da_config = false;        // the area sounds-and-pictures dialog was opened by the configuration
    QString finestra_area;         // area window chosen in the configuration ("Phone", "Home"...)
    QString suono_scelto;          // music file being edited in the area sounds-and-pictures dialog
    QString immagine_scelta;       // picture file being edited there
    QString dir_musica;            // folder of the music files chosen in the music dialog
    QString tipo_musica;           // "WaveAudio" or "Sequencer"

    // --- Dates and holidays --------------------------------------------------------------------------

    // Working date: today at start; the agenda's selected day.
    qint16 giorno_cor = 0;
    qint16 mese_cor = 0;
    qint16 anno_cor = 0;

    // Month names, index 0 = "Gennaio".
    QStringList mesi{"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                     "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

    // The date picker's last pick; data_scelta is null when nothing was picked since it opened.
    qint16 giorno_scelto = 0;
    qint16 mese_scelto = 0;
    qint16 anno_scelto = 0;
    QDate data_scelta;

    // Holiday lookup: the key looked up, 1 when that day is a holiday (a counter in the
    // week-end count), the feast or anniversary name (empty when none).
    QString chiave_ggmm;
    qint16 festivo_oggi = 0;
    QString ricorrenza_oggi;

    // --- Ledger and money-flows selections -----------------------------------------------------------

    double tit_corrente = 0;                       // code of the current cost holder; 0 = none
    double tit_grafico = 0;                        // the holder of the cash statement, read by its chart
    qint16 consolidato = 0;                        // 1 = reports cover all holders, 0 = the current one
    qint16 trovato = 0;                            // found flag of holder, account and journal lookups
    qint16 modo_reg = 0;                           // journal entry mode: 1 new, 2 edit
    qint16 riapri_griglia = 0;                     // 1 = reload the journal without laying the grid out again
    qint16 modo_sca = 0;                           // deadline panel: 1 add, 2 overwrite
    qint16 modo_lavoro = 0;                        // mode of the window in front
    qint16 riga_sel = 0;                           // selected grid row, from 1
    QVector<dbase::Dynaset::Bookmark> segnalibri;  // grid row to record
    qint16 stato_ciclo = 0;                        // pass flag of several windows

    // --- Queries and reports -------------------------------------------------------------------------

    QString sql;  // shared query text and search criterion
    // Fixed-width column buffers of report lines (campo1 and campo2 also the journal note window).
    QString campo1;
    QString campo2;
    QString campo3;
    QString campo4;
    QString campo5;
    // Heading texts of reports and charts.
    QString testata1;
    QString testata2;
    QString testata3;
    qint16 pagina_stampa = 0;  // page number of the report being printed
    double importo_letto = 0;  // amount read by valore_importo
    QString testo_a_capo;      // result of a_capo
};

// The one instance.
SharedState& stato();
// Back to the state at start (tests).
void azzera_stato();

}  // namespace vestaro
