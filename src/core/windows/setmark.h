#pragma once
// The system-parameter window `setmark` ("系統參數設定處理"): the parameters of the first
// and second string on the pages "系統設定(一)", "系統設定(二)", "單號設定" and "匯入格式",
// the temporary folder `_xtemppath`, the window colour `_xformrgb`, the numbering modes
// and prefix letters of five document kinds and their five serial counters. OK writes the
// edited runs into the strings (every other position kept) and the settings file whole;
// the close button changes nothing. A counter box writes its counter when it is left.
//
// Every control is named after what it edits: the parameter's name ("mark40_login"), the
// global ("_xtemppath") or the counter field ("recpseqno").

#include "framework/base/stdforms.h"

#include <QColor>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;

namespace tav::core {
struct Param;
}

namespace tav::framework {
class opkey;
class spin;
}

namespace tav::core::windows {

class WidthBox;

class setmark : public framework::stdforms {
    Q_OBJECT
public:
    setmark();

    // OK: false when the settings file could not be written (the user was told; nothing
    // changed). The window then stays open.
    bool confirm();
    // The colour button "更改顏色".
    void pickColour();

    template <class T>
    T* control(const QString& name) const { return findChild<T*>(name); }
    QTabWidget* pages() const { return m_pages; }
    QColor sampleColour() const { return m_sample; }

    QPushButton* okButton;
    QPushButton* quitButton;

private:
    struct Option {
        const Param* param;
        framework::opkey* group;
    };
    struct Text {
        const Param* param;
        WidthBox* box;
    };
    struct Counter {
        QString table;
        QString field;
        WidthBox* box;
    };

    QWidget* firstPage();
    QWidget* secondPage();
    QWidget* numberingPage();
    QWidget* importPage();
    framework::opkey* optionGroup(const Param& p, const std::vector<const char*>& choices);
    WidthBox* textBox(const Param& p, const QString& shown);
    framework::spin* decimals(const Param& p);
    WidthBox* counterBox(const QString& table, const QString& field);
    void writeCounter(const Counter& c);
    void paintSample(const QColor& colour);

    QTabWidget* m_pages;
    QLabel* m_sampleLabel = nullptr;
    QColor m_sample;
    WidthBox* m_tempPath = nullptr;
    WidthBox* m_stockDir = nullptr;
    WidthBox* m_ledgerDir = nullptr;
    std::vector<Option> m_options;
    std::vector<Text> m_texts;
    std::vector<std::pair<const Param*, framework::spin*>> m_decimals;
    std::vector<Counter> m_counters;
    std::vector<std::pair<const Param*, QString>> m_hiddenLayout;   // the page that is not shown
};

}  // namespace tav::core::windows
