#include "app/families/visore_pagine.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "app/MainMDI.h"
#include "app/errori.h"
#include "app/passo_lungo.h"
#include "app/suggerimento.h"
#include "platform/runtime/basic.h"
#include "platform/ui/fonts.h"

namespace vestaro {

namespace {

constexpr int kTwipsPerPixel = 15;
int px(int twips) { return qRound(double(twips) / kTwipsPerPixel); }

// The design of the panels, in twips.
constexpr int kAltezzaTitoli = 1350;
constexpr int kAltezzaBarra = 900;
constexpr int kMargineDestro = 60;     // Prt_data and Prt_page end this far from the right edge
constexpr int kSpostamentoBarra = 50;  // the button panel stands this far right of the centre
constexpr int kLarghezzaTitolo = 7200;
constexpr int kLarghezzaData = 2400;
constexpr int kLarghezzaPagina = 1800;
constexpr int kLarghezzaPagina0 = 9600;
constexpr int kAltezzaPagina0 = 4080;
constexpr double kPuntiMinimi = 6;  // a heading made smaller to fit stops at this size

const QColor kGialloChiaro(0xFF, 0xFF, 0xE0);  // &H00E0FFFF&

const char* const kIndice = "indice";

QString testo_pulsante(ComandoVisore comando) {
    switch (comando) {
        case ComandoVisore::Stampa:
            return QStringLiteral("Stampa");
        case ComandoVisore::Grafico:
            return QStringLiteral("Grafico");
        case ComandoVisore::Chiudi:
            return QStringLiteral("Esci");
        case ComandoVisore::Indietro:
            return QStringLiteral("\u25C0");
        case ComandoVisore::Avanti:
            return QStringLiteral("\u25B6");
    }
    return {};
}

QLabel* pannello(QWidget* parent, const QString& name, int x, int y, int width, Qt::Alignment align) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setGeometry(x, y, width, 20);
    return label;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// RigheControlli

RigheControlli::RigheControlli(QWidget* parent) : QLayout(parent) { setSpacing(6); }

RigheControlli::~RigheControlli() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void RigheControlli::insertWidget(int indice, QWidget* widget) {
    addChildWidget(widget);
    items_.insert(std::clamp<qsizetype>(indice, 0, items_.size()), new QWidgetItem(widget));
    invalidate();
}

void RigheControlli::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* RigheControlli::itemAt(int indice) const {
    return indice >= 0 && indice < items_.size() ? items_[indice] : nullptr;
}

QLayoutItem* RigheControlli::takeAt(int indice) {
    if (indice < 0 || indice >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(indice);
    invalidate();
    return item;
}

int RigheControlli::heightForWidth(int larghezza) const { return disponi(QRect(0, 0, larghezza, 0), false); }

QSize RigheControlli::sizeHint() const {
    int larghezza = 0;
    int altezza = 0;
    int visibili = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        larghezza += s.width();
        altezza = std::max(altezza, s.height());
        ++visibili;
    }
    const QMargins m = contentsMargins();
    return {larghezza + spacing() * std::max(0, visibili - 1) + m.left() + m.right(),
            altezza + m.top() + m.bottom()};
}

QSize RigheControlli::minimumSize() const {
    QSize piu_largo;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) piu_largo = piu_largo.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return piu_largo.grownBy(m);
}

void RigheControlli::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    disponi(rect, true);
}

