/*
 * Builds and runs the phone book window: a card with four tabs, a name list with search box and
 * letter tabs, printing, dialling and a call-unit counter. A letter, a typed prefix or a clicked
 * name leads to leggi, which fills rs_rubrica_; list, card and preview are then drawn from it. Two
 * flags keep these controls from setting each other off: eventi_attivi_ is false while code moves
 * them, in_lettura_ is true while a table is read and events may arrive. Dialling and counting are
 * left to Combinatore and Contascatti, which answer through signals and a one-second timer.
 */
#include "phonebook/Phone.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include "app/MainMDI.h"
#include "app/busy_pointer.h"
#include "app/cp1252_validator.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/guida_video.h"
#include "app/families/menu_musica.h"
#include "app/families/pannello_immagine.h"
#include "app/passo_lungo.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/stampa.h"
#include "app/table_handles.h"
#include "phonebook/casella_multiriga.h"
#include "phonebook/categorie.h"
#include "phonebook/elenco_indirizzi.h"
#include "phonebook/frm_scatti.h"
#include "phonebook/msgdlg1.h"
#include "phonebook/scheda_rubrica.h"
#include "platform/dbase/db_error.h"

namespace vestaro {

namespace {

constexpr int kArea = kRubrica;

// The window's font, as its card was drawn for.
constexpr double kPuntiFinestra = 8.25;
// The letter tabs under the card area: 400 twips high.
constexpr int kAltezzaLettere = 400 / 15;
// The card area: 9000 twips wide.
constexpr int kLarghezzaCarta = 9000 / 15;
// The search box keeps a prefix of up to 8 characters.
constexpr int kRicerca = 8;
// The picture panel at the head of the name list.
constexpr int kLarghezzaImmagine = 2655 / 15;
// Twips become pixels at 15 to one with integer division: 2055 / 15 is 137, and the 400 twips of
// the letter tabs give 26.
constexpr int kAltezzaImmagine = 2055 / 15;

const QString kTitoloLista = QStringLiteral("Nomi in Rubrica");
const QString kRubricaLettera = QStringLiteral("Rubrica Lettera : ");
const QString kAttenzione = QStringLiteral("Attenzione");

const QColor kBluScuro(0, 0, 192);      // the prompt's text, &HC00000
const QColor kRossoChiaro(255, 0, 0);   // the blinking prompt: colour 12 of the 16-colour palette
const QColor kCianoScuro(0, 128, 128);  // a missing number: colour 3
const QColor kGrigio(192, 192, 192);    // the panel after "&Disconnetti", &HC0C0C0
const QColor kGialloChiaro(255, 255, 192);

// Names the menu entries that the AreaWindow frame handles in this window. It is a free function
// because the constructor needs the result before any member of Phone exists.
AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("File_menu");
    l.esci = QStringLiteral("MOut");
    l.optionsMenu = QStringLiteral("MnuOptions");
    l.windowsMenu = QStringLiteral("Fine&stre");
    l.closeThis = QStringLiteral("WinOff");
    l.closeAll = QStringLiteral("Winall");
    l.infoMenu = QStringLiteral("MnInfo");
    l.progress = {20, 40, 60, 80, 100};
    return l;
}

QString immagine(const char* nome) { return stato().dir_picture + QLatin1Char('/') + QLatin1String(nome); }

// The palette's Window colour is painted on a child widget just when autoFillBackground is on;
// without that line the colour would be set and not seen.
void sfondo(QWidget* widget, const QColor& colore) {
    widget->setAutoFillBackground(true);
    QPalette colori = widget->palette();
    colori.setColor(QPalette::Window, colore);
    widget->setPalette(colori);
}

}  // namespace

// combinatore_ and contascatti_ are made in the initialiser list because layOut already needs the
// first: createNameList calls aggiorna_prompt, which reads its prompt. The menus come before the
// toolbar, whose last act is to set the enabled state of menu items too. The timer is created here
// but does not run until caricaArea starts it.
Phone::Phone(QWidget* parent)
    : AreaWindow(kArea, areaLayout(), parent),
      combinatore_(std::make_unique<Combinatore>()),
      contascatti_(std::make_unique<Contascatti>()) {
    createMenus();
    createToolbar();
    layOut();
    connect(combinatore_.get(), &Combinatore::esito, this, &Phone::esito_modem);
    connect(combinatore_.get(), &Combinatore::promptCambiato, this, &Phone::aggiorna_prompt);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Phone::Timer1_Timer);
}

Phone::~Phone() = default;

// ---------------------------------------------------------------------------------------------
// Menus and toolbar

void Phone::createMenus() {
    QMenu* rubrica = addAreaMenu(QStringLiteral("MRubrica"), QStringLiteral("&Rubrica"));
    connect(addItem(rubrica, QStringLiteral("MApre"), QStringLiteral("Apre &Rubrica")), &QAction::triggered,
            this, &Phone::MOpen_Click);
    rubrica->addSeparator();
    // The position in these arrays is the tab number handed to scegli_scheda, so the order must
    // stay that of the tabs in layOut: 0 Lavoro, 1 Casa, 2 Appunti, 3 Anteprima.
    const char* schede[] = {"&Lavoro", "&Casa", "A&ppunti", "&Anteprima di Stampa"};
    const char* nomi[] = {"MLavoro", "MCasa", "MAppunti", "MAnteprima"};
    for (int tab = 0; tab < 4; ++tab)
        connect(addItem(rubrica, QString::fromUtf8(nomi[tab]), QString::fromUtf8(schede[tab])),
                &QAction::triggered, this, [this, tab] { scegli_scheda(tab); });
    rubrica->addSeparator();
    connect(addItem(rubrica, QStringLiteral("MPrtRub"), QStringLiteral("&Stampa Rubrica")),
            &QAction::triggered, this, &Phone::MPrtRub_Click);

    QMenu* chiamata = addAreaMenu(QStringLiteral("MCallAut"), QStringLiteral("&Chiamata"));
    // Menu entries as data: object name, text and handler. The object name is what applica looks
    // up to enable or disable an entry, so a name changed here must change in abilitazioni as
    // well.
    const struct {
        const char* nome;
        const char* testo;
        void (Phone::*gestore)();
    } voci[] = {
        {"MCall", "&Avvio di Chiamata ", &Phone::MCall_Click},
        {"MNDir", "Numero &Diretto", &Phone::MNDir_Click},
        {"MDial", "&Componi", &Phone::MDial_Click},
        {"MEndCom", "&Interrompi", &Phone::MEndCom_Click},
        {"MEscTel", "&Disconnetti", &Phone::MEscTel_Click},
        {nullptr, nullptr, nullptr},
        {"MScatti", "&Avvia Contascatti", &Phone::MScatti_Click},
        {"MStop", "&Fine Conteggio", &Phone::MStop_Click},
    };
    for (const auto& voce : voci) {
        // The entry of null pointers stands for a separator and has to be caught before the names
        // are converted.
        if (!voce.nome) {
            chiamata->addSeparator();
            continue;
        }
        connect(addItem(chiamata, QString::fromUtf8(voce.nome), QString::fromUtf8(voce.testo)),
                &QAction::triggered, this, voce.gestore);
    }
}

