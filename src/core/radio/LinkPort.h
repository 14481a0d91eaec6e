#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// What the serial link needs of a port: open and close a device, send
// bytes, and wait on the port's own clock while what the far side sends
// arrives. The program always uses the serial port of the system
// (SerialPortLink); a simulated line can stand in for it, with a clock that
// moves on instead of sleeping.
class LinkPort
{
public:
    using Receiver = std::function<void(const QByteArray &bytes)>;
    using LostHandler = std::function<void(const QString &reason)>;
    using Condition = std::function<bool()>;

    virtual ~LinkPort() = default;

    // Where the bytes received go, as they arrive (during a wait).
    void setReceiver(Receiver receiver) { m_receiver = std::move(receiver); }
    // Told when the open device fails or disappears; the port is closed then.
    void setLostHandler(LostHandler handler) { m_lost = std::move(handler); }

    // 9600 bit/s 8N1, no flow control; anything the device still held is
    // discarded. False with errorString() when it cannot be opened.
    virtual bool open(const QString &devicePath) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString errorString() const = 0;
    virtual void write(const QByteArray &bytes) = 0;
    // Waits until ms milliseconds have passed on the port's clock, or until
    // done holds (it is asked again whenever something arrives or the
    // device is lost). Bytes that arrive meanwhile go to the receiver.
    virtual void wait(int ms, const Condition &done) = 0;
    // The port's millisecond clock; it may wrap around.
    virtual quint32 ticks() const = 0;

protected:
    void deliver(const QByteArray &bytes)
    {
        if (m_receiver)
            m_receiver(bytes);
    }
    void lose(const QString &reason)
    {
        if (m_lost)
            m_lost(reason);
    }

private:
    Receiver m_receiver;
    LostHandler m_lost;
};
