#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class Workspace;

// What differs between the configuration in the program and what a radio
// or a channel file holds: a heading with how many differences there are,
// the differences one per line in a list the user can select and copy
// from, a button that copies the heading and the whole list, and Close.
class CompareBox : public QDialog
{
    Q_OBJECT
public:
    // The differences between the configuration (the workspace) and the
    // other side; file is the channel file's name, empty for the radio.
    CompareBox(const Workspace &configuration, const Workspace &other, const QString &file,
               QWidget *parent = nullptr);

    QString heading() const { return m_heading; }
    const QStringList &lines() const { return m_lines; }
    // The heading and the lines as the copy button puts them on the clipboard.
    QString text() const;

private:
    QString m_heading;
    QStringList m_lines;
};
