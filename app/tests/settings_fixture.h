#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/program_end.h"
#include "app/shared_state.h"
#include "tests/support/temp_folder.h"

namespace vestaro::test {

// A home for the program in a temporary folder: the Windows folder ($XDG_CONFIG_HOME/vestaro) with its
// settings file, the installation folder with its data folders, and an end action that records the
// end of the program instead of leaving the process. Restores the environment and the state after.
class SettingsHome : public ::testing::Test {
protected:
    void SetUp() override {
        azzera_stato();
        oldCwd_ = QDir::currentPath();
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        oldData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", temp.file("config").toUtf8());
        qputenv("XDG_DATA_HOME", temp.file("data").toUtf8());
        QDir().mkpath(windowsFolder());
        QDir().mkpath(root() + "/dbase");
        QDir().mkpath(root() + "/suoni");
        setTerminaProgramma([this](int code) { ended = code; });
    }

    void TearDown() override {
        setTerminaProgramma({});
        QDir::setCurrent(oldCwd_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
        qputenv("XDG_DATA_HOME", oldData_);
        azzera_stato();
    }

    QString windowsFolder() const { return temp.file("config/vestaro"); }
    QString settingsFile() const { return windowsFolder() + "/Vtr9.ini"; }
    // The installation folder the settings name.
    QString root() const { return temp.file("inst"); }

    // A complete settings file as the installation writes it, with CR LF line ends.
    static QStringList completeLines(const QString& root) {
        return {"[Source]",       "dir=" + root + "/media",
                "[Root]",         "dir=" + root,
                "[Setup]",        "qset=1",
                "intro=1",        "conn=0",
                "com=2",          "printer=Nessuna",
                "desk=2",         "yesnoimg=1",
                "snd=1",          "pass=",
                "[Suoni]",        "rubrica=" + root + "/mus/r.mid",
                "agenda=",        "bilancio=",
                "editor=",        "banca=",
                "budget=",        "[Image]",
                "budget=",        "agenda=",
                "bilancio=b.bmp", "banca=",
                "rubrica=",       "[Comm]",
                "stazione=casa",  "linea=1",
                "speed=9600",     "flusso=2",
                "dati=8",         "stop=1",
                "chiamata=DT",    "comAT=AT",
                "eco=0",          "parita=N"};
    }

    void writeSettings(const QStringList& lines) const {
        temp.write("config/vestaro/Vtr9.ini", (lines.join("\r\n") + "\r\n").toUtf8());
    }
    void writeCompleteSettings() const { writeSettings(completeLines(root())); }
    QByteArray settingsBytes() const { return temp.read("config/vestaro/Vtr9.ini"); }

    TempFolder temp;
    std::optional<int> ended;  // the exit code, once the program has ended

private:
    QString oldCwd_;
    QByteArray oldConfig_;
    QByteArray oldData_;
};

}  // namespace vestaro::test
