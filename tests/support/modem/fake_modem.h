#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include "tests/support/modem/pseudo_terminal.h"

namespace vestaro::test {

// A scripted Hayes modem on the master side of its own pseudo-terminal pair. It records every byte
// the program sends and splits them into command lines at each carriage return. Each line gets its
// scripted answer: a list of pieces, each written only once the program has read the piece before,
// so that every piece arrives in a read of its own ("O", then "K"). A line without a script of its
// own gets the answer of the first pattern it matches, else the default answer, "\r\nOK\r\n" to any line
// beginning with "AT" (in either case) and nothing to other lines. An empty list of pieces is silence.
class FakeModem : public QObject {
    Q_OBJECT
public:
    using Pieces = QList<QByteArray>;
    inline static const QByteArray kOk = QByteArrayLiteral("\r\nOK\r\n");
    inline static const QByteArray kBusy = QByteArrayLiteral("\r\nBUSY\r\n");

    explicit FakeModem(QObject* parent = nullptr);

    PseudoTerminal& pty() { return pty_; }
    const PseudoTerminal& pty() const { return pty_; }
    // The device the program opens.
    const QString& device() const { return pty_.slavePath(); }

    // The answer to one command line, given without its carriage return ("ATZ").
    void answer(const QByteArray& line, const Pieces& pieces) { scripts_[line] = pieces; }
    // The answer to the lines without a script of their own that match the pattern (the first
    // matching pattern, in the order given, counts).
    void answerMatching(const QRegularExpression& pattern, const Pieces& pieces) {
        patterns_.append({pattern, pieces});
    }
    // The answer to every line beginning with "AT" that has no script of its own.
    void answerOthers(const Pieces& pieces) { others_ = pieces; }

    // Sends bytes of its own (a ring, a late answer), after the pieces still being sent.
    void send(const QByteArray& bytes);

    // Every byte received, in order.
    const QByteArray& received() const { return received_; }
    // The command lines received, without their carriage returns (a line feed before one is
    // dropped).
    const QList<QByteArray>& lines() const { return lines_; }
    // True while pieces wait to be sent.
    bool sending() const { return !queue_.isEmpty(); }

signals:
    // A command line arrived (before its answer is sent).
    void lineReceived(const QByteArray& line);
    // Bytes arrived.
    void bytesReceived(const QByteArray& bytes);
    // A piece of an answer was written.
    void bytesSent(const QByteArray& bytes);

private:
    void readMaster();
    void sendNext();

    PseudoTerminal pty_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer pacing_;
    Pieces answerTo(const QByteArray& line) const;

    QMap<QByteArray, Pieces> scripts_;
    QList<std::pair<QRegularExpression, Pieces>> patterns_;
    Pieces others_{kOk};
    QByteArray received_;
    QByteArray partial_;
    QList<QByteArray> lines_;
    QList<QByteArray> queue_;
    QElapsedTimer lastPiece_;  // since the last piece was written
};

}  // namespace vestaro::test