int RigheControlli::disponi(const QRect& rect, bool applica) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const int spazio = spacing();
    std::vector<QLayoutItem*> visibili;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) visibili.push_back(item);
    int y = area.y();
    size_t primo = 0;
    while (primo < visibili.size()) {
        QSize riga = visibili[primo]->sizeHint();
        size_t fine = primo + 1;
        for (; fine < visibili.size(); ++fine) {
            const QSize s = visibili[fine]->sizeHint();
            if (riga.width() + spazio + s.width() > area.width()) break;
            riga = QSize(riga.width() + spazio + s.width(), std::max(riga.height(), s.height()));
        }
        if (applica) {
            int x = area.x() + std::max(0, (area.width() - riga.width()) / 2);
            for (size_t i = primo; i < fine; ++i) {
                const QSize s = visibili[i]->sizeHint();
                visibili[i]->setGeometry(QRect(QPoint(x, y + (riga.height() - s.height()) / 2), s));
                x += s.width() + spazio;
            }
        }
        y += riga.height() + spazio;
        primo = fine;
    }
    const int righe = visibili.empty() ? 0 : y - spazio - area.y();
    return righe + m.top() + m.bottom();
}

// ---------------------------------------------------------------------------------------------
// visore_pagine

visore_pagine::visore_pagine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("visore_pagine"));

    Pan_titoli_ = new QFrame(this);
    Pan_titoli_->setObjectName(QStringLiteral("Pan_titoli"));
    Pan_titoli_->setFrameShape(QFrame::Panel);
    Pan_titoli_->setFrameShadow(QFrame::Raised);
    const int titolo = px(kLarghezzaTitolo);
    Prt_Titolo_ = pannello(Pan_titoli_, QStringLiteral("Prt_Titolo"), 0, 4, titolo, Qt::AlignHCenter);
    QFont grassetto = Prt_Titolo_->font();
    grassetto.setBold(true);
    Prt_Titolo_->setFont(grassetto);
    Prt_data_ = pannello(Pan_titoli_, QStringLiteral("Prt_data"), 0, 4, px(kLarghezzaData), Qt::AlignRight);
    Prt_test1_ = pannello(Pan_titoli_, QStringLiteral("Prt_test1"), 0, 24, titolo, Qt::AlignHCenter);
    Prt_test1_->setFont(grassetto);
    Prt_test2_ =
        pannello(Pan_titoli_, QStringLiteral("Prt_test2"), 4, 44, px(kLarghezzaTitolo * 2), Qt::AlignLeft);
    // The column heading stands over the columns of the page text: the page font, at the text's left.
    Prt_test3_ =
        pannello(Pan_titoli_, QStringLiteral("Prt_test3"), 5, 66, px(kLarghezzaTitolo * 2), Qt::AlignLeft);
    Prt_test3_->setFont(reportFont(carattere_, punti_));
    // On the holder's row, under the print date: the column heading below takes the whole width.
    Prt_page_ =
        pannello(Pan_titoli_, QStringLiteral("Prt_page"), 0, 24, px(kLarghezzaPagina), Qt::AlignRight);

    SSPanel1_ = new QFrame(this);
    SSPanel1_->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1_->setFrameShape(QFrame::Panel);
    SSPanel1_->setFrameShadow(QFrame::Raised);
    SSPanel1_->installEventFilter(this);
    SSPanel1_->setMouseTracking(true);
    pan_desk_ = new QFrame(SSPanel1_);
    pan_desk_->setObjectName(QStringLiteral("pan_desk"));
    pan_desk_->installEventFilter(this);
    Pan_titoli_->installEventFilter(this);
    desk_layout_ = new RigheControlli(pan_desk_);
    desk_layout_->setContentsMargins(4, 2, 4, 2);
    ipertesto_ = etichetta_suggerimento(QStringLiteral("ipertesto"), SSPanel1_);

    carica_pagina(0);
    QPlainTextEdit* prima = box_pagina(0);
    prima->setGeometry(0, px(kAltezzaTitoli), px(kLarghezzaPagina0), px(kAltezzaPagina0));
    prima->show();
    resize(px(kLarghezzaPagina0), px(kAltezzaTitoli + kAltezzaPagina0 + kAltezzaBarra));
}

visore_pagine::~visore_pagine() = default;

