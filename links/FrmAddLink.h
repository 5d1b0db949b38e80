#pragma once

#include "Form.h"

#include <QColor>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace orvana {

class ClickableLabel;

/// The quick-link editor: pick one of the four buttons (a highlight chases round the four
/// numbers until one is picked), edit its caption and address, OK writes them to the store
/// and relabels the main window's button. Created fresh at each showing; OK unloads it, the
/// close box discards it.
class frmAddLink : public Form
{
    Q_OBJECT
public:
    explicit frmAddLink(FormRegistry &registry);

    // Controls, valid while loaded.
    QLabel *Label1() const { return m_label1; }
    /// The pick of button @p n (1 to 4): Label2 to Label5.
    ClickableLabel *pick(int n) const { return m_picks.at(std::size_t(n - 1)); }
    /// The border colour of the outline around number @p n (Shape1 to Shape4).
    QColor Shape(int n) const;
    QLabel *Label6() const { return m_label6; }
    QLineEdit *Text1() const { return m_text1; }
    QLabel *Label7() const { return m_label7; }
    QLineEdit *Text2() const { return m_text2; }
    QPushButton *Command1() const { return m_command1; }
    QTimer *Timer1() const { return m_timer1; }

    /// "0" while nothing is picked, else "1" to "4".
    QString selectedButton() const { return m_selected; }

    // Event procedures.
    void Timer1_Timer();
    /// Label2_Click (n = 1) to Label5_Click (n = 4).
    void pickClick(int n);
    void Command1_Click();

protected:
    QWidget *createWindow() override;
    void Form_Load() override;

private:
    void colourShape(int n, const QColor &colour);

    QLabel *m_label1 = nullptr;
    std::array<ClickableLabel *, 4> m_picks{};
    std::array<QWidget *, 4> m_shapes{};
    QLabel *m_label6 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLabel *m_label7 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QPushButton *m_command1 = nullptr;
    QTimer *m_timer1 = nullptr;

    QColor m_highlight;
    QColor m_normal;
    bool m_picked = false;
    QString m_selected = QStringLiteral("0");
    int m_chase = 1;
};

} // namespace orvana
