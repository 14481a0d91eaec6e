#pragma once

#include "core/radio/LinkPort.h"

#include <QObject>
#include <QSerialPort>

// The system's serial port under the link. Its waits run an event loop of
// their own, so a window stays responsive and the bytes arrive through the
// port's events; the clock is a monotonic one.
class SerialPortLink : public QObject, public LinkPort
{
    Q_OBJECT
public:
    explicit SerialPortLink(QObject *parent = nullptr);

    bool open(const QString &devicePath) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    QString errorString() const override { return m_errorString; }
    void write(const QByteArray &bytes) override { m_port.write(bytes); }
    void wait(int ms, const Condition &done) override;
    quint32 ticks() const override { return m_ticks(); }
    // Another millisecond counter for the waits (a counter about to wrap,
    // say); none puts the monotonic clock back.
    void setTickSource(std::function<quint32()> ticks);

Q_SIGNALS:
    // Something arrived or the device was lost: the waits ask their
    // condition again.
    void woken();

private:
    void portError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    QString m_errorString;
    std::function<quint32()> m_ticks;
};
