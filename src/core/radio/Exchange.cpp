/*
 * Drives one whole exchange with the radio over the serial link: the opening and handshake, the
 * identification, then a read, backup, write, read-back or identification sequence, and finally
 * the end command. runExchange() resets the last exchange's state. opening() settles the port and
 * selects the model. Each block passes through transfer(), which resends after a rejected answer,
 * and sendBlockFrame(), which repeats after a busy answer. The handshake sets m_success, and
 * fail() and mustStop() clear it; its value decides whether later steps run. fail() keeps only the
 * first reason, except that a lost link overrides it.
 */
#include "core/radio/Exchange.h"

#include <QDir>

#include "core/base/AppError.h"
#include "core/radio/LinkTrace.h"
#include "core/radio/Protocol.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/Workspace.h"

#include <QPointer>

#include <algorithm>

namespace
{

using namespace Protocol;

constexpr int SettleMs = 150; // after closing and after reopening the port
constexpr int HandshakeWaitMs = 80;
// opening() sends the handshake at most this many times and stops as soon as the answer matches.
constexpr int HandshakeAttempts = 6;
constexpr int StartWaitMs = 70;
constexpr int BlockWaitMs = 100; // every block read and write
constexpr int EndWaitMs = 70;
// The number of sendings of one channel block that may draw a rejected answer before transfer()
// fails it.
constexpr int AttemptBudget = 2;  // rejected answers a channel may get
constexpr int FixedProgress = 20; // the four blocks beyond the channels

using Reason = ExchangeFailure::Reason;
using Step = ExchangeFailure::Step;

// Fast transfer: the answers each step can judge the moment they are whole.
bool handshakeComplete(const QString &rx)
{
    return rx == HandshakeAnswer;
}

bool acknowledgeComplete(const QString &rx)
{
    return rx == AcknowledgeAnswer || rx == BusyAnswer;
}

bool readComplete(const QString &rx)
{
    // A read answer is whole once it has the read prefix, at least the minimum length and a valid
    // check. A busy answer also ends the wait.
    return rx == BusyAnswer ||
           (rx.startsWith(ReadAnswerStart) && rx.size() >= ReadAnswerMinimumLength &&
            SerialLink::hasValidCheck(rx));
}

} // namespace

// The default clock gives the current time, and SafeWrite may replace it through setClock.
Exchange::Exchange(SerialLink &link, Workspace &workspace, QObject *parent)
    : QObject(parent), m_link(link), m_workspace(workspace),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

Exchange::Result Exchange::run(Direction direction, const QString &devicePath)
{
    // A second run while one is under way is refused, and the running exchange's state is left
    // alone.
    if (m_running)
        return Result::Failed;
    m_direction = direction;
    m_result = runExchange(direction, devicePath);
    return m_result;
}

Exchange::Report Exchange::report() const
{
    Report report;
    report.result = m_result;
    report.failure = m_failure;
    report.portErrorReason = m_portErrorReason;
    report.model = m_identifiedModel;
    report.band = m_bandText;
    report.readBlocks = m_readBlocks;
    report.writtenBlocks = m_writtenBlocks;
    report.mismatches = m_mismatches;
    report.problems = m_problems;
    report.bandProblems = m_bandProblems;
    report.writing = m_direction == Direction::Write;
    report.written = written();
    report.acknowledged = m_acknowledged;
    // The unwritten blocks follow the write order, minus every acknowledged address.
    report.unwritten = unwrittenBlocks(m_acknowledged, m_workspace.channels().channelCount());
    return report;
}

// Returns the write order with each acknowledged address taken out, so that what remains keeps its
// sending order.
QList<int> Exchange::unwrittenBlocks(const QList<int> &acknowledged, int channelCount)
{
    QList<int> blocks = writeOrder(channelCount);
    blocks.removeIf([&acknowledged](int address) { return acknowledged.contains(address); });
    return blocks;
}

