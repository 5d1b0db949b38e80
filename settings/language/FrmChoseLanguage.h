#pragma once

#include "Form.h"
#include "ModLanguage.h"

#include <optional>

class QLabel;

namespace orvana {

class ClickableLabel;

/**
 * @brief The language chooser: shown at a first start and after the settings are reset.
 *
 * Three clickable names pick English, Svenska or Deutsch; the pick lives only in their
 * captions (the picked one in capitals). Continue writes the active page and the chosen
 * language's texts and starting settings in one transaction, dresses the main window in the
 * new language and hands over to the first-start skin chooser, or shows the main window when
 * that is not part of the program; then the chooser unloads. Continue with nothing picked, or
 * a store that refuses the writes, says so in a message box and keeps the chooser open with
 * the store unchanged.
 *
 * Keyboard: Tab moves English, Svenska, Deutsch, Continue; Space picks the focused name (or
 * continues on Continue); Enter continues; Escape does nothing, so the user cannot lose the
 * chooser by accident at a first start, when no other window is on view.
 *
 * The form object is owned by the registry; its window exists between Load and Unload, and a
 * new load starts with no pick.
 */
class frmChoseLanguage : public Form
{
    Q_OBJECT
public:
    explicit frmChoseLanguage(FormRegistry &registry);

    // Controls, valid while loaded.
    QLabel *Label1() const { return m_label1; }
    ClickableLabel *Label2() const { return m_label2; }
    ClickableLabel *Label3() const { return m_label3; }
    ClickableLabel *Label4() const { return m_label4; }
    ClickableLabel *Label5() const { return m_label5; }

    // Event procedures.
    void Label2_Click();
    void Label3_Click();
    void Label5_Click();
    /// Continue.
    void Label4_Click();

    /// The language the captions show as picked, by the rule Continue uses.
    std::optional<Language> pickedLanguage() const;

protected:
    QWidget *createWindow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPick(Language language);

    QLabel *m_label1 = nullptr;
    ClickableLabel *m_label2 = nullptr;
    ClickableLabel *m_label3 = nullptr;
    ClickableLabel *m_label4 = nullptr;
    ClickableLabel *m_label5 = nullptr;
};

} // namespace orvana