void visore_pagine::setPulsanti(const std::vector<PulsanteVisore>& pulsanti) {
    // Later: the set may change from a click of one of them.
    for (QAbstractButton* button : Comand_) {
        desk_layout_->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    Comand_.clear();
    pulsanti_ = pulsanti;
    for (int i = 0; i < int(pulsanti.size()); ++i) {
        auto* button = new QPushButton(testo_pulsante(pulsanti[i].comando), pan_desk_);
        button->setObjectName(QStringLiteral("Comand"));
        button->setProperty(kIndice, i);
        button->setAccessibleName(pulsanti[i].suggerimento.trimmed());
        button->setFocusPolicy(Qt::TabFocus);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { Comand_Click(i); });
        // The arrows need no more than their own width.
        if (pulsanti[i].comando == ComandoVisore::Indietro || pulsanti[i].comando == ComandoVisore::Avanti)
            button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) * 2 + 24);
        desk_layout_->addWidget(button);
        Comand_.push_back(button);
    }
    disponi_barra();
}

void visore_pagine::aggiungi_controllo(QWidget* controllo) {
    const int prima_dei_pulsanti = desk_layout_->count() - int(Comand_.size());
    desk_layout_->insertWidget(prima_dei_pulsanti, controllo);
    disponi_barra();
}

PannelloPeriodo visore_pagine::aggiungi_periodo(const QString& caption) {
    PannelloPeriodo periodo = crea_periodo(pan_desk_, this, caption);
    for (QWidget* controllo : periodo.controlli) aggiungi_controllo(controllo);
    return periodo;
}

void visore_pagine::setCarattere(const QString& nome, double punti) {
    carattere_ = nome;
    punti_ = punti;
    for (QPlainTextEdit* box : editor1_)
        if (box) box->setFont(reportFont(nome, punti));
    Prt_test3_->setFont(reportFont(nome, punti));
}

void visore_pagine::setSolaLettura(bool sola) {
    for (QPlainTextEdit* box : editor1_)
        if (box) box->setReadOnly(sola);
}

void visore_pagine::setAltezzaPagina(int twips) {
    QPlainTextEdit* prima = editor1_.front();
    prima->resize(prima->width(), px(twips));
}

QPlainTextEdit* visore_pagine::editor1(int indice) const {
    return indice >= 0 && indice < pagine_caricate() ? box_pagina(indice) : nullptr;
}

QAbstractButton* visore_pagine::Comand(int indice) const {
    return indice >= 0 && indice < int(Comand_.size()) ? Comand_[size_t(indice)] : nullptr;
}

void visore_pagine::carica_pagina(int indice) {
    if (indice < pagine_caricate()) return;
    testi_.resize(size_t(indice) + 1);
    editor1_.resize(size_t(indice) + 1, nullptr);
    da_scrivere_.resize(size_t(indice) + 1, false);
}

QPlainTextEdit* visore_pagine::box_pagina(int indice) const {
    const size_t i = size_t(indice);
    if (QPlainTextEdit* box = editor1_[i]) {
        if (da_scrivere_[i]) {
            box->setPlainText(testo_box(i));
            da_scrivere_[i] = false;
        }
        return box;
    }
    auto* self = const_cast<visore_pagine*>(this);
    QPlainTextEdit* modello = editor1_.front();
    auto* box = new QPlainTextEdit(self);
    box->setObjectName(QStringLiteral("editor1"));
    box->setProperty(kIndice, indice);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colori = box->palette();
    colori.setColor(QPalette::Base, kGialloChiaro);
    box->setPalette(colori);
    if (modello) {
        // A box loaded at run time takes the properties of the first.
        box->setFont(modello->font());
        box->setReadOnly(modello->isReadOnly());
        box->setGeometry(modello->geometry());
    } else {
        box->setFont(reportFont(carattere_, punti_));
    }
    box->installEventFilter(self);
    box->viewport()->installEventFilter(self);
    box->viewport()->setProperty(kIndice, indice);
    box->hide();
    box->setPlainText(testo_box(i));
    editor1_[i] = box;
    da_scrivere_[i] = false;
    SSPanel1_->raise();
    Pan_titoli_->raise();
    return box;
}

