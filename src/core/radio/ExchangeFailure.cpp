/*
 * Turns a failed exchange, kept as a reason, a step, a count, a detail and an optional last
 * answer, into one sentence in the language of a FailureTexts set. text() gets the reason's
 * sentence from reasonText(), which fills in a step's wording from stepText() for the reasons
 * about a step. When withAnswer() attached an answer, text() appends it as worded by answerText(),
 * whose kind comes from LinkTrace::classify. The English set is built once, on first use, and
 * english() words a failure with it.
 */
#include "core/radio/ExchangeFailure.h"

#include "core/radio/LinkTrace.h"

namespace
{

// The wording of a step, with the channel or function block number put in for the four kinds that
// carry one; None gives an empty text.
QString stepText(const ExchangeFailure::Step &step, const LanguageTexts::FailureTexts &t)
{
    using Step = ExchangeFailure::Step;
    // Formatted for every kind though only four use it; ChannelWrite with number 5 turns "the
    // write of channel %1" into "the write of channel 5" in the English set.
    const QString number = QString::number(step.number);
    switch (step.kind) {
    case Step::None:
        break;
    case Step::Start:
        return t.start;
    case Step::IdentificationRead:
        return t.identificationRead;
    case Step::BandRead:
        return t.bandRead;
    case Step::InformationRead:
        return t.informationRead;
    case Step::ChannelRead:
        return t.channelRead.arg(number);
    case Step::FunctionBlockRead:
        return t.functionBlockRead.arg(number);
    case Step::ChannelWrite:
        return t.channelWrite.arg(number);
    case Step::FunctionBlockWrite:
        return t.functionBlockWrite.arg(number);
    case Step::InformationWrite:
        return t.informationWrite;
    }
    // Reached for None and for any value outside the enum.
    return QString();
}

// "09 00 09 (busy)", or the word for no answer.
QString answerText(const QString &answerHex, const LanguageTexts::FailureTexts &t)
{
    using Answer = LinkTrace::Answer;
    const Answer kind = LinkTrace::classify(answerHex);
    // An empty answer has no bytes to show, so only the word is returned, "none" in English.
    if (kind == Answer::Nothing)
        return t.answerNothing;
    // Unexpected, and any kind not matched before it, takes the last branch.
    const QString &word = kind == Answer::Acknowledge  ? t.answerAcknowledge
                          : kind == Answer::Busy       ? t.answerBusy
                          : kind == Answer::Handshake  ? t.answerHandshake
                          : kind == Answer::Read       ? t.answerRead
                          : kind == Answer::WrongCheck ? t.answerWrongCheck
                          : kind == Answer::TooShort   ? t.answerTooShort
                                                       : t.answerUnexpected;
    // A long answer is cut after the bytes of a read answer.
    constexpr int shownBytes = 21;
    // left() counts hex characters, two per byte, so 21 bytes are 42 characters; a 30-byte answer
    // shows its first 21 bytes followed by " …".
    QString bytes = LinkTrace::spacedHex(answerHex.left(2 * shownBytes));
    if (answerHex.size() > 2 * shownBytes)
        bytes += QStringLiteral(" …");
    // The answer "090009", classed Busy, gives "09 00 09 (busy)".
    return QStringLiteral("%1 (%2)").arg(bytes, word);
}

// The %1…%4 markers must match the order in which arguments are passed, as reasonText does for the
// reason texts.
LanguageTexts::FailureTexts makeEnglishTexts()
{
    LanguageTexts::FailureTexts f;
    f.start = QStringLiteral("the start of programming");
    f.identificationRead = QStringLiteral("the identification read");
    f.bandRead = QStringLiteral("the band read");
    f.informationRead = QStringLiteral("the information read");
    f.channelRead = QStringLiteral("the read of channel %1");
    f.functionBlockRead = QStringLiteral("the read of function block %1");
    f.channelWrite = QStringLiteral("the write of channel %1");
    f.functionBlockWrite = QStringLiteral("the write of function block %1");
    f.informationWrite = QStringLiteral("the write of the information block");
    // The reason texts start here; some, such as partlyWritten or channelRange, are not used by
    // this file's functions but belong to the same set.
    f.noHandshake = QStringLiteral(
        "no answer to the handshake: no radio on the port, or the radio is not switched on");
    f.notAcknowledged = QStringLiteral("the radio did not acknowledge the start of programming");
    f.unknownModel = QStringLiteral("the radio's identification %1 is not one of a known model");
    f.bandNotListed = QStringLiteral("the radio's band %1 is not in the band list");
    f.noBand = QStringLiteral("the radio has no band (%1); nothing was written");
    f.busy = QStringLiteral("the radio answered busy %1 times in a row to %2");
    f.busyOrBadCheck =
        QStringLiteral("the radio answered busy or with a bad check byte %1 times in a row to %2");
    f.noValidAnswer = QStringLiteral("no valid answer to %1");
    f.notAccepted = QStringLiteral("the radio did not accept %1");
    f.stopped = QStringLiteral("stopped on request before the exchange was complete");
    f.cancelled = QStringLiteral("the write was cancelled");
    f.disconnected =
        QStringLiteral("lost the connection to the radio: the device %1 was disconnected");
    f.mismatch = QStringLiteral("written, but the radio holds something else: %1");
    f.backupFailed = QStringLiteral("the backup read before the write failed, nothing was "
                                    "written: %1");
    f.outsideBand =
        QStringLiteral("%1 channel(s) lie outside the radio's band %2; nothing was written");
    f.nothingWritten = QStringLiteral("nothing was written: %1");
    f.partlyWritten =
        QStringLiteral("the radio is partly written (written: %1; not written: %2): %3. %4");
    f.restoreWithBackup = QStringLiteral("Write again, or write the backup %1 to restore it");
    f.restoreWriteAgain = QStringLiteral("Write again to put it right");
    f.channelRange = QStringLiteral("channels %1–%2");
    f.oneChannel = QStringLiteral("channel %1");
    f.functionBlockName = QStringLiteral("function block %1");
    f.informationBlockName = QStringLiteral("the information block");
    f.listJoin = QStringLiteral("%1, %2");
    f.notVerified = QStringLiteral("the radio was written; its read-back did not finish, so it "
                                   "is not verified: read it or write again (%1)");
    f.lastAnswer = QStringLiteral("; last answer: %1");
    // These answer words are separate from LinkTrace::answerWord: an empty answer reads "none"
    // here and "no answer" in the trace.
    f.answerNothing = QStringLiteral("none");
    f.answerAcknowledge = QStringLiteral("acknowledge");
    f.answerBusy = QStringLiteral("busy");
    f.answerHandshake = QStringLiteral("handshake answer");
    f.answerRead = QStringLiteral("read answer");
    f.answerWrongCheck = QStringLiteral("wrong check byte");
    f.answerTooShort = QStringLiteral("too short");
    f.answerUnexpected = QStringLiteral("unexpected answer");
    return f;
}

} // namespace

