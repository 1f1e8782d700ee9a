#pragma once

#include <QLayout>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/families/pannello_periodo.h"
#include "platform/runtime/text_buffer.h"

class QAbstractButton;
class QAction;
class QFrame;
class QLabel;
class QMainWindow;
class QPlainTextEdit;

namespace vestaro {

// What a button of the viewer's bar does.
enum class ComandoVisore { Stampa, Grafico, Chiudi, Indietro, Avanti };

// A button of the viewer's bar: what it does, its hover hint (blanks included) and, for print and
// chart, the window's procedure.
struct PulsanteVisore {
    ComandoVisore comando;
    QString suggerimento;
    std::function<void()> azione;
};

// The controls of a bottom panel in rows, each row holding as many as fit in the width given and
// centred in it: at 640 pixels a report window's controls and buttons do not fit in one row, and a
// control pushed past the edge could not be reached.
class RigheControlli : public QLayout {
public:
    explicit RigheControlli(QWidget* parent = nullptr);
    ~RigheControlli() override;

    // A widget at a place among the items (at the end when past them).
    void insertWidget(int indice, QWidget* widget);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int indice) const override;
    QLayoutItem* takeAt(int indice) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int larghezza) const override;
    // All the items in one row.
    QSize sizeHint() const override;
    // The widest item alone.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rows inside rect (or only measures them); returns the height taken.
    int disponi(const QRect& rect, bool applica) const;

    QList<QLayoutItem*> items_;
};

// The paged viewer of a report window: the heading panel at the top, one page box per page of the
// report, and the bottom panel holding the window's own controls, the buttons and their hint. The
// window's builder fills the pages (impaginazione_report); the viewer browses them. Besides the
// buttons, Ctrl+PgUp and Ctrl+PgDown show the page before and after, Ctrl+Home and Ctrl+End the first
// and the last.
class visore_pagine : public QWidget {
    Q_OBJECT

public:
    explicit visore_pagine(QWidget* parent = nullptr);
    ~visore_pagine() override;

    // The buttons of the window's member table, in the order of their index.
    void setPulsanti(const std::vector<PulsanteVisore>& pulsanti);
    // Adds one of the window's own controls to the button panel, before the buttons.
    void aggiungi_controllo(QWidget* controllo);
    // Adds the window's period to the button panel: the caption (none when empty) and the pair of
    // date panels with their order check.
    PannelloPeriodo aggiungi_periodo(const QString& caption = {});
    // The page boxes' font at design ("Courier New" 9.75 unless set); the window state switches its
    // name, never its size.
    void setCarattere(const QString& nome, double punti);
    // Read-only page boxes; otherwise the user may type into a page, which changes the screen only.
    void setSolaLettura(bool sola);
    // Height of the first page box until the first layout, in twips: the page length of a report
    // built before the window is shown.
    void setAltezzaPagina(int twips);
    // The window-size item of the window's options menu, whose caption the resize follows.
    void setSwitchSize(QAction* item) { switch_size_ = item; }

    // --- Controls ---------------------------------------------------------------------------------
    QFrame* Pan_titoli() const { return Pan_titoli_; }
    QLabel* Prt_data() const { return Prt_data_; }
    QLabel* Prt_Titolo() const { return Prt_Titolo_; }
    QLabel* Prt_test1() const { return Prt_test1_; }
    QLabel* Prt_test2() const { return Prt_test2_; }
    QLabel* Prt_test3() const { return Prt_test3_; }
    QLabel* Prt_page() const { return Prt_page_; }
    // Page box of an index, made when it is first asked for; null beyond the pages loaded. A long
    // report keeps its pages as texts: a box is made and filled only for a page that is shown or
    // asked for, so that building thousands of pages costs no more than their lines.
    QPlainTextEdit* editor1(int indice) const;
    int pagine_caricate() const { return int(testi_.size()); }
    QFrame* SSPanel1() const { return SSPanel1_; }
    QFrame* pan_desk() const { return pan_desk_; }
    QLabel* ipertesto() const { return ipertesto_; }
    QAbstractButton* Comand(int indice) const;

    // --- State, as the report's builder and the handlers share it ---------------------------------
    int pagina_idx = 0;        // the box being filled while building; the box shown afterwards
    int num_pagine = 1;        // pages of the last report built
    int pagina_cur = 1;        // the page shown, from 1
    bool in_chiusura = false;  // the window is unloading

    // The text of a page box, its lines joined by CR LF.
    QString testo(int indice) const;
    // Writes a page box's text (CR LF between lines).
    void scrivi_pagina(int indice, QString testo);

    // Closes a full page while the report is built: the current box takes the page text followed by
    // the line and comes to the front, riga goes back to 0, and the next box is loaded (or reused)
    // hidden. testo_pagina is left empty, ready for the next page.
    void show_page(int& riga, QString& testo_pagina, QString& linea);
    // The start of a build: the first box current, shown and in front, the others hidden. The pages
    // an earlier build wrote into the viewer's text lose their text (their boxes keep what they show).
    void inizio_pagine();
    // The end of a build: the last page's text into the current box; num_pagine, pagina_idx = 0,
    // pagina_cur = 1 and the caption; the first page on view.
    void fine_pagine(const QString& testo_ultima);

