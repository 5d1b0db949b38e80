#pragma once

#include "Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace orvana {

/**
 * @brief The mail checker's settings: POP3 server, port, user name, password, how often to
 * check, and whether to check at all.
 *
 * Every load shows what the store holds (section "EmailChecker"). OK writes the six values
 * (the port as typed, the interval as the slider's whole number, "Enabled" as "True" or
 * "False"), hides the window and tells settingsSaved(). A user name or password holding a
 * line break would pass as a POP3 command: OK refuses it with a message and stores nothing.
 *
 * Created on first show and afterwards only hidden.
 */
class frmEChecker : public Form
{
    Q_OBJECT
public:
    explicit frmEChecker(FormRegistry &registry);

    QLineEdit *Text1() const { return m_text1; }
    QLineEdit *Text2() const { return m_text2; }
    QLineEdit *Text3() const { return m_text3; }
    QLineEdit *Text4() const { return m_text4; }
    QSlider *Slider1() const { return m_slider1; }
    QCheckBox *Option1() const { return m_option1; }
    QPushButton *Command1() const { return m_command1; }
    QLabel *Label(int n) const;

    // Event procedures.
    void Command1_Click();

signals:
    /// OK stored new settings.
    void settingsSaved();

protected:
    QWidget *createWindow() override;
    void Form_Load() override;
    bool closeUnloads() const override { return false; }

private:
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QLineEdit *m_text3 = nullptr;
    QLineEdit *m_text4 = nullptr;
    QSlider *m_slider1 = nullptr;
    QCheckBox *m_option1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QList<QLabel *> m_labels;
};

} // namespace orvana
