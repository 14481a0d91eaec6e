#pragma once

#include "sim/VirtualRadio.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

// Faults of the virtual radio placed at a step of an exchange, for the tests
// of what a write leaves in a radio that goes away part-way.
namespace RadioFaults
{

// The address a read or write command frame names; -1 for other frames.
inline int addressOf(const QByteArray &frame)
{
    if (frame.size() < 4 || (frame.at(0) != 0x52 && frame.at(0) != 0x57))
        return -1;
    return (quint8(frame.at(2)) << 8) | quint8(frame.at(3));
}

inline bool isWriteOf(const QByteArray &frame, int address)
{
    return frame.at(0) == 0x57 && addressOf(frame) == address;
}

inline bool isReadOf(const QByteArray &frame, int address)
{
    return frame.at(0) == 0x52 && addressOf(frame) == address;
}

// The radio vanishes (its device closes) on the first command for which the
// test holds, before answering it. Frames are given to the test in order,
// so it can wait for one step and then for another.
inline void vanishOn(VirtualRadio &radio, std::function<bool(const QByteArray &)> test)
{
    auto done = std::make_shared<bool>(false);
    QObject::connect(&radio, &VirtualRadio::commandReceived, &radio,
                     [&radio, test = std::move(test), done](const QByteArray &frame) {
                         if (*done || !test(frame))
                             return;
                         *done = true;
                         // Counted from this command: it is the last one heard.
                         radio.setVanishAfter(1);
                     });
}

} // namespace RadioFaults
