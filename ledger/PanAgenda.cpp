#include "ledger/PanAgenda.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/pictures.h"
#include "app/shared_state.h"

namespace vestaro {

namespace {

// What the columns must hold: a mark, and a whole deadline text (72 characters), with a blank aside.
const QString kCampioneSegno = QStringLiteral(" 12 ");
const QString kCampioneTesto = QLatin1Char(' ') +
                               QStringLiteral(
                                   "123456789012345678901234567890123456789012345678901234567890"
                                   "123456789012") +
                               QLatin1Char(' ');

constexpr int kRigheVisibili = 8;

}  // namespace

PanAgenda::PanAgenda(QWidget* host) : QFrame(host), host_(host) {
    setObjectName(QStringLiteral("PanAgenda"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    layOut();
    misura_colonne();
    hide();
}

void PanAgenda::layOut() {
    TopGrid2[0] = new QLabel(this);
    TopGrid2[0]->setObjectName(QStringLiteral("TopGrid2_0"));
    const QPixmap picture = carica_immagine(stato().dir_picture + QStringLiteral("/red_arr.bmp"));
    if (!picture.isNull()) TopGrid2[0]->setPixmap(picture);
    TopGrid2[1] = new QLabel(this);
    TopGrid2[1]->setObjectName(QStringLiteral("TopGrid2_1"));
    QFont bold = TopGrid2[1]->font();
    bold.setBold(true);
    TopGrid2[1]->setFont(bold);

    Grid2 = new QTableWidget(kRighe, 2, this);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    Grid2->horizontalHeader()->hide();
    Grid2->verticalHeader()->hide();
    Grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid2->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int row = 0; row < kRighe; ++row) {
        auto* mark = new QTableWidgetItem;
        mark->setTextAlignment(Qt::AlignCenter);
        Grid2->setItem(row, 0, mark);
        Grid2->setItem(row, 1, new QTableWidgetItem);
    }

    static const char* const kCaptions[] = {"Nuova", "Modifica", "Elimina", "Esci"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        NewSca[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        NewSca[i]->setObjectName(QStringLiteral("NewSca_%1").arg(i));
        connect(NewSca[i], &QPushButton::clicked, this, [this, i] { emit NewSca_Click(i); });
        buttons->addWidget(NewSca[i]);
    }

    auto* title = new QHBoxLayout;
    title->addWidget(TopGrid2[0]);
    title->addWidget(TopGrid2[1], 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(title);
    column->addWidget(Grid2);
    column->addLayout(buttons);
}

void PanAgenda::misura_colonne() {
    const QFontMetrics metrics(host_ ? host_->font() : font());
    Grid2->setColumnWidth(0, metrics.horizontalAdvance(kCampioneSegno));
    Grid2->setColumnWidth(1, metrics.horizontalAdvance(kCampioneTesto));
    const int frame = 2 * Grid2->frameWidth();
    Grid2->setFixedSize(Grid2->columnWidth(0) + Grid2->columnWidth(1) +
                            Grid2->verticalScrollBar()->sizeHint().width() + frame,
                        kRigheVisibili * Grid2->verticalHeader()->defaultSectionSize() + frame);
    adjustSize();
}

void PanAgenda::mostra(const QString& titolo, bool dopo_salvataggio) {
    TopGrid2[1]->setText(titolo);
    NewSca[kNuova]->setEnabled(dopo_salvataggio);
    NewSca[kModifica]->setEnabled(dopo_salvataggio);
    NewSca[kElimina]->setEnabled(!dopo_salvataggio);
    NewSca[kEsci]->setEnabled(true);
    // Over the middle of the window, which may have been resized since the last time.
    if (QWidget* host = parentWidget())
        move(qMax(0, (host->width() - width()) / 2), qMax(0, (host->height() - height()) / 2));
    show();
    raise();
}

QString PanAgenda::testo_selezionato() const {
    QList<QTableWidgetItem*> cells = Grid2->selectedItems();
    if (cells.isEmpty() && Grid2->currentItem()) cells.append(Grid2->currentItem());
    QString text;
    for (const QTableWidgetItem* cell : cells) text += cell->text();
    return text;
}

void PanAgenda::svuota() {
    for (int row = 0; row < kRighe; ++row)
        for (int col = 0; col < 2; ++col) Grid2->item(row, col)->setText(QString());
}

}  // namespace vestaro