Exchange::Result Exchange::runExchange(Direction direction, const QString &devicePath)
{
    m_failure = ExchangeFailure();
    m_portErrorReason.clear();
    m_problems.clear();
    m_bandProblems.clear();
    m_readBlocks.clear();
    m_writtenBlocks.clear();
    m_mismatches.clear();
    m_bandText.clear();
    m_identifiedModel.clear();
    m_success = false;
    m_lost = false;
    m_stopRequested = false;
    m_writing = false;
    m_writeSent = false;
    m_acknowledged.clear();
    m_devicePath = devicePath;
    m_progress = 0;
    m_progressMaximum = 0;
    // Progress is announced as 0 of 0 until opening() knows the channel count.
    Q_EMIT progressChanged(m_progress, m_progressMaximum);

    if (direction == Direction::Write) {
        // The validation comes before any port access, so a Refused write never opens the port or
        // sends a record.
        m_problems = MemoryMap::validate(m_workspace);
        if (!m_problems.isEmpty()) {
            m_failure = ExchangeFailure(
                Reason::Other, QStringLiteral("nothing was written: %1 cell(s) or setting(s) "
                                              "cannot be sent to the radio, the first: %2")
                                   .arg(m_problems.size())
                                   .arg(m_problems.first().describe()));
            return Result::Refused;
        }
    }

    m_running = true;
    if (LinkTrace *trace = m_link.trace())
        trace->begin(
            QStringLiteral("%1 on %2%3")
                .arg(directionTitle(direction), devicePath,
                     m_workspace.singlePort() ? QStringLiteral(", single-port cable") : QString()));
    // Single-port mode is the program's setting; the link asks for it at every
    // receive, also after this run.
    m_link.setSinglePortSource([workspace = QPointer<Workspace>(&m_workspace)] {
        return workspace && workspace->singlePort();
    });
    m_link.setFastTransfer(m_workspace.fastTransfer());
    // A port that cannot be opened ends the exchange here with PortError, and no end command is
    // sent.
    if (!opening()) {
        m_running = false;
        traceEnd();
        return Result::PortError;
    }
    // A sequence starts only after a good opening. After a failed handshake the identification may
    // still have been read, but no sequence runs.
    try {
        if (m_success && (direction == Direction::Read || direction == Direction::Backup))
            readSequence(direction == Direction::Backup);
        else if (m_success && direction == Direction::Write)
            writeSequence();
        else if (m_success && direction == Direction::Verify)
            verifySequence();
        else if (m_success && direction == Direction::Identify)
            readBandAndInformation(true);
    } catch (const AppError &error) {
        // Data the encoders cannot express despite the check before the
        // write (changed during a wait): stop here, the closing still runs.
        fail(ExchangeFailure(Reason::Other, error.message()));
    }
    // writingEnded pairs with the writingStarted of writeSequence, including when the write
    // stopped, failed or threw.
    if (m_writing) {
        m_writing = false;
        Q_EMIT writingEnded();
    }
    // The end command goes out whatever came before, once the port was open.
    closing();
    m_running = false;
    if (m_success)
        m_failure = ExchangeFailure();
    traceEnd();
    if (m_success)
        return Result::Success;
    // A Mismatch keeps its own result and a band refusal becomes Refused. Every other failure,
    // including a stop and a lost link, becomes Failed.
    switch (m_failure.reason) {
    case Reason::Mismatch:
        return Result::Mismatch;
    case Reason::OutsideBand:
        return Result::Refused;
    default:
        return Result::Failed;
    }
}

QString Exchange::directionTitle(Direction direction)
{
    switch (direction) {
    case Direction::Read:
        break;
    case Direction::Write:
        return QStringLiteral("write");
    case Direction::Backup:
        return QStringLiteral("backup read");
    case Direction::Verify:
        return QStringLiteral("read-back of the write");
    case Direction::Identify:
        return QStringLiteral("identification");
    }
    return QStringLiteral("read");
}

void Exchange::traceEnd()
{
    LinkTrace *trace = m_link.trace();
    if (!trace)
        return;
    trace->event(m_failure.reason == Reason::None
                     ? QStringLiteral("exchange complete")
                     : QStringLiteral("exchange failed: ") + m_failure.english());
}

// Sends one handshake, opening the port only when it is closed, and reports whether the right
// answer came. The port stays open, and no programming mode is started.
Exchange::Presence Exchange::probe(const QString &devicePath)
{
    if (m_running)
        return Presence::Silent;
    m_portErrorReason.clear();
    if (!m_link.isOpen() && !m_link.open(devicePath)) {
        m_portErrorReason = m_link.errorString();
        return Presence::PortError;
    }
    m_link.SendFrame(HandshakeCommand, HandshakeWaitMs, handshakeComplete);
    // A link lost during the send counts as a port error, not as silence.
    if (m_link.isLost()) {
        m_portErrorReason = m_link.errorString();
        return Presence::PortError;
    }
    return m_link.RxHex() == HandshakeAnswer ? Presence::Answered : Presence::Silent;
}

