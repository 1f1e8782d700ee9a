/*
 * Runs the letter window: a text box with two toolbars, menus and the file, clipboard, search,
 * preview and print commands behind them. Menu items and buttons lead to the same command methods,
 * and eventFilter sends the edit keys there too. Changes of text or caret come back through
 * txt_SelChange, which sets the buttons and font boxes to match; sincronizzando_ and combosPronti_
 * keep it from running nested or while Load is filling the lists. documento_ holds the letter's
 * path or a marker for none, and pagina the margins and orientation that the preview edits and
 * printing uses.
 */
#include "letters/frm_editor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <functional>

#include "app/MainMDI.h"
#include "app/families/aiuto_contestuale.h"
#include "app/sound_effects.h"
#include "app/stampa.h"
#include "letters/frm_ante.h"
#include "letters/frm_nomirub.h"
#include "letters/frm_ricerca.h"
#include "letters/pulsante_formato.h"
#include "letters/testo_lettera.h"
#include "platform/runtime/basic.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fonts.h"
#include "platform/ui/messages.h"
#include "platform/ui/rtf.h"

namespace vestaro {

namespace {

constexpr int kArea = kPosta;

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

// The widths and heights are multiples of 15, so the integer division in px loses nothing: 615
// gives 41 pixels, 1935 gives 129.
constexpr int kTitoloWidth = 615;
constexpr int kLetteraWidth = 1935;
constexpr int kPanelHeight = 285;
constexpr int kFontComboWidth = 1815;
constexpr int kSizeComboWidth = 615;

// Stands in documento_ for a letter without a file. cartella, MettiTitolo and mnuFileSalva_Click
// compare against it, so it must not be changed in one place alone.
const QString kSenzaNome = QStringLiteral("senzanome");
const QString kCarattere = QStringLiteral("Courier New");
constexpr double kPunti = 12;
constexpr int kVoceIniziale = 2;  // "12" in the size list

const QString kFiltroApri = QStringLiteral("Testi RTF|*.rtf|Testi ASCII|*.txt|Tutti i file(*.*)|*.*");
const QString kFiltroSalva = QStringLiteral("Testi RTF|*.rtf|Testi ASCII|*.txt|Tutti i file (*.*)|*.*");

// A free function because its result is needed for the base class, before any member of the window
// exists.
AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("mnuFile");
    l.optionsMenu = QStringLiteral("Options");
    l.windowsMenu = QStringLiteral("Fine&stra");
    l.closeThis = QStringLiteral("Closewin");
    l.closeAll = QStringLiteral("Closeall_win");
    l.infoMenu = QStringLiteral("Menu_info");
    l.manualCaption = QStringLiteral("&Istruzioni in Linea");
    l.stopsVideo = false;
    return l;
}

// The kind decides how createToolbars builds a button: Stile is checkable and can show a mixed
// state, Gruppo is checkable and kept exclusive by tb_ButtonClick and txt_SelChange, Comando does
// not stay pressed.
enum class Tipo { Stile, Gruppo, Comando, Separatore };

// The key serves as object name, as index in buttons_, as choice of picture and as argument of
// tb_ButtonClick, so a new button needs the same spelling in each. Separators have null strings,
// so tipo must be tested before key is read.
struct Formato {
    const char* key;
    const char* tip;
    Tipo tipo;
};

// The format toolbar after the two combos.
const Formato kFormato[] = {
    {"Grass", "Grassetto", Tipo::Stile},
    {"Corsivo", "Corsivo", Tipo::Stile},
    {"Sottolineato", "Sottolineato", Tipo::Stile},
    {nullptr, nullptr, Tipo::Separatore},
    {"Sinistra", "Allineamento a sinistra", Tipo::Gruppo},
    {"Centrato", "Allineamento centrato", Tipo::Gruppo},
    {"Destra", "Allineamento a destra", Tipo::Gruppo},
    {nullptr, nullptr, Tipo::Separatore},
    {"Taglia", "Taglia", Tipo::Comando},
    {"Copia", "Copia", Tipo::Comando},
    {"Incolla", "Incolla", Tipo::Comando},
    {nullptr, nullptr, Tipo::Separatore},
    {"annulla", "Annulla", Tipo::Comando},
    {"find", "Cerca testo", Tipo::Comando},
};

// The position matters: txt_SelChange uses 0, 1 and 2 for left, centred and right, and
// mnuFileNuovo_Click presses the first.
const char* const kAllineamenti[] = {"Sinistra", "Centrato", "Destra"};

// The picture of a format button drawn in a colour, over the button's face.
QPixmap disegno_formato(const QString& key, const QColor& ink, const QColor& face) {
    // Most coordinates below are written for a square of 20 pixels, so changing this number alone
    // would not scale the pictures.
    constexpr int kSize = 20;
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.6));
    const QRectF box(2, 2, kSize - 4, kSize - 4);
    const auto lettera = [&](const QString& text, bool bold, bool italic, bool underline) {
        QFont font(QStringLiteral("Serif"), 11);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        p.setFont(font);
        p.drawText(box, Qt::AlignCenter, text);
    };
    const auto righe = [&](Qt::Alignment alignment) {
        for (int i = 0; i < 4; ++i) {
            // Long and short lines alternate, 16 and 10 wide, at heights 4, 8, 12 and 16. A short
            // one starts at 2 for left, at (20 - 10) / 2 = 5 for centred and at 20 - 2 - 10 = 8
            // for right.
            const double width = i % 2 ? 10 : 16;
            const double left = alignment == Qt::AlignLeft    ? 2
                                : alignment == Qt::AlignRight ? kSize - 2 - width
                                                              : (kSize - width) / 2;
            p.drawLine(QPointF(left, 4 + 4 * i), QPointF(left + width, 4 + 4 * i));
        }
    };
    // The key picks one drawing from here down; a key that matches none gives a transparent
    // picture.
    if (key == QLatin1String("Grass")) lettera(QStringLiteral("G"), true, false, false);
    if (key == QLatin1String("Corsivo")) lettera(QStringLiteral("C"), false, true, false);
    if (key == QLatin1String("Sottolineato")) lettera(QStringLiteral("S"), false, false, true);
    if (key == QLatin1String("Sinistra")) righe(Qt::AlignLeft);
    if (key == QLatin1String("Centrato")) righe(Qt::AlignHCenter);
    if (key == QLatin1String("Destra")) righe(Qt::AlignRight);
    if (key == QLatin1String("Taglia")) {
        p.drawEllipse(QPointF(6, 15), 2.5, 2.5);
        p.drawEllipse(QPointF(14, 15), 2.5, 2.5);
        p.drawLine(QPointF(7.5, 13), QPointF(14, 3));
        p.drawLine(QPointF(12.5, 13), QPointF(6, 3));
    }
    if (key == QLatin1String("Copia")) {
        p.drawRect(QRectF(3, 3, 9, 11));
        // The front sheet is filled with the button's face before its outline is drawn, so that
        // the lines of the sheet behind do not show through.
        p.fillRect(QRectF(8, 7, 9, 11), face);
        p.drawRect(QRectF(8, 7, 9, 11));
    }
    if (key == QLatin1String("Incolla")) {
        p.drawRect(QRectF(4, 4, 12, 14));
        p.fillRect(QRectF(7, 2, 6, 4), ink);
    }
    if (key == QLatin1String("annulla")) {
        // Qt counts arcs in sixteenths of a degree: this one starts at the top, 90 degrees, and
        // runs 250 clockwise.
        p.drawArc(QRectF(5, 5, 12, 11), 90 * 16, -250 * 16);
        p.drawLine(QPointF(11, 5), QPointF(7, 2.5));
        p.drawLine(QPointF(11, 5), QPointF(7.5, 8));
    }
    if (key == QLatin1String("find")) {
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.drawLine(QPointF(12, 12), QPointF(18, 18));
    }
    // The painter must let go of the pixmap before it is returned.
    p.end();
    return pixmap;
}

