#pragma once

#include <QString>
#include <QStringList>

// The program-wide texts that follow the interface language: the eight words
// the channel cells hold and the message texts of the program's own boxes.
// A workspace starts with the built-in simplified Chinese texts, so that
// cells and message boxes are never empty when no language file was found.
struct LanguageTexts {
    // Why a read or write exchange failed: a reason, often about a step of
    // the exchange, which is named by a phrase of its own.
    struct FailureTexts {
        // The steps; %1 is the channel or function block number.
        QString start;              // the start of programming
        QString identificationRead; // the read of the model identification
        QString bandRead;
        QString informationRead;
        QString channelRead;
        QString functionBlockRead;
        QString channelWrite;
        QString functionBlockWrite;
        QString informationWrite;

        // The reasons.
        QString noHandshake;
        QString notAcknowledged; // the start of programming
        QString unknownModel;    // %1 the identification
        QString bandNotListed;   // %1 the radio's band
        QString noBand;          // %1 the band text of a radio without a band
        QString busy;            // %1 the answers in a row, %2 the step
        QString busyOrBadCheck;  // %1 the answers in a row, %2 the step
        QString noValidAnswer;   // %1 the step
        QString notAccepted;     // %1 the step
        QString stopped;         // on request, before the end
        QString cancelled;       // the user chose not to write
        QString disconnected;    // %1 the device
        QString mismatch;        // %1 the blocks that differ
        QString backupFailed;    // %1 why the backup read failed
        QString outsideBand;     // %1 how many channels, %2 the radio's band

        // What a failed write left in the radio.
        QString nothingWritten;    // %1 why
        QString partlyWritten;     // %1 blocks written, %2 blocks not, %3 why, %4 how to mend it
        QString restoreWithBackup; // %1 the backup file
        QString restoreWriteAgain; // no backup to restore
        QString notVerified;       // written whole, read-back not finished: %1 why
        // The blocks in those lists.
        QString channelRange;         // %1 the first channel, %2 the last
        QString oneChannel;           // %1 the channel
        QString functionBlockName;    // %1 the function block
        QString informationBlockName; // the block with the time and the administrator
        QString listJoin;             // %1 the list so far, %2 the next item

        // What the radio answered last to the step that failed.
        QString lastAnswer;    // %1 the answer: its bytes and its kind, or answerNothing
        QString answerNothing; // no byte came back
        QString answerAcknowledge;
        QString answerBusy;
        QString answerHandshake;  // the answer to the handshake
        QString answerRead;       // a read answer with a good check byte
        QString answerWrongCheck; // a read answer whose check byte does not fit
        QString answerTooShort;   // a read answer too short to hold a block
        QString answerUnexpected; // anything else
    };

    // The problems of a CSV channel list being imported, one for each row
    // (or tone) that cannot be taken as it stands.
    struct CsvTexts {
        QString line;            // %1 the line of the file, %2 the problem
        QString notAFrequency;   // %1 the column, %2 its text
        QString outsideBand;     // %1 the frequency in MHz, %2 the band
        QString offStep;         // %1 the frequency in MHz
        QString unknownTone;     // %1 the column, %2 its text
        QString noEquivalent;    // %1 the column, %2 its text
        QString notUnderstood;   // %1 the column, %2 its text
        QString tooManyChannels; // %1 the number of channels
        QString rowLeftOut;      // after a problem: the row is not imported
        QString toneOff;         // after a tone problem: imported with that tone off
    };

    // Why channels cannot be pasted (the whole paste is refused).
    struct PasteTexts {
        QString line;          // %1 the line of the pasted text, %2 the problem
        QString notAFrequency; // %1 the text, %2 the column
        QString outsideBand;   // %1 the text, %2 the band
        QString unknownTone;   // %1 the text, %2 the column
        QString unknownWord;   // %1 the text, %2 the column
        QString tooManyFields; // %1 the fields of the line, %2 the most a line may have
        QString noBand;        // %1 the frequency that cannot be checked without a band
        QString tooManyRows;   // %1 rows, %2 the first channel, %3 the channel count
        QString nothingPasted; // the whole message: %1 the problem
        QString ambiguousTone; // %1 the text, %2 the DCS code it may be, %3 the column
    };

