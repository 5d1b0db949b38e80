/*
 * Implements the settings dialog form. createWindow builds every control into fixed arrays indexed
 * from 1 (slot 0 stays empty), sets the Tab chain and connects the handlers. Form_Load then fills
 * the controls from the settings store and places the window, and Form_Unload nulls every pointer.
 * The animation check box, the speed slider and Standard Skin write to the store at once, the rest
 * is written in one transaction on OK, and both OK and Cancel reload the main window before hiding
 * the dialog. Resolution changes go through the DisplayModes service and then move the window back
 * onto the switched output.
 */
#include "FrmSettings.h"

#include "DialogService.h"
#include "DisplayModes.h"
#include "FormRegistry.h"
#include "ModLanguage.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "Values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvana {
namespace {

// Where nothing is stored the main window moves its dots every 10 ms; the slider starts
// there so that it shows what the user sees.
constexpr int kSliderStart = 10;

// Names the widget and hands back the same pointer, so a control can be created, named and stored
// in a slot within one expression.
template <class T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Reads a caption from the store's language section for the given key.
QString language(const SettingsStore &store, const char *key)
{
    return store.GetSetting(kApplication, keys::SectionLanguage, key);
}

} // namespace

frmSettings::frmSettings(FormRegistry &registry, DisplayModes &displayModes)
    : Form(registry, QStringLiteral("frmSettings")), m_displayModes(displayModes)
{}

// The order here must match the size table in Command5_Click, which pairs each text with its size
// by index.
QStringList frmSettings::resolutions()
{
    return {QStringLiteral("640 * 480"), QStringLiteral("800 * 600"), QStringLiteral("1024 * 768"),
            QStringLiteral("1152 * 864"), QStringLiteral("1280 * 1024")};
}

// Each accessor returns null outside its slot range. It also returns null while the form is
// unloaded, because Form_Unload clears every slot.
QGroupBox *frmSettings::Frame(int n) const
{
    return n >= 1 && n <= 6 ? m_frames[n] : nullptr;
}

QLabel *frmSettings::Label(int n) const
{
    return n >= 1 && n <= 7 ? m_labels[n] : nullptr;
}

QLineEdit *frmSettings::Text(int n) const
{
    return n >= 1 && n <= 4 ? m_texts[n] : nullptr;
}

QRadioButton *frmSettings::Option(int n) const
{
    return n >= 1 && n <= 3 ? m_options[n] : nullptr;
}

QCheckBox *frmSettings::Check(int n) const
{
    return n >= 1 && n <= 3 ? m_checks[n] : nullptr;
}

QPushButton *frmSettings::Command(int n) const
{
    return n >= 1 && n <= 8 ? m_commands[n] : nullptr;
}