bool Exchange::opening()
{
    // Whatever the driver still holds from before is discarded.
    m_link.close();
    // The port settles once after closing and once after opening, before the first frame.
    m_link.SysDelay(SettleMs);
    if (!m_link.open(m_devicePath)) {
        m_portErrorReason = m_link.errorString();
        m_failure = ExchangeFailure(
            Reason::Other,
            QStringLiteral("cannot open the port %1: %2").arg(m_devicePath, m_portErrorReason));
        return false;
    }
    m_link.SysDelay(SettleMs);
    setProgress(0);

    // A stop or a lost link ends the opening early. It still returns true, so runExchange runs the
    // closing, and m_success, already false, keeps every sequence from starting.
    for (int attempt = 0; attempt < HandshakeAttempts && !m_success; ++attempt) {
        m_link.SendFrame(HandshakeCommand, HandshakeWaitMs, handshakeComplete);
        if (mustStop())
            return true;
        m_success = m_link.RxHex() == HandshakeAnswer;
    }
    if (!m_success) {
        fail(Reason::NoHandshake);
    } else {
        // A busy answer repeats the start command. With m_repeatLimit at 3, the fourth busy answer
        // fails as Busy with a count of 4 sendings.
        for (int repeats = 0;; ++repeats) {
            m_link.SendFrame(StartCommand, StartWaitMs, acknowledgeComplete);
            if (mustStop())
                return true;
            if (m_link.RxHex() != BusyAnswer)
                break;
            if (repeats >= m_repeatLimit) {
                fail(Reason::Busy, Step{Step::Start}, repeats + 1);
                return true;
            }
        }
        // Any answer other than busy or acknowledge fails as not acknowledged, yet the
        // identification is still read.
        if (m_link.RxHex() != AcknowledgeAnswer)
            fail(Reason::NotAcknowledged);
    }

    // The identification is read even after a failed handshake: a radio that
    // answers it still selects its model.
    QString identification;
    // From here on, opening() always returns true, because the port is open and closing() must
    // still run.
    if (!readBlock(MemoryMap::IdentificationAddress, Step{Step::IdentificationRead},
                   &identification))
        return true;
    // A negative index means the model is unknown; the first 16 characters of the answer go into
    // the failure.
    const int model = MemoryMap::modelIndex(identification);
    if (model < 0) {
        fail(ExchangeFailure(Reason::UnknownModel, identification.left(16)));
        return true;
    }
    m_workspace.setModelIndex(model);
    m_workspace.applyModelChange();
    m_identifiedModel = m_workspace.modelText();
    // The model sets the channel count, which gives the maximum: ProgressPerBlock for each channel
    // plus FixedProgress for the other blocks.
    m_progressMaximum = m_workspace.channels().channelCount() * ProgressPerBlock + FixedProgress;
    Q_EMIT progressChanged(m_progress, m_progressMaximum);
    return true;
}

// anyBand is true for a backup and for an identification, where a band missing from the list is
// not a failure.
bool Exchange::readBandAndInformation(bool anyBand)
{
    Workspace &ws = m_workspace;
    QString band;
    if (!readBlock(MemoryMap::BandAddress, Step{Step::BandRead}, &band))
        return false;
    const QString bandText = MemoryMap::bandText(band);
    m_bandText = bandText;
    // A radio without a band leaves the workspace's current band as it was.
    if (bandText != MemoryMap::noBandText()) {
        BandList &bands = ws.bands();
        const int index = bands.indexOf(bandText);
        if (index >= 0) {
            bands.setCurrentIndex(index);
            ws.setCaption(ws.modelText() + QStringLiteral("     [") + bands.currentText() +
                          QLatin1Char(']'));
            ws.info().setModel(ws.modelText());
            ws.info().setBand(bands.currentText());
        } else if (!anyBand) {
            // The information and the channels are still read.
            fail(ExchangeFailure(Reason::BandNotListed, bandText));
        }
    }

    QString information;
    if (!readBlock(MemoryMap::InformationAddress, Step{Step::InformationRead}, &information))
        return false;
    MemoryMap::decodeInformation(information, ws);
    return true;
}