void Phone::createToolbar() {
    QToolBar* Toolbar1 = creaToolbar();
    Toolbar1->setIconSize(QSize(24, 24));
    aggiungiPulsanti({
        {"apri", "Apre Rubrica", QStyle::SP_DirOpenIcon},
        {"stampa", "Stampa Rubrica", QStyle::SP_FileDialogContentsView},
        {"avvio", "Avvio chiamata", QStyle::SP_DriveNetIcon},
        {"Diretto", "Numero diretto", QStyle::SP_ArrowForward},
        {"Componi", "Componi", QStyle::SP_DialogApplyButton},
        {"termina", "Interrompi ", QStyle::SP_MediaStop},
        {"esctel", "Disconnetti", QStyle::SP_DialogCancelButton},
        {"contascatti", "Avvio contascatti", QStyle::SP_BrowserReload},
        {"stop", "Fine conteggio", QStyle::SP_MediaPause},
        {nullptr, nullptr, {}},
        {"calcola", "Calcolatrice", QStyle::SP_ComputerIcon},
        {"Guida", "Guida Multimediale", QStyle::SP_MediaPlay},
        {"esci", "Esci", QStyle::SP_DialogCloseButton},
        {nullptr, nullptr, {}},
    });
    // The number panels stand on the bar, after its keys.
    pnl_tel = new QLabel(QStringLiteral(" Tel:"), Toolbar1);
    pnl_tel->setObjectName(QStringLiteral("pnl_tel"));
    pnl_NumTel = new QLabel(Toolbar1);
    pnl_NumTel->setObjectName(QStringLiteral("pnl_NumTel"));
    pnl_NumTel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Wide enough for 18 digits in the current font, plus 8 pixels for the frame, so that the bar
    // does not shift as numbers of different length are shown.
    pnl_NumTel->setMinimumWidth(pnl_NumTel->fontMetrics().horizontalAdvance(QString(18, QLatin1Char('0'))) +
                                8);
    pnl_NumTel->setAutoFillBackground(true);
    Toolbar1->addWidget(pnl_tel);
    Toolbar1->addWidget(pnl_NumTel);
    // These two keys wait for apri_vista, which turns them on; applica then sets the remaining
    // keys and entries for a window whose book is not open yet.
    abilitaPulsanti({"calcola", "Guida"}, false);
    applica(OperazioneTelefono::Apertura);
}

// Puts the window's commands in the state that belongs to a step of the phone's work. Which names
// go on or off is decided in abilitazioni; here a name is looked up first among the toolbar keys,
// then as the call menu, then among the menu items. A name found nowhere is passed over without an
// error, so a misspelt one shows just as a command that does not change.
void Phone::applica(OperazioneTelefono operazione) {
    const Abilitazioni a = abilitazioni(operazione);
    const auto imposta = [this](const QString& nome, bool acceso) {
        if (QAction* key = toolbarButton(nome)) {
            key->setEnabled(acceso);
        } else if (nome == QLatin1String("MCallAut")) {
            // A whole menu is greyed through the action that stands for it in the menu bar.
            if (auto* menu = body()->findChild<QMenu*>(nome)) menu->menuAction()->setEnabled(acceso);
        } else if (QAction* item = menuItem(nome)) {
            item->setEnabled(acceso);
        }
    };
    for (const QString& nome : a.abilita) imposta(nome, true);
    // The disabled names come last, so a name present in both lists ends up off.
    for (const QString& nome : a.disabilita) imposta(nome, false);
}

// Toolbar keys call the same handlers as the menu entries, so the two ways into a command cannot
// drift apart.
void Phone::Toolbar1_ButtonClick(const QString& key) {
    const std::map<QString, void (Phone::*)()> gestori = {
        {QStringLiteral("apri"), &Phone::MOpen_Click},
        {QStringLiteral("stampa"), &Phone::MPrtRub_Click},
        {QStringLiteral("avvio"), &Phone::MCall_Click},
        {QStringLiteral("Diretto"), &Phone::MNDir_Click},
        {QStringLiteral("Componi"), &Phone::MDial_Click},
        {QStringLiteral("termina"), &Phone::MEndCom_Click},
        {QStringLiteral("esctel"), &Phone::MEscTel_Click},
        {QStringLiteral("contascatti"), &Phone::MScatti_Click},
        {QStringLiteral("stop"), &Phone::MStop_Click},
    };
    if (const auto found = gestori.find(key); found != gestori.end())
        (this->*found->second)();
    else
        // The calculator, the guide (its key capitalised on this bar) and "esci" are the frame's.
        AreaWindow::Toolbar1_ButtonClick(key == QLatin1String("Guida") ? QStringLiteral("guida") : key);
}

// ---------------------------------------------------------------------------------------------
// Layout of the controls

