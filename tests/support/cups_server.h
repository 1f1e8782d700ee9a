#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace vestaro::test {

// A CUPS scheduler of the test's own, beside any the system runs: its configuration, spool, logs and
// socket in a temporary folder, and one queue on cups-pdf whose PDF files go to a folder there. While
// it lives this process prints to it alone (CUPS_SERVER), and nothing of the system's CUPS is used.
// cups-pdf runs only under a scheduler started by root, and reads its settings from the system's
// CUPS folder: the queue's own settings file is written there, under the queue's unique name, and
// removed at the end.
class CupsServer {
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Why no scheduler could start here (no CUPS installed, not root); empty when it runs.
    const QString& unavailable() const { return unavailable_; }
    // The scheduler runs and has its queue.
    bool ready() const { return unavailable_.isEmpty() && ready_; }
    const QString& queue() const { return queue_; }
    // The queue takes jobs, or refuses them (cupsaccept, cupsreject); false when the command failed.
    bool acceptJobs(bool accept);
    // The PDF files the queue wrote, oldest job first.
    QStringList files() const;
    // The documents of the jobs as the scheduler received them, oldest job first. cups-pdf draws its
    // files again through PostScript, which loses what tells their glyphs' characters, so a file's
    // text is read from its job's document and the file is compared with it page by page.
    QStringList documents() const;
    // Waits until the queue has no job left and holds count files; returns files().
    QStringList waitForFiles(int count, int timeoutMs = 90000) const;
    // The scheduler's error log, for a failure's message.
    QString log() const;

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr) const;
    bool start();
    QStringList byJob(const QString& folder, const QString& pattern) const;

    QString unavailable_;
    QString queue_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString socket_;
    QString pdfSettings_;         // the queue's cups-pdf settings file
    mutable QProcess scheduler_;  // read for its output by log()
    bool ready_ = false;
    QByteArray oldServer_;
    bool hadServer_ = false;
};

}  // namespace vestaro::test