// Reads the band and information blocks, then each channel, then both function blocks, decoding
// each into the workspace as it arrives.
void Exchange::readSequence(bool backup)
{
    Workspace &ws = m_workspace;
    if (!readBandAndInformation(backup))
        return;

    ChannelTable &table = ws.channels();
    for (int row = 1; row <= table.channelCount(); ++row) {
        Transfer read =
            Transfer::read(MemoryMap::channelAddress(row), Step{Step::ChannelRead, row});
        read.attempts = AttemptBudget;
        // The row is emptied before every sending, so a read that stops here
        // leaves it empty.
        read.before = [&table, row] { table.clearChannel(row); };
        QString record;
        // On Stopped the read returns at once. On Rejected the attempt budget is used up and the
        // failure is set, so the loop ends.
        const Outcome outcome = transfer(read, &record);
        if (outcome == Outcome::Stopped)
            return;
        if (outcome == Outcome::Rejected)
            break;
        MemoryMap::decodeChannel(record, row, ws);
        advanceProgress();
    }
    // Any earlier failure skips the function blocks. This includes an unlisted band, which still
    // let the channels be read.
    if (!m_success)
        return;

    QString block;
    if (!readBlock(MemoryMap::FunctionBlock1Address, Step{Step::FunctionBlockRead, 1}, &block))
        return;
    MemoryMap::decodeFunctionBlock1(block, ws);
    advanceProgress();
    if (!readBlock(MemoryMap::FunctionBlock2Address, Step{Step::FunctionBlockRead, 2}, &block))
        return;
    MemoryMap::decodeFunctionBlock2(block, ws);
    advanceProgress();
}

// The channel blocks in row order, then function block 1, function block 2 and the information
// block: 16 channels give 19 addresses.
QList<int> Exchange::writeOrder(int channelCount)
{
    QList<int> order;
    for (int row = 1; row <= channelCount; ++row)
        order << MemoryMap::channelAddress(row);
    order << MemoryMap::FunctionBlock1Address << MemoryMap::FunctionBlock2Address
          << MemoryMap::InformationAddress;
    return order;
}

Exchange::Written Exchange::written() const
{
    // Nothing until a write frame has gone out. After that, Whole when the acknowledged count
    // equals the length of the write order (19 of 19 for 16 channels), and Partly otherwise.
    if (!m_writeSent)
        return Written::Nothing;
    return m_acknowledged.size() == writeOrder(m_workspace.channels().channelCount()).size()
               ? Written::Whole
               : Written::Partly;
}

// The band is read again just before writing. A failure here leaves m_writeSent false, so the
// radio counts as untouched.
bool Exchange::checkBand()
{
    QString band;
    if (!readBlock(MemoryMap::BandAddress, Step{Step::BandRead}, &band))
        return false;
    m_bandText = MemoryMap::bandText(band);
    const std::optional<BandCheck::Edges> edges = BandCheck::edges(m_bandText);
    if (m_bandText == MemoryMap::noBandText() || !edges) {
        // A band block that names no band (all FF, or not digits) cannot
        // be checked against: nothing is written.
        fail(ExchangeFailure(Reason::NoBand, m_bandText));
        return false;
    }
    // Any channel outside the band refuses the whole write, and the failure carries the number of
    // offending cells.
    m_bandProblems = BandCheck::outside(m_workspace, *edges);
    if (!m_bandProblems.isEmpty()) {
        ExchangeFailure failure(Reason::OutsideBand, m_bandText);
        failure.count = int(m_bandProblems.size());
        fail(failure);
        return false;
    }
    return true;
}