// The pictures of a format button: in the text colour, and greyed while the button is disabled.
QIcon icona_formato(const QString& key, const QPalette& palette) {
    QIcon icon(disegno_formato(key, palette.color(QPalette::ButtonText), palette.color(QPalette::Button)));
    icon.addPixmap(disegno_formato(key, palette.color(QPalette::Disabled, QPalette::ButtonText),
                                   palette.color(QPalette::Button)),
                   QIcon::Disabled);
    return icon;
}

// The screen's fonts in the order the system lists them, each family once by its own name (without
// the foundry Qt adds where two foundries make a family of one name, which a letter's file could
// not name).
QStringList caratteri_schermo() {
    QStringList fonts;
    for (const QString& family : QFontDatabase::families()) {
        // Private families are meant for the system's own use and are left out of the list.
        if (QFontDatabase::isPrivateFamily(family)) continue;
        // Cuts "Nome [Fonderia]" down to "Nome". Two such families then have the same name, which
        // the test on the next line keeps from being listed twice.
        const QString name = family.section(QStringLiteral(" ["), 0, 0);
        if (!fonts.contains(name)) fonts << name;
    }
    return fonts;
}

// Shows a font's name in the font list: its entry when listed, else as typed text.
void mostra_carattere(QComboBox* combo, const QString& name) {
    // findText gives -1 for a name not in the list. Selecting -1 empties the box, so the text has
    // to be set after it; an empty name leaves the box blank.
    const int entry = combo->findText(name);
    combo->setCurrentIndex(entry);
    if (entry < 0) combo->setEditText(name);
}

// A negative entry means no single listed size and blanks the box.
void mostra_dimensione(QComboBox* combo, int entry) {
    combo->setCurrentIndex(entry);
    if (entry < 0) combo->setEditText(QString());
}

}  // namespace