void Phone::layOut() {
    // The view has to exist before anything else, as it is the parent of the card area and the
    // letter tabs. Its font is set before the children are made, since the sizes computed further
    // down depend on it.
    QWidget* client = creaVista();
    QFont carattere = client->font();
    // Without this family the view keeps its own and takes just the size.
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        carattere.setFamily(QStringLiteral("Liberation Sans"));
    carattere.setPointSizeF(kPuntiFinestra);
    client->setFont(carattere);

    Picture1 = new QFrame(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    sfondo(Picture1, QColor(192, 192, 192));
    auto* righe = new QHBoxLayout(Picture1);
    righe->setContentsMargins(6, 6, 6, 6);
    righe->setSpacing(6);

    auto* carta = new QVBoxLayout;
    carta->setSpacing(0);
    SSTab1 = new QTabBar(Picture1);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    for (const char* tab : {"Lavoro", "Casa", "Appunti", "Anteprima"}) SSTab1->addTab(QString::fromUtf8(tab));
    SSTab1->setExpanding(false);
    SSTab1->setDrawBase(false);
    // Connected after the tabs are added: adding the first tab to an empty bar already emits
    // currentChanged, and SSTab1_Click would then use scheda and Label8, which do not exist yet.
    connect(SSTab1, &QTabBar::currentChanged, this, &Phone::SSTab1_Click);
    scheda = new SchedaRubrica(Picture1);
    connect(scheda, &SchedaRubrica::telefonoScelto, this, &Phone::Phon_Click);
    for (int i = 0; i < 2; ++i)
        connect(scheda->reg[size_t(i)], &QPushButton::clicked, this, [this, i] { reg_Click(i); });
    for (int i = 0; i < 4; ++i)
        connect(scheda->NoteCmd[size_t(i)], &QPushButton::clicked, this, [this, i] { NoteCmd_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(scheda->sfoglia[size_t(i)], &QPushButton::clicked, this, [this, i] { sfoglia_Click(i); });
    connect(scheda->Checkrub, &QCheckBox::clicked, this, &Phone::Checkrub_Click);
    carta->addWidget(SSTab1);
    carta->addWidget(scheda, 1);
    righe->addLayout(carta, 1);
    // createNameList uses Picture1 as parent and creates SSPanel2, which the help pages below
    // refer to.
    righe->addWidget(createNameList());

    Sletter = new QTabBar(client);
    Sletter->setObjectName(QStringLiteral("Sletter"));
    // Adding A selects it, but the signal is connected further down, so no letter is listed during
    // construction.
    for (char c = 'A'; c <= 'Z'; ++c) Sletter->addTab(QString(QLatin1Char(c)));
    Sletter->setExpanding(true);
    Sletter->setUsesScrollButtons(false);
    // Narrow tabs: all 26 stand under the card area.
    Sletter->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 8px; padding: 2px 1px; }"));
    Sletter->setDrawBase(false);
    connect(Sletter, &QTabBar::currentChanged, this, [this] { Sletter_Click(); });
    // A click on the tab already selected lists its letter again.
    connect(Sletter, &QTabBar::tabBarClicked, this, [this](int index) {
        // tabBarClicked arrives before the selection moves. A click on another tab therefore fails
        // this test and is handled by currentChanged alone, so a letter is listed once per click.
        if (index == Sletter->currentIndex()) Sletter_Click();
    });

    // As wide as the main window's 640 by 480 layout allows beside the scroll bar; as high as the card
    // and the name list need at least, so that the letter tabs fit under it.
    Picture1->setFixedSize(std::max(kLarghezzaCarta, Picture1->minimumSizeHint().width()),
                           Picture1->minimumSizeHint().height());
    // Both stay hidden until there is something to show: the card area until caricaArea or the
    // menu command, the letter tabs until disponiVista has placed them.
    Picture1->hide();
    Sletter->hide();
    setPannelloPrincipale(Picture1);

    // The help pages of single controls, and the hint the tab strip hides.
    const auto aiuto = [](QWidget* control, QWidget* hint = nullptr) {
        // The help page is found by the control's object name, so the controls below depend on the
        // setObjectName calls made when they were built.
        aiuto_su_controllo(control, contesto_controllo(QStringLiteral("Phone"), control->objectName()), hint);
    };
    aiuto(SSPanel2);
    aiuto(SSTab1, scheda->ipertesto);
    aiuto(pnl_NumTel);
    aiuto(scheda->Phon1);
    aiuto(scheda->Phon2);
}

// Stacks the right-hand column: picture, title with the dialling prompt over it, names, search
// box. It is called from layOut once Picture1 exists, and its minimum height takes part in the
// fixed size of the card area.
QWidget* Phone::createNameList() {
    auto* colonna = new QWidget(Picture1);
    colonna->setObjectName(QStringLiteral("colonna"));
    auto* righe = new QVBoxLayout(colonna);
    righe->setContentsMargins(0, 0, 0, 0);
    righe->setSpacing(3);

    // The picture panel: the area picture, the keypad and, over them, the clip box.
    PannelloImmagine* VideoClip = creaPannelloImmagine(colonna);
    VideoClip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    VideoClip->layout()->setContentsMargins(0, 0, 0, 0);
    VideoClip->setFixedSize(kLarghezzaImmagine, kAltezzaImmagine);
    VideoClip->immagine_o_titolo(carica_immagine(immagine_area(area())), caption_area(area()));
    righe->addWidget(VideoClip);

    auto* titolo = new QWidget(colonna);
    auto* sopra = new QGridLayout(titolo);
    sopra->setContentsMargins(0, 0, 0, 0);
    sopra->setHorizontalSpacing(3);
    Label9 = new QLabel(kTitoloLista, titolo);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Label9->setAlignment(Qt::AlignCenter);
    Label8 = new QLabel(QStringLiteral("Componi ..."), titolo);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label8->setAlignment(Qt::AlignCenter);
    sfondo(Label8, kGialloChiaro);
    // Possible from here on because Label9 and Label8 both exist; it gives the prompt its first
    // text, colour and visibility before the window is seen.
    aggiorna_prompt();
    Image1 = new QLabel(titolo);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(20, 20);
    Image1->setScaledContents(true);
    // The prompt lies over the list's title.
    sopra->addWidget(Label9, 0, 0);
    // The same grid cell as the title, on purpose: aggiorna_prompt decides which of the two is
    // visible.
    sopra->addWidget(Label8, 0, 0);
    sopra->addWidget(Image1, 0, 1);
    righe->addWidget(titolo);

    List1 = new QListWidget(colonna);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse presses in a list go to its viewport, not to the list itself, so a filter on List1
    // would miss them.
    List1->viewport()->installEventFilter(this);
    // Queued, so that the list is done with the mouse event before List1_Click reads the table and
    // possibly fills the list anew. Row -1 means that the selection was removed, and is no click.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !in_lettura_)
            QMetaObject::invokeMethod(this, &Phone::List1_Click, Qt::QueuedConnection);
    });
    // A click on the name already selected shows it again.
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // riga_alla_pressione_ is the row that was current when the button went down. If another
        // row was current then, currentRowChanged has already queued List1_Click, and a second
        // call would read the contact twice.
        if (List1->row(item) == riga_alla_pressione_)
            QMetaObject::invokeMethod(this, &Phone::List1_Click, Qt::QueuedConnection);
    });
    righe->addWidget(List1, 1);

    SSPanel2 = new QFrame(colonna);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    SSPanel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* ricerca = new QHBoxLayout(SSPanel2);
    ricerca->setContentsMargins(4, 2, 4, 2);
    ricerca->addWidget(new QLabel(QStringLiteral("Ricerca:"), SSPanel2));
    txt_ricerca = new QLineEdit(SSPanel2);
    txt_ricerca->setObjectName(QStringLiteral("txt_ricerca"));
    txt_ricerca->setMaxLength(kRicerca);
    txt_ricerca->setValidator(new ValidatoreCp1252(txt_ricerca));
    // textEdited is emitted for the user's typing and not for setText. Code that changes the box
    // and wants a search has to go through imposta_ricerca, which calls the handler itself.
    connect(txt_ricerca, &QLineEdit::textEdited, this, &Phone::txt_ricerca_Change);
    ricerca->addWidget(txt_ricerca, 1);
    righe->addWidget(SSPanel2);

    colonna->setFixedWidth(VideoClip->width());
    // Room for three names at least. The fixed height of the card area is taken from its minimum
    // size, so this line also keeps the list from being squeezed away.
    List1->setMinimumHeight(List1->fontMetrics().lineSpacing() * 3 + 6);
    return colonna;
}

// Null as long as crea_contatore has not been called; callers have to test it.
frm_scatti* Phone::contatore() const { return frm_scatti_.data(); }

msgdlg1* Phone::suggerimento_chiamata() const { return msgdlg1_.data(); }

// Places the card area and, right under it, the letter tabs. The minimum size given to the view
// covers both, so a smaller area leads to scrolling and not to a cut card. With an area 500 wide
// and a card of 600, the centring gives -50 and the left edge is held at 0.
void Phone::disponiVista(const QRect& area) {
    const QSize carta(Picture1->width(), Picture1->height() + kAltezzaLettere);
    client()->setMinimumSize(carta);
    // Centred, never pushed off the left or the top.
    const int left = std::max(0, (area.width() - carta.width()) / 2);
    const int top = std::max(0, (area.height() - carta.height()) / 2);
    Picture1->move(left, top);
    Sletter->setGeometry(left, top + Picture1->height(), Picture1->width(), kAltezzaLettere);
    // Shown here even while Picture1 is still hidden.
    Sletter->show();
}