QWidget *frmSettings::createWindow()
{
    // A dialog window: Enter presses the focused button, else the default one (OK).
    auto *window = new QDialog;
    window->setWindowTitle(QStringLiteral("Settings, Brivani"));

    // Each lambda creates a control parented to the window, names it after its kind and slot (such
    // as "Frame2"), stores it in that slot and returns it for the layout.
    auto frame = [&](int n, const QString &caption) {
        return m_frames[n] =
                   named(new QGroupBox(caption, window), QStringLiteral("Frame%1").arg(n));
    };
    auto label = [&](int n, const QString &caption) {
        return m_labels[n] = named(new QLabel(caption, window), QStringLiteral("Label%1").arg(n));
    };
    auto text = [&](int n, const QString &initial) {
        return m_texts[n] = named(new QLineEdit(initial, window), QStringLiteral("Text%1").arg(n));
    };
    auto command = [&](int n, const QString &caption) {
        auto *button = named(new QPushButton(caption, window), QStringLiteral("Command%1").arg(n));
        // With autoDefault set, Enter presses whichever of these buttons has focus instead of the
        // default button.
        button->setAutoDefault(true);
        return m_commands[n] = button;
    };
    auto check = [&](int n, const QString &caption) {
        return m_checks[n] =
                   named(new QCheckBox(caption, window), QStringLiteral("Check%1").arg(n));
    };

    // Created in the order Tab walks them: the left column, then the right, then OK, Cancel.
    QGroupBox *startup = frame(2, QStringLiteral("Startup"));
    label(1, QStringLiteral("Start page:"));
    text(1, QStringLiteral("Address"));
    auto *startupGrid = new QGridLayout(startup);
    startupGrid->addWidget(m_labels[1], 0, 0);
    startupGrid->addWidget(m_texts[1], 0, 1);
    startupGrid->setColumnStretch(1, 1);

    QGroupBox *languages = frame(1, QStringLiteral("Language / Sprache / Språk "));
    auto *languageRow = new QHBoxLayout(languages);
    const Language picks[] = {Language::English, Language::Svenska, Language::Deutsch};
    // Option n maps to picks[n - 1]: 1 is English, 2 is Svenska and 3 is Deutsch. Command1_Click
    // relies on this same mapping.
    for (int n = 1; n <= 3; ++n) {
        m_options[n] = named(new QRadioButton(modLanguage::languageName(picks[n - 1]), window),
                             QStringLiteral("Option%1").arg(n));
        languageRow->addWidget(m_options[n]);
    }
    languageRow->addStretch(1);

    QGroupBox *postrel = frame(3, QStringLiteral("Postrel"));
    auto *postrelGrid = new QGridLayout(postrel);
    const QString postrelLabels[] = {QStringLiteral("Mail Server:"),
                                     QStringLiteral("Your email address:"),
                                     QStringLiteral("Your name:")};
    // Labels and text boxes 2 to 4 go into grid rows 0 to 2.
    for (int n = 2; n <= 4; ++n) {
        postrelGrid->addWidget(label(n, postrelLabels[n - 2]), n - 2, 0);
        postrelGrid->addWidget(text(n, QString()), n - 2, 1);
    }
    postrelGrid->setColumnStretch(1, 1);

    QGroupBox *screen = frame(4, QStringLiteral("Screen settings"));
    label(7, QStringLiteral("Screen res:"));
    m_combo1 = named(new QComboBox(window), QStringLiteral("Combo1"));
    m_combo1->setEditable(true);
    // Whatever is typed stays a text to compare; Enter must not add it to the list.
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    // This placeholder text is replaced by the first resolution each time Form_Load runs.
    m_combo1->setEditText(QStringLiteral("Combo1"));
    command(5, QStringLiteral("Ok"));
    auto *screenGrid = new QGridLayout(screen);
    screenGrid->addWidget(m_labels[7], 0, 0, 1, 2);
    screenGrid->addWidget(m_combo1, 1, 0);
    screenGrid->addWidget(m_commands[5], 1, 1);
    screenGrid->setColumnStretch(0, 1);

    QGroupBox *browse = frame(5, QStringLiteral("Browser Settings"));
    auto *browseColumn = new QVBoxLayout(browse);
    browseColumn->addWidget(check(1, QStringLiteral("Read from Temporary Internet Files")));
    browseColumn->addWidget(check(2, QStringLiteral("Write to Temporary Internet Files")));

    QGroupBox *skin = frame(6, QStringLiteral("Skin Settings"));
    auto *skinColumn = new QVBoxLayout(skin);
    skinColumn->addWidget(check(3, QStringLiteral("Animations on/off")));
    skinColumn->addWidget(label(5, QStringLiteral("Animation Speed (lower is faster):")));
    m_slider1 = named(new QSlider(Qt::Horizontal, window), QStringLiteral("Slider1"));
    // Form_Load accepts a stored speed only within this same 1 to 200 range.
    m_slider1->setRange(1, 200);
    m_slider1->setValue(kSliderStart);
    m_slider1->setPageStep(10);
    m_slider1->setTickPosition(QSlider::TicksBelow);
    m_slider1->setTickInterval(20);
    // Form_Load never changes label 5's caption, so the slider's accessible name and buddy are set
    // once, here.
    m_slider1->setAccessibleName(m_labels[5]->text());
    m_labels[5]->setBuddy(m_slider1);
    skinColumn->addWidget(m_slider1);
    auto *skinButtons = new QHBoxLayout;
    skinButtons->addWidget(command(2, QStringLiteral("Load Skin")));
    skinButtons->addWidget(command(3, QStringLiteral("Standard Skin")));
    skinColumn->addLayout(skinButtons);

    auto *tools = new QHBoxLayout;
    tools->addWidget(command(7, QStringLiteral("Email checker")));
    tools->addWidget(command(8, QStringLiteral("SystemSettings")));
    // Created now so that it takes its place in the Tab order; it is added to the right column
    // further down.
    command(6, QStringLiteral("Återställ Orvana Orginalkonfiguration"));

    // OK is what Enter presses when focus is not on another auto-default button.
    command(1, QStringLiteral("OK"))->setDefault(true);
    command(4, QStringLiteral("Cancel"));

    auto *left = new QVBoxLayout;
    for (QGroupBox *group : {startup, languages, postrel, screen})
        left->addWidget(group);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(browse);
    right->addWidget(skin);
    right->addLayout(tools);
    right->addWidget(m_commands[6]);
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(m_commands[1]);
    closing->addWidget(m_commands[4]);
    auto *whole = new QVBoxLayout(window);
    whole->addLayout(columns);
    whole->addLayout(closing);
    // The window takes the size its captions need, in whichever language they come, and
    // keeps it: nothing is ever cut off, and at 640 by 480 it still fits on the screen.
    whole->setSizeConstraint(QLayout::SetFixedSize);

    // Each consecutive pair is chained. A control added to the dialog joins the Tab walk only if
    // it is inserted into this list.
    QWidget *order[] = {m_texts[1],    m_options[1],  m_options[2],  m_options[3],  m_texts[2],
                        m_texts[3],    m_texts[4],    m_combo1,      m_commands[5], m_checks[1],
                        m_checks[2],   m_checks[3],   m_slider1,     m_commands[2], m_commands[3],
                        m_commands[7], m_commands[8], m_commands[6], m_commands[1], m_commands[4]};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    m_texts[1]->setFocus();

    // clicked fires only on user action, not on the setChecked calls in Form_Load, so loading
    // never writes the setting back.
    connect(m_checks[3], &QCheckBox::clicked, this, &frmSettings::Check3_Click);
    // The speed is written when it settles: every step of the keyboard or a click on the
    // groove, and a drag once, where it is let go.
    connect(m_slider1, &QSlider::valueChanged, this, [this] {
        // m_loading stops Form_Load's own setValue from saving the value it just read. While a
        // drag is in progress, changes are ignored, and sliderReleased saves once when the slider
        // is let go.
        if (!m_loading && !m_slider1->isSliderDown())
            Slider1_Change();
    });
    connect(m_slider1, &QSlider::sliderReleased, this, &frmSettings::Slider1_Change);
    connect(m_commands[1], &QPushButton::clicked, this, &frmSettings::Command1_Click);
    connect(m_commands[2], &QPushButton::clicked, this, &frmSettings::Command2_Click);
    connect(m_commands[3], &QPushButton::clicked, this, &frmSettings::Command3_Click);
    connect(m_commands[4], &QPushButton::clicked, this, &frmSettings::Command4_Click);
    connect(m_commands[5], &QPushButton::clicked, this, &frmSettings::Command5_Click);
    connect(m_commands[6], &QPushButton::clicked, this, &frmSettings::Command6_Click);
    connect(m_commands[7], &QPushButton::clicked, this, &frmSettings::Command7_Click);
    connect(m_commands[8], &QPushButton::clicked, this, &frmSettings::Command8_Click);
    return window;
}