// Takes either kind of slash, whichever comes last: in "C:\Posta\auguri.rtf" it is at position 8,
// and the text from 9 on is "auguri.rtf". A path without a slash, such as the marker for no file,
// or one ending in a slash comes back whole.
QString solo_file(const QString& path) {
    const qsizetype last = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (last < 0 || last == path.size() - 1) return path;
    return path.mid(last + 1);
}

// ---------------------------------------------------------------------------------------------
// Construction

frm_editor::frm_editor(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {
    // The text box comes last because its signals go to txt_SelChange, which looks up the menu
    // items and buttons made by the first two calls.
    createMenus();
    createToolbars();
    layOut();
    // The toolbar is the window's help target.
    installa_aiuto_contestuale(this);
}

frm_editor::~frm_editor() {
    // The letter box outlives this part of the window: what it sends while it goes reaches no one.
    txt->removeEventFilter(this);
    // txt_SelChange searches buttons_ and stili_, which are destroyed with this part of the
    // window, so a late signal must not reach it.
    disconnect(txt, nullptr, this, nullptr);
}

void frm_editor::createMenus() {
    connect(addFileItem(QStringLiteral("mnuFileEsci"), QStringLiteral("&Esci")), &QAction::triggered, this,
            &frm_editor::mnuFileEsci_Click);
    // The letters have no guide clip.
    if (QAction* video = menuItem(QStringLiteral("MHelpVid"))) video->setVisible(false);

    // One menu entry as data: with a null name the other fields are not read, and an empty
    // shortcut means none is set.
    struct Voce {
        const char* name;  // null: a separator
        const char* caption;
        QKeySequence shortcut;
        std::function<void()> handler;
    };
    const auto riempi = [this](QMenu* menu, std::initializer_list<Voce> voci) {
        for (const Voce& v : voci) {
            if (!v.name) {
                menu->addSeparator();
                continue;
            }
            QAction* item = addItem(menu, QString::fromUtf8(v.name), QString::fromUtf8(v.caption));
            if (!v.shortcut.isEmpty()) {
                item->setShortcut(v.shortcut);
                // Only while the letter window holds the focus: another area's keys stay its own.
                item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
                // A shortcut limited to a widget and its children works through the widget the
                // action is added to. The menu does not contain the text box, so the action is
                // added to the body as well.
                body()->addAction(item);
            }
            // With the window as context the connection ends when the window is destroyed.
            connect(item, &QAction::triggered, this, v.handler);
        }
    };
    const Voce separatore{nullptr, nullptr, {}, {}};
    riempi(
        addAreaMenu(QStringLiteral("Mailing_menu"), QStringLiteral("&Posta")),
        {
            {"mnuFileNuovo", "&Nuovo documento", Qt::CTRL | Qt::Key_N, [this] { mnuFileNuovo_Click(); }},
            {"mnuFileApri", "&Apri documento ...", Qt::CTRL | Qt::Key_F12, [this] { mnuFileApri_Click(); }},
            {"mnuFileSalva", "&Salva documento", Qt::SHIFT | Qt::Key_F12, [this] { mnuFileSalva_Click(); }},
            {"mnuFileSnome", "Salva &con nome...", {}, [this] { mnuFileSnome_Click(); }},
            separatore,
            {"mnuFileIndirizzi", "&Mailing ...", {}, [this] { mnuFileIndirizzi_Click(); }},
            separatore,
            {"mnuFileanteprima", "Anteprima &di stampa", {}, [this] { mnuFileanteprima_Click(); }},
            {"mnuFileStampa", "Stam&pa documento", Qt::CTRL | Qt::SHIFT | Qt::Key_F12,
             [this] { mnuFileStampa_Click(); }},
        });
    riempi(addAreaMenu(QStringLiteral("mnuModifica"), QStringLiteral("&Modifica")),
           {
               {"mnuModAnnulla", "Annulla", Qt::CTRL | Qt::Key_Z, [this] { mnuModAnnulla_Click(); }},
               separatore,
               {"mnuModTaglia", "&Taglia", Qt::CTRL | Qt::Key_X, [this] { mnuModTaglia_Click(); }},
               {"mnuModCopia", "&Copia", Qt::CTRL | Qt::Key_C, [this] { mnuModCopia_Click(); }},
               {"mnuModIncolla", "&Incolla", Qt::CTRL | Qt::Key_V, [this] { mnuModIncolla_Click(); }},
               separatore,
               {"mnuModFind", "Tro&va ...", Qt::CTRL | Qt::Key_F, [this] { mnuModFind_Click(); }},
               {"mnuModRipetiTrova", "Tro&va successivo", Qt::Key_F3, [this] { mnuModRipetiTrova_Click(); }},
           });
    // There is no selection and no text yet. txt_SelChange later switches the first three, while
    // the repeat item is handed to the search dialog in mnuModFind_Click.
    for (const char* name : {"mnuModTaglia", "mnuModCopia", "mnuModFind", "mnuModRipetiTrova"})
        menuItem(QString::fromUtf8(name))->setEnabled(false);
}

void frm_editor::createToolbars() {
    QToolBar* Toolbar1 = creaToolbar();
    // The keys are the strings Toolbar1_ButtonClick compares, capitals included; an entry with a
    // null key is a separator.
    aggiungiPulsanti({
        {"Nuovo", "Nuovo", QStyle::SP_FileIcon},
        {"Apri", "Apri File", QStyle::SP_DialogOpenButton},
        {"Salva", "Salva", QStyle::SP_DialogSaveButton},
        {nullptr, nullptr, {}},
        {"Stampa", "Stampa", QStyle::SP_FileDialogDetailedView},
        {"anteprima", "Anteprima di Stampa", QStyle::SP_FileDialogContentsView},
        {nullptr, nullptr, {}},
        {"Mail", "Destinatari", QStyle::SP_DirHomeIcon},
        {nullptr, nullptr, {}},
        {nullptr, nullptr, {}},
        {nullptr, nullptr, {}},
        {"esci", "Esci dall'Editor", QStyle::SP_DialogCloseButton},
    });
    auto* gap = new QWidget(Toolbar1);
    gap->setFixedWidth(px(120));
    Toolbar1->addWidget(gap);
    titolo = new QLabel(QStringLiteral("Testo"), Toolbar1);
    titolo->setObjectName(QStringLiteral("titolo"));
    titolo->setAlignment(Qt::AlignCenter);
    titolo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    titolo->setMinimumSize(px(kTitoloWidth), px(kPanelHeight));
    Toolbar1->addWidget(titolo);
    lettera = new QLabel(Toolbar1);
    lettera->setObjectName(QStringLiteral("lettera"));
    lettera->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lettera->setMinimumSize(px(kLetteraWidth), px(kPanelHeight));
    // The name panel takes the width left over in its row, while its height stays fixed.
    lettera->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Toolbar1->addWidget(lettera);
    // Starts a new row, so it must come before tb is added to the same area at the end of this
    // method.
    body()->addToolBarBreak(Qt::TopToolBarArea);

    tb = new QToolBar(body());
    tb->setObjectName(QStringLiteral("tb"));
    tb->setMovable(false);
    tb->setFloatable(false);
    cmb_font_name = new QComboBox(tb);
    cmb_font_name->setObjectName(QStringLiteral("cmb_font_name"));
    cmb_font_name->setToolTip(QStringLiteral("Tipo Font"));
    cmb_font_size = new QComboBox(tb);
    cmb_font_size->setObjectName(QStringLiteral("cmb_font_size"));
    cmb_font_size->setToolTip(QStringLiteral("Size Font"));
    // Both boxes accept typed text, but NoInsert keeps it out of the lists, and without a
    // completer the typing is not changed into a listed entry.
    for (QComboBox* combo : {cmb_font_name, cmb_font_size}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
    }
    cmb_font_name->setFixedWidth(px(kFontComboWidth));
    cmb_font_size->setMinimumContentsLength(2);
    // 615 twips are 41 pixels, which may be too narrow for two digits and the arrow in some
    // styles; the size hint then wins.
    cmb_font_size->setFixedWidth(std::max(px(kSizeComboWidth), cmb_font_size->sizeHint().width()));
    tb->addWidget(cmb_font_name);
    tb->addWidget(cmb_font_size);
    // activated comes from the user's choice and not from setCurrentIndex, so showing the font at
    // the caret does not apply it to the text.
    connect(cmb_font_name, &QComboBox::activated, this, &frm_editor::cmb_font_name_Click);
    connect(cmb_font_size, &QComboBox::activated, this, &frm_editor::cmb_font_size_Click);
    for (const Formato& f : kFormato) {
        if (f.tipo == Tipo::Separatore) {
            tb->addSeparator();
            continue;
        }
        const QString key = QString::fromUtf8(f.key);
        auto* b = new QAction(icona_formato(key, palette()), QString::fromUtf8(f.tip), tb);
        b->setObjectName(key);
        b->setToolTip(QString::fromUtf8(f.tip));
        // Commands are not checkable, so for them isChecked stays false in tb_ButtonClick.
        b->setCheckable(f.tipo != Tipo::Comando);
        // triggered is not emitted by setChecked, so txt_SelChange can press and release the
        // buttons without formatting the text. The key is captured by value because the loop
        // variable ends with each pass.
        connect(b, &QAction::triggered, this, [this, key] { tb_ButtonClick(key); });
        buttons_[key] = b;
        // The three styles get a widget of their own kind around the action, kept in stili_,
        // because a selection can be partly bold, which a plain toolbar button has no state for.
        if (f.tipo == Tipo::Stile) {
            auto* button = new PulsanteFormato(b, tb);
            tb->addWidget(button);
            stili_[key] = button;
        } else {
            tb->addAction(b);
        }
    }
    // The state of an empty, left-aligned letter. The paste button is not set here but by
    // stato_clip, which looks at the clipboard.
    button(QStringLiteral("Sinistra"))->setChecked(true);
    for (const char* key : {"Taglia", "Copia", "annulla", "find"})
        button(QString::fromUtf8(key))->setEnabled(false);
    body()->addToolBar(Qt::TopToolBarArea, tb);
}

void frm_editor::layOut() {
    txt = new QTextEdit(body());
    txt->setObjectName(QStringLiteral("txt"));
    // What comes in through the clipboard or a drop is plain text, as the edit commands put it there.
    txt->setAcceptRichText(false);
    // The text box's built-in menu would cut, copy and paste by itself, past taglia_copia and
    // stato_clip.
    txt->setContextMenuPolicy(Qt::NoContextMenu);
    txt->setFont(reportFont(kCarattere, kPunti));
    txt->installEventFilter(this);
    body()->setCentralWidget(txt);
    // Three signals feed one slot, since the caret, the selection and the text can each change
    // what the buttons must show. One edit may send several of them, so the slot has to bear
    // repeated calls.
    connect(txt, &QTextEdit::cursorPositionChanged, this, &frm_editor::txt_SelChange);
    connect(txt, &QTextEdit::selectionChanged, this, &frm_editor::txt_SelChange);
    connect(txt, &QTextEdit::textChanged, this, &frm_editor::txt_SelChange);
}

// Looks among the format buttons first and then in the base window's toolbar, so a key present in
// both gives the format button.
QAction* frm_editor::button(const QString& key) const {
    const auto it = buttons_.find(key);
    return it == buttons_.end() ? toolbarButton(key) : it->second;
}

// Null for keys that are not styles; tb_ButtonClick relies on this to tell them apart.
PulsanteFormato* frm_editor::stile(const QString& key) const {
    const auto it = stili_.find(key);
    return it == stili_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Load

void frm_editor::Load() {
    setProgress(20);
    suona_file(musica_area(area()));
    // Back to the default page before its margins are used for the layout further down.
    pagina = {};
    setProgress(40);
    stato_clip();
    documento_ = kSenzaNome;
    setProgress(60);
    MettiTitolo(documento_);

    // While this is false the font handlers and txt_SelChange return at once, so filling the lists
    // and setting the font below cannot be answered from half-filled boxes.
    combosPronti_ = false;
    cmb_font_name->addItems(caratteri_schermo());
    // "Courier New" where it is not installed too: drawn with the fixed-width font standing in for
    // it, and named in the letter's file for the word processors that have it.
    mostra_carattere(cmb_font_name, kCarattere);
    // Sets the font that typing starts with; the call above merely shows its name in the box.
    imposta_carattere(kCarattere);
    setProgress(80);
    // The entries are added in index order, so that the position in the box is the index that
    // kVoceIniziale and indice_dimensione refer to.
    for (int i = 0; i < kVociDimensione; ++i) cmb_font_size->addItem(voce_dimensione(i));
    cmb_font_size->setCurrentIndex(kVoceIniziale);
    // From here the handlers respond; both lists are filled and show the starting font.
    combosPronti_ = true;

    imposta_rtf_stampante(*txt, pagina.margin_left, pagina.margin_right);
    setProgress(100);
    markOwnItem();
    // The window opens ready for typing.
    txt->setFocus();
}

// Sets two things: the document's default font, which serves text without a format of its own, and
// the format of what is typed next. Weight, italic and underline are named explicitly and the
// format is replaced, not merged, so no style of an earlier letter carries over.
void frm_editor::imposta_carattere(const QString& famiglia) {
    txt->document()->setDefaultFont(reportFont(famiglia, kPunti));
    QTextCharFormat formato;
    formato.setFontFamilies(QStringList{famiglia});
    formato.setFontPointSize(kPunti);
    formato.setFontWeight(QFont::Normal);
    formato.setFontItalic(false);
    formato.setFontUnderline(false);
    txt->setCurrentCharFormat(formato);
}

// ---------------------------------------------------------------------------------------------
// Procedures

void frm_editor::MettiTitolo(const QString& path) {
    // Takes a full path or the marker for no file. The panel shows the bare name after a space,
    // and the tooltip the whole path, left empty while the letter has no file.
    lettera->setText(QLatin1Char(' ') + solo_file(path));
    lettera->setToolTip(path == kSenzaNome ? QString() : QDir::toNativeSeparators(path));
}

// Sets both paste entries by whether the clipboard has text. One that holds no text, a picture for
// instance, counts as empty and is cleared. It runs at load and after each cut or copy, not when
// another program changes the clipboard.
void frm_editor::stato_clip() {
    QClipboard* clipboard = QApplication::clipboard();
    const bool testo = !clipboard->text().isEmpty();
    if (!testo) clipboard->clear();
    button(QStringLiteral("Incolla"))->setEnabled(testo);
    menuItem(QStringLiteral("mnuModIncolla"))->setEnabled(testo);
}

// The folder in which the open and save dialogs start; an empty string for a letter without a file
// gives them none.
QString frm_editor::cartella() const {
    return documento_ == kSenzaNome ? QString() : QFileInfo(documento_).absolutePath();
}

// A failed write is reported here with sound and message, so callers just act on the false.
// Exceptions of another type pass through.
bool frm_editor::scrivi(const QString& path) {
    try {
        rtf::save(*txt->document(), path);
    } catch (const rtf::RtfError& error) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(error.message());
        return false;
    }
    return true;
}

// False for a cancelled dialog as well as for a failed write, and in both cases the letter keeps
// its old path and title: documento_ changes after the file has been written.
bool frm_editor::save_as() {
    const FileChoice choice = saveFile(kFiltroSalva, cartella());
    if (!choice.accepted || !scrivi(choice.path)) return false;
    documento_ = choice.path;
    MettiTitolo(documento_);
    return true;
}

// Keeps each toolbar button and its menu item in the same state, so find and undo should be
// switched through here and not one by one.
void frm_editor::abilitaModifica(bool find, bool annulla) {
    button(QStringLiteral("find"))->setEnabled(find);
    menuItem(QStringLiteral("mnuModFind"))->setEnabled(find);
    button(QStringLiteral("annulla"))->setEnabled(annulla);
    menuItem(QStringLiteral("mnuModAnnulla"))->setEnabled(annulla);
}

// ---------------------------------------------------------------------------------------------
// Commands

void frm_editor::mnuFileNuovo_Click() {
    // QTextEdit::clear also drops the undo history, so undo is switched off below. Its signals run
    // txt_SelChange first, and the lines that follow then set the starting state over whatever
    // that showed.
    txt->clear();
    documento_ = kSenzaNome;
    MettiTitolo(documento_);
    abilitaModifica(false, false);
    // Mixed state and pressed state are separate, so both are reset for each style.
    for (const auto& [key, style] : stili_) {
        style->setMisto(false);
        button(key)->setChecked(false);
    }
    for (std::size_t i = 0; i < std::size(kAllineamenti); ++i)
        button(QString::fromUtf8(kAllineamenti[i]))->setChecked(i == 0);
    imposta_carattere(kCarattere);
    mostra_carattere(cmb_font_name, kCarattere);
    mostra_dimensione(cmb_font_size, kVoceIniziale);
    txt->setFocus();
}

void frm_editor::mnuFileApri_Click() {
    const FileChoice choice = openFile(kFiltroApri, cartella());
    if (!choice.accepted) return;
    try {
        // On an error the method returns before documento_ and the title are touched, so a later
        // save still goes to the previous path.
        rtf::load(choice.path, *txt->document());
    } catch (const rtf::RtfError& error) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(error.message());
        return;
    }
    documento_ = choice.path;
    MettiTitolo(documento_);
    txt->moveCursor(QTextCursor::Start);
    txt->setFocus();
    // Undo is switched on here because txt_SelChange keeps its state for an empty document: a file
    // without text ends with find off and undo on.
    abilitaModifica(true, true);
    // Called directly, since moving a caret that is already at the start sends no signal and the
    // buttons would not show the loaded text's format.
    txt_SelChange();
}

