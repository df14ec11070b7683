#pragma once
// The mail button `msmail` ("傳郵件", picture kvemail.ico): a message with the trimmed
// `pmailaddr` as recipient, the trimmed `pmaisub` as subject, `pmailtext` as text and,
// when `pmailattach` is not blank, the file at its trimmed path attached, handed to the
// desktop's mail client (xdg-email), whose own window sends it; then "傳送完成!". A failure
// before the hand-off (no mail client, an attachment that is no readable file) shows its
// own text in an exclamation box titled "訊息視窗" and sets the window's `pkeyvalue` to
// false.

#include <QFrame>
#include <QString>

namespace tav::framework {

class scmdbtn;

struct MailMessage {
    QString to;
    QString subject;
    QString text;
    QString attachment;   // empty: none
};

// Hands the message to the desktop's mail client through the prompt layer (a prompt of
// kind Other titled "傳郵件"), so that tests see it and never start a program. Every part
// goes to the client as an argument of its own, never through a shell. False with the
// reason when the message cannot be handed over.
bool sendMail(const MailMessage& message, QString* error);

class msmail : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString pmailaddr MEMBER pmailaddr)
    Q_PROPERTY(QString pmaisub MEMBER pmaisub)
    Q_PROPERTY(QString pmailtext MEMBER pmailtext)
    Q_PROPERTY(QString pmailattach MEMBER pmailattach)
public:
    explicit msmail(QWidget* parent = nullptr, const QString& name = QStringLiteral("msmail1"));

    QString pmailaddr;
    QString pmaisub;
    QString pmailtext;
    QString pmailattach;

    scmdbtn* SCMDBTN1;

    void send();
};

}  // namespace tav::framework
