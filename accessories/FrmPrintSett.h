#pragma once

#include "Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvana {

/// The print settings: the number of copies and the orientation pages are printed with.
///
/// Every change of either box goes at once to the main window's print settings
/// (frmMain::CommonDialog1), which the pages read when they print; nothing is saved, so both
/// are back to one copy in portrait at the next start. Copies takes a whole number from 1 to
/// 999; other text marks the box and keeps the last number that was valid. Orientation is
/// landscape for exactly "Landscape", typed or picked from the list, and portrait for any
/// other text.
///
/// OK (or Enter) hides the window, and so do Escape and the close box; it keeps its contents
/// until the program ends. The form object is owned by the registry.
class frmPrintSett : public Form
{
    Q_OBJECT
public:
    explicit frmPrintSett(FormRegistry &registry);

    static constexpr int kMaxCopies = 999;

    // Controls, valid while loaded.
    QLabel *Label1() const { return m_label1; }
    QLineEdit *Text1() const { return m_text1; }
    QLabel *Label2() const { return m_label2; }
    QComboBox *Combo1() const { return m_combo1; }
    QPushButton *Command1() const { return m_command1; }

    /// True while Copies holds text that is not a number of copies.
    bool copiesMarked() const { return m_copiesMarked; }

    // Event procedures.
    void Combo1_Change();
    void Text1_Change();
    void Command1_Click();

protected:
    QWidget *createWindow() override;
    void Form_Load() override;
    bool closeUnloads() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markCopies(bool marked);

    QLabel *m_label1 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLabel *m_label2 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QPushButton *m_command1 = nullptr;
    bool m_copiesMarked = false;
};

} // namespace orvana