// The result tells mnuFileEsci_Click whether the letter was really written; a letter without a
// file goes through the save dialog, where cancelling counts as not saved.
bool frm_editor::mnuFileSalva_Click() { return documento_ == kSenzaNome ? save_as() : scrivi(documento_); }

void frm_editor::mnuFileSnome_Click() { save_as(); }

void frm_editor::mnuFileIndirizzi_Click() {
    frm_nomirub dialog(*txt, this);
    dialog.exec();
}

void frm_editor::mnuFileanteprima_Click() {
    {
        // The dialog works on pagina by reference, so what it keeps is there for
        // mnuFileStampa_Click. The inner block destroys it before this window is brought to the
        // front again.
        frm_ante dialog(*txt, pagina, this);
        dialog.exec();
    }
    if (MainMDI* main = MainMDI::instance()) main->mdiArea()->setActiveSubWindow(this);
    raise();
}

void frm_editor::mnuFileStampa_Click() { stampa_lettera(*txt->document(), pagina); }

void frm_editor::mnuFileEsci_Click() {
    // The question comes whenever the letter has content, changed or not. Any answer but Yes goes
    // straight on to close.
    if (!txt->document()->isEmpty()) {
        const int answer = msgBox(QStringLiteral("Vuoi salvare questo file prima di uscire"),
                                  msg::YesNo | msg::Question, QStringLiteral("Uscita Editor"));
        // Yes keeps the letter open until it is saved.
        if (answer == msg::Yes && !mnuFileSalva_Click()) return;
    }
    close();
}