void frmSettings::Form_Load()
{
    m_loading = true;
    SettingsStore &s = store();
    auto get = [&s](const char *section, const char *key, const QString &fallback = QString()) {
        return s.GetSetting(kApplication, section, key, fallback);
    };

    // Clearing first keeps a repeated load from listing the resolutions twice.
    m_combo1->clear();
    m_combo1->addItems(resolutions());
    m_combo1->setEditText(resolutions().first());

    m_frames[2]->setTitle(language(s, keys::LanguageStartpage));
    m_frames[2]->setTitle(language(s, keys::LanguageSettingsStartup));
    m_labels[1]->setText(language(s, keys::LanguageSettingsStartPage));
    m_texts[1]->setText(get(keys::SectionStartup, keys::StartupStartpage));
    m_labels[2]->setText(language(s, keys::LanguageFrmPostrelServer));
    // A server that has never been stored shows the placeholder "Server:". Command1_Click compares
    // against the same fallback, so leaving it untouched writes nothing.
    m_texts[2]->setText(get(keys::SectionPostrel, keys::PostrelServer, QStringLiteral("Server:")));
    m_labels[3]->setText(language(s, keys::LanguageFrmPostrelEmail));
    m_texts[3]->setText(get(keys::SectionPostrel, keys::PostrelEmail));
    m_labels[4]->setText(language(s, keys::LanguageFrmPostrelName));
    m_texts[4]->setText(get(keys::SectionPostrel, keys::PostrelName));
    m_frames[4]->setTitle(language(s, keys::LanguageSettingsScreenSet));
    m_labels[7]->setText(language(s, keys::LanguageSettingsScreenRes));
    m_commands[2]->setText(language(s, keys::LanguageSettingsLoadSkin));
    m_commands[3]->setText(language(s, keys::LanguageSettingsStdSkin));
    m_commands[6]->setText(language(s, keys::LanguageSettingsReset));
    // Each box is known to assistive technology by the caption shown beside it.
    for (int n = 1; n <= 4; ++n) {
        m_texts[n]->setAccessibleName(m_labels[n]->text());
        m_labels[n]->setBuddy(m_texts[n]);
    }
    m_combo1->setAccessibleName(m_labels[7]->text());
    m_labels[7]->setBuddy(m_combo1);

    // Only an exact "No" clears these boxes; a missing value leaves them checked.
    m_checks[1]->setChecked(get(keys::SectionBrowse, keys::BrowseReadCache) != QLatin1String("No"));
    m_checks[2]->setChecked(get(keys::SectionBrowse, keys::BrowseWriteCache) !=
                            QLatin1String("No"));

    // Only an exact "off" turns the animation box off. Any other value, or none at all, turns it
    // on.
    if (get(keys::SectionSettings, keys::SettingsAni) == QLatin1String("off")) {
        m_checks[3]->setChecked(false);
    } else {
        // A speed that is no whole number of 1 to 200 after rounding leaves the slider alone.
        if (auto speed = parseNumber(get(keys::SectionSettings, keys::SettingsSpeed))) {
            // For example, "12.6" rounds to 13 and moves the slider there. "250", or text that
            // does not parse, leaves the slider where it was.
            const double whole = std::nearbyint(*speed);
            if (whole >= m_slider1->minimum() && whole <= m_slider1->maximum())
                m_slider1->setValue(int(whole));
        }
        m_checks[3]->setChecked(true);
    }
    // Cleared before placement, so slider changes the user makes from here on are saved.
    m_loading = false;

    // Uses the screen under the main window's last centre, or else the primary screen. If neither
    // exists, the window is not moved.
    if (QScreen *screen = m_placeNear ? QGuiApplication::screenAt(*m_placeNear) : nullptr;
        screen || (screen = QGuiApplication::primaryScreen())) {
        // Sizing first means the frame below uses the fixed, laid-out size.
        window()->adjustSize();
        const QRect area = screen->availableGeometry();
        QRect frame(QPoint(), window()->size());
        // The window is centred on the main window's former centre when that point lies on the
        // screen, otherwise on the screen's centre. Only the left and top edges are then kept
        // inside the available area.
        frame.moveCenter(m_placeNear && area.contains(*m_placeNear) ? *m_placeNear : area.center());
        window()->move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
    }
}

