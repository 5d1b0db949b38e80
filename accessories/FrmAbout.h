#pragma once

#include "Form.h"

class QLabel;
class QPushButton;

namespace orvana {

/**
 * @brief The About box: the program's title, an author line and a contact address.
 *
 * Opened modeless from the main window's Help menu and its About button. Every text comes
 * from section "Language" of the store each time the window loads, so it speaks the language
 * chosen last; an entry the store lacks shows as empty text. Its button, the close box and
 * the Escape and Enter keys unload it, and the next showing builds it afresh.
 *
 * The form object is owned by the registry; the window and its controls exist between Load
 * and Unload.
 */
class frmAbout : public Form
{
    Q_OBJECT
public:
    explicit frmAbout(FormRegistry &registry);

    // Controls, valid while loaded.
    QLabel *Label1() const { return m_label1; }
    QLabel *Label2() const { return m_label2; }
    QLabel *Label5() const { return m_label5; }
    QPushButton *Command1() const { return m_command1; }

    // Event procedures.
    void Command1_Click();

protected:
    QWidget *createWindow() override;
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label5 = nullptr;
    QPushButton *m_command1 = nullptr;
};

} // namespace orvana
