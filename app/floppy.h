#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace vestaro {

// The label file in the root of every disk of a series: the series' date "#yyyy-mm-dd#", this
// disk's number from 1 and the number of table files of the whole series, one per line (CR LF).
inline const QString kLabelFile = QStringLiteral("file_id.dat");

// Saves a folder's table files ("*.db*", files of length 0 left out) as a new series on the disks
// of the floppy drive (stato().dir_floppy), whole files disk after disk, asking for each disk.
// A disk about to receive the series' first file is emptied of older "*.db*" files and label.
// progress runs before each file (the caller's progress window). Returns true when every file was
// placed, false when the user cancelled (the disks written so far stay written).
bool salva_floppy(const QString& folder, const QDate& label, const std::function<void()>& progress = {});

// Restores a series from the floppy drive into folder, replacing files of the same names, asking
// for each disk and checking that it belongs to the series and comes in order. The files are read
// into a staging folder and moved into place only once the whole series was read, so a cancelled
// or broken restore leaves the folder as it was. stato().data_salvataggio holds the series' date
// once the first disk is accepted. Returns true when every file of the series was restored.
bool carica_floppy(const QString& folder);

}  // namespace vestaro