QString visore_pagine::testo_pagina(size_t indice) const {
    const Pagina& pagina = testi_[indice];
    return pagina.lunga < 0 ? pagina.propria : testo_.view(pagina.da, pagina.lunga).toString();
}

QString visore_pagine::testo_box(size_t indice) const {
    const Pagina& pagina = testi_[indice];
    if (pagina.lunga < 0)
        return QString(pagina.propria).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Copied once, each CR LF as LF.
    const QStringView testo = testo_.view(pagina.da, pagina.lunga);
    QString out(testo.size(), Qt::Uninitialized);
    QChar* scritto = out.data();
    for (qsizetype i = 0; i < testo.size(); ++i)
        if (testo[i] != u'\r' || i + 1 == testo.size() || testo[i + 1] != u'\n') *scritto++ = testo[i];
    out.truncate(scritto - out.constData());
    return out;
}

QString visore_pagine::testo(int indice) const {
    if (indice < 0 || indice >= pagine_caricate()) return {};
    // What the box shows, typing included, once it has been filled.
    const QPlainTextEdit* box = editor1_[size_t(indice)];
    if (!box || da_scrivere_[size_t(indice)]) return testo_pagina(size_t(indice));
    return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void visore_pagine::scrivi_pagina(int indice, QString testo) {
    imposta_pagina(indice, Pagina{std::move(testo)});
}

void visore_pagine::imposta_pagina(int indice, Pagina pagina) {
    if (indice < 0) return;
    carica_pagina(indice);
    testi_[size_t(indice)] = std::move(pagina);
    if (QPlainTextEdit* box = editor1_[size_t(indice)]) {
        if (box->isVisibleTo(this)) {
            box->setPlainText(testo_box(size_t(indice)));
            da_scrivere_[size_t(indice)] = false;
        } else {
            da_scrivere_[size_t(indice)] = true;
        }
    }
}

void visore_pagine::show_page(int& riga, QString& testo_pagina, QString& linea) {
    // The page's text goes to the box as it is, the line after it, without a copy; the caller's is
    // left empty with room for a page as long as this one and a little more.
    testo_pagina += linea;
    const qsizetype room = testo_pagina.size();
    scrivi_pagina(pagina_idx, std::move(testo_pagina));
    testo_pagina = QString();
    testo_pagina.reserve(room + room / 8);
    pagina_successiva(riga);
}

void visore_pagine::pagina_successiva(int& riga) {
    if (QPlainTextEdit* box = editor1_[size_t(pagina_idx)]) box->raise();
    riga = 0;
    ++pagina_idx;
    // A page left by an earlier, longer report is used again.
    carica_pagina(pagina_idx);
    if (QPlainTextEdit* box = editor1_[size_t(pagina_idx)]) box->hide();
}

void visore_pagine::chiudi_pagina_in_corso(int& riga, QStringView linea) {
    testo_.append(linea);
    const qsizetype fine = testo_.size();
    imposta_pagina(pagina_idx, Pagina{QString(), inizio_in_corso_, fine - inizio_in_corso_});
    inizio_in_corso_ = fine;
    pagina_successiva(riga);
}

void visore_pagine::inizio_pagine() {
    // The text is written again from its start: no page may read what the build overwrites.
    for (Pagina& pagina : testi_)
        if (pagina.lunga >= 0) pagina = Pagina{};
    testo_.clear();
    inizio_in_corso_ = 0;
    pagina_idx = 0;
    for (size_t i = 1; i < editor1_.size(); ++i)
        if (editor1_[i]) editor1_[i]->hide();
    QPlainTextEdit* prima = editor1_.front();
    prima->show();
    prima->raise();
}

void visore_pagine::fine_pagine(const QString& testo_ultima) { termina_pagine(Pagina{testo_ultima}); }

void visore_pagine::fine_pagine_in_corso(QStringView ultima) {
    testo_.append(ultima);
    const qsizetype fine = testo_.size();
    termina_pagine(Pagina{QString(), inizio_in_corso_, fine - inizio_in_corso_});
    inizio_in_corso_ = fine;
}

void visore_pagine::termina_pagine(Pagina ultima) {
    imposta_pagina(pagina_idx, std::move(ultima));
    if (QPlainTextEdit* box = editor1_[size_t(pagina_idx)]) box->raise();
    num_pagine = pagina_idx + 1;
    pagina_idx = 0;
    pagina_cur = 1;
    scrivi_caption();
    QPlainTextEdit* prima = box_pagina(0);
    if (isVisible()) disponi_pagina(prima);
    prima->show();
    prima->raise();
    emit paginaMostrata(pagina_cur);
}

void visore_pagine::scrivi_caption() {
    Prt_page_->setText(QStringLiteral("Pagina ") + basic::Str(pagina_cur) + QLatin1Char('/') +
                       basic::Str(num_pagine));
}

void visore_pagine::Comand_Click(int indice) {
    if (indice < 0 || indice >= int(pulsanti_.size())) return;
    try {
        switch (pulsanti_[size_t(indice)].comando) {
            case ComandoVisore::Stampa:
            case ComandoVisore::Grafico:
                if (pulsanti_[size_t(indice)].azione) pulsanti_[size_t(indice)].azione();
                break;
            case ComandoVisore::Chiudi:
                finestra()->close();
                break;
            case ComandoVisore::Indietro:
                indietro();
                break;
            case ComandoVisore::Avanti:
                avanti();
                break;
        }
    } catch (...) {
        // The window's procedures tell their own failures (a print tells a copy that failed); what
        // one lets out besides is passed over, and the viewer stays as it was.
    }
}

void visore_pagine::indietro() {
    if (pagina_idx == 0) return;
    pagina_cur = pagina_idx;
    --pagina_idx;
    scrivi_caption();
    mostra_pagina(pagina_idx + 1);
}

void visore_pagine::avanti() {
    if (num_pagine == pagina_idx + 1) return;
    ++pagina_idx;
    pagina_cur = pagina_idx + 1;
    scrivi_caption();
    mostra_pagina(pagina_idx - 1);
}

void visore_pagine::prima() {
    if (pagina_idx == 0) return;
    const int prima = pagina_idx;
    pagina_idx = 0;
    pagina_cur = 1;
    scrivi_caption();
    mostra_pagina(prima);
}

void visore_pagine::ultima() {
    if (num_pagine == pagina_idx + 1) return;
    const int prima = pagina_idx;
    pagina_idx = num_pagine - 1;
    pagina_cur = num_pagine;
    scrivi_caption();
    mostra_pagina(prima);
}

void visore_pagine::mostra_pagina(int nascondi) {
    carica_pagina(pagina_idx);
    QPlainTextEdit* box = box_pagina(pagina_idx);
    carattere_per_stato(box);
    disponi_pagina(box);
    box->show();
    box->raise();
    if (nascondi >= 0 && nascondi < pagine_caricate())
        if (QPlainTextEdit* prima = editor1_[size_t(nascondi)]; prima && prima != box) prima->hide();
    emit paginaMostrata(pagina_cur);
}

void visore_pagine::disponi_pagina(QPlainTextEdit* box) const {
    const int top = Pan_titoli_->height();
    box->setGeometry(0, top, width(), std::max(0, height() - SSPanel1_->height() - top));
}

void visore_pagine::carattere_per_stato(QPlainTextEdit* box) const {
    const QWidget* window = finestra();
    if (window->isMinimized()) return;
    const QString nome = window->isMaximized() ? QStringLiteral("courier") : QStringLiteral("courier new");
    box->setFont(reportFont(nome, punti_));
}

QWidget* visore_pagine::finestra() const {
    for (QWidget* w = const_cast<visore_pagine*>(this); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w) || w->isWindow()) return w;
    return const_cast<visore_pagine*>(this);
}

