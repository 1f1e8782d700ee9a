#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vestaro {

// The label file in the root of every disk of a series. Its first three lines: the series' date
// "#yyyy-mm-dd#", this disk's number from 1 and the number of table files of the whole series; then
// the names of the files this disk holds, one a line; last "serie=" and the series' own identifier
// (32 hexadecimal digits), which tells apart two series of one day; every line ends in CR LF. Labels
// written by earlier editions stop after the third line, and earlier editions read only those three.
inline const QString kLabelFile = QStringLiteral("file_id.dat");

// The folders a series is saved from and restored to, as the caller knows them.
struct CartelleFloppy {
    QString drive;         // the floppy drive's folder: what the disk in the drive holds
    QString installation;  // a restore replaces files only inside it
    QStringList dati;      // the data folders: the drive's folder is none of them, inside none, holds none
};

// stato()'s folders: dir_floppy, dir_root, and dir_dbase, dir_backup, dir_park and the history folder.
CartelleFloppy cartelle_floppy();

// One file that a completed series holds, as it was when it was copied.
struct FileSalvato {
    QString path;        // in the folder saved
    qint64 size = 0;     // its length then
    QDateTime modified;  // its last change then
};

// What salva_floppy did.
struct Salvataggio {
    bool completo = false;    // every table file of the folder is on the series
    QList<FileSalvato> file;  // the files the series holds; empty unless completo
    QString serie;            // the identifier its disks carry; empty when no disk was written
};

// How a save names and guards its series.
struct OpzioniSalvataggio {
    // Named in the first prompt ("archivio storico"): "Prego inserire il disco floppy non protetto da
    // scrittura per l'" and the name; empty: the plain prompt.
    QString archivio;
    // Disks that carry one of these series are refused, so that a series is never written over by
    // the next one (serie_della_sessione: those written since the program started).
    QStringList serie_rifiutate;
};

// The series this run of the program began to save, in order (a cancelled save's included).
QStringList serie_della_sessione();

// The number of 1.44 Mb disks a folder's files fill, counted as the shut-down estimates them:
// files in directory order, a new disk whenever the running sum passes 1,429,999 bytes. 1 for an
// empty or missing folder.
int stima_dischi(const QString& folder);

// A save of the folder can start: the drive's folder is none of the data folders (see salva_floppy)
// and the folder holds a table file to save. Otherwise the user is told why, with where the drive's
// folder is set, and false is returned.
bool salvataggio_possibile(const QString& folder, const CartelleFloppy& cartelle);

// Saves a folder's table files ("*.db*", files of length 0 left out) as a new series on the disks
// of the floppy drive, whole files disk after disk, asking for each disk. The drive's folder is
// refused, with a message and before any disk is asked for, when it is, holds or lies inside the
// folder saved or one of cartelle.dati. A disk about to receive the series loses only what an
// earlier series of ours wrote there: the files its label lists, and the label. A disk is refused,
// with a message, when its label lists no files (an earlier edition's), is none of ours, or is one
// this save wrote already or that carries a series opzioni refuses; a file of another program is never
// replaced. progress runs before each file (the caller's progress window). Not completo when the user
// cancelled, or the folder was refused by salvataggio_possibile (a folder without tables saves nothing: no
// series, no success); the disks written so far stay written.
Salvataggio salva_floppy(const QString& folder, const CartelleFloppy& cartelle, const QDate& label,
                         const std::function<void()>& progress = {}, const OpzioniSalvataggio& opzioni = {});

// Restores a series from the floppy drive into folder, replacing files of the same names, asking
// for each disk and checking that it belongs to the series (the same date and identifier, none on an
// earlier edition's disks) and comes in order; each disk gives the files its label lists (all its
// "*.db*" files when the label lists none). The drive's folder is refused as by salva_floppy. The files are
// read into a staging folder and moved into place only once the whole series was read, so a cancelled or
// broken restore leaves the folder as it was. stato().data_salvataggio holds the series' date once the first
// disk is accepted. Returns true when every file of the series was restored.
bool carica_floppy(const QString& folder, const CartelleFloppy& cartelle);

}  // namespace vestaro
