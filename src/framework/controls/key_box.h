#pragma once
// What the labelled key box `fgetkey` and the bare key box `bgetkey` share, on their text
// box: the entry rule (the record's own key box only in COND_NEW), the picker on
// double-click or F2 with the skip-once mark, the existence check on leaving (a refusal
// keeps the focus), letters in upper case when parameter 80 is "1" at creation.
//
// The existence check, in order, the first that decides ends it:
//   1. the window's `pfuture2` is "WINDOWS": cleared, accepted without a look-up;
//   2. COND_UNDO: accepted;   3. an empty value: accepted;
//   4. the look-up of the value in `pshowselect` by `pshowkey` (bound, never spliced);
//   5. found: refused with "此編號已存在檔內" for the main key in COND_NEW, else accepted;
//   6. not found: accepted for the main key in COND_NEW or when `pexitcond` holds, else
//      refused with "此資料不在檔內".

#include <QString>

class QLineEdit;

namespace tav::framework {

struct KeyBoxSettings {
    QString pshowform = QStringLiteral("seekctm");
    QString pshowselect = QStringLiteral("ctm");
    QString pshoworder = QStringLiteral("ctmn");
    QString pshowkey = QStringLiteral("ctmno");
    bool pexitcond = false;
    int pshowrow = 5;
    int pshowcol = 20;
    bool pmainkey = false;
};

// The properties of KeyBoxSettings as Qt properties of a key box class (fgetkey, bgetkey):
// put in the class's declaration after Q_OBJECT.
#define TAV_KEY_BOX_PROPERTIES                       \
    Q_PROPERTY(QString pshowform MEMBER pshowform)     \
    Q_PROPERTY(QString pshowselect MEMBER pshowselect) \
    Q_PROPERTY(QString pshoworder MEMBER pshoworder)   \
    Q_PROPERTY(QString pshowkey MEMBER pshowkey)       \
    Q_PROPERTY(bool pexitcond MEMBER pexitcond)        \
    Q_PROPERTY(int pshowrow MEMBER pshowrow)           \
    Q_PROPERTY(int pshowcol MEMBER pshowcol)           \
    Q_PROPERTY(bool pmainkey MEMBER pmainkey)

enum class KeyBoxKind {
    Labelled,   // fgetkey: the value cut to the key's width, or as typed with `pquickseek`
    Bare,       // bgetkey: the value trimmed; the cursor's row kept across the picker
};

class KeyBox {
public:
    KeyBox(QLineEdit* box, KeyBoxKind kind, KeyBoxSettings& settings, const bool* quickseek = nullptr);

    // Algorithm 1: the picker call (nothing when the box may not be used now).
    void pick();
    // Algorithm 2: the existence check; false refuses (the message was shown).
    bool check();

private:
    QString lookupValue(int width) const;
    QLineEdit* m_box;
    KeyBoxKind m_kind;
    KeyBoxSettings& m_settings;
    const bool* m_quickseek;
};

// The stop box of the key boxes, titled "訊息視窗" with an OK button.
void keyBoxMessage(const QString& text);

}  // namespace tav::framework