void visore_pagine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void visore_pagine::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window opened maximised has its size before its controls have their style's sizes.
    Form_Resize();
}

void visore_pagine::Form_Resize() {
    // The panels are aligned to the top and the bottom: their width follows the window's.
    Pan_titoli_->setGeometry(0, 0, width(), px(kAltezzaTitoli));
    disponi_barra();
    if (switch_size_) {
        if (const MainMDI* main = MainMDI::instance()) {
            if (main->isMaximized())
                switch_size_->setText(QStringLiteral("&640x480 pixel"));
            else if (!main->isMinimized())
                switch_size_->setText(QStringLiteral("&A tutto schermo"));
        }
    }
    if (in_chiusura) return;
    if (QPlainTextEdit* box = editor1(pagina_idx)) disponi_pagina(box);
    disponi_intestazioni();
    if (QPlainTextEdit* box = editor1(pagina_idx)) carattere_per_stato(box);
}

void visore_pagine::disponi_intestazioni() {
    const int larghezza = Pan_titoli_->width();
    const int destra = px(kMargineDestro);
    // The print date and the page caption at the right, no wider than their texts need (the design
    // width at most); the title and the period centred in what is left of their rows.
    const auto a_destra = [&](QLabel* label, int progetto) {
        const int serve = testo_intero(label, progetto);
        label->setGeometry(std::max(0, larghezza - serve - destra), label->y(), serve, label->height());
    };
    a_destra(Prt_data_, px(kLarghezzaData));
    a_destra(Prt_page_, px(kLarghezzaPagina));
    const auto centra = [&](QLabel* label, const QLabel* accanto) {
        const int libera = std::max(0, accanto->x() - 4);
        const int serve = testo_intero(label, libera);
        label->setGeometry((libera - serve) / 2, label->y(), serve, label->height());
    };
    centra(Prt_Titolo_, Prt_data_);
    centra(Prt_test1_, Prt_page_);
    for (QLabel* label : {Prt_test2_, Prt_test3_}) {
        const int libera = std::max(0, larghezza - label->x() - 2);
        testo_intero(label, libera);
        label->resize(libera, label->height());
    }
}