    // The differences between two configurations, one line each.
    struct DiffTexts {
        QString change;  // %1 where, %2 the value before, %3 the value after
        QString cell;    // where: %1 the channel number, %2 the column's header
        QString added;   // %1 the channel number, %2 its cells
        QString removed; // %1 the channel number
        QString model;
        QString band;
        QString administrator;
        QString none; // a value that is empty
        // A check of the radio against the configuration written.
        QString held;              // %1 where, %2 the configuration's value, %3 the radio's
        QString configurationOnly; // %1 the channel number: in use in the configuration only
        QString radioOnly;         // %1 the channel number: in use in the radio only
        // The same, for a check of a channel file against the configuration.
        QString heldFile;              // %1 where, %2 the configuration's value, %3 the file's
        QString configurationOnlyFile; // %1 the channel number: in the configuration only
        QString fileOnly;              // %1 the channel number: in use in the file only
    };

    // The simplified Chinese texts built into the program.
    static LanguageTexts builtIn();

    QString offWord;       // tones off, options off, no voice privacy
    QString onWord;        // options on
    QString highWord;      // high power
    QString lowWord;       // low power
    QString wideWord;      // wide bandwidth
    QString narrowWord;    // narrow bandwidth
    QString companderWord; // voice privacy: compander
    QString scramblerWord; // voice privacy: scrambler