void frm_editor::mnuModAnnulla_Click() { txt->undo(); }

// The one path for cut and copy, from menu, button or key. It expects a selection, as its commands
// are enabled just while there is one: without it the clipboard would be left empty.
void frm_editor::taglia_copia(bool taglia) {
    QTextCursor cursor = txt->textCursor();
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    // The selection goes out as plain text, so fonts and styles do not travel with it.
    clipboard->setText(cursor.selection().toPlainText());
    if (taglia) {
        cursor.removeSelectedText();
        // textCursor returns a copy. Removing text through it changes the document, and setting it
        // back puts the box's own caret where the text was.
        txt->setTextCursor(cursor);
    }
    // Now that the clipboard holds text, the paste entries become available.
    stato_clip();
}

void frm_editor::mnuModTaglia_Click() { taglia_copia(true); }

void frm_editor::mnuModCopia_Click() { taglia_copia(false); }

void frm_editor::mnuModIncolla_Click() {
    // A clipboard emptied since the last check leaves the selection as it is.
    const QString testo = QApplication::clipboard()->text();
    if (!testo.isEmpty()) inserisci_testo(*txt, testo);
}

void frm_editor::mnuModFind_Click() {
    // ricerca belongs to the window and not to the dialog, so the text and options of the last
    // search are still there for the repeat command.
    frm_ricerca dialog(*txt, ricerca, menuItem(QStringLiteral("mnuModRipetiTrova")), this);
    dialog.exec();
}

