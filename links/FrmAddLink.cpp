/*
 * Lets the user pick one of four quick-link buttons, edit its caption and address, and on OK
 * relabel the matching label in the main window and store both values in the links section.
 * createWindow builds four number cells, each a clickable label with an Outline over it, plus two
 * boxes and OK. Form_Load translates the captions, prefills the address from the main window's
 * address box and starts a timer that moves the highlight colour round the four outlines. A pick
 * stops that timer, loads the stored caption and address and records the pick in m_selected, which
 * Command1_Click needs before it saves and unloads.
 */
#include "FrmAddLink.h"

#include "AddressBox.h"
#include "ClickableLabel.h"
#include "FormRegistry.h"
#include "FrmMain.h"
#include "SettingKeys.h"
#include "SettingsStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orvana {
namespace {

// A rectangle outline around a number, in one colour.
class Outline : public QWidget
{
public:
    Outline(const QColor &colour, QWidget *parent) : QWidget(parent), m_colour(colour)
    {
        // The outline sits above the number label in the same cell; letting mouse events through
        // means a click on the cell still reaches the label.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour)
    {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(m_colour, 2));
        // Shrinking the rectangle by one pixel on each side keeps the 2-pixel pen, which is
        // centred on the path, inside the widget.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }

private:
    QColor m_colour;
};

// The main window's quick-link label of button N (1 to 4).
constexpr int kLinkLabels[] = {2, 1, 3, 4};

} // namespace

frmAddLink::frmAddLink(FormRegistry &registry) : Form(registry, QStringLiteral("frmAddLink")) {}

QWidget *frmAddLink::createWindow()
{
    auto *window = new QWidget;
    window->setWindowTitle(QStringLiteral("Add link, Orvana"));
    m_label1 = new QLabel(QStringLiteral("New address to link button:"), window);
    m_label1->setObjectName(QStringLiteral("Label1"));

    auto *picks = new QHBoxLayout;
    const QColor orange(255, 128, 0);
    for (int n = 1; n <= 4; ++n) {
        auto *cell = new QWidget(window);
        cell->setFixedSize(40, 32);
        auto *label = new ClickableLabel(QString::number(n), cell);
        // Object names run Label2 to Label5 for numbers 1 to 4, leaving Label1 to the heading.
        label->setObjectName(QStringLiteral("Label%1").arg(n + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(cell->rect());
        label->setFocusPolicy(Qt::StrongFocus);
        label->setCursor(Qt::PointingHandCursor);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        // Outline 2 starts black and the rest orange; Form_Load reads outlines 1 and 2 back as the
        // highlight and normal colours.
        auto *shape = new Outline(n == 2 ? QColor(Qt::black) : orange, cell);
        shape->setObjectName(QStringLiteral("Shape%1").arg(n));
        shape->setGeometry(cell->rect());
        m_picks[std::size_t(n - 1)] = label;
        m_shapes[std::size_t(n - 1)] = shape;
        connect(label, &ClickableLabel::clicked, this, [this, n] { pickClick(n); });
        picks->addWidget(cell);
    }
    picks->addStretch();

    m_label6 = new QLabel(QStringLiteral("Link button text:"), window);
    m_label6->setObjectName(QStringLiteral("Label6"));
    m_text1 = new QLineEdit(window);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_label6->setBuddy(m_text1);
    m_label7 = new QLabel(QStringLiteral("Link URL:"), window);
    m_label7->setObjectName(QStringLiteral("Label7"));
    m_text2 = new QLineEdit(window);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_label7->setBuddy(m_text2);
    m_command1 = new QPushButton(QStringLiteral("OK"), window);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setDefault(true);
    connect(m_command1, &QPushButton::clicked, this, &frmAddLink::Command1_Click);
    // Enter in either box is OK, as in any dialog.
    connect(m_text1, &QLineEdit::returnPressed, this, &frmAddLink::Command1_Click);
    connect(m_text2, &QLineEdit::returnPressed, this, &frmAddLink::Command1_Click);

    auto *layout = new QVBoxLayout(window);
    layout->addWidget(m_label1);
    layout->addLayout(picks);
    auto *boxes = new QGridLayout;
    boxes->addWidget(m_label6, 0, 0);
    boxes->addWidget(m_text1, 0, 1);
    boxes->addWidget(m_label7, 1, 0);
    boxes->addWidget(m_text2, 1, 1);
    boxes->setColumnMinimumWidth(1, 260);
    layout->addLayout(boxes);
    layout->addWidget(m_command1, 0, Qt::AlignRight);

    // Ticks every 110 ms, so the highlight makes a full round of the four numbers in 440 ms;
    // Form_Load starts it.
    m_timer1 = new QTimer(window);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(110);
    connect(m_timer1, &QTimer::timeout, this, &frmAddLink::Timer1_Timer);
    return window;
}

QColor frmAddLink::Shape(int n) const
{
    // An invalid colour comes back for a number outside 1 to 4, an absent outline or an unloaded
    // form.
    if (n < 1 || n > 4 || !m_shapes[std::size_t(n - 1)] || !isLoaded())
        return {};
    return static_cast<Outline *>(m_shapes[std::size_t(n - 1)])->colour();
}

void frmAddLink::colourShape(int n, const QColor &colour)
{
    static_cast<Outline *>(m_shapes[std::size_t(n - 1)])->setColour(colour);
}

void frmAddLink::Form_Load()
{
    // Each load starts unpicked with the highlight on number 1, matching m_chase.
    m_selected = QStringLiteral("0");
    m_highlight = Shape(1);
    m_normal = Shape(2);
    m_picked = false;
    m_chase = 1;
    colourShape(1, m_highlight);
    for (int n = 2; n <= 4; ++n)
        colourShape(n, m_normal);

    const auto text = [this](const char *key) {
        return store().GetSetting(kApplication, keys::SectionLanguage, key);
    };
    window()->setWindowTitle(text(keys::LanguageFrmAddlinkCaption));
    m_label1->setText(text(keys::LanguageFrmAddlinkNewaddress));
    m_label6->setText(text(keys::LanguageFrmAddlinkLinkbutton));
    m_label7->setText(text(keys::LanguageFrmAddlinkLink));
    m_command1->setText(text(keys::LanguageFrmAddlinkContinue));
    // Boxes are named by their labels as shown, for screen readers.
    m_text1->setAccessibleName(m_label6->text());
    m_text2->setAccessibleName(m_label7->text());

    // The address box starts with the main window's current address; a later pick replaces it with
    // the stored one.
    if (auto *main = registry().get<frmMain>(); main && main->cboAddress())
        m_text2->setText(main->cboAddress()->currentText());
    m_timer1->start();
}

void frmAddLink::Timer1_Timer()
{
    if (!isLoaded() || m_picked)
        return;
    colourShape(m_chase, m_normal);
    // Steps 1 to 2, 2 to 3, 3 to 4 and 4 back to 1.
    m_chase = m_chase % 4 + 1;
    colourShape(m_chase, m_highlight);
}

void frmAddLink::pickClick(int n)
{
    if (!isLoaded() || n < 1 || n > 4)
        return;
    for (int i = 1; i <= 4; ++i)
        colourShape(i, i == n ? m_highlight : m_normal);
    // The chase has done its work once the user has picked: no more ticks while the
    // editor stays open.
    m_timer1->stop();
    m_picked = true;
    m_selected = QString::number(n);
    const auto get = [this](const char *key) {
        return store().GetSetting(kApplication, keys::SectionLinks, key);
    };
    // Both boxes are refilled from the store on every pick, so edits typed before switching
    // buttons are lost.
    m_text1->setText(get(keys::LinkCaption[n - 1]));
    m_text2->setText(get(keys::LinkAddress[n - 1]));
}

void frmAddLink::Command1_Click()
{
    if (!isLoaded())
        return;
    bool ok = false;
    // m_selected is "0" until a pick, so toInt gives 0 and the range check keeps the window open.
    const int n = m_selected.toInt(&ok);
    if (!ok || n < 1 || n > 4)
        return; // nothing picked: the window stays
    const QString caption = m_text1->text();
    const QString address = m_text2->text();
    // The store is written even when the main window is not loaded; its label is only updated when
    // it is.
    if (auto *main = registry().get<frmMain>(); main && main->isLoaded()) {
        ClickableLabel *label = main->Label(kLinkLabels[n - 1]);
        label->setText(caption);
        // The address rides on the label as its "Tag" property, next to the visible caption.
        label->setProperty("Tag", address);
    }
    SettingsStore &s = store();
    s.SaveSetting(kApplication, keys::SectionLinks, keys::LinkCaption[n - 1], caption);
    s.SaveSetting(kApplication, keys::SectionLinks, keys::LinkAddress[n - 1], address);
    Unload();
}

} // namespace orvana
