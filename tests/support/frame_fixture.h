#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/MainMDI.h"
#include "app/areas.h"
#include "app/media_device.h"
#include "app/shared_state.h"
#include "app/table_handles.h"
#include "platform/runtime/clock.h"
#include "tests/support/access_code_rounds.h"
#include "tests/support/application.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/temp_folder.h"
#include "tests/support/user_input.h"
#include "tools/setup/install.h"

namespace vestaro::test {

// A media device that records the commands it gets and the file of each "Open".
class RecordingDevice : public SilentDevice {
public:
    using SilentDevice::SilentDevice;
    bool command(const QString& name) override {
        commands.append(name);
        if (name.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0) opened.append(fileName());
        return SilentDevice::command(name);
    }
    // The play reaches its end: the device stops and tells its completion notice.
    void finish() {
        if (mode() != kPlaying) return;
        SilentDevice::command(QStringLiteral("Stop"));
        playEnded();
    }
    QStringList commands;
    QStringList opened;
};

// One installation made by the setup program, shared by the tests of a program.
inline const QString& installation() {
    static TempFolder folder;
    static const QString root = [] {
        application();
        setup::Options options;
        options.root = folder.file(QStringLiteral("vestaro"));
        options.configDir = folder.file(QStringLiteral("config"));
        options.accessCode = [] { return QStringLiteral("Abc123"); };
        const AccessCodeRounds quick;
        const setup::Result result = setup::install(options);
        EXPECT_EQ(result.exitCode(), 0) << result.message.toStdString();
        return options.root;
    }();
    return root;
}

// The windows of the areas a test program links, registered again as each Frame test starts (a test
// may replace one). In a program that links no area it holds the stand-ins its tests register.
// tests/support/frame_areas.h fills it with the real areas' windows.
inline std::function<void()>& aree_del_programma() {
    static std::function<void()> registra;
    return registra;
}

// A working database of its own: the shared installation's tables copied into the folder.
inline void copia_database(const TempFolder& dbase) {
    const QDir source(installation() + QStringLiteral("/dbase"));
    for (const QString& file : source.entryList(QDir::Files)) {
        QFile::remove(dbase.file(file));
        QFile::copy(source.filePath(file), dbase.file(file));
    }
}

// The main window loaded on the shared installation with sounds on, pictures off and a fixed day,
// its media devices recording; the messages and sounds scripted.
class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        // The areas' windows, as the program registers them at start.
        if (aree_del_programma()) aree_del_programma()();
        azzera_stato();
        Clock::set(QDateTime(QDate(2026, 12, 21), QTime(10, 30)));
        setMediaDevices(&music, &cd, &video);
        ServiziPrincipali servizi;
        servizi.loadconfig = [this] {
            SharedState& s = stato();
            s.dir_root = root.path();
            s.dir_dbase = installation() + QStringLiteral("/dbase");
            s.dir_suoni = installation() + QStringLiteral("/suoni");
            s.dir_picture = installation() + QStringLiteral("/picture");
            s.suoni_attivi = 1;
            s.setup_qset = QStringLiteral("1");
            s.stampante = QStringLiteral("Stampa su file PDF");
            s.suono_avvio = s.dir_suoni + QStringLiteral("/Tada.Wav");
            s.suono_uscita = s.dir_suoni + QStringLiteral("/Sttng.Wav");
            s.suono_rubrica = QStringLiteral("rubrica.wav");
            s.suono_agenda = QStringLiteral("agenda.wav");
            s.suono_budget = QStringLiteral("budget.wav");
            configure();
            return true;
        };
        servizi.salva_stato_finestra = [this] { desksSaved.append(stato().stato_finestra); };
        servizi.file_impostazioni = [this] { return root.file(QStringLiteral("Vtr9.ini")); };
        servizi.fine_programma = [this] { ++ended; };
        window = std::make_unique<MainMDI>(servizi);
        ASSERT_TRUE(window->Load());
        // Not shown: a shown window's activation would run the start-up block on its own.
    }

    void TearDown() override {
        for (int area = 0; area < kAree; ++area)
            if (AreaWindow* open = finestra_area(area)) delete open;
        window.reset();
        chiudi_db();
        setMediaDevices(nullptr, nullptr, nullptr);
        Clock::reset();
        azzera_stato();
    }

    // Settings a test changes before the Load ends.
    virtual void configure() {}

    // The main window shown as a user has it after the start-up (the block already run), in the
    // normal or the maximised layout.
    void showAfterStartUp(bool maximised) {
        stato().segnale = 1;
        ASSERT_TRUE(showActive(window.get()));
        if (maximised) window->showMaximized();
        QCoreApplication::processEvents();
    }

    // The sound files played, by name without folder and extension.
    QStringList soundNames() const {
        QStringList names;
        for (const QString& path : sounds.played) names.append(QFileInfo(path).completeBaseName());
        return names;
    }

    // The names of the area windows open now.
    static QStringList openAreas() {
        QStringList names;
        for (int area = 0; area < kAree; ++area)
            if (finestra_area(area)) names.append(nome_finestra(area));
        return names;
    }

    TempFolder root;
    ScriptedMessages messages;
    ScriptedSound sounds;
    RecordingDevice music;
    RecordingDevice cd{false};
    RecordingDevice video;
    std::unique_ptr<MainMDI> window;
    QList<int> desksSaved;
    int ended = 0;
};

// Indicator state of the six areas: '-' hidden, 'o' shown flat, 'R' shown raised.
inline QString indicators(const MainMDI& window) {
    QString state;
    for (int area = 0; area < kAree; ++area)
        state += !window.indicatorVisible(area) ? '-' : window.indicatorRaised(area) ? 'R' : 'o';
    return state;
}

// The items of a menu bar, menu by menu: "&File: MPhone=&Rubrica Telefonica, ..., -, Esce=&Esci".
inline QStringList menuTable(QMenuBar* bar) {
    QStringList table;
    for (QAction* top : bar->actions()) {
        QStringList items;
        if (QMenu* menu = top->menu())
            for (QAction* item : menu->actions())
                items.append(item->isSeparator() ? QStringLiteral("-")
                                                 : item->objectName() + "=" + item->text());
        table.append(top->text() + ": " + items.join(", "));
    }
    return table;
}

}  // namespace vestaro::test