    QString warningCaption;       // caption of the port-error and exchange-failure boxes
    QString portErrorText;        // the port cannot be opened for a read or write
    QString exchangeFailedText;   // a read or write exchange failed
    QString newCaption;           // caption of the New confirmation
    QString newPromptText;        // text of the New confirmation
    QString writeRefusedText;     // a write refused: the cells listed after it cannot be written
    QString demoText;             // status line in demo mode: port 1 is a virtual radio
    FailureTexts failure;         // the details of the exchange-failure box
    QString heldByText;           // a port held by another program: %1 its name, %2 its process id
    QString heldByProcessText;    // a port held by a process without a name: %1 its process id
    QString safeWriteText;        // menu item: back up the radio before a write, verify after it
    QString backupPhaseText;      // read/write dialog: the backup read is under way
    QString writePhaseText;       // read/write dialog: the write is under way
    QString verifyPhaseText;      // read/write dialog: the read-back is under way
    QString backupSavedText;      // read/write dialog after a write: %1 the backup file
    QString outsideBandText;      // refusal box: %1 the radio's band; the channels follow
    QString readCompleteText;     // read/write dialog: a read ended well
    QString writtenText;          // read/write dialog: a write ended well, not read back
    QString verifiedText;         // read/write dialog: written and read back, no backup
    QString verifiedBackupText;   // read/write dialog: written and read back; %1 the backup file
    QString fleetFinishingText;   // fleet dialog: %1 the radio being finished before the stop
    QString previewText;          // preview of a write: %1 how many changes
    QString previewSameText;      // preview of a write: the radio holds the configuration already
    QString previewWriteText;     // preview of a write: the button that writes
    QString previewCancelText;    // preview of a write: the button that writes nothing
    QString previewCheckText;     // preview of a write: the check box that turns it on and off
    QString compareRadioItemText; // menu item: compare the configuration with the radio
    QString compareFileItemText;  // menu item: compare the configuration with a channel file
    QString compareRadioText;     // comparison box: %1 differences with the radio
    QString compareRadioSameText; // comparison box: the radio holds the configuration
    QString compareFileText;      // comparison box: %1 differences with the file %2
    QString compareFileSameText;  // comparison box: the file %1 holds the configuration
    QString compareCopyText;      // comparison box: the button that copies the list
    QString compareNotFileText;   // compare with file: %1 is no channel file of this program
    QString traceItemText;        // menu item: record a trace of the link
    QString traceFileText;        // failure details: %1 the trace file
    QString traceFailedText;      // failure details: %1 the trace file, %2 why it cannot be written
    QString importItemText;       // File menu item: import a CSV channel list
    QString exportItemText;       // File menu item: export the channels as a CSV channel list
    QString importCaption;        // caption of the import box
    QString importCountText;      // import box: %1 how many channels, %2 the file name
    QString importProblemsText;   // import box, above the problems: %1 how many
    QString importNothingText;    // import box: %1 (the file name) holds no row to import
    QString importResetText;      // import box: %1 the columns a CSV list cannot carry
    QString importKeepText;       // import box: keep those where the frequencies stay
    QString listPairText;         // a list in words: %1 the items so far, %2 the next one
    QString spreadsheetCsvText;   // Export CSV dialog: the spreadsheet form's file type
    CsvTexts csv;                 // the import box's problems
    QString fleetItemText;        // menu item: write the configuration into many radios
    QString fleetCaption;         // caption of the fleet dialog
    QString fleetWaitingText;     // fleet dialog: %1 the radio waited for
    QString fleetWritingText;     // fleet dialog: %1 the radio being written
    QString fleetUnplugText;      // fleet dialog: %1 the radio done
    QString fleetCountText;       // fleet dialog: %1 radios done, %2 written, %3 failed
    QString fleetStopText;        // fleet dialog: the Stop button
    QString fleetCloseText;       // fleet dialog: the Close button
    QString fleetStoppedText;     // fleet dialog: the loop has ended
    QString fleetLogText;         // fleet dialog: %1 the log file
    QString fleetVerifiedText;    // fleet dialog: a radio written and checked
    QString fleetWrittenText;     // fleet dialog: a radio written, not checked
    QString fleetFailedText;      // fleet dialog: %1 why the radio failed
    QString fleetFailedTitleText; // fleet dialog: %1 the radio that failed, to be set aside
    QString fleetStartText;       // fleet dialog: the Start button
    QString fleetConfigurationText; // fleet dialog: %1 model, %2 band, %3 channels in use
    QString fleetPortText;          // fleet dialog: %1 the port, %2 its device
    QString fleetOptionsText;       // fleet dialog: %1 backup, %2 read-back, %3 fast transfer
    QString fleetStartHintText;     // fleet dialog: before Start
    QString portSocketText;         // port dialog: %1 the socket name of the checked port's device
    QString tieToSocketText;        // port dialog: the button that ties the port to that USB socket
    QString tiedToSocketText;       // port dialog: %1 (COM1 to COM16) stays with its USB socket
    QString fleetPortsText;         // fleet dialog: %1 the ticked ports with their devices
    QString fleetNoPortText;        // fleet dialog: the port line while no port is ticked
    QString fleetPortListText;      // fleet dialog: above the ports to tick
    QString fleetNoPortTickedText;  // fleet dialog: Start refused, no port ticked
    QString fleetSameDeviceText;    // fleet dialog: Start refused, %1 and %2 are one device
    QString fleetLanePortHeader;    // fleet dialog: the lanes' column of ports
    QString fleetLaneDeviceHeader;  // fleet dialog: the lanes' column of devices
    QString fleetLaneStateHeader;   // fleet dialog: the lanes' column of states
    QString fleetLaneDoneHeader;    // fleet dialog: the lanes' column of radios done
    QString fleetLaneWaitingText;   // fleet dialog: a lane waits for its next radio
    QString fleetLaneWritingText;   // fleet dialog: a lane writes radio %1, %2 percent done
    QString fleetLaneTroubleText;   // fleet dialog: %1 why a waiting lane's port will not open
    QString fleetLaneEndedText;     // fleet dialog: %1 why a lane's port would not open at Start
    QString fleetLanesText;         // fleet dialog: %1 of %2 lanes working, %3 radios done
    QString fleetOnPortText;        // fleet dialog: %1 a port, %2 what happened on it
    QString functionOptionsTitle;   // the function options window's title
    QString hiddenSettingText;      // a setting the function options window does not show
    QString fastTransferText;  // port dialog: each step moves on as soon as the radio has answered
    QString editMenuText;      // the Edit menu
    QString undoText;          // Edit menu: take back the last step
    QString redoText;          // Edit menu: do the step taken back again
    QString stepItemText;      // Edit menu: %1 undo or redo, %2 the step
    QString cellStepText;      // a step: %1 the column's header, %2 the channel number
    QString cutText;           // Edit menu: copy the channels, then empty them
    QString copyText;          // Edit menu: copy the channels
    QString pasteText;         // Edit menu: paste channels from the current one down
    QString changeStepText;    // a step that changed several things
    QString closeQuestionText; // closing with unsaved changes: save them first?
    QString replaceQuestionText; // Open or Import CSV over unsaved changes: save them first?
    QString openNotFileText;     // Open: %1 (the file name) is no channel file of this program
    QString openDamagedText;     // Open refused a file: %1 the file name, %2 the line, %3 why
    PasteTexts paste;            // why a paste is refused
    DiffTexts diff;              // what differs between two configurations
    // The captions of the function settings as the function options window
    // shows them: the lists (FunctionSettings::List), then the yes/no
    // settings, then the long-press time; empty where no language gave one.
    QStringList settingCaptions;
};