void frmSettings::Form_Unload()
{
    // The controls go with the window; nothing may reach them until the next load.
    std::fill(std::begin(m_frames), std::end(m_frames), nullptr);
    std::fill(std::begin(m_labels), std::end(m_labels), nullptr);
    std::fill(std::begin(m_texts), std::end(m_texts), nullptr);
    std::fill(std::begin(m_options), std::end(m_options), nullptr);
    std::fill(std::begin(m_checks), std::end(m_checks), nullptr);
    std::fill(std::begin(m_commands), std::end(m_commands), nullptr);
    m_combo1 = nullptr;
    m_slider1 = nullptr;
}

void frmSettings::openFromMenu()
{
    // No Unload happens here, so a dialog that is only hidden comes back with the values it was
    // left with.
    unloadMain();
    Show();
}

void frmSettings::openFresh()
{
    unloadMain();
    // Unloading before loading throws away whatever the previous session left in the controls.
    Unload();
    Load();
    Show();
}

void frmSettings::unloadMain()
{
    // Records the main window's centre before unloading it, so Form_Load can open the dialog
    // there. If the main window is not loaded, the previously recorded point is kept.
    if (Form *main = registry().find(QStringLiteral("frmMain")); main && main->isLoaded()) {
        m_placeNear = main->window()->geometry().center();
        main->Unload();
    }
}