int visore_pagine::testo_intero(QLabel* label, int larghezza) const {
    // A heading longer than its room (a long period at 640x480) takes a smaller size of its font
    // rather than losing its ends.
    QFont carattere = label == Prt_test3_ ? reportFont(carattere_, punti_) : font();
    if (label == Prt_Titolo_ || label == Prt_test1_) carattere.setBold(true);
    const double pieno = carattere.pointSizeF();
    const QString testo = label->text();
    for (double punti = pieno; punti >= kPuntiMinimi; punti -= 0.5) {
        carattere.setPointSizeF(punti);
        const int serve = QFontMetrics(carattere).horizontalAdvance(testo) + 2 * label->margin() + 2;
        if (serve <= larghezza || punti - 0.5 < kPuntiMinimi) {
            label->setFont(carattere);
            return std::clamp(serve, 0, larghezza);
        }
    }
    return larghezza;
}

void visore_pagine::disponi_barra() {
    const int larghezza = std::min(desk_layout_->sizeHint().width(), std::max(0, width() - 8));
    const int alta = desk_layout_->heightForWidth(larghezza);
    const int barra = std::max(px(kAltezzaBarra), alta + 8);
    SSPanel1_->setGeometry(0, height() - barra, width(), barra);
    const int left =
        std::clamp(width() / 2 - larghezza / 2 + px(kSpostamentoBarra), 0, std::max(0, width() - larghezza));
    pan_desk_->setGeometry(left, barra - alta - 4, larghezza, alta);
}

void visore_pagine::Comand_MouseMove(int indice) {
    if (indice < 0 || indice >= int(pulsanti_.size())) return;
    mostra_suggerimento(ipertesto_, Comand(indice), pulsanti_[size_t(indice)].suggerimento);
}