// ---------------------------------------------------------------------------------------------
// Load, activation, unload

void Phone::caricaArea() {
    scheda->suggerimenti = {QStringLiteral(" Registra l'Anagrafica "),
                            QStringLiteral(" Elimina l'Anagrafica "), QStringLiteral(" sfoglia indietro "),
                            QStringLiteral(" sfoglia avanti ")};
    // The card is still empty, so SSTab1_Click stops at the missing name and reads nothing; the
    // call just brings the first tab forward.
    scegli_scheda(SchedaRubrica::Lavoro);
    // Off until apri_vista: the tab and the list are set below as they should look, without a
    // search being run for them.
    eventi_attivi_ = false;

    TableHandles& t = tabelle();
    apri_connessione(t.db_tabcat);
    try {
        t.rs_tabcat = dbase::Dynaset::open(t.db_tabcat, QStringLiteral("select * from tabCAT order by cat"));
    } catch (const dbase::DbError& error) {
        // The card's lists offer "Nessuna" alone: told, or a contact saved from them would lose its
        // categories without a word.
        avvisa_errore(error);
        // LoadCAT is called in either case and gets a null pointer after a failure.
        t.rs_tabcat.reset();
    }
    LoadCAT(scheda->Cat[0], scheda->Cat[1], t.rs_tabcat.get());

    avanzaCaricamento();
    apri_connessione(t.db_rubrica);
    // The first initial's names only: the table is read no further than its last one.
    std::vector<data::ContactCard> prima;
    try {
        // The loop lets events through, and a click handled in the middle would replace the
        // contacts being gathered; the handlers return at once while this is set. The rollback
        // restores the flag even when the read throws.
        const QScopedValueRollback<bool> lettura(in_lettura_, true);
        PassoLungo passo(this);
        const auto rs = data::allContacts(t.db_rubrica);
        for (; !rs->eof(); rs->moveNext()) {
            const data::ContactCard contatto = data::readContact(*rs);
            // The test relies on allContacts giving the names in order. With Ada, Anna and Bruno
            // the loop keeps two names and ends at Bruno, having read one record too many and no
            // more.
            if (!prima.empty() && data::contactInitial(contatto.nome) != iniziale_cor_) break;
            if (prima.empty()) iniziale_cor_ = data::contactInitial(contatto.nome);
            prima.push_back(contatto);
            lascia_eventi(&passo);
        }
    } catch (const dbase::DbError& error) {
        // A book that cannot be read is no empty one: the user is told why, and no half list is shown.
        avvisa_errore(error);
        prima.clear();
    }
    if (!prima.empty()) {
        scheda->tFName->setText(data::cardName(prima.front().nome));
        scheda->tLName->setText(prima.front().titolo);
        loadwork(prima.front());
        // With eventi_attivi_ off this moves the tab and does nothing else. An initial without a
        // tab, such as a digit, leaves the tab where it is.
        seleziona_lettera(iniziale_cor_);
        rs_rubrica_ = prima;
        riempi_lista(prima);
    }

    avanzaCaricamento();
    // With a desktop picture in use the card stays hidden until the menu command shows it.
    if (stato().immagini_desktop == 0) Picture1->show();
    markOwnItem();
    // From here the prompt can blink and a running count advances; closeOwnWindows stops it again.
    Timer1->start();
}

// The opening done by the frame leaves the visibility of the card area alone, whereas the menu
// command also shows it and lays the window out again.
void Phone::openView() { apri_vista(false); }

void Phone::MOpen_Click() { apri_vista(true); }

void Phone::apri_vista(bool daMenu) {
    if (daMenu) {
        Picture1->show();
        Sletter->show();
    }
    // Key and menu item for opening go off together, since the book is now open.
    toolbarButton(QStringLiteral("apri"))->setEnabled(false);
    for (const char* key : {"calcola", "Guida"}) toolbarButton(QString::fromUtf8(key))->setEnabled(true);
    applica(OperazioneTelefono::ApreRubrica);
    menuItem(QStringLiteral("MApre"))->setEnabled(false);
    // At the first opening the box takes the initial without a search; at every later one the
    // search runs, and the list shows the whole initial again.
    imposta_ricerca(iniziale_cor_);
    // Placed after imposta_ricerca on purpose: on the first opening the flag is still false up to
    // here, and the list filled by caricaArea stays as it is.
    eventi_attivi_ = true;
    if (daMenu) Form_Resize();
}

void Phone::closeOwnWindows() {
    // Stopped first, so that no tick reaches the dialler or the counter while they are being shut
    // down.
    Timer1->stop();
    // However the window closes, an open line is hung up.
    combinatore_->riaggancia();
    // The suggestion window is closed here; the counter is not, because it belongs to the main
    // window.
    if (msgdlg1_) msgdlg1_->close();
    rs_rubrica_print_.clear();
}

void Phone::MOut_Click() { close(); }

void Phone::lascia_eventi(PassoLungo* passo) {
    // An optional hook called between one contact and the next while a list is being read, before
    // events are let through.
    if (tra_contatti) tra_contatti();
    // User input waits for the end of the list: a click now would act on a result half read.
    if (passo)
        passo->pausa();
    else
        pausa_eventi();
}

// ---------------------------------------------------------------------------------------------
// Tabs and card

void Phone::scegli_scheda(int tab) {
    {
        // With the signal blocked, SSTab1_Click runs exactly once from the call below, also when
        // the tab was already the current one and the bar would have emitted nothing.
        const QSignalBlocker bloccato(SSTab1);
        SSTab1->setCurrentIndex(tab);
    }
    SSTab1_Click(tab);
}

// Brings the card into line with the chosen tab. The preview is built for the current initial; the
// other tabs read the named contact from the table again and fill just what the tab shows.
void Phone::SSTab1_Click(int tab) {
    if (in_lettura_) return;
    scheda->mostra_scheda(tab);
    Label8->hide();
    combinatore_->scheda_cambiata();
    if (tab == SchedaRubrica::Anteprima) {
        pagina_idx_ = 0;
        scheda->mostra_pagina(0);
        anteprima_scheda(iniziale_cor_);
        return;
    }
    const QString nome = scheda->tFName->text();
    if (nome.isEmpty()) return;
    // The name on the card is the key, not a row of the list, so this also works for a contact
    // that the list does not show at the moment.
    rs_rubrica_ = leggi([&] { return data::contactsNamed(tabelle().db_rubrica, nome); });
    // A new contact being typed keeps what its boxes show.
    if (rs_rubrica_.empty()) return;
    // Several records may carry the same name; the first one read is the one shown.
    const data::ContactCard& contatto = rs_rubrica_.front();
    if (tab == SchedaRubrica::Lavoro) loadwork(contatto);
    if (tab == SchedaRubrica::Casa) loadhome(contatto);
    if (tab == SchedaRubrica::Appunti) scheda->tNote->setPlainText(contatto.note);
}