void frmSettings::recreateMain()
{
    Form *main = registry().find(QStringLiteral("frmMain"));
    if (!main)
        return;
    // The main window is unloaded even when already loaded, so its load reads the latest settings.
    main->Unload();
    main->Load();
    main->Show();
}

void frmSettings::openForm(const QString &name)
{
    // A name not in the registry does nothing.
    if (Form *form = registry().find(name))
        form->Show();
}

void frmSettings::Check3_Click()
{
    // Every handler that touches a control checks isLoaded first, because the pointers are null
    // after unload.
    if (!isLoaded())
        return;
    store().SaveSetting(kApplication, keys::SectionSettings, keys::SettingsAni,
                        m_checks[3]->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
}

void frmSettings::Slider1_Change()
{
    if (!isLoaded())
        return;
    // The speed is stored as a whole-number string, which Form_Load parses back.
    store().SaveSetting(kApplication, keys::SectionSettings, keys::SettingsSpeed,
                        QString::number(m_slider1->value()));
}

void frmSettings::Command1_Click()
{
    if (!isLoaded())
        return;
    SettingsStore &s = store();
    // One transaction: a store that refuses part of it keeps what it had (and says so through
    // its own problem reporter), rather than half of the dialog's values.
    s.runTransaction([&] {
        auto put = [&s](const char *section, const char *key, const QString &value) {
            s.SaveSetting(kApplication, section, key, value);
        };
        // A text box is written only when it differs from the stored value, or from the fallback
        // when nothing is stored. For example, an untouched "Server:" with no stored server writes
        // nothing. The cache check boxes are always written.
        auto putChanged = [&s, &put](const char *section, const char *key, const QString &value,
                                     const QString &fallback) {
            if (value != s.GetSetting(kApplication, section, key, fallback))
                put(section, key, value);
        };
        const auto yesNo = [](const QCheckBox *box) {
            return box->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No");
        };
        put(keys::SectionBrowse, keys::BrowseReadCache, yesNo(m_checks[1]));
        put(keys::SectionBrowse, keys::BrowseWriteCache, yesNo(m_checks[2]));
        putChanged(keys::SectionStartup, keys::StartupStartpage, m_texts[1]->text(), QString());
        putChanged(keys::SectionPostrel, keys::PostrelServer, m_texts[2]->text(),
                   QStringLiteral("Server:"));
        putChanged(keys::SectionPostrel, keys::PostrelEmail, m_texts[3]->text(),
                   QStringLiteral("Email:"));
        putChanged(keys::SectionPostrel, keys::PostrelName, m_texts[4]->text(),
                   QStringLiteral("Namn:"));
        // The three radio buttons share a parent and so exclude one another, meaning at most one
        // reset runs. With none selected, the stored language is left alone.
        if (m_options[1]->isChecked())
            modLanguage::ResetToLanguage(s, Language::English);
        if (m_options[2]->isChecked())
            modLanguage::ResetToLanguage(s, Language::Svenska);
        if (m_options[3]->isChecked())
            modLanguage::ResetToLanguage(s, Language::Deutsch);
    });
    // The main window is recreated after the transaction, so it reads the values just written. The
    // dialog is then hidden, not unloaded.
    recreateMain();
    Hide();
}

void frmSettings::Command2_Click()
{
    openForm(QStringLiteral("frmLoadSkin"));
}

void frmSettings::Command3_Click()
{
    // Written at once; this setting does not wait for OK.
    store().SaveSetting(kApplication, keys::SectionSkins, keys::SkinsVald,
                        QStringLiteral("Standard"));
}

void frmSettings::Command4_Click()
{
    if (!isLoaded())
        return;
    recreateMain();
    Hide();
}

void frmSettings::Command5_Click()
{
    if (!isLoaded())
        return;
    // The rows line up with resolutions() by index. The text must match an entry exactly: "800 *
    // 600" switches the display, while "800x600" does nothing.
    static const std::pair<float, float> sizes[] = {
        {640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}};
    const QStringList texts = resolutions();
    const QString typed = m_combo1->currentText();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (typed == texts.at(i)) {
            ChangeScreenRes(sizes[i].first, sizes[i].second);
            return;
        }
    }
}