void visore_pagine::editor1_MouseMove() { ipertesto_->hide(); }

bool visore_pagine::tasto_pagine(QKeyEvent* event) {
    if (event->modifiers() != Qt::ControlModifier) return false;
    switch (event->key()) {
        case Qt::Key_PageUp:
            indietro();
            return true;
        case Qt::Key_PageDown:
            avanti();
            return true;
        case Qt::Key_Home:
            prima();
            return true;
        case Qt::Key_End:
            ultima();
            return true;
        default:
            return false;
    }
}

void visore_pagine::keyPressEvent(QKeyEvent* event) {
    if (tasto_pagine(event)) return;
    QWidget::keyPressEvent(event);
}

bool visore_pagine::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A control or a heading whose text changed asks its panel for room: a date picked, a longer
    // title, the fonts a window takes when it is first shown.
    if (type == QEvent::LayoutRequest) {
        if (watched == pan_desk_) disponi_barra();
        if (watched == Pan_titoli_) disponi_intestazioni();
        return false;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
        if (type == QEvent::Enter || type == QEvent::MouseMove)
            Comand_MouseMove(button->property(kIndice).toInt());
        return false;
    }
    if (watched == SSPanel1_) {
        if (type == QEvent::Enter || type == QEvent::MouseMove) ipertesto_->hide();
        return false;
    }
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        editor1_MouseMove();
        return false;
    }
    // The page keys go to the viewer before the box moves its cursor with them.
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (qobject_cast<QPlainTextEdit*>(watched)) {
            const bool pagine = key->modifiers() == Qt::ControlModifier &&
                                (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ||
                                 key->key() == Qt::Key_Home || key->key() == Qt::Key_End);
            if (pagine && type == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            if (pagine) return tasto_pagine(key);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// FinestraReport

FinestraReport::FinestraReport(const QString& nome, const QString& caption, QWidget* apertore,
                               QWidget* parent)
    : QMdiSubWindow(parent), apertore_(apertore) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(nome);
    setWindowTitle(caption);
    body_ = new QMainWindow;
    body_->setObjectName(QStringLiteral("body"));
    visore_ = new visore_pagine;
    body_->setCentralWidget(visore_);
    setWidget(body_);
}

FinestraReport::~FinestraReport() = default;

FinestraReport::Lavoro::Lavoro(Lavoro&& other) noexcept
    : finestra_(std::exchange(other.finestra_, nullptr)) {}

FinestraReport::Lavoro::~Lavoro() {
    if (!finestra_) return;
    finestra_->al_lavoro_ = false;
    if (finestra_->chiusura_rinviata_) {
        finestra_->chiusura_rinviata_ = false;
        finestra_->close();
    }
}

FinestraReport::Lavoro FinestraReport::inizia_lavoro() {
    if (al_lavoro_ || visore_->in_chiusura) return Lavoro(nullptr);
    al_lavoro_ = true;
    return Lavoro(this);
}

void FinestraReport::closeEvent(QCloseEvent* event) {
    if (al_lavoro_) {
        chiusura_rinviata_ = true;
        event->ignore();
        return;
    }
    if (visore_->in_chiusura) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    visore_->in_chiusura = true;
    // The window closes whatever a step of its closing met; the user is told what failed.
    try {
        chiudi_archivi();
    } catch (const std::exception& error) {
        avvisa_errore(error);
    }
    if (apertore_) apertore_->show();
    pausa_eventi();
    QMdiSubWindow::closeEvent(event);
}

void FinestraReport::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) visore_->Form_Resize();
}

void mostra_finestra_report(QMdiSubWindow* finestra) {
    if (MainMDI* main = MainMDI::instance()) {
        main->mdiArea()->addSubWindow(finestra);
        finestra->showMaximized();
    } else {
        finestra->show();
    }
}

}  // namespace vestaro