// Work and home data are shown in the same set of boxes. Which of the two is in them depends on
// the selected tab, and reg_Click uses the tab in the same way when it saves.
void Phone::loadwork(const data::ContactCard& contatto) { scheda->mostra_blocco(contatto.work); }

void Phone::loadhome(const data::ContactCard& contatto) { scheda->mostra_blocco(contatto.home); }

void Phone::mostra_contatto(const data::ContactCard& contatto) {
    scheda->tLName->setText(contatto.titolo);
    scheda->tFName->setText(contatto.nome);
    switch (scheda->scheda()) {
        case SchedaRubrica::Lavoro:
            loadwork(contatto);
            break;
        case SchedaRubrica::Casa:
            loadhome(contatto);
            break;
        case SchedaRubrica::Appunti:
            scheda->tNote->setPlainText(contatto.note);
            break;
        // The preview tab has no boxes to fill beyond title and name.
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Letter tabs, search and name list

int Phone::tab_lettera(const QString& lettera) {
    // Gives 0 for "A" up to 25 for "Z" and -1 for the rest: an empty text, a digit, a small or an
    // accented letter. Callers take -1 to mean that no tab may be moved.
    if (lettera.size() != 1) return -1;
    const QChar c = lettera.at(0);
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? c.unicode() - 'A' : -1;
}

QString Phone::lettera_selezionata() const { return Sletter->tabText(Sletter->currentIndex()); }

// The one way for code to write into the search box. The text changes silently, then the search is
// run by hand, provided eventi_attivi_ allows it; callers that want just the text switch that flag
// off first.
void Phone::imposta_ricerca(const QString& testo) {
    {
        const QSignalBlocker bloccato(txt_ricerca);
        txt_ricerca->setText(testo);
    }
    if (eventi_attivi_) txt_ricerca_Change();
}

// Selects a letter's tab and, with eventi_attivi_ on, does what a click on it does. If the tab is
// already selected nothing happens at all, so a caller that wants the letter listed again has to
// call Sletter_Click.
void Phone::seleziona_lettera(const QString& lettera) {
    const int tab = tab_lettera(lettera);
    if (tab < 0 || tab == Sletter->currentIndex()) return;
    {
        const QSignalBlocker bloccato(Sletter);
        Sletter->setCurrentIndex(tab);
    }
    if (eventi_attivi_) Sletter_Click();
}

// Lists a whole letter and shows its first contact. The reading is done inside imposta_ricerca: it
// runs txt_ricerca_Change, which fills rs_rubrica_ and the list, and the lines after it rely on
// that result.
void Phone::Sletter_Click() {
    if (!eventi_attivi_ || in_lettura_) return;
    const QString lettera = lettera_selezionata();
    // Needed because a search without results leaves the list untouched; the names of the former
    // letter would otherwise stay.
    List1->clear();
    Label9->setText(kRubricaLettera + lettera);
    imposta_ricerca(lettera);
    txt_ricerca->setFocus();
    // No contact under this letter, or a read that failed and was reported: card, phone icons and
    // visible preview page are emptied so that they do not show someone from another letter.
    if (rs_rubrica_.empty()) {
        scheda->svuota_scheda();
        scheda->icone_telefono();
        if (const int shown = scheda->pagina_visibile(); shown >= 0) scheda->Video[size_t(shown)]->clear();
        if (scheda->scheda() == SchedaRubrica::Anteprima)
            scheda->Lettera_lab->setText(didascalia_lettera(lettera));
        return;
    }
    // A copy, because anteprima_scheda assigns a new list to rs_rubrica_.
    const data::ContactCard primo = rs_rubrica_.front();
    if (scheda->scheda() == SchedaRubrica::Anteprima) {
        scheda->tLName->setText(primo.titolo);
        scheda->tFName->setText(primo.nome);
        // The preview reads its own contacts, which can be the whole book and not just this
        // letter.
        anteprima_scheda(lettera);
        return;
    }
    mostra_contatto(primo);
}

// Lists the names that begin with the text in the box. Typing "BR" while A is selected first moves
// to B: seleziona_lettera calls Sletter_Click, which puts "B" in the box and comes back here. Now
// tab and initial agree, so the names are read and the recursion ends. A further "R" then narrows
// the list to "BR".
void Phone::txt_ricerca_Change() {
    if (!eventi_attivi_ || in_lettura_) return;
    const QString testo = txt_ricerca->text();
    iniziale_cor_ = data::contactInitial(testo);
    // Another letter typed over the box: its tab lists the whole letter, as its click does.
    if (tab_lettera(iniziale_cor_) >= 0 && lettera_selezionata() != iniziale_cor_) {
        seleziona_lettera(iniziale_cor_);
        return;
    }
    std::vector<data::ContactCard> trovati =
        leggi([&] { return data::contactsWithPrefix(tabelle().db_rubrica, testo.toUpper()); });
    rs_rubrica_ = trovati;
    // The names already listed stay when nothing begins with this text; just the caption of the
    // preview follows the initial.
    if (trovati.empty()) {
        scheda->Lettera_lab->setText(didascalia_lettera(iniziale_cor_));
        return;
    }
    riempi_lista(trovati);
    eventi_attivi_ = false;
    seleziona_lettera(iniziale_cor_);
    eventi_attivi_ = true;
}

void Phone::riempi_lista(const std::vector<data::ContactCard>& contatti) {
    // Clearing and filling can move the current row; unblocked, that would queue List1_Click for a
    // name nobody chose.
    const QSignalBlocker bloccato(List1);
    List1->clear();
    for (const data::ContactCard& c : contatti) List1->addItem(c.nome);
    // No row is current afterwards, so a click on the first name counts as a change too.
    List1->setCurrentRow(-1);
}

// Shows the clicked contact and then lists its whole letter. After a search for "BR" a click on
// BRUNI puts BRUNI on the card, selects B and fills the list with the names in B, since the flag
// is back on when imposta_ricerca runs.
void Phone::List1_Click() {
    if (in_lettura_) return;
    if (const QListWidgetItem* item = List1->currentItem()) {
        const QString nome = item->text();
        rs_rubrica_ = leggi([&] { return data::contactsNamed(tabelle().db_rubrica, nome); });
        // Gone from the table or not readable: card and list stay as they are.
        if (rs_rubrica_.empty()) return;
        // A copy, because the search started further down replaces rs_rubrica_.
        const data::ContactCard contatto = rs_rubrica_.front();
        iniziale_cor_ = data::contactInitial(contatto.nome);
        if (scheda->scheda() != SchedaRubrica::Anteprima) mostra_contatto(contatto);
    }
    if (tab_lettera(iniziale_cor_) >= 0) {
        // The letter's tab is selected without its click: the clicked contact stays on the card.
        const bool attivi = eventi_attivi_;
        eventi_attivi_ = false;
        seleziona_lettera(iniziale_cor_);
        eventi_attivi_ = attivi;
        Label9->setText(kRubricaLettera + lettera_selezionata());
        imposta_ricerca(lettera_selezionata());
    }
    eventi_attivi_ = true;
}

// Runs a query and returns its contacts as a vector. The query comes in as a function so that
// opening it also happens under in_lettura_ and inside the try block. A failure is reported here
// and gives an empty vector, so callers cannot tell it from a search without results, and need
// not.
std::vector<data::ContactCard> Phone::leggi(const std::function<std::unique_ptr<dbase::Dynaset>()>& query) {
    const QScopedValueRollback<bool> lettura(in_lettura_, true);
    try {
        PassoLungo passo(this);
        const std::unique_ptr<dbase::Dynaset> rs = query();
        return leggi_rubrica(*rs, [this, &passo] { lascia_eventi(&passo); });
    } catch (const dbase::DbError& error) {
        // A list that cannot be read is no empty one ("not found", a new name): the user is told why.
        avvisa_errore(error);
        return {};
    }
}

// ---------------------------------------------------------------------------------------------
// Save, delete and notes

void Phone::rifiuta_nome(const QString& testo, const QString& titolo, bool suono) {
    if (suono) effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(testo, msg::Exclamation, titolo);
    // Marked after the message is closed, when the user is back at the card and can see which box
    // is meant.
    scheda->segna_nome(true);
}

// Shared end of a failed save or deletion. The callers return right after it without touching the
// card, so what was typed is still there for another try.
void Phone::scrittura_fallita(const QString& azione, const QString& errore) {
    effetto_sonoro(QStringLiteral("soundba"));
    msgBox(QStringList{azione + QStringLiteral(" non eseguita:"), errore}, msg::Critical, kAttenzione);
    scheda->segna_nome(true);
}

void Phone::aggiorna_lettera(bool ricerca, const QString& titolo) {
    // With the flag off, box and tab take the new initial without reading the table or putting
    // another contact on the card. It is set back to true regardless of what it was.
    eventi_attivi_ = false;
    if (ricerca) imposta_ricerca(iniziale_cor_);
    if (tab_lettera(iniziale_cor_) >= 0) {
        seleziona_lettera(iniziale_cor_);
        Label9->setText(titolo);
    }
    eventi_attivi_ = true;
}

// Index 0 saves the card, any other deletes the contact. Both paths check the name first, so a
// refused name reaches neither the table nor the confirmation question.
void Phone::reg_Click(int index) {
    if (in_lettura_) return;
    const QString nome = scheda->tFName->text();
    const bool salva = index == 0;
    const QString azione = salva ? QStringLiteral("registrazione") : QStringLiteral("cancellazione");
    switch (data::cardNameFault(nome)) {
        case data::NameFault::EmptyOrBlank:
            rifiuta_nome(QStringLiteral("Nominativo nullo o caratteri nulli a inizio nome : ") + azione +
                             QStringLiteral(" non consentita"),
                         salva ? kAttenzione : QString(), true);
            return;
        case data::NameFault::NotALetter:
            rifiuta_nome(salva ? QStringLiteral("Caratteri non consentiti : registrazione annullata")
                               : QStringLiteral("Caratteri non consentititi : cancellazione non consentita"),
                         kAttenzione, false);
            return;
        case data::NameFault::None:
            break;
    }
    const data::Db& db = tabelle().db_rubrica;
    if (salva) {
        // The name goes back into its box in the form cardName gives it before saving, so the
        // card, the record and the initial taken below agree.
        scheda->tFName->setText(data::cardName(nome));
        const data::Block blocco =
            scheda->scheda() == SchedaRubrica::Casa ? data::Block::Home : data::Block::Work;
        try {
            // A missing connection is turned into the same exception as a failed write, and the
            // user gets the same message for both.
            if (!db) throw dbase::DbError(QStringLiteral("Rubrica non disponibile"));
            data::saveCard(db, scheda->tLName->text(), scheda->tFName->text(), blocco, scheda->blocco());
        } catch (const dbase::DbError& e) {
            scrittura_fallita(QStringLiteral("Registrazione"), e.message());
            return;
        }
        iniziale_cor_ = data::contactInitial(scheda->tFName->text());
        rs_rubrica_ = leggi([&] { return data::contactsOfInitial(db, iniziale_cor_); });
        // The contact has just been saved, so an empty result means that the read failed; leggi
        // has told the user and the old list stays.
        if (rs_rubrica_.empty()) return;
        riempi_lista(rs_rubrica_);
        aggiorna_lettera(true, kRubricaLettera + iniziale_cor_);
        return;
    }

    std::optional<data::Contact> record;
    try {
        // The record is looked up before the question is asked, so nobody has to confirm the
        // deletion of a name that is not in the book.
        if (db) record = data::findContact(db, nome);
    } catch (const dbase::DbError& e) {
        scrittura_fallita(QStringLiteral("Cancellazione"), e.message());
        return;
    }
    if (!record) return;
    // Whatever closes the question without a Yes counts as a refusal.
    if (msgBox(QStringLiteral("Si vuole eliminare il nome in rubrica?"), msg::YesNo + msg::Question,
               QStringLiteral(" Attenzione : elimina nominativo")) != msg::Yes)
        return;
    try {
        data::deleteContact(db, *record);
    } catch (const dbase::DbError& e) {
        scrittura_fallita(QStringLiteral("Cancellazione"), e.message());
        return;
    }
    // The name leaves the list once its record is gone.
    for (int row = 0; row < List1->count(); ++row)
        if (List1->item(row)->text().toLower() == nome.toLower()) {
            // Taking the current item out moves the selection to a neighbour; unblocked, that
            // would put the neighbour on the card.
            const QSignalBlocker bloccato(List1);
            // takeItem hands the item over to the caller, which has to delete it. The loop ends
            // after one, so a second record of the same name stays listed.
            delete List1->takeItem(row);
            break;
        }
    // Dropped so that the deleted contact is not shown again from the last read.
    rs_rubrica_.clear();
    iniziale_cor_ = data::contactInitial(nome);
    const QString note = scheda->tNote->toPlainText();
    scheda->svuota_scheda();
    // The notes box keeps the deleted contact's notes.
    scheda->tNote->setPlainText(note);
    aggiorna_lettera(true, kRubricaLettera + iniziale_cor_);
}

// Index 0 cuts, 1 copies, 2 pastes and the remaining button saves the note. The first three return
// from the switch; what follows it belongs to saving.
void Phone::NoteCmd_Click(int index) {
    QPlainTextEdit* note = scheda->tNote;
    QTextCursor cursore = note->textCursor();
    // The selection's paragraph marks are line breaks on the clipboard.
    const QString scelto = cursore.selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
    switch (index) {
        case 0:
            QApplication::clipboard()->setText(scelto);
            cursore.removeSelectedText();
            // textCursor returns a copy, so the editor has to be given the changed cursor back.
            note->setTextCursor(cursore);
            return;
        case 1:
            QApplication::clipboard()->setText(scelto);
            return;
        case 2:
            note->insertPlainText(QApplication::clipboard()->text());
            return;
        default:
            break;
    }
    // Placed after the clipboard commands, which do not touch the table and may run while it is
    // read.
    if (in_lettura_) return;
    const QString nome = scheda->tFName->text();
    // Notes have their own rule for names, separate from cardNameFault, and the name is saved as
    // it stands in the box without passing through cardName.
    if (data::noteNameFault(nome) != data::NameFault::None) {
        rifiuta_nome(
            QStringLiteral("Nominativo nullo o caratteri nulli a inizio nome : registrazione non consentita"),
            QString(), true);
        return;
    }
    const data::Db& db = tabelle().db_rubrica;
    try {
        if (!db) throw dbase::DbError(QStringLiteral("Rubrica non disponibile"));
        data::saveNote(db, scheda->tLName->text(), nome, note->toPlainText());
    } catch (const dbase::DbError& e) {
        scrittura_fallita(QStringLiteral("Registrazione"), e.message());
        return;
    }
    iniziale_cor_ = data::contactInitial(nome);
    rs_rubrica_ = leggi([&] { return data::contactsOfInitial(db, iniziale_cor_); });
    if (rs_rubrica_.empty()) {
        // The effects of choosing the letter A.
        if (Sletter->currentIndex() == 0) {
            Sletter_Click();
        } else {
            seleziona_lettera(QStringLiteral("A"));
        }
        return;
    }
    riempi_lista(rs_rubrica_);
    // The search box is left as it was, and the title goes back to the general one although the
    // list holds a single initial.
    aggiorna_lettera(false, kTitoloLista);
}

// ---------------------------------------------------------------------------------------------
// Address list

void Phone::anteprima_scheda(const QString& lettera) {
    // Checkrub chooses between one letter and the whole book. Paging makes sense just for the
    // latter, so the two buttons follow it.
    const bool tutta = scheda->Checkrub->isChecked();
    for (QPushButton* button : scheda->sfoglia) button->setVisible(tutta);
    rs_rubrica_ = leggi([&] { return contatti_anteprima(tabelle().db_rubrica, tutta, lettera); });
    if (rs_rubrica_.empty()) {
        pagina_idx_ = 0;
        scheda->mostra_pagina(0);
        scheda->Video[0]->clear();
        scheda->Lettera_lab->setText(didascalia_lettera(lettera));
        return;
    }
    // For the whole book the letter goes along, so that the preview opens at its page; for a
    // single letter the first page is the one wanted.
    build_preview(rs_rubrica_, tutta ? lettera : QString());
}

// Writes the pages and opens one of them. With pages A, B and D, a request for D gives index 2,
// while C has no page and leaves 0. iniziali_pagina_ and num_pagine_ are refilled with the pages,
// as sfoglia_Click uses them for caption and limits.
void Phone::build_preview(const std::vector<data::ContactCard>& contatti, const QString& pagina) {
    pagina_idx_ = 0;
    scheda->mostra_pagina(0);
    if (contatti.empty()) {
        scheda->Video[0]->clear();
        mostra_avviso(avviso_rubrica_vuota());
        puntatore_normale();
        return;
    }
    puntatore_attesa();
    const std::vector<PaginaRubrica> pagine = pagine_rubrica(contatti);
    iniziali_pagina_.clear();
    for (size_t i = 0; i < pagine.size(); ++i) {
        // A copy, as replace changes the string in place; the page's line ends are brought to the
        // single character the text box uses.
        QString testo = pagine[i].testo;
        scheda->pagina(int(i))->setPlainText(testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        iniziali_pagina_ << pagine[i].iniziale;
        if (pagine[i].iniziale == pagina) pagina_idx_ = int(i);
    }
    num_pagine_ = int(pagine.size());
    scheda->mostra_pagina(pagina_idx_);
    scheda->Lettera_lab->setText(didascalia_lettera(iniziali_pagina_[pagina_idx_]));
    puntatore_normale();
}

void Phone::Checkrub_Click() {
    if (in_lettura_) return;
    const bool tutta = scheda->Checkrub->isChecked();
    for (QPushButton* button : scheda->sfoglia) button->setVisible(tutta);
    pagina_idx_ = 0;
    rs_rubrica_ =
        leggi([&] { return contatti_anteprima(tabelle().db_rubrica, tutta, lettera_selezionata()); });
    if (rs_rubrica_.empty()) {
        scheda->Video[0]->clear();
        return;
    }
    // While the card area is hidden the contacts are read but no pages are laid out.
    if (!Picture1->isHidden()) build_preview(rs_rubrica_, tutta ? lettera_selezionata() : QString());
}

void Phone::sfoglia_Click(int index) {
    // Index 0 goes back, the other button forward. At the first or last page the click has no
    // effect: with three pages the index moves within 0 and 2.
    const int pagina = index == 0 ? pagina_idx_ - 1 : pagina_idx_ + 1;
    if (pagina < 0 || pagina >= num_pagine_) return;
    pagina_idx_ = pagina;
    scheda->Lettera_lab->setText(didascalia_lettera(iniziali_pagina_.value(pagina)));
    scheda->mostra_pagina(pagina);
}

void Phone::MPrtRub_Click() {
    if (in_lettura_) return;
    // True just when the preview is really what the user sees: card area shown, preview tab
    // selected and current page visible. contatti_stampa gets it to choose what is printed.
    const bool anteprima = !Picture1->isHidden() && scheda->scheda() == SchedaRubrica::Anteprima &&
                           scheda->pagina_visibile() == pagina_idx_;
    // Kept apart from rs_rubrica_, so printing does not change what card and list work on.
    rs_rubrica_print_ = leggi([&] {
        return contatti_stampa(tabelle().db_rubrica, anteprima, scheda->Checkrub->isChecked(),
                               lettera_selezionata());
    });
    if (rs_rubrica_print_.empty()) return;
    schedaprt(rs_rubrica_print_);
}

void Phone::schedaprt(const std::vector<data::ContactCard>& contatti) {
    puntatore_attesa();
    // All the print steps are worked out first; the callback given to stampa_report then just
    // carries them out.
    const std::vector<PassoStampa> passi = passi_stampa_rubrica(contatti);
    stampa_report(QStringLiteral("Elenco Indirizzi"), [&] { stampa_passi(passi); });
    puntatore_normale();
}

// ---------------------------------------------------------------------------------------------
// Dialling

void Phone::ConfigScrn() { combinatore_->ConfigScrn(); }

// An invalid colour, written {} by the callers, means the window's own background. The label
// paints it because createToolbar turned its automatic fill on.
void Phone::colore_numero(const QColor& colore) {
    QPalette colori = pnl_NumTel->palette();
    colori.setColor(QPalette::Window, colore.isValid() ? colore : palette().color(QPalette::Window));
    pnl_NumTel->setPalette(colori);
}

void Phone::Phon_Click(int index) {
    const QLineEdit* box = index == 0 ? scheda->tPhone : scheda->tPhone2;
    // A box without a number gives a notice and changes nothing else: the number chosen before
    // stays on the panel and stays selected.
    if (box->text().isEmpty()) {
        mostra_avviso(avviso_modem(EsitoModem::AnagraficaVuota));
        return;
    }
    scheda->icone_telefono(index);
    pnl_NumTel->setText(box->text());
    colore_numero({});
    // Remembered for the counter: MScatti_Click takes the category from the list beside this
    // number and locks that list.
    selected_phone_ = index;
    applica(OperazioneTelefono::NumeroScelto);
}

// Removes the colour a missing number may have left, then hands over to the dialler. The outcome
// does not come back from this call but through the signal bound to esito_modem.
void Phone::MCall_Click() {
    colore_numero({});
    combinatore_->avvia(pnl_NumTel->text(), scheda->scheda());
}

void Phone::esito_modem(EsitoModem esito) {
    switch (esito) {
        case EsitoModem::Pronto:
            applica(OperazioneTelefono::AvvioRiuscito);
            // If the picture cannot be loaded, Image1 keeps what it shows.
            if (const QPixmap lanterna = carica_immagine(immagine("Lanterno.bmp")); !lanterna.isNull())
                Image1->setPixmap(lanterna);
            effetto_sonoro(QStringLiteral("Ringin"));
            break;
        case EsitoModem::Risposta:
            QApplication::beep();
            break;
        case EsitoModem::Suggerimento:
            // Made at the first suggestion and shown again for later ones.
            if (!msgdlg1_) msgdlg1_ = new msgdlg1(this);
            msgdlg1_->show();
            break;
        case EsitoModem::Niente:
            break;
        case EsitoModem::NumeroMancante:
            mostra_avviso(avviso_modem(esito));
            colore_numero(kCianoScuro);
            break;
        // The remaining outcomes are faults of the modem or its port, so the notice is given the
        // port in use.
        default:
            mostra_avviso(avviso_modem(esito, stato().porta_com));
            break;
    }
}

// Copies the dialler's prompt to the label. It runs on the promptCambiato signal, once while the
// window is built, and after a call is broken off.
void Phone::aggiorna_prompt() {
    const PromptChiamata& prompt = combinatore_->prompt();
    Label8->setText(prompt.testo);
    QPalette colori = Label8->palette();
    colori.setColor(QPalette::WindowText, prompt.rosso ? kRossoChiaro : kBluScuro);
    Label8->setPalette(colori);
    Label8->setVisible(prompt.visibile);
    // While the modem is ready its prompt stands in the title's place, shown or not.
    if (Label9) Label9->setVisible(!combinatore_->modem_ready());
}

void Phone::MNDir_Click() { pnl_NumTel->setText(numero_diretto(pnl_NumTel->text())); }

void Phone::MDial_Click() {
    applica(OperazioneTelefono::Componi);
    combinatore_->componi(pnl_NumTel->text());
}

void Phone::MEndCom_Click() {
    applica(OperazioneTelefono::Interrompi);
    combinatore_->interrompi();
    // Called without a number, it marks neither of the two phones as chosen.
    scheda->icone_telefono();
    aggiorna_prompt();
}

void Phone::MEscTel_Click() {
    // Disconnecting begins with everything that ends a call; applica comes after it so that the
    // keys end in the state for Disconnetti and not in that for Interrompi.
    MEndCom_Click();
    applica(OperazioneTelefono::Disconnetti);
    pnl_NumTel->clear();
    colore_numero(kGrigio);
    contascatti_->ferma();
    for (QComboBox* list : scheda->Cat) list->setEnabled(true);
    // Makes the counter window if there is none yet, but does not show it; its figures are cleared
    // for the next count.
    crea_contatore()->svuota_conteggio();
}

// ---------------------------------------------------------------------------------------------
// Call-unit counter

void Phone::MScatti_Click() {
    // The count depends on the category chosen beside the number being called, so the text is
    // taken from the list of selected_phone_.
    const AvvioConteggio avvio =
        contascatti_->avvia(tabelle().db_tabcat, scheda->Cat[size_t(selected_phone_)]->currentText());
    if (avvio.esito != EsitoConteggio::Avviato) {
        mostra_avviso(avvio.avviso);
        // A count that was running has stopped with the look-up.
        if (!contascatti_->counting()) fine_conteggio();
        return;
    }
    // The list in use is locked for the length of the count. With selected_phone_ at 0, Cat[0]
    // goes off and Cat[1] on.
    for (int i = 0; i < 2; ++i) scheda->Cat[size_t(i)]->setEnabled(i != selected_phone_);
    applica(OperazioneTelefono::AvvioConteggio);
    effetto_sonoro(QStringLiteral("Ringout"));
    // The order matters: the window is made, filled with the opening figures, shown, and then
    // placed over the list.
    crea_contatore();
    aggiorna_contatore(true);
    frm_scatti_->show();
    colloca_contatore();
    // A count can start and still have something to tell, so the notice is tested on this path as
    // well.
    if (!avvio.avviso.vuoto()) mostra_avviso(avvio.avviso);
}

void Phone::MStop_Click() { fine_conteggio(); }

frm_scatti* Phone::crea_contatore() {
    // Returning early also keeps the signals below from being connected a second time, which would
    // run the handlers twice.
    if (frm_scatti_) return frm_scatti_;
    // A window of the main window's: it outlives the phone book, never the program.
    frm_scatti_ = new frm_scatti(MainMDI::instance());
    connect(frm_scatti_, &frm_scatti::chiusa, this, &Phone::fine_conteggio);
    connect(frm_scatti_, &frm_scatti::ripristinata, this, [this] {
        colloca_contatore();
        aggiorna_contatore(true);
    });
    return frm_scatti_;
}

// The single end of a count, reached from the menu, the toolbar, the closing of the counter window
// and a start that failed. It unlocks both category lists without asking which one was locked.
void Phone::fine_conteggio() {
    contascatti_->ferma();
    applica(OperazioneTelefono::FineConteggio);
    for (QComboBox* list : scheda->Cat) list->setEnabled(true);
}

void Phone::aggiorna_contatore(bool scatto) {
    if (!frm_scatti_) return;
    const Contascatti& c = *contascatti_;
    frm_scatti_->mostra_secondi(c.testo_secondi());
    // Units, amount and caption change with a new unit and are left alone on the other seconds.
    if (scatto) frm_scatti_->mostra_scatti(c.testo_scatti(), c.testo_importo(), c.didascalia(true));
}

void Phone::colloca_contatore() {
    // A minimised counter is not moved; the ripristinata signal calls this again when it comes
    // back.
    if (!frm_scatti_ || frm_scatti_->isMinimized()) return;
    // Over the name list, at the right of the card area.
    frm_scatti_->move(List1->mapToGlobal(QPoint(0, 0)));
}

// Runs once a second for two independent jobs: the blinking prompt and the count. contato is false
// when no second was counted, and the counter window is then left alone.
void Phone::Timer1_Timer() {
    combinatore_->lampeggia();
    const Contascatti::Tick tick = contascatti_->tick();
    if (tick.contato) aggiorna_contatore(tick.scatto);
}

// ---------------------------------------------------------------------------------------------
// Events of the window's controls

bool Phone::eventFilter(QObject* watched, QEvent* event) {
    // Notes the current row before the list reacts to the press, which the itemClicked handler
    // needs for comparison. The event is passed on in every case, so the list still sees the
    // click.
    if (List1 && watched == List1->viewport() && event->type() == QEvent::MouseButtonPress)
        riga_alla_pressione_ = List1->currentRow();
    return AreaWindow::eventFilter(watched, event);
}

void registra_rubrica() {
    // Hands over a factory: the window is built when the factory is called, not when the area is
    // registered.
    registra_finestra_area(kRubrica, [] { return new Phone; });
}

}  // namespace vestaro