void Exchange::writeSequence()
{
    const Workspace &ws = m_workspace;
    if (!checkBand())
        return;

    // From the first record on, a stop waits for the last block: the radio
    // then holds the whole configuration, never a mix of old and new.
    m_writing = true;
    Q_EMIT writingStarted();
    for (int row = 1; row <= ws.channels().channelCount(); ++row) {
        const int address = MemoryMap::channelAddress(row);
        const QString data = MemoryMap::encodeChannel(ws, row);
        // Each block is recorded in upper case before its frame goes out, for the read-back's
        // comparison.
        m_writtenBlocks.insert(address, data.toUpper());
        Transfer write = Transfer::write(address, Step{Step::ChannelWrite, row},
                                         writeCommand(MemoryMap::addressText(address), data));
        write.attempts = AttemptBudget;
        // A channel that is stopped, or rejected AttemptBudget times, ends the write, and no later
        // block is sent.
        if (transfer(write) != Outcome::Done)
            return;
        advanceProgress();
    }

    const QString data1 = MemoryMap::encodeFunctionBlock1(ws);
    m_writtenBlocks.insert(MemoryMap::FunctionBlock1Address, data1.toUpper());
    // Only a stop returns here. A final rejection sets the failure, and the m_success check below
    // then skips function block 2.
    if (transfer(Transfer::write(
            MemoryMap::FunctionBlock1Address, Step{Step::FunctionBlockWrite, 1},
            writeCommand(MemoryMap::addressText(MemoryMap::FunctionBlock1Address), data1))) ==
        Outcome::Stopped)
        return;
    advanceProgress();
    if (!m_success)
        return;

    // Function block 2: bytes 1 to 5 only, with their own count byte.
    const QString data2 = MemoryMap::encodeFunctionBlock2(ws);
    m_writtenBlocks.insert(MemoryMap::FunctionBlock2Address, data2.toUpper());
    // Only a stop skips the information block; a rejection of function block 2 still lets it go
    // out.
    if (transfer(Transfer::write(
            MemoryMap::FunctionBlock2Address, Step{Step::FunctionBlockWrite, 2},
            ShortWriteCommandStart + MemoryMap::addressText(MemoryMap::FunctionBlock2Address) +
                data2)) == Outcome::Stopped)
        return;
    advanceProgress();

    // The information block goes out even after function block 2 failed. It
    // carries the time of each sending.
    Transfer information =
        Transfer::write(MemoryMap::InformationAddress, Step{Step::InformationWrite}, QString());
    // The command is built at each sending, so m_writtenBlocks ends up holding the last
    // information block that was actually sent.
    information.command = [&] {
        const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
        const QString data = MemoryMap::encodeInformation(ws, now);
        m_writtenBlocks.insert(MemoryMap::InformationAddress, data.toUpper());
        return writeCommand(MemoryMap::addressText(MemoryMap::InformationAddress), data);
    };
    transfer(information);
}

// Sends the end command without reading its answer, after the link has finished any pending
// fast-transfer wait, then fills the bar on success.
void Exchange::closing()
{
    // The answer to the end command is not looked at. In fast transfer it
    // still comes no sooner than without the mode: a radio busy storing the
    // last write would not hear it and stay in programming mode.
    if (m_link.fastTransfer())
        m_link.finishLastWait();
    m_link.SendFrame(EndCommand, EndWaitMs);
    // Only a success fills the bar to its maximum.
    if (m_success)
        setProgress(m_progressMaximum);
}

Exchange::Transfer Exchange::Transfer::read(int address, Step step)
{
    Transfer transfer;
    transfer.address = address;
    transfer.step = step;
    const QString command = readCommand(MemoryMap::addressText(address));
    // The read command is built once, and every call of the closure returns it.
    transfer.command = [command] { return command; };
    return transfer;
}

Exchange::Transfer Exchange::Transfer::write(int address, Step step, const QString &command)
{
    Transfer transfer;
    transfer.writing = true;
    transfer.address = address;
    transfer.step = step;
    transfer.command = [command] { return command; };
    return transfer;
}

// Resends the whole frame after a rejected answer until t.attempts sendings have been rejected.
// With attempts 2, the second rejection fails as NotAccepted for a write or NoValidAnswer for a
// read. Busy answers are repeated inside sendBlockFrame and do not count here. A successful read
// is also kept in m_readBlocks in upper case.
Exchange::Outcome Exchange::transfer(const Transfer &t, QString *block)
{
    for (int attempt = 1;; ++attempt) {
        const Outcome outcome = sendBlockFrame(t, block);
        if (outcome == Outcome::Done && !t.writing)
            m_readBlocks.insert(t.address, block->toUpper());
        if (outcome != Outcome::Rejected)
            return outcome;
        if (attempt >= t.attempts) {
            fail(t.writing ? Reason::NotAccepted : Reason::NoValidAnswer, t.step);
            return outcome;
        }
    }
}