void frm_editor::mnuModRipetiTrova_Click() {
    // The start is counted from the beginning of the selection, not its end: a selection starting
    // at 10 gives 11. Text and options are those of the last search.
    ricerca.find_start = txt->textCursor().selectionStart() + 1;
    cerca_nella_lettera(*txt, ricerca.find_text, ricerca.find_start, ricerca.find_options);
}

// A key that matches no line does nothing. The names must stay in step with the table in
// createToolbars.
void frm_editor::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("Nuovo")) mnuFileNuovo_Click();
    if (key == QLatin1String("Apri")) mnuFileApri_Click();
    if (key == QLatin1String("Salva")) mnuFileSalva_Click();
    if (key == QLatin1String("Stampa")) mnuFileStampa_Click();
    if (key == QLatin1String("anteprima")) mnuFileanteprima_Click();
    if (key == QLatin1String("Mail")) mnuFileIndirizzi_Click();
    if (key == QLatin1String("esci")) mnuFileEsci_Click();
}

void frm_editor::tb_ButtonClick(const QString& key) {
    // The action has already toggled when its signal arrives, so isChecked gives the new state,
    // the one to apply.
    QAction* b = button(key);
    // The click settles a mixed selection: the whole of it takes the state the button now shows.
    if (PulsanteFormato* style = stile(key)) style->setMisto(false);
    const bool pressed = b && b->isChecked();
    // Holds just the one property set below; merging then changes that property and leaves font,
    // size and the other styles of the selection alone.
    QTextCharFormat formato;
    if (key == QLatin1String("Grass")) {
        formato.setFontWeight(pressed ? QFont::Bold : QFont::Normal);
        txt->mergeCurrentCharFormat(formato);
    } else if (key == QLatin1String("Corsivo")) {
        formato.setFontItalic(pressed);
        txt->mergeCurrentCharFormat(formato);
    } else if (key == QLatin1String("Sottolineato")) {
        formato.setFontUnderline(pressed);
        txt->mergeCurrentCharFormat(formato);
    } else if (key == QLatin1String("Sinistra") || key == QLatin1String("Centrato") ||
               key == QLatin1String("Destra")) {
        // A group: the button clicked stays pressed, the others are released.
        for (const char* other : kAllineamenti)
            button(QString::fromUtf8(other))->setChecked(key == QLatin1String(other));
        // Alignment belongs to the paragraph, so it applies to each paragraph the selection
        // touches, or to the one with the caret.
        txt->setAlignment(key == QLatin1String("Sinistra")   ? Qt::AlignLeft
                          : key == QLatin1String("Centrato") ? Qt::AlignHCenter
                                                             : Qt::AlignRight);
    } else if (key == QLatin1String("annulla")) {
        // Despite the name this is undo, not a cancel.
        mnuModAnnulla_Click();
    } else if (key == QLatin1String("Taglia")) {
        mnuModTaglia_Click();
    } else if (key == QLatin1String("Copia")) {
        mnuModCopia_Click();
    } else if (key == QLatin1String("Incolla")) {
        mnuModIncolla_Click();
    } else if (key == QLatin1String("find")) {
        mnuModFind_Click();
    }
    // The click may have moved the focus to the toolbar; typing goes on in the letter.
    txt->setFocus();
}