QString ExchangeFailure::text(const LanguageTexts::FailureTexts &t) const
{
    const QString text = reasonText(t);
    // An empty reason (None) stays empty even with an answer attached, so no failure never reads
    // as a lone "last answer".
    if (!hasAnswer || text.isEmpty())
        return text;
    // Busy, count 3, on ChannelRead 12 with answer "090009" gives "the radio answered busy 3 times
    // in a row to the read of channel 12; last answer: 09 00 09 (busy)".
    return text + t.lastAnswer.arg(answerText(answer, t));
}

QString ExchangeFailure::reasonText(const LanguageTexts::FailureTexts &t) const
{
    // Formatted once; only OutsideBand, Busy and BusyOrBadCheck put it in their text.
    const QString count = QString::number(this->count);
    switch (reason) {
    case Reason::None:
        break;
    case Reason::NoHandshake:
        return t.noHandshake;
    case Reason::NotAcknowledged:
        return t.notAcknowledged;
    case Reason::UnknownModel:
        return t.unknownModel.arg(detail);
    case Reason::BandNotListed:
        return t.bandNotListed.arg(detail);
    case Reason::NoBand:
        return t.noBand.arg(detail);
    case Reason::OutsideBand:
        // The count of channels is %1 and the band %2, in one pass.
        return t.outsideBand.arg(count, detail);
    case Reason::Busy:
        // Both arguments in one pass: a "%1" in the step's text stays as it is.
        return t.busy.arg(count, stepText(step, t));
    case Reason::BusyOrBadCheck:
        // One pass here too, as for Busy.
        return t.busyOrBadCheck.arg(count, stepText(step, t));
    case Reason::NoValidAnswer:
        return t.noValidAnswer.arg(stepText(step, t));
    case Reason::NotAccepted:
        return t.notAccepted.arg(stepText(step, t));
    case Reason::Stopped:
        return t.stopped;
    case Reason::Cancelled:
        return t.cancelled;
    case Reason::Disconnected:
        return t.disconnected.arg(detail);
    case Reason::Mismatch:
        return t.mismatch.arg(detail);
    case Reason::Other:
        // The detail is returned as it is, not put into any template.
        return detail;
    }
    // Reached for None, giving the empty text that text() passes on.
    return QString();
}

const LanguageTexts::FailureTexts &ExchangeFailure::englishTexts()
{
    // A function-local static: built on the first call, with initialization that C++ makes
    // thread-safe, and kept for the program's life, so the returned reference stays valid.
    static const LanguageTexts::FailureTexts texts = makeEnglishTexts();
    return texts;
}
