#pragma once

#include <QString>
#include <map>

#include "app/areas.h"
#include "letters/pagina_lettera.h"
#include "letters/ricerca_testo.h"

class QComboBox;
class QLabel;
class QTextEdit;
class QToolBar;

namespace vestaro {

class PulsanteFormato;

// The characters after the path's last separator ("\" or "/"); the whole path when it holds none or
// ends with one.
QString solo_file(const QString& path);

// The letters area window: one rich-text letter with its font, size, style and alignment controls,
// opened from and saved to files the user chooses, printed inside the page's margins, with addresses
// from the phone book, text search and page set-up.
class frm_editor : public AreaWindow {
    Q_OBJECT

public:
    explicit frm_editor(QWidget* parent = nullptr);
    ~frm_editor() override;

    void Load() override;

    // --- Procedures ------------------------------------------------------------------------------

    // The title panel shows a blank and the document's file name.
    void MettiTitolo(const QString& path);
    // "Incolla" is enabled while the clipboard holds text; a clipboard without text is emptied.
    void stato_clip();
    // The save dialog, then the letter written into the file chosen: true when it was written (the
    // document then takes that path); false when the dialog was cancelled or the write failed (told).
    bool save_as();

    // --- Commands --------------------------------------------------------------------------------

    void mnuFileNuovo_Click();
    void mnuFileApri_Click();
    // Into the document's file, or through save_as when it has none: true when the letter was written.
    bool mnuFileSalva_Click();
    void mnuFileSnome_Click();
    void mnuFileIndirizzi_Click();
    void mnuFileanteprima_Click();
    void mnuFileStampa_Click();
    // Asks about saving a letter that holds text; the window stays open when Yes did not save it.
    void mnuFileEsci_Click();
    void mnuModAnnulla_Click();
    void mnuModTaglia_Click();
    void mnuModCopia_Click();
    void mnuModIncolla_Click();
    void mnuModFind_Click();
    void mnuModRipetiTrova_Click();
    void Toolbar1_ButtonClick(const QString& key) override;
    void tb_ButtonClick(const QString& key);
    void cmb_font_name_Click();
    void cmb_font_size_Click();
    // The format controls follow the selection of the letter.
    void txt_SelChange();
    void Form_Resize() override;

    // --- Controls --------------------------------------------------------------------------------

    QToolBar* tb = nullptr;
    QComboBox* cmb_font_name = nullptr;
    QComboBox* cmb_font_size = nullptr;
    QLabel* titolo = nullptr;
    QLabel* lettera = nullptr;
    QTextEdit* txt = nullptr;
    // A button of either toolbar by its key; null for a key on neither.
    QAction* button(const QString& key) const;
    // A style button of the format toolbar ("Grass", "Corsivo", "Sottolineato"); null for another key.
    PulsanteFormato* stile(const QString& key) const;

    // --- State -----------------------------------------------------------------------------------

    // "senzanome" while the letter has no file, else the file last opened or saved.
    const QString& documento() const { return documento_; }
    // The margins and orientation of the page set-up, from the window's opening.
    PaginaLettera pagina;
    // The last search of the search dialog.
    UltimaRicerca ricerca;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolbars();
    void layOut();
    // Writes the letter into a file; false when it failed (told, nothing else changed).
    bool scrivi(const QString& path);
    // The folder the file dialogs start in: the document's own, else the user's documents.
    QString cartella() const;
    void abilitaModifica(bool find, bool annulla);
    void imposta_carattere(const QString& famiglia);
    void taglia_copia(bool taglia);

    QString documento_;
    bool combosPronti_ = false;
    bool sincronizzando_ = false;
    std::map<QString, QAction*> buttons_;  // the format toolbar's
    std::map<QString, PulsanteFormato*> stili_;
};

// Registers the letters window for the frame's opener.
void registra_posta();

}  // namespace vestaro