void frm_editor::cmb_font_name_Click() {
    if (!combosPronti_) return;
    const QString famiglia = cmb_font_name->currentText().trimmed();
    // A blank box, as shown for a selection of several fonts, changes nothing.
    if (!famiglia.isEmpty()) {
        QTextCharFormat formato;
        formato.setFontFamilies(QStringList{famiglia});
        txt->mergeCurrentCharFormat(formato);
    }
    txt->setFocus();
}

void frm_editor::cmb_font_size_Click() {
    if (!combosPronti_) return;
    // Val reads the number at the start of the text and gives 0 where there is none. The limits
    // are in half-points, so 12 is tested as 24.
    const double punti = basic::Val(cmb_font_size->currentText());
    // A size the letter's files cannot hold changes nothing.
    if (punti * 2 < rtf::kMinHalfPoints || punti * 2 > rtf::kMaxHalfPoints) return;
    QTextCharFormat formato;
    formato.setFontPointSize(punti);
    txt->mergeCurrentCharFormat(formato);
}

void frm_editor::txt_SelChange() {
    // The second condition covers the time before and during Load; the first stops a signal caused
    // by the updates below from starting them again.
    if (sincronizzando_ || !combosPronti_) return;
    sincronizzando_ = true;
    const QTextCursor cursor = txt->textCursor();
    // Each field is empty when the selection mixes several values, which the lines below turn into
    // a mixed button, no pressed alignment or a blank box.
    const FormatiSelezione formati = formati_selezione(cursor);
    const std::pair<const char*, std::optional<bool>> stili[] = {
        {"Grass", formati.bold}, {"Corsivo", formati.italic}, {"Sottolineato", formati.underline}};
    for (const auto& [key, valore] : stili) {
        PulsanteFormato* style = stile(QString::fromUtf8(key));
        style->setMisto(!valore);
        // For a mixed style the pressed state stays as it was, and the mixed mark is what shows.
        if (valore) button(QString::fromUtf8(key))->setChecked(*valore);
    }
    // Mixed alignments, or one the buttons do not offer, release all three.
    int allineato = -1;
    if (formati.alignment == rtf::Alignment::Left) allineato = 0;
    if (formati.alignment == rtf::Alignment::Centre) allineato = 1;
    if (formati.alignment == rtf::Alignment::Right) allineato = 2;
    for (int i = 0; i < int(std::size(kAllineamenti)); ++i)
        button(QString::fromUtf8(kAllineamenti[i]))->setChecked(i == allineato);

    // Cut and copy follow the selection; without one taglia_copia would have nothing to put on the
    // clipboard.
    const bool selezione = cursor.hasSelection();
    for (const char* key : {"Taglia", "Copia"}) button(QString::fromUtf8(key))->setEnabled(selezione);
    menuItem(QStringLiteral("mnuModTaglia"))->setEnabled(selezione);
    menuItem(QStringLiteral("mnuModCopia"))->setEnabled(selezione);
    // With an empty letter there is nothing to find, but undo keeps its state: after the user has
    // deleted the whole text it can still bring it back, while after a new letter it stays off.
    if (!txt->document()->isEmpty())
        abilitaModifica(true, true);
    else
        abilitaModifica(false, button(QStringLiteral("annulla"))->isEnabled());

    // The size is kept in half-points: 24 gives 12.0 and 21 gives 10.5, which is then looked up in
    // the list. Mixed sizes give -1, a blank box.
    mostra_dimensione(cmb_font_size, formati.halfPoints ? indice_dimensione(*formati.halfPoints / 2.0) : -1);
    mostra_carattere(cmb_font_name, formati.font.value_or(QString()));
    // There must be no return between setting this flag and clearing it here, or the buttons would
    // stop following the text.
    sincronizzando_ = false;
}