void frmSettings::Command6_Click()
{
    // Without a chooser to lead back, the reset would leave no window at all.
    Form *chooser = registry().find(QStringLiteral("frmChoseLanguage"));
    if (!isLoaded() || !chooser)
        return;
    // The first-start flag is written first. The chooser is then loaded and shown before this
    // dialog is unloaded, so some window stays on screen throughout.
    store().SaveSetting(kApplication, keys::SectionFirstStart, keys::FirstStartStartad,
                        QStringLiteral("Nej"));
    chooser->Load();
    Hide();
    chooser->Show();
    Unload();
}

void frmSettings::Command7_Click()
{
    openForm(QStringLiteral("frmEChecker"));
}

void frmSettings::Command8_Click()
{
    openForm(QStringLiteral("frmSystemSettings"));
}

void frmSettings::ChangeScreenRes(float width, float height)
{
    // Each side is rounded to the nearest whole pixel, so 799.6 becomes 800.
    const QSize size(int(std::nearbyint(width)), int(std::nearbyint(height)));
    // Without a window, the primary screen is used. With no screen at all, an empty name is passed
    // to the service.
    QScreen *screen = window() ? window()->screen() : QGuiApplication::primaryScreen();
    const DisplayModes::Outcome outcome =
        m_displayModes.switchTo(screen ? screen->name() : QString(), size);
    // Any outcome other than Switched shows a message and leaves the window where it is.
    if (outcome.result != DisplayModes::Result::Switched) {
        dialogs().messageBox(window(),
                             QStringLiteral("This display cannot switch to %1 × %2.")
                                 .arg(size.width())
                                 .arg(size.height()),
                             DialogService::Icon::Information, QStringLiteral("Screen settings"));
        return;
    }
    keepOnOutput(outcome.outputGeometry);
}

void frmSettings::keepOnOutput(const QRect &outputGeometry)
{
    QWidget *w = window();
    if (!w || !outputGeometry.isValid())
        return;
    // The switch is in the screen's own pixels; the window is placed in Qt's.
    const qreal ratio = w->devicePixelRatioF() > 0 ? w->devicePixelRatioF() : 1.0;
    const QRect area(
        QPoint(qRound(outputGeometry.x() / ratio), qRound(outputGeometry.y() / ratio)),
        QSize(qRound(outputGeometry.width() / ratio), qRound(outputGeometry.height() / ratio)));
    const QRect frame = w->frameGeometry();
    // A frame that already fits is left in place. Otherwise each coordinate is clamped into the
    // area. For example, in an area 1280 wide, a frame 900 wide at x = 600 moves to x = 380. When
    // the frame is larger than the area, std::max pins it to the left or top edge.
    if (!area.contains(frame)) {
        QPoint place = frame.topLeft();
        place.setX(std::clamp(place.x(), area.left(),
                              std::max(area.left(), area.right() + 1 - frame.width())));
        place.setY(std::clamp(place.y(), area.top(),
                              std::max(area.top(), area.bottom() + 1 - frame.height())));
        w->move(place);
    }
    // The window is raised and activated whether or not it moved.
    w->raise();
    w->activateWindow();
}

bool frmSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window()) {
        // The close box and Escape are Cancel: the main window must come back either way.
        if (event->type() == QEvent::Close) {
            // The close event is ignored so the window stays; Command4_Click hides it and brings
            // the main window back.
            event->ignore();
            Command4_Click();
            return true;
        }
        // Only a bare Escape counts as Cancel; Escape with any modifier passes on.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            Command4_Click();
            return true;
        }
    }
    // All other events, and events for other objects, go to the base class.
    return Form::eventFilter(watched, event);
}

} // namespace orvana
