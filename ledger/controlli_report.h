#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/table_handles.h"

class QAction;
class QComboBox;
class QMdiSubWindow;
class QMenuBar;

namespace vestaro {

// The holder selector of the ledger's report windows: a combo of the holders' names that the user
// may also type into. The window decides what a pick and Enter rebuild.
class SelettoreTitolare : public QObject {
    Q_OBJECT

public:
    SelettoreTitolare(QComboBox* combo, QObject* parent);

    // Fills the list in code order and shows the settings row's holder, which becomes tit_corrente;
    // when that is none of the list, shows tit_corrente's. Without holders the combo stays as it was.
    void OpenTIT();
    // segnale = 1 when the combo's text is one of its list entries (ignoring case), else 0.
    void chktit();
    // A pick from the list: all holders off, then the text looked up. A text not in the list plays
    // "Pausa" and says so; a listed one becomes the current holder of the whole program (the settings
    // row and tit_corrente) and true is returned.
    bool scelta();

signals:
    // Enter in the combo's text: vuoto when the text is empty.
    void invio(bool vuoto);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* combo_;
    // The combo's text box, compared by address: while the window's widgets are destroyed the
    // combo is no longer one, and asking it for its box would be undefined.
    QPointer<QLineEdit> linea_;
};

}  // namespace vestaro