// The entry names the state it would switch to: a maximized main window offers "640x480 pixel",
// otherwise full screen. Without a main window the text stays as it is.
void frm_editor::Form_Resize() {
    MainMDI* main = MainMDI::instance();
    if (QAction* size = menuItem(QStringLiteral("switch_size")); size && main)
        size->setText(main->isMaximized() ? QStringLiteral("&640x480 pixel")
                                          : QStringLiteral("&A tutto schermo"));
}

bool frm_editor::eventFilter(QObject* watched, QEvent* event) {
    // The edit keys run the window's own commands, so that the clipboard holds plain text and the
    // paste button follows it, whatever key reaches the letter.
    if (watched == txt && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // Both event types let through by the test above are key events, so the cast holds.
        const auto* key = static_cast<QKeyEvent*>(event);
        // matches goes by the platform's standard keys, so a second combination for the same
        // command, such as Shift+Insert for paste where the platform has it, is caught as well.
        const char* name = key->matches(QKeySequence::Cut)     ? "mnuModTaglia"
                           : key->matches(QKeySequence::Copy)  ? "mnuModCopia"
                           : key->matches(QKeySequence::Paste) ? "mnuModIncolla"
                           : key->matches(QKeySequence::Undo)  ? "mnuModAnnulla"
                                                               : nullptr;
        if (name) {
            // Accepting the ShortcutOverride tells Qt to deliver the key as a normal press instead
            // of firing the menu shortcut. The command then runs from the KeyPress below, once per
            // press.
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                QAction* item = menuItem(QString::fromUtf8(name));
                // A disabled item does nothing, yet the key is still swallowed by the return
                // below, so the text box does not act on it by its own rules.
                if (item && item->isEnabled()) item->trigger();
            }
            return true;
        }
    }
    return AreaWindow::eventFilter(watched, event);
}

// Registers a function that builds the window rather than a window; each call of it makes a new
// one, whose ownership passes to the caller.
void registra_posta() {
    registra_finestra_area(kPosta, [] { return new frm_editor; });
}

}  // namespace vestaro