Exchange::Outcome Exchange::sendBlockFrame(const Transfer &t, QString *block)
{
    for (int repeats = 0;; ++repeats) {
        // before() runs ahead of every sending, busy repeats included.
        if (t.before)
            t.before();
        // m_writeSent is set before the frame goes out, so a write that got no answer still counts
        // as something sent.
        if (t.writing)
            m_writeSent = true;
        // t.command() is called at each sending, so each repeat may carry a fresh command.
        m_link.SendFrame(t.command(), BlockWaitMs, t.writing ? acknowledgeComplete : readComplete);
        if (mustStop())
            return Outcome::Stopped;
        const QString &answer = m_link.RxHex();
        if (t.writing) {
            if (answer == AcknowledgeAnswer) {
                m_acknowledged << t.address;
                Q_EMIT blockWritten(t.address);
                return Outcome::Done;
            }
            if (answer != BusyAnswer)
                return Outcome::Rejected;
        } else if (answer != BusyAnswer) {
            // An answer that is neither busy nor a read answer is rejected at once, without a
            // repeat.
            if (!answer.startsWith(ReadAnswerStart))
                return Outcome::Rejected;
            // A read answer whose check fails falls through to the repeat below.
            if (m_link.CheckAnswer()) {
                // A read answer too short to hold the data would give a
                // block of the wrong size: it counts as no read answer.
                if (answer.size() < ReadAnswerMinimumLength)
                    return Outcome::Rejected;
                *block = answer.mid(ReadDataOffset, MemoryMap::BlockTextLength);
                return Outcome::Done;
            }
        }
        // Busy (and, for a read, a bad check byte): the same frame again,
        // as often as the radio may keep answering so.
        if (repeats >= m_repeatLimit) {
            // Too many busy answers end the block as Stopped rather than Rejected, so transfer()
            // does not resend it and its callers stop.
            fail(t.writing ? Reason::Busy : Reason::BusyOrBadCheck, t.step, repeats + 1);
            return Outcome::Stopped;
        }
    }
}

// True only when the block was read; every other outcome has already recorded a failure.
bool Exchange::readBlock(int address, Step step, QString *block)
{
    return transfer(Transfer::read(address, step), block) == Outcome::Done;
}

void Exchange::verifySequence()
{
    // Channels first, then the function blocks and the information block,
    // as the write sent them.
    QList<int> order = m_expectedBlocks.keys();
    // stable_partition keeps the ascending key order of the map within each of the two groups.
    std::stable_partition(order.begin(), order.end(),
                          [](int address) { return address >= MemoryMap::FirstChannelAddress; });
    for (const int address : order) {
        const QString sent = m_expectedBlocks.value(address).toUpper();
        const int channel = MemoryMap::channelOfAddress(address);
        const Step step = channel > 0 ? Step{Step::ChannelRead, channel}
                          : address == MemoryMap::InformationAddress
                              ? Step{Step::InformationRead}
                              : Step{Step::FunctionBlockRead,
                                     address == MemoryMap::FunctionBlock1Address ? 1 : 2};
        QString held;
        if (!readBlock(address, step, &held))
            return;
        // The held block is cut to the length sent before the comparison.
        held = held.toUpper().left(sent.size());
        if (held != sent) {
            // Eight digits from the first byte that differs.
            int first = 0;
            while (first < sent.size() && first < held.size() && sent.at(first) == held.at(first))
                ++first;
            // The excerpt starts on a byte boundary: a first difference at digit 5 starts it at
            // digit 4.
            first -= first % 2;
            // An ellipsis leads the excerpt when it does not start at the block's first digit.
            const QString lead = first > 0 ? QStringLiteral("…") : QString();
            m_mismatches << QStringLiteral("%1: sent %2%3…, radio holds %2%4…")
                                .arg(MemoryMap::blockName(address), lead, sent.mid(first, 8),
                                     held.mid(first, 8));
        }
        advanceProgress();
    }
    // Every block read is compared first; the mismatches then become one failure, joined by
    // semicolons.
    if (!m_mismatches.isEmpty())
        fail(ExchangeFailure(Reason::Mismatch, m_mismatches.join(QStringLiteral("; "))));
}

// During a write, the stop is only noted and announced. mustStop ignores it while m_writing is
// set, so the remaining blocks still go out.
void Exchange::requestStop()
{
    if (!m_running || m_stopRequested)
        return;
    m_stopRequested = true;
    if (m_writing)
        Q_EMIT stopDeferred();
}

