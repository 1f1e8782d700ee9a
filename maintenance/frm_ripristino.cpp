/*
 * Builds a small fixed dialog with two choices and two buttons, and runs the shared restore for
 * the choice made. The constructor places everything from twip measures and centres the window; a
 * click reaches Command1_Click, which closes the window or passes to ok. The restore asks and
 * reports with the texts handed to it by testi, so ok merely decides whether the window closes
 * afterwards.
 */
#include "maintenance/frm_ripristino.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "app/placeholders.h"
#include "app/ripristino.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// A pixel counts as 15 twips and the division drops any remainder: the window's 3900 by 1635 twips
// become 260 by 109 pixels.
constexpr int px(int twips) { return twips / 15; }
constexpr QRect pixels(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

constexpr int kLarghezza = 3900;
constexpr int kAltezza = 1635;

// This window's texts of the shared restore: its result messages have no icon and the application's
// title.
const TestiRipristino& testi() {
    static const TestiRipristino t{
        {{},
         {},
         QStringLiteral("Il DataBase storico è stato copiato correttamente"),
         {},
         {QStringLiteral("Non è stata ultimata la copia del DataBase storico")},
         msg::OkOnly},
        {QStringLiteral("E' già presente nel sistema un DataBase."), QStringLiteral("Vuoi sovrascriverlo ?")},
        {QStringLiteral("Sei veramente sicuro di volere SOVRASCRIVERE il DataBase presente nel sistema ?")},
        msg::YesNo + msg::Question,
        QStringLiteral("Il DataBase è stato copiato correttamente"),
        QStringLiteral("Non è stata ultimata la copia del DataBase"),
        QStringLiteral("Problemi durante la copiatura del database"),
        msg::OkOnly,
        {}};
    return t;
}

}  // namespace

frm_ripristino::frm_ripristino(QWidget* sopra) : QWidget(sopra, Qt::Dialog) {
    setObjectName(QStringLiteral("frm_ripristino"));
    // Closing also deletes the object, so a pointer to this window must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ripristino Database"));
    // No control box: it closes only through its buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    sfondo(this, QColor(0xC0, 0xC0, 0xC0));

    opt_storici = new QRadioButton(QStringLiteral("Recupero del Database storico"), this);
    opt_storici->setObjectName(QStringLiteral("opt_storici"));
    // The design height of 195 twips is 13 pixels; the 8 added make it 21, leaving the caption
    // more room.
    opt_storici->setGeometry(pixels(240, 240, 3435, 195).adjusted(0, 0, 0, 8));
    // Both radio buttons share this parent, so Qt keeps them exclusive: ok can test this one alone
    // and take "not checked" as the other choice.
    opt_storici->setChecked(true);
    opt_lavoro = new QRadioButton(QStringLiteral("Ripristino del Database di lavoro"), this);
    opt_lavoro->setObjectName(QStringLiteral("opt_lavoro"));
    opt_lavoro->setGeometry(pixels(240, 660, 3435, 195).adjusted(0, 0, 0, 8));

    const QString testi_pulsanti[] = {QStringLiteral("&Ok"), QStringLiteral("&Annulla")};
    const QRect posti[] = {pixels(360, 1200, 1335, 315), pixels(2100, 1200, 1335, 315)};
    for (int i = 0; i < 2; ++i) {
        Command1[size_t(i)] = new QPushButton(testi_pulsanti[i], this);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[size_t(i)]->setGeometry(posti[i]);
        Command1[size_t(i)]->setCursor(Qt::PointingHandCursor);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    setFixedSize(px(kLarghezza), px(kAltezza));

    // Centring adds half the difference in width: over a window at x 100 and 500 wide, this one of
    // 260 goes to 100 + 240 / 2 = 220.
    const QRect sotto =
        sopra ? sopra->frameGeometry()
              : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
    move(sotto.x() + (sotto.width() - width()) / 2, sotto.y() + (sotto.height() - height()) / 2);
}

void frm_ripristino::Command1_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    ok();
}

void frm_ripristino::ok() {
    if (opt_storici->isChecked()) {
        // Either outcome has told itself; from a complete restore on every window works on the history.
        ripristina_database(Recupero::Storico, testi());
        close();
        return;
    }
    // Unlike the history branch, which closes whatever the outcome, this one needs the result to
    // decide.
    const Recuperato r = ripristina_database(Recupero::Lavoro, testi());
    // Into an empty folder the window stays for another try, as after No to the second question.
    if (r.esito == EsitoRecupero::NonConfermato || !r.sovrascritto) return;
    close();
}

}  // namespace vestaro