    // A build that writes its pages into the viewer's own text, one after the other, without a text
    // of their own: the lines of the page being filled are added to its end; closing the page makes
    // what was added since the last page the current box's text, as show_page does; ending the build
    // makes it the last page's, as fine_pagine does.
    void aggiungi_testo(QStringView testo) { testo_.append(testo); }
    QStringView testo_in_corso() const { return testo_.view(inizio_in_corso_, testo_.size()); }
    void chiudi_pagina_in_corso(int& riga, QStringView linea);
    void fine_pagine_in_corso(QStringView ultima);
    // "Pagina " & Str(pagina_cur) & "/" & Str(num_pagine) into Prt_page.
    void scrivi_caption();

    // The buttons' handlers.
    void Comand_Click(int indice);
    void indietro();
    void avanti();
    void prima();
    void ultima();
    // The layout after a change of size: page box, heading panels, button panel, page font.
    void Form_Resize();
    // The hint of a button shown over it; hidden again over a page box.
    void Comand_MouseMove(int indice);
    void editor1_MouseMove();

signals:
    // The page shown changed (browsing or a build).
    void paginaMostrata(int pagina);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Loads a page (its text, not yet a box) up to the index.
    void carica_pagina(int indice);
    // The box of a loaded page, made and filled if need be.
    QPlainTextEdit* box_pagina(int indice) const;
    // The shown box placed between the panels, with the font of the window's state, made visible and
    // brought to the front; the box of `nascondi` hidden.
    void mostra_pagina(int nascondi);
    void disponi_pagina(QPlainTextEdit* box) const;
    void carattere_per_stato(QPlainTextEdit* box) const;
    bool tasto_pagine(QKeyEvent* event);
    // The bottom panel as high as its rows of controls need (the design height at least), the
    // button panel centred in it.
    void disponi_barra();
    // The heading panels over the width of the title panel, each text whole.
    void disponi_intestazioni();
    // The label in the font that shows its whole text in larghezza pixels (its design font when it
    // fits); returns the width the text takes, larghezza at most.
    int testo_intero(QLabel* label, int larghezza) const;
    // The report window holding the viewer (its own window when alone).
    QWidget* finestra() const;

    QFrame* Pan_titoli_;
    QLabel* Prt_data_;
    QLabel* Prt_Titolo_;
    QLabel* Prt_test1_;
    QLabel* Prt_test2_;
    QLabel* Prt_test3_;
    QLabel* Prt_page_;
    // The text of a page loaded, lines joined by CR LF: its own, or a stretch of testo_.
    struct Pagina {
        QString propria;
        qsizetype da = 0;
        qsizetype lunga = -1;  // >= 0: the stretch of testo_ from da
    };
    QString testo_pagina(size_t indice) const;
    // The page's text with LF between lines, as its box holds it.
    QString testo_box(size_t indice) const;
    void imposta_pagina(int indice, Pagina pagina);
    // After a page closed: its box in front, riga back to 0, the next box loaded (or reused) hidden.
    void pagina_successiva(int& riga);
    void termina_pagine(Pagina ultima);

    std::vector<Pagina> testi_;                     // every page loaded
    TextBuffer testo_;                              // the pages of the last build written in place
    qsizetype inizio_in_corso_ = 0;                 // where the page being filled starts in testo_
    mutable std::vector<QPlainTextEdit*> editor1_;  // by page, null until made
    mutable std::vector<bool> da_scrivere_;         // a box whose page text changed since it was filled
    QFrame* SSPanel1_;
    QFrame* pan_desk_;
    RigheControlli* desk_layout_;
    QLabel* ipertesto_;
    std::vector<QAbstractButton*> Comand_;
    std::vector<PulsanteVisore> pulsanti_;
    QPointer<QAction> switch_size_;
    QString carattere_ = QStringLiteral("Courier New");
    double punti_ = 9.75;
};

// A report window as a maximised child of the main window; without one (a window tested alone) it
// stands on its own.
void mostra_finestra_report(QMdiSubWindow* finestra);

// A report window: a child of the main window with its own menus above the paged viewer. Its unload
// closes what the window opened and shows again the window that opened it.
class FinestraReport : public QMdiSubWindow {
    Q_OBJECT

public:
    // nome: the window's name ("prthome"); apertore: the window shown again at the unload (may be null).
    FinestraReport(const QString& nome, const QString& caption, QWidget* apertore, QWidget* parent = nullptr);
    ~FinestraReport() override;

    visore_pagine& visore() const { return *visore_; }
    // Where the window's menus go.
    QMainWindow* body() const { return body_; }
    QWidget* apertore() const { return apertore_; }

    // A build or a print under way, held for its length. While one is held another is refused (the
    // guard tests false) and a close waits: the window closes when the work ends, so a build that
    // lets events run never reads what the unload freed.
    class Lavoro {
    public:
        Lavoro(Lavoro&& other) noexcept;
        Lavoro& operator=(Lavoro&&) = delete;
        ~Lavoro();
        explicit operator bool() const { return bool(finestra_); }

    private:
        friend class FinestraReport;
        explicit Lavoro(FinestraReport* finestra) : finestra_(finestra) {}
        QPointer<FinestraReport> finestra_;
    };
    Lavoro inizia_lavoro();
    bool al_lavoro() const { return al_lavoro_; }

protected:
    // The record sets and databases the window's unload closes.
    virtual void chiudi_archivi() {}

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QMainWindow* body_;
    visore_pagine* visore_;
    QPointer<QWidget> apertore_;
    bool al_lavoro_ = false;
    bool chiusura_rinviata_ = false;
};

}  // namespace vestaro
