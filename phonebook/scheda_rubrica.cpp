/*
 * Builds the contact card as two nested stacks: the outer one switches between the card and the
 * preview, the inner one between the address block and the notes. One set of block boxes serves
 * both the Lavoro and the Casa tab, so whoever changes tab must also exchange its contents with
 * blocco() and mostra_blocco(). Preview pages are made on demand and kept in Video. Presses,
 * hovers and focus losses of the controls come together in eventFilter, which clears boxes, shows
 * hints or emits telefonoScelto.
 */
#include "phonebook/scheda_rubrica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>

#include "app/cp1252_validator.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/suggerimento.h"
#include "phonebook/casella_multiriga.h"
#include "phonebook/categorie.h"
#include "phonebook/elenco_indirizzi.h"
#include "platform/ui/fonts.h"

namespace vestaro {

namespace {

const QColor kGialloChiaro(255, 255, 192);
const QColor kVerdeChiaro(192, 255, 192);
const QColor kCianoChiaro(0, 255, 255);  // a refused name
const QColor kCianoScuro(0, 128, 128);   // the preview pages' background, &H00808000

// The widths of the card's boxes: those of their table fields.
constexpr int kTitolo = 10;
constexpr int kNome = 35;
constexpr int kIndirizzo = 100;
constexpr int kCitta = 30;
constexpr int kProvincia = 2;
constexpr int kPaese = 15;
constexpr int kCap = 10;
constexpr int kTelefono = 25;

// The preview's page font.
const QString kCarattereAnteprima = QStringLiteral("Courier New");
constexpr double kPuntiAnteprima = 8.25;

// The text is set to black together with the background, so it stays readable on these light
// colours under a dark system theme.
void colora(QWidget* box, const QColor& colore) {
    QPalette colori = box->palette();
    colori.setColor(QPalette::Base, colore);
    colori.setColor(QPalette::Text, Qt::black);
    box->setPalette(colori);
}

// The length limit cuts text set by the program as well as typed text. The validator is a child of
// the box and is deleted with it.
QLineEdit* casella(const QString& nome, int massimo, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(nome);
    box->setMaxLength(massimo);
    box->setValidator(new ValidatoreCp1252(box));
    return box;
}

QLabel* etichetta(const QString& testo, QWidget* parent) {
    auto* label = new QLabel(testo, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPixmap immagine_telefono(bool rosso) {
    return carica_immagine(stato().dir_picture +
                           (rosso ? QStringLiteral("/redphone.bmp") : QStringLiteral("/phone.bmp")));
}

}  // namespace

SchedaRubrica::SchedaRubrica(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("SSPanel1"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setMouseTracking(true);
    // The card filters its own events too, so that eventFilter sees the pointer on the card itself
    // and can hide the hint. Tracking makes the moves arrive with no button held.
    installEventFilter(this);

    auto* colonna = new QGridLayout(this);
    colonna->setContentsMargins(6, 4, 6, 4);
    pagine_ = new QStackedWidget(this);
    auto* scheda = new QWidget(pagine_);
    auto* righe = new QVBoxLayout(scheda);
    righe->setContentsMargins(0, 0, 0, 0);
    righe->setSpacing(3);
    righe->addWidget(creaTestata());
    corpo_ = new QStackedWidget(scheda);
    corpo_->addWidget(creaBlocco());
    corpo_->addWidget(creaAppunti());
    righe->addWidget(corpo_, 1);
    pagine_->addWidget(scheda);
    pagine_->addWidget(creaAnteprima());
    colonna->addWidget(pagine_, 0, 0);

    // The hint floats over the card, in none of its layouts.
    ipertesto = etichetta_suggerimento(QStringLiteral("ipertesto"), this);

    // Every box that clears at a click, and the name box that colours back.
    for (QWidget* box : std::initializer_list<QWidget*>{tLName, tFName, tAddress, tCity, tRegion, tCountry,
                                                        tPost, tPhone2, tFAX})
        box->installEventFilter(this);
    // A press on a multi-line box is delivered to its viewport, not to the box, so the clearing
    // click can only be caught there.
    tAddress->viewport()->installEventFilter(this);
    for (QLabel* icon : {Phon1, Phon2}) icon->installEventFilter(this);
    // With tracking on, moving within a button keeps calling for its hint, not just entering it.
    for (QPushButton* button : {reg[0], reg[1], sfoglia[0], sfoglia[1]}) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }
    // Needs the controls and ipertesto to exist already. It also hides the first preview page that
    // creaAnteprima has shown, so a new card has no visible page.
    mostra_scheda(Lavoro);
}

QWidget* SchedaRubrica::creaTestata() {
    testata_ = new QWidget(this);
    auto* riga = new QHBoxLayout(testata_);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->setSpacing(4);
    tLName = casella(QStringLiteral("tLName"), kTitolo, testata_);
    tFName = casella(QStringLiteral("tFName"), kNome, testata_);
    // Half the width of ten capital M's plus 16 pixels for the frame: with an M of 12 pixels, 120
    // / 2 + 16 = 76. Longer titles scroll in the box.
    tLName->setFixedWidth(tLName->fontMetrics().horizontalAdvance(QString(kTitolo, QLatin1Char('M'))) / 2 +
                          16);
    tLName->setPlaceholderText(QStringLiteral("Titolo"));
    tFName->setPlaceholderText(QStringLiteral("Nome"));
    colora(tLName, kGialloChiaro);
    colora(tFName, kGialloChiaro);
    riga->addWidget(tLName);
    riga->addWidget(tFName, 1);
    return testata_;
}

QWidget* SchedaRubrica::creaBlocco() {
    // The parent given here is provisional: adding the widget to corpo_ moves it under that stack.
    blocco_ = new QWidget(this);
    auto* griglia = new QGridLayout(blocco_);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setHorizontalSpacing(4);
    griglia->setVerticalSpacing(3);

    tAddress = new CasellaMultiriga(kIndirizzo, blocco_);
    tAddress->setObjectName(QStringLiteral("tAddress"));
    // Tab moves to the next control instead of entering a tab character in the address.
    tAddress->setTabChangesFocus(true);
    // Room for two lines plus 10 pixels: a line spacing of 15 gives a height of 40.
    tAddress->setFixedHeight(tAddress->fontMetrics().lineSpacing() * 2 + 10);
    tCity = casella(QStringLiteral("tCity"), kCitta, blocco_);
    tRegion = casella(QStringLiteral("tRegion"), kProvincia, blocco_);
    tRegion->setFixedWidth(tRegion->fontMetrics().horizontalAdvance(QStringLiteral("MMM")) + 10);
    tCountry = casella(QStringLiteral("tCountry"), kPaese, blocco_);
    tPost = casella(QStringLiteral("tPost"), kCap, blocco_);
    tPost->setFixedWidth(tPost->fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 10);
    for (QWidget* box : std::initializer_list<QWidget*>{tAddress, tCity, tRegion, tCountry, tPost})
        colora(box, kVerdeChiaro);
    tPhone = casella(QStringLiteral("tPhone"), kTelefono, blocco_);
    tPhone2 = casella(QStringLiteral("tPhone2"), kTelefono, blocco_);
    tFAX = casella(QStringLiteral("tFAX"), kTelefono, blocco_);
    colora(tFAX, kGialloChiaro);

    const auto icona = [this](const QString& nome) {
        auto* icon = new QLabel(blocco_);
        icon->setObjectName(nome);
        icon->setFixedSize(24, 22);
        icon->setScaledContents(true);
        return icon;
    };
    Phon1 = icona(QStringLiteral("Phon1"));
    Phon2 = icona(QStringLiteral("Phon2"));
    FAX = new QLabel(QStringLiteral("Fax"), blocco_);
    FAX->setObjectName(QStringLiteral("FAX"));
    FAX->setAlignment(Qt::AlignCenter);
    QFont grassetto = FAX->font();
    grassetto.setBold(true);
    FAX->setFont(grassetto);
    // Both labels must exist by now, since this call sets the picture of each.
    icone_telefono();

    for (int i = 0; i < 2; ++i) {
        auto* list = new QComboBox(blocco_);
        list->setObjectName(QStringLiteral("Cat%1").arg(i));
        // The items are 40 characters wide: the list shows their start, its drop-down the whole.
        list->setMinimumContentsLength(14);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Item 0 is there from the start, so the current text is a valid choice even before the
        // categories are loaded.
        list->addItem(kNessuna);
        Cat[size_t(i)] = list;
    }

    griglia->addWidget(etichetta(QStringLiteral("Indirizzo"), blocco_), 0, 0, Qt::AlignTop | Qt::AlignRight);
    griglia->addWidget(tAddress, 0, 1, 1, 4);
    griglia->addWidget(etichetta(QStringLiteral("Città"), blocco_), 1, 0);
    griglia->addWidget(tCity, 1, 1, 1, 2);
    griglia->addWidget(etichetta(QStringLiteral("Prov"), blocco_), 1, 3);
    griglia->addWidget(tRegion, 1, 4, Qt::AlignLeft);
    griglia->addWidget(etichetta(QStringLiteral("Paese"), blocco_), 2, 0);
    griglia->addWidget(tCountry, 2, 1, 1, 2);
    griglia->addWidget(etichetta(QStringLiteral("CAP"), blocco_), 2, 3);
    griglia->addWidget(tPost, 2, 4, Qt::AlignLeft);
    griglia->addWidget(Phon1, 3, 0, Qt::AlignRight);
    griglia->addWidget(tPhone, 3, 1);
    griglia->addWidget(Cat[0], 3, 2, 1, 3);
    griglia->addWidget(Phon2, 4, 0, Qt::AlignRight);
    griglia->addWidget(tPhone2, 4, 1);
    griglia->addWidget(Cat[1], 4, 2, 1, 3);
    griglia->addWidget(FAX, 5, 0, Qt::AlignRight);
    griglia->addWidget(tFAX, 5, 1);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->setSpacing(4);
    // The order of these two arrays fixes the meaning of reg: 0 saves, 1 deletes. suggerisci
    // counts on the same order for its texts.
    const QStyle::StandardPixmap icone[] = {QStyle::SP_DialogSaveButton, QStyle::SP_TrashIcon};
    const char* nomi[] = {"Registra l'Anagrafica", "Elimina l'Anagrafica"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(style()->standardIcon(icone[i]), QString(), blocco_);
        button->setObjectName(QStringLiteral("reg%1").arg(i));
        button->setAccessibleName(QString::fromUtf8(nomi[i]));
        button->setIconSize(QSize(20, 20));
        reg[size_t(i)] = button;
        pulsanti->addWidget(button);
    }
    pulsanti->addStretch();
    griglia->addLayout(pulsanti, 6, 0, 1, 5);
    griglia->setColumnStretch(1, 3);
    griglia->setColumnStretch(2, 2);
    return blocco_;
}

QWidget* SchedaRubrica::creaAppunti() {
    appunti_ = new QWidget(this);
    auto* colonna = new QVBoxLayout(appunti_);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(3);
    tNote = new CasellaMultiriga(0, appunti_);
    tNote->setObjectName(QStringLiteral("tNote"));
    tNote->setTabChangesFocus(true);
    colonna->addWidget(tNote, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->setSpacing(4);
    // The position in this array becomes the index in NoteCmd: 0 cuts, 1 copies, 2 pastes, 3
    // saves.
    const char* testi[] = {"Taglia", "Copia", "Incolla", "Salva"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(testi[i]), appunti_);
        button->setObjectName(QStringLiteral("NoteCmd%1").arg(i));
        NoteCmd[size_t(i)] = button;
        pulsanti->addWidget(button);
    }
    colonna->addLayout(pulsanti);
    return appunti_;
}

QWidget* SchedaRubrica::creaAnteprima() {
    anteprima_ = new QWidget(this);
    auto* colonna = new QVBoxLayout(anteprima_);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(3);

    pan_prt = new QFrame(anteprima_);
    pan_prt->setObjectName(QStringLiteral("pan_prt"));
    pan_prt->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* testata = new QVBoxLayout(pan_prt);
    testata->setContentsMargins(2, 2, 2, 2);
    testata->setSpacing(1);
    Lettera_lab = new QLabel(didascalia_lettera(QString()), pan_prt);
    Lettera_lab->setObjectName(QStringLiteral("Lettera_lab"));
    Lettera_lab->setFrameStyle(QFrame::Panel | QFrame::Raised);
    testata->addWidget(Lettera_lab, 0, Qt::AlignLeft);
    // The column headings stand over the page's columns and scroll with them.
    auto* finestra = new QWidget(pan_prt);
    finestra->setObjectName(QStringLiteral("colonne_vista"));
    // The headings lie in a plain window widget without a layout, because allinea_colonne moves
    // them freely and a layout would put them back. What slides past the edge is clipped by that
    // window.
    colonne_ = new QWidget(finestra);
    colonne_->setObjectName(QStringLiteral("colonne"));
    auto* titoli = new QVBoxLayout(colonne_);
    titoli->setContentsMargins(4, 0, 0, 0);
    titoli->setSpacing(0);
    const QFont carattere = reportFont(kCarattereAnteprima, kPuntiAnteprima);
    for (int i = 0; i < kColonneAnteprima.size(); ++i) {
        auto* riga = new QLabel(kColonneAnteprima[i], colonne_);
        riga->setObjectName(QStringLiteral("colonna%1").arg(i));
        QFont f = carattere;
        f.setBold(i == 0);
        riga->setFont(f);
        titoli->addWidget(riga);
    }
    // With no layout above them, the headings must be given their size here, and the window around
    // them its height; otherwise it could be squeezed to nothing.
    colonne_->adjustSize();
    finestra->setMinimumHeight(colonne_->sizeHint().height());
    testata->addWidget(finestra);
    colonna->addWidget(pan_prt);

    fogli_ = new QWidget(anteprima_);
    fogli_->setObjectName(QStringLiteral("fogli"));
    auto* pila = new QGridLayout(fogli_);
    pila->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(fogli_, 1);
    // The grid on fogli_ must be in place first, because pagina adds the new box to it. A new page
    // is hidden, hence the show.
    pagina(0)->show();

    auto* comandi = new QHBoxLayout;
    comandi->setSpacing(4);
    Checkrub = new QCheckBox(QStringLiteral("Tutta la Rubrica"), anteprima_);
    Checkrub->setObjectName(QStringLiteral("Checkrub"));
    comandi->addWidget(Checkrub);
    comandi->addStretch();
    const char* frecce[] = {"\u25C0", "\u25B6"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(frecce[i]), anteprima_);
        button->setObjectName(QStringLiteral("sfoglia%1").arg(i));
        button->setAccessibleName(i == 0 ? QStringLiteral("sfoglia indietro")
                                         : QStringLiteral("sfoglia avanti"));
        // Hidden explicitly, so that showing the preview does not bring the button up with it.
        button->hide();
        sfoglia[size_t(i)] = button;
        comandi->addWidget(button);
    }
    colonna->addLayout(comandi);
    return anteprima_;
}

// Makes every page up to the index, so Video has no gaps and a box's number is its position: with
// one page present, asking for index 2 makes Video1 and Video2. The index must not be negative.
// The boxes belong to fogli_; Video only points to them.
QPlainTextEdit* SchedaRubrica::pagina(int indice) {
    while (int(Video.size()) <= indice) {
        auto* box = new QPlainTextEdit(fogli_);
        box->setObjectName(QStringLiteral("Video%1").arg(Video.size()));
        box->setReadOnly(true);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setFont(reportFont(kCarattereAnteprima, kPuntiAnteprima));
        QPalette colori = box->palette();
        colori.setColor(QPalette::Base, kCianoScuro);
        colori.setColor(QPalette::Text, kGialloChiaro);
        box->setPalette(colori);
        // All pages share one row of headings, so each page's scroll bar drives it.
        connect(box->horizontalScrollBar(), &QScrollBar::valueChanged, this, &SchedaRubrica::allinea_colonne);
        // Each page goes into the same cell, one over the other. The cast relies on creaAnteprima
        // having given fogli_ a QGridLayout.
        static_cast<QGridLayout*>(fogli_->layout())->addWidget(box, 0, 0);
        // An explicit hide keeps the page down when its parent is shown, and it is the state that
        // pagina_visibile reads.
        box->hide();
        Video.push_back(box);
    }
    return Video[size_t(indice)];
}

// Tests isHidden, not isVisible: a page that was shown still counts while the preview tab or the
// whole window is off the screen.
int SchedaRubrica::pagina_visibile() const {
    for (size_t i = 0; i < Video.size(); ++i)
        if (!Video[i]->isHidden()) return int(i);
    return -1;
}

void SchedaRubrica::mostra_pagina(int indice) {
    // Called before the loop because it may add boxes to Video, which would invalidate an
    // iteration in progress.
    QPlainTextEdit* mostrata = pagina(indice);
    for (QPlainTextEdit* box : Video)
        if (box != mostrata) box->hide();
    mostrata->show();
    mostrata->raise();
    // Each page keeps its own scroll position, so the headings must be realigned at every change
    // of page, even when no scroll bar moves.
    allinea_colonne(mostrata->horizontalScrollBar()->value());
}

void SchedaRubrica::nascondi_pagine() {
    for (QPlainTextEdit* box : Video) box->hide();
}

// The scroll value is in pixels: a page scrolled by 120 puts the headings at x = -120, over the
// same columns.
void SchedaRubrica::allinea_colonne(int scostamento) { colonne_->move(-scostamento, 0); }

// Switches what is visible and loads no data. For the preview it shows no page either: leaving the
// preview hid them all, so the caller must follow with mostra_pagina.
void SchedaRubrica::mostra_scheda(int scheda) {
    scheda_ = scheda;
    ipertesto->hide();
    if (scheda == Anteprima) {
        pagine_->setCurrentWidget(anteprima_);
        return;
    }
    // Leaving the preview hides the page it showed.
    nascondi_pagine();
    for (QPushButton* button : sfoglia) button->hide();
    pagine_->setCurrentIndex(0);
    // Lavoro and Casa both lead to the same widget, which keeps the values of the block shown
    // before until mostra_blocco replaces them.
    corpo_->setCurrentWidget(scheda == Appunti ? appunti_ : blocco_);
    // Going back to a block, or from one to the other, also drops the red mark of a chosen phone.
    if (scheda != Appunti) icone_telefono();
}

data::ContactBlock SchedaRubrica::blocco() const {
    data::ContactBlock b;
    b.address = tAddress->toPlainText();
    b.city = tCity->text();
    b.province = tRegion->text();
    b.country = tCountry->text();
    b.postcode = tPost->text();
    b.phone1 = tPhone->text();
    // The code is taken from the item's text, not from its position: "01 Urbana" gives "01", and
    // "Nessuna" gives "Ne", which therefore is what a block without a category carries.
    b.category1 = codice_categoria(Cat[0]->currentText());
    b.phone2 = tPhone2->text();
    b.category2 = codice_categoria(Cat[1]->currentText());
    b.fax = tFAX->text();
    return b;
}

// The category lists must be filled before this call, since the codes are looked up among their
// present items. Texts longer than a line box allows are cut to its limit.
void SchedaRubrica::mostra_blocco(const data::ContactBlock& b) {
    tAddress->setPlainText(b.address);
    tCity->setText(b.city);
    tRegion->setText(b.province);
    tCountry->setText(b.country);
    tPost->setText(b.postcode);
    tPhone->setText(b.phone1);
    tPhone2->setText(b.phone2);
    tFAX->setText(b.fax);
    // A code whose category is no longer in the list selects item 0. A one-character code "5"
    // finds the item of "5 " but not that of "50".
    Cat[0]->setCurrentIndex(search_category(*Cat[0], b.category1));
    Cat[1]->setCurrentIndex(search_category(*Cat[1], b.category2));
}

// A default-made block has empty texts and no category codes, so both lists fall back to item 0.
void SchedaRubrica::svuota_blocco() { mostra_blocco({}); }

void SchedaRubrica::svuota_scheda() {
    tFName->clear();
    tLName->clear();
    tNote->clear();
    svuota_blocco();
}

// The default -1 equals neither index and leaves both icons black; 1 makes Phon2 red and Phon1
// black, so at most one is red.
void SchedaRubrica::icone_telefono(int scelto) {
    const QPixmap nero = immagine_telefono(false);
    const QPixmap rosso = immagine_telefono(true);
    for (int i = 0; i < 2; ++i) {
        QLabel* icon = i == 0 ? Phon1 : Phon2;
        const QPixmap& p = i == scelto ? rosso : nero;
        // If the picture cannot be loaded the icon keeps its former one, while the "rosso"
        // property still records the choice.
        if (!p.isNull()) icon->setPixmap(p);
        icon->setProperty("rosso", i == scelto);
    }
}

// Indices 0 and 1 are the reg buttons, 2 and 3 the sfoglia ones: 3 stands for sfoglia[1]. With
// fewer texts in suggerimenti, the buttons beyond them simply have no hint.
void SchedaRubrica::suggerisci(int indice) {
    if (indice >= suggerimenti.size()) return;
    const QWidget* pulsante = indice < 2 ? reg[size_t(indice)] : sfoglia[size_t(indice - 2)];
    mostra_suggerimento(ipertesto, pulsante, suggerimenti[indice]);
}

void SchedaRubrica::segna_nome(bool rifiutato) {
    colora(tFName, rifiutato ? kCianoChiaro : kGialloChiaro);
    // Only a refusal takes the focus. The reset runs while the box is losing it, and taking it
    // back there would hold the user in the box.
    if (rifiutato) tFName->setFocus();
}

// Sees only the objects the constructor registered. tPhone is not among them, so a click there
// keeps its number, unlike the other boxes of the block.
bool SchedaRubrica::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            if (watched == Phon1 || watched == Phon2) {
                emit telefonoScelto(watched == Phon1 ? 0 : 1);
                // A press on an icon ends here; presses on the boxes are passed on below, so that
                // the click still sets the cursor.
                return true;
            }
            // Must come before the general QLineEdit case, which would match the name box too and
            // clear the name alone.
            if (watched == tFName) {
                svuota_scheda();
            } else if (watched == tAddress->viewport()) {
                tAddress->clear();
            } else if (auto* box = qobject_cast<QLineEdit*>(watched)) {
                box->clear();
            }
            break;
        }
        case QEvent::FocusOut:
            // Leaving the name box takes away the colour of a refusal, whatever the text now is.
            if (watched == tFName) segna_nome(false);
            break;
        case QEvent::Enter:
        case QEvent::MouseMove:
            if (watched == this) {
                // The pointer has reached the card itself, so it has left the button whose hint
                // was showing.
                ipertesto->hide();
                break;
            }
            // The same numbering as in suggerisci. Moves over other filtered controls match no
            // button and leave the hint as it is.
            for (int i = 0; i < 4; ++i)
                if (watched == (i < 2 ? reg[size_t(i)] : sfoglia[size_t(i - 2)])) suggerisci(i);
            break;
        default:
            break;
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace vestaro