bool Exchange::mustStop()
{
    // A requested stop wins only while no write is under way and the link is still present; a lost
    // link is handled below.
    if (m_stopRequested && !m_writing && !m_link.isLost()) {
        m_success = false;
        m_failure = ExchangeFailure(Reason::Stopped);
        return true;
    }
    if (!m_link.isLost())
        return false;
    // The Disconnected failure is recorded once, at the first loss seen.
    if (!m_lost) {
        m_lost = true;
        m_success = false;
        // This reason wins over any earlier one: nothing after it was done.
        // The link loses its device when it was pulled out or went away;
        // the system's error text then names some last failed call
        // ("Inappropriate ioctl for device"), which would only mislead.
        m_failure = ExchangeFailure(Reason::Disconnected, m_devicePath);
    }
    return true;
}

// Only the first reason is kept; mustStop is the only code that overwrites it.
void Exchange::fail(const ExchangeFailure &failure)
{
    m_success = false;
    if (m_failure.reason == Reason::None)
        m_failure = failure;
}

void Exchange::fail(Reason reason, Step step, int count)
{
    // Each of these reasons is about the answer the radio gave last, which
    // the receive text still holds.
    fail(ExchangeFailure(reason, step, count).withAnswer(m_link.RxHex()));
}

void Exchange::setProgress(int value)
{
    // Emits only when the value changes.
    if (value == m_progress)
        return;
    m_progress = value;
    Q_EMIT progressChanged(m_progress, m_progressMaximum);
}

namespace
{

// The blocks in words, in the order given: runs of channels as ranges
// ("channels 1–7"), then the function blocks and the information block;
// "none" for no block.
QString blockList(const QList<int> &addresses, const LanguageTexts::FailureTexts &t)
{
    // For example, channels 1, 2, 3 and 5 followed by function block 1 give the range for channels
    // 1 to 3, then channel 5, then function block 1.
    QStringList items;
    for (int i = 0; i < addresses.size(); ++i) {
        const int address = addresses.at(i);
        const int first = MemoryMap::channelOfAddress(address);
        if (first > 0) {
            int last = first;
            while (i + 1 < addresses.size() &&
                   MemoryMap::channelOfAddress(addresses.at(i + 1)) == last + 1) {
                ++last;
                ++i;
            }
            items << (last > first ? t.channelRange.arg(first).arg(last) : t.oneChannel.arg(first));
        } else if (address == MemoryMap::InformationAddress) {
            items << t.informationBlockName;
        } else {
            items << t.functionBlockName.arg(address == MemoryMap::FunctionBlock1Address ? 1 : 2);
        }
    }
    if (items.isEmpty())
        return t.answerNothing;
    QString list = items.first();
    // listJoin is applied pair by pair, putting the list so far and the next item into each step.
    for (int i = 1; i < items.size(); ++i)
        list = t.listJoin.arg(list, items.at(i));
    return list;
}

} // namespace

QString Exchange::Report::partlyWrittenText(const LanguageTexts::FailureTexts &texts,
                                            const QString &reason) const
{
    // With a backup, the remedy names its path in native separators; otherwise it advises writing
    // again.
    const QString mend = backupPath.isEmpty()
                             ? texts.restoreWriteAgain
                             : texts.restoreWithBackup.arg(QDir::toNativeSeparators(backupPath));
    return texts.partlyWritten.arg(blockList(acknowledged, texts), blockList(unwritten, texts),
                                   reason, mend);
}

QString Exchange::Report::failureText(const LanguageTexts::FailureTexts &texts) const
{
    if (failure.reason == Reason::None)
        return QString();
    const QString why = failure.text(texts);
    // The checks go from the most to the least specific: a failed backup or an unverified write
    // outweighs what the written state says.
    if (!wordedByTheRadio || result == Result::Refused)
        return why; // a refusal says itself that nothing was written
    if (backupFailed)
        return texts.backupFailed.arg(why);
    if (notVerified)
        return texts.notVerified.arg(why);
    switch (written) {
    case Written::Nothing:
        // NoBand is given as its reason alone, without the nothing-written wording.
        return failure.reason == Reason::NoBand ? why : texts.nothingWritten.arg(why);
    case Written::Partly:
        return partlyWrittenText(texts, why);
    case Written::Whole:
        break;
    }
    // A whole write that still failed, such as a Mismatch, gives the reason alone.
    return why;
}
