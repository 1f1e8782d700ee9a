#pragma once

#include <QSerialPort>

#include "platform/serial/serial_link.h"

namespace vestaro::serial {

// The link over QSerialPort. QSerialPort opens any terminal device by its path, pseudo-terminals
// included, though it never lists them. A pseudo-terminal always carries eight data bits without
// parity and has no DTR line: those refusals are accepted there, and only there.
class QtSerialLink final : public SerialLink {
    Q_OBJECT
public:
    QtSerialLink();
    ~QtSerialLink() override;

    bool open(const QString& device, const LinkSettings& settings) override;
    bool isOpen() const override;
    void close() override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    void discardInput() override;
    bool setDtr(bool on) override;
    bool dtr() const override { return dtr_; }
    QString errorText() const override { return error_; }

private:
    bool apply(const LinkSettings& settings);
    bool applyDtr();
    bool pseudoTerminal() const;
    bool fail(const QString& what);

    QSerialPort port_;
    bool dtr_ = true;
    bool arriving_ = false;  // inside readyRead: the bytes are in the port's buffer already
    QString error_;
};

}  // namespace vestaro::serial
