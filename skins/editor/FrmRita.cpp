/*
 * Builds and runs the skin editor window: one canvas per skin picture, a tool box, and a save
 * panel for choosing a folder. canvases() and swatches() are static tables keyed by picture
 * number. createWindow() stores the widgets it builds in arrays indexed by that number, and
 * canvas(), swatch(), captionOf() and Command() read them back, returning null while the form is
 * not loaded. Tool buttons set a tool name in m_tool, and each canvas's mouse signals go to
 * Picture_MouseDown, Picture_MouseMove and Picture_MouseUp, which act on that name with the colour
 * in m_pen. Save writes the canvases as skin bitmaps into the listed folder, and Load fills them
 * from a skin folder.
 */
#include "FrmRita.h"

#include "DialogService.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "PictureBox.h"
#include "SkinBitmap.h"
#include "SkinCanvas.h"
#include "SkinFolder.h"
#include "SkinLoadScope.h"
#include "StatusBar.h"
#include "Twips.h"
#include "Values.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cerrno>
#include <sys/stat.h>

namespace orvana {
namespace {

const QColor kWindowColour(0x00, 0x00, 0x40);    // 0x00400000, dark blue
const QColor kSavePanelColour(0x80, 0x00, 0x00); // 0x00000080, dark red
constexpr quint32 kSystemWindowColour = 0x80000005;

const QString kTitle = QStringLiteral("ERROR!!!");

// Falls back to white when the stored value yields no colour.
QColor systemWindowColour()
{
    return colourFromStored(kSystemWindowColour).value_or(QColor(Qt::white));
}

// Stored values keep red in the low byte: the orange swatch 0x000080FF gives red 255, green 128,
// blue 0.
QColor fromStored(quint32 value)
{
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

// Controls with text of their own keep the system's colours on the editor's dark panels.
void keepSystemColours(QWidget *widget)
{
    // Setting every role to its own value marks each one as explicitly set, so the widget stops
    // inheriting the dark panel palette from its parent.
    QPalette own = QApplication::palette(widget);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            own.setBrush(group, r, own.brush(group, r));
        }
    widget->setPalette(own);
}

void paintPanel(QWidget *widget, const QColor &background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::white);
    widget->setPalette(palette);
    // Without auto-fill the window or group box would not paint its background colour.
    widget->setAutoFillBackground(true);
}

} // namespace

// Each row holds the picture number, the caption, the size in twips, the skin file, and whether
// Save writes the picture even when it is untouched.
const std::array<frmRita::CanvasInfo, 16> &frmRita::canvases()
{
    // The three pictures the editor always writes come first, then the others in the order
    // they are laid out.
    static const std::array<CanvasInfo, 16> table = {{
        {1, "Menu", 1200, 2625, SkinPicture::Menu, true},
        {17, "Shortcut Menu", 375, 4575, SkinPicture::Pager, true},
        {15, "Shortcut Item Normal", 1575, 495, SkinPicture::PgrItem, true},
        {14, "Menu Items", 1200, 480, SkinPicture::MenuItem, false},
        {16, "Menu Item Selected", 615, 495, SkinPicture::PgrItemB, false},
        {24, "Fast Links", 1575, 375, SkinPicture::Link, false},
        {25, "\"Add button\"", 735, 735, SkinPicture::Add, false},
        {19, "<--", 375, 375, SkinPicture::Bak, false},
        {21, "-->", 375, 375, SkinPicture::Fram, false},
        {20, "Stop", 375, 375, SkinPicture::Stop, false},
        {22, "Refresh", 375, 375, SkinPicture::Ref, false},
        {23, "Home", 375, 375, SkinPicture::Home, false},
        {18, "Navigate Menu", 2535, 375, SkinPicture::Control, false},
        {27, "Dot1", 255, 255, SkinPicture::AdrDot1, false},
        {28, "Dot2", 255, 255, SkinPicture::AdrDot2, false},
        {26, "Navigate Menu", 5295, 135, SkinPicture::AdrBar, false},
    }};
    return table;
}

// Swatch numbers match the Picture object names; colours are stored with red in the low byte and
// decoded by fromStored().
const std::array<frmRita::SwatchInfo, 10> &frmRita::swatches()
{
    static const std::array<SwatchInfo, 10> table = {{
        {5, 0x00000000, "black"},
        {8, 0x00FFFFFF, "white"},
        {6, 0x000000FF, "red"},
        {2, 0x000080FF, "orange"},
        {3, 0x0000FFFF, "yellow"},
        {4, 0x0000FF00, "green"},
        {10, 0x00FFFF00, "cyan"},
        {11, 0x00FF0000, "blue"},
        {13, 0x00FF00FF, "magenta"},
        {12, 0x00808080, "grey"},
    }};
    return table;
}

frmRita::frmRita(FormRegistry &registry) : Form(registry, QStringLiteral("frmRita")) {}

frmRita::~frmRita() = default;

SkinCanvas *frmRita::canvas(int n) const
{
    // The picture number is the index, so slots for numbers that no canvas uses stay null after
    // createWindow().
    return isLoaded() && n >= 0 && n < int(m_canvases.size()) ? m_canvases.at(std::size_t(n))
                                                              : nullptr;
}

PictureBox *frmRita::swatch(int n) const
{
    return isLoaded() && n >= 0 && n < int(m_swatches.size()) ? m_swatches.at(std::size_t(n))
                                                              : nullptr;
}

QLabel *frmRita::captionOf(int n) const
{
    return isLoaded() && n >= 0 && n < int(m_captions.size()) ? m_captions.at(std::size_t(n))
                                                              : nullptr;
}

QPushButton *frmRita::Command(int n) const
{
    // Starts at 1 because slot 0 holds no button; Paint and Erase are kept in their own members
    // instead.
    return isLoaded() && n >= 1 && n < int(m_commands.size()) ? m_commands.at(std::size_t(n))
                                                              : nullptr;
}

QColor frmRita::barColour() const
{
    // Picture9 shows the chosen colour, and the fill tool takes its colour from here.
    return m_picture9 ? m_picture9->backgroundColour() : QColor();
}

QWidget *frmRita::createWindow()
{
    // Clearing the arrays first leaves every unused number null, and the accessors' null result
    // relies on that.
    m_canvases.fill(nullptr);
    m_swatches.fill(nullptr);
    m_captions.fill(nullptr);
    m_commands.fill(nullptr);

    auto *window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(QStringLiteral("OrvaSkinEditor!"));
    paintPanel(window, kWindowColour);

    QWidget *canvasArea = buildCanvases(window);
    m_frame1 = buildToolBox(window);
    m_frame2 = buildSavePanel(window);

    m_statusBar1 = new StatusBar(5, window);
    m_statusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Panel 1 shows the selected tool; panels 2 and 3 show the pointer position on the Menu
    // canvas.
    m_statusBar1->setMinimumHeight(m_statusBar1->sizeHint().height());
    // The tool texts are short but must be read whole; the pointer read-outs need less.
    if (QLabel *tools = m_statusBar1->panel(1))
        tools->setMinimumWidth(
            tools->fontMetrics().horizontalAdvance(QStringLiteral("No tool selected")) + 12);

    auto *right = new QVBoxLayout;
    right->addWidget(m_frame1);
    right->addWidget(m_frame2);
    right->addStretch(1);

    auto *top = new QHBoxLayout;
    top->addWidget(canvasArea, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(right);

    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 0);
    body->addLayout(top, 1);
    layout->addLayout(body, 1);
    layout->addWidget(m_statusBar1);
    return window;
}

QWidget *frmRita::buildCanvases(QWidget *parent)
{
    auto *area = new QWidget(parent);
    area->setObjectName(QStringLiteral("Canvases"));
    const QColor blank = systemWindowColour();

    // A canvas with its caption above it.
    auto cell = [&](int number) {
        // Looks the number up in canvases() to get its caption, size and skin file.
        const CanvasInfo *info = nullptr;
        for (const CanvasInfo &c : canvases())
            if (c.number == number)
                info = &c;
        auto *box = new QWidget(area);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto *label = new QLabel(QString::fromLatin1(info->caption), box);
        label->setTextFormat(Qt::PlainText);
        // The Stop canvas's caption is named Label8 because it doubles as the brush read-out that
        // m_label8 points to.
        label->setObjectName(number == 20 ? QStringLiteral("Label8")
                                          : QStringLiteral("Picture%1Caption").arg(number));
        auto *canvas = new SkinCanvas(twipsSize(info->widthTwips, info->heightTwips), blank, box);
        canvas->setObjectName(QStringLiteral("Picture%1").arg(number));
        canvas->setAccessibleName(QString::fromLatin1(info->caption));
        canvas->setAccessibleDescription(skinFileName(info->file));
        canvas->setToolTip(skinFileName(info->file));
        column->addWidget(label, 0, Qt::AlignLeft);
        column->addWidget(canvas, 0, Qt::AlignLeft);
        column->addStretch(1);
        // Stored by picture number, so the mouse handlers, Save and Load reach a canvas through
        // the same number the table uses.
        m_canvases[std::size_t(number)] = canvas;
        m_captions[std::size_t(number)] = label;

        // Each canvas's number is captured by value, so one set of handlers serves every canvas.
        connect(canvas, &SkinCanvas::mouseDown, this,
                [this, number](Qt::MouseButton button, QPointF at) {
                    Picture_MouseDown(number, button, at.x(), at.y());
                });
        connect(canvas, &SkinCanvas::mouseMoved, this,
                [this, number](Qt::MouseButtons buttons, QPointF at) {
                    Picture_MouseMove(number, buttons, at.x(), at.y());
                });
        connect(canvas, &SkinCanvas::mouseUp, this,
                [this, number](Qt::MouseButton button, QPointF at) {
                    Picture_MouseUp(number, button, at.x(), at.y());
                });
        return box;
    };

    // Roughly as the elements sit on the main window: the navigation bar and its buttons
    // with the add button, the address strip with its dots and a quick link, then the menu
    // panel and its button, the strip beside the tabs, a tab and its stub.
    auto *navigation = new QHBoxLayout;
    navigation->setSpacing(10);
    navigation->addWidget(cell(18));
    for (int n : {19, 21, 20, 22, 23})
        navigation->addWidget(cell(n));
    navigation->addWidget(cell(25));
    navigation->addStretch(1);

    auto *address = new QHBoxLayout;
    address->setSpacing(10);
    address->addWidget(cell(26));
    address->addWidget(cell(27));
    address->addWidget(cell(28));
    address->addWidget(cell(24));
    address->addStretch(1);

    auto *menu = new QVBoxLayout;
    menu->addWidget(cell(1));
    menu->addWidget(cell(14));
    menu->addStretch(1);
    auto *tabs = new QVBoxLayout;
    tabs->addWidget(cell(15));
    tabs->addWidget(cell(16));
    tabs->addStretch(1);
    auto *lower = new QHBoxLayout;
    lower->setSpacing(16);
    lower->addLayout(menu);
    lower->addWidget(cell(17), 0, Qt::AlignTop);
    lower->addLayout(tabs);
    lower->addStretch(1);

    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(navigation);
    layout->addLayout(address);
    layout->addLayout(lower);
    layout->addStretch(1);

    // The Stop caption becomes the read-out: stamp() and thickLine() overwrite its text.
    m_label8 = m_captions[20];
    // Room for the brush read-out the Menu canvas writes here ("101 : 200" at the most).
    m_label8->setMinimumWidth(
        m_label8->fontMetrics().horizontalAdvance(QStringLiteral("101 : 200")));
    // Tracking lets the Menu canvas report the pointer while no button is held, which feeds the
    // coordinate panels.
    m_canvases[1]->setMouseTracking(true);
    return area;
}

QGroupBox *frmRita::buildToolBox(QWidget *parent)
{
    auto *frame = new QGroupBox(QStringLiteral("Orva ToolBox!"), parent);
    frame->setObjectName(QStringLiteral("Frame1"));

    // A number of 0 keeps the button out of m_commands, so Command() never returns Paint or Erase.
    auto button = [this, frame](int number, const char *name, const char *caption, auto handler) {
        auto *b = new QPushButton(QString::fromLatin1(caption), frame);
        b->setObjectName(QString::fromLatin1(name));
        keepSystemColours(b);
        connect(b, &QPushButton::clicked, this, handler);
        if (number > 0)
            m_commands[std::size_t(number)] = b;
        return b;
    };
    m_cmdritalite = button(0, "cmdritalite", "Paint", [this] { cmdritalite_Click(); });
    m_cmdsuddalite = button(0, "cmdsuddalite", "Erase", [this] { cmdsuddalite_Click(); });
    QPushButton *clear = button(8, "Command8", "Clear", [this] { Command8_Click(); });
    QPushButton *line = button(5, "Command5", "Line", [this] { Command5_Click(); });
    QPushButton *circle = button(6, "Command6", "Circle", [this] { Command6_Click(); });
    QPushButton *fill = button(1, "Command1", "Fill", [this] { Command1_Click(); });
    QPushButton *exit = button(7, "Command7", "Exit", [this] { Command7_Click(); });
    QPushButton *save = button(3, "Command3", "SAVE", [this] { Command3_Click(); });
    QPushButton *load = button(4, "Command4", "LOAD", [this] { Command4_Click(); });
    QPushButton *colours = button(2, "Command2", "More Colors...", [this] { Command2_Click(); });

    m_label17 = new QLabel(QStringLiteral("Pen size:"), frame);
    m_label17->setObjectName(QStringLiteral("Label17"));
    m_slider1 = new QSlider(Qt::Horizontal, frame);
    m_slider1->setObjectName(QStringLiteral("Slider1"));
    // The pen size, from 10 to 200, sets the width and row count used by stamp() and thickLine().
    m_slider1->setRange(10, 200);
    m_slider1->setValue(10);
    m_slider1->setSingleStep(1);
    m_slider1->setPageStep(10);
    m_slider1->setAccessibleName(QStringLiteral("Pen size"));
    m_label17->setBuddy(m_slider1);

    m_picture9 = new PictureBox(frame);
    m_picture9->setObjectName(QStringLiteral("Picture9"));
    m_picture9->setFixedSize(twipsSize(1815, 135));
    m_picture9->setBackgroundColour(systemWindowColour());
    m_picture9->setAccessibleName(QStringLiteral("Colour"));

    auto *palette = new QGridLayout;
    palette->setSpacing(4);
    int index = 0;
    for (const SwatchInfo &info : swatches()) {
        auto *box = new PictureBox(frame);
        box->setObjectName(QStringLiteral("Picture%1").arg(info.number));
        box->setFixedSize(20, 20);
        box->setBackgroundColour(fromStored(info.colour));
        box->setClickable(true);
        box->setCursor(Qt::PointingHandCursor);
        box->setAccessibleName(QString::fromLatin1(info.name));
        box->setToolTip(QString::fromLatin1(info.name));
        const int number = info.number;
        // swatchClick() reads the colour back from the box, not from the table.
        connect(box, &PictureBox::clicked, this, [this, number] { swatchClick(number); });
        m_swatches[std::size_t(number)] = box;
        // The ten swatches fill two rows of five.
        palette->addWidget(box, index / 5, index % 5);
        ++index;
    }

    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(m_cmdritalite, 0, 0);
    grid->addWidget(m_cmdsuddalite, 0, 1);
    grid->addWidget(clear, 1, 0);
    grid->addWidget(line, 1, 1);
    grid->addWidget(circle, 2, 0);
    grid->addWidget(fill, 2, 1);
    grid->addWidget(save, 3, 0);
    grid->addWidget(load, 3, 1);
    grid->addWidget(colours, 4, 0);
    grid->addWidget(exit, 4, 1);
    grid->addWidget(m_label17, 5, 0, 1, 2);
    grid->addWidget(m_slider1, 6, 0, 1, 2);
    grid->addWidget(m_picture9, 7, 0, 1, 2, Qt::AlignLeft);
    grid->addLayout(palette, 8, 0, 1, 2, Qt::AlignLeft);
    return frame;
}

QGroupBox *frmRita::buildSavePanel(QWidget *parent)
{
    auto *frame = new QGroupBox(QStringLiteral("Save Skin"), parent);
    frame->setObjectName(QStringLiteral("Frame2"));
    paintPanel(frame, kSavePanelColour);

    m_drive1 = new DriveListBox(frame);
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    m_drive1->setAccessibleName(QStringLiteral("Drive"));
    m_dir1 = new DirListBox(frame);
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_dir1->setAccessibleName(QStringLiteral("Folder"));
    m_dir1->list()->setAccessibleName(QStringLiteral("Folder"));
    m_dir1->setMinimumHeight(150);
    m_text1 = new QLineEdit(QStringLiteral("New path here..."), frame);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setAccessibleName(QStringLiteral("New folder"));
    for (QWidget *w : {static_cast<QWidget *>(m_drive1), static_cast<QWidget *>(m_dir1),
                       static_cast<QWidget *>(m_text1)})
        keepSystemColours(w);

    auto button = [this, frame](int number, const char *caption, auto handler) {
        auto *b = new QPushButton(QString::fromLatin1(caption), frame);
        b->setObjectName(QStringLiteral("Command%1").arg(number));
        keepSystemColours(b);
        connect(b, &QPushButton::clicked, this, handler);
        m_commands[std::size_t(number)] = b;
        return b;
    };
    QPushButton *create = button(10, "Create path", [this] { Command10_Click(); });
    QPushButton *save = button(9, "Save", [this] { Command9_Click(); });

    // activated is emitted only for user choices, so showPlaceOf() called from code does not loop
    // back into Drive1_Change().
    connect(m_drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(m_dir1, &DirListBox::pathChanged, this, [this] { Dir1_Change(); });
    connect(m_dir1, &DirListBox::openFailed, this, [this](const QString &folder) {
        showFailure(QStringLiteral("<-- Orvana --> Was not possible to open %1")
                        .arg(QDir::toNativeSeparators(folder)));
    });
    // Enter in the new-folder box creates it, as the button does.
    connect(m_text1, &QLineEdit::returnPressed, this, [this] { Command10_Click(); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(create);
    buttons->addStretch(1);
    buttons->addWidget(save);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(m_drive1);
    layout->addWidget(m_dir1, 1);
    layout->addWidget(m_text1);
    layout->addLayout(buttons);
    return frame;
}

void frmRita::Form_Load()
{
    // The save panel stays hidden until SAVE is pressed.
    m_frame2->hide();
    // The pen starts as the colour of swatch 5, the black one.
    m_pen = m_swatches[5]->backgroundColour();
    m_dialogColour = QColor(Qt::black);
    m_pressed = false;
    m_tool.clear();
    m_last = QPointF();
    m_statusBar1->setPanelText(1, QStringLiteral("No tool selected"));

    // The folder list starts where the program was started from; home or the root when
    // that cannot be listed.
    for (const QString &start : {QDir::currentPath(), QDir::homePath(), QStringLiteral("/")})
        if (m_dir1->setPath(start))
            break;
    // Points the drive list at the place that holds the folder now listed.
    m_drive1->showPlaceOf(m_dir1->path());
}

void frmRita::selectTool(const char *tool, const char *status)
{
    if (!isLoaded())
        return;
    // Only the name is stored; the mouse handlers compare it to decide what a press, drag or
    // release does.
    m_tool = QString::fromLatin1(tool);
    m_statusBar1->setPanelText(1, QString::fromLatin1(status));
}

void frmRita::cmdritalite_Click()
{
    selectTool("paint", "Free Hand");
}

void frmRita::cmdsuddalite_Click()
{
    selectTool("erase", "Erase");
}

void frmRita::Command8_Click()
{
    selectTool("clear", "Clear Draw");
}

void frmRita::Command5_Click()
{
    selectTool("line", "Draw Line");
}

void frmRita::Command6_Click()
{
    selectTool("circle", "Draw Circle");
}

void frmRita::Command1_Click()
{
    selectTool("fill", "Fill Tool");
}

void frmRita::choose(const QColor &colour)
{
    // Pen and Picture9 change together, so fill, which reads Picture9, uses the same colour as
    // drawing.
    m_pen = colour;
    m_picture9->setBackgroundColour(colour);
}

void frmRita::swatchClick(int n)
{
    if (PictureBox *box = swatch(n))
        choose(box->backgroundColour());
}

void frmRita::Command2_Click()
{
    if (!isLoaded())
        return;
    // The dialog opens on the last dialog colour, not on the current pen, which a swatch may have
    // changed.
    const std::optional<QColor> picked = dialogs().chooseColor(window(), m_dialogColour);
    if (!isLoaded())
        return;
    // A cancelled dialog reports the colour it had, and that is taken all the same.
    if (picked && picked->isValid())
        m_dialogColour = QColor(picked->rgb());
    choose(m_dialogColour);
}

void frmRita::Command3_Click()
{
    if (isLoaded())
        m_frame2->show();
}

void frmRita::Command7_Click()
{
    Unload();
}

void frmRita::Picture_MouseDown(int n, Qt::MouseButton button, double x, double y)
{
    Q_UNUSED(button);
    SkinCanvas *c = canvas(n);
    if (!c)
        return;
    // The press point is kept for line and circle, which draw from it on release.
    m_last = QPointF(x, y);
    m_pressed = true;
    // Clear acts on the press itself; later moves and the release do nothing for it.
    if (m_tool == QLatin1String("clear"))
        c->clear();
}

void frmRita::Picture_MouseMove(int n, Qt::MouseButtons buttons, double x, double y)
{
    Q_UNUSED(buttons);
    SkinCanvas *c = canvas(n);
    if (!c)
        return;
    // Only the Menu canvas reports the pointer position and paints with a stamp instead of a line.
    const bool menu = n == 1;
    if (menu) {
        m_statusBar1->setPanelText(2, numberText(x));
        m_statusBar1->setPanelText(3, numberText(y));
    }
    if (!m_pressed)
        return;
    const QPointF here(x, y);
    if (m_tool == QLatin1String("paint")) {
        if (menu)
            stamp(c, x, y);
        else
            c->drawLine(m_last, here, m_pen);
        // Paint and erase move m_last with the pointer, so each segment starts where the previous
        // one ended.
        m_last = here;
    } else if (m_tool == QLatin1String("erase")) {
        // Erasing draws in the canvas's own background colour.
        c->drawLine(m_last, here, c->backgroundColour());
        m_last = here;
    } else if (m_tool == QLatin1String("fill")) {
        // Fill repaints the background on every move while pressed, so a press without movement
        // fills nothing.
        c->setBackgroundColour(barColour());
    }
}

void frmRita::Picture_MouseUp(int n, Qt::MouseButton button, double x, double y)
{
    Q_UNUSED(button);
    SkinCanvas *c = canvas(n);
    if (!c)
        return;
    if (m_pressed) {
        // m_last is still the press point here, because only paint and erase move it.
        if (m_tool == QLatin1String("line")) {
            if (n == 1)
                thickLine(c, m_last, x, y);
            else
                c->drawLine(m_last, QPointF(x, y), m_pen);
        } else if (m_tool == QLatin1String("circle")) {
            c->drawEllipse(m_last, QPointF(x, y), m_pen);
        }
    }
    // Reset even with no tool, so later moves draw nothing until the next press.
    m_pressed = false;
}

void frmRita::stamp(SkinCanvas *canvas, double x, double y)
{
    // Rows one twip apart from v above the point to about v / 2 below it; the bound is a
    // real division, so an odd v reaches one row further.
    const int v = m_slider1->value();
    // With v = 10 this draws rows i = -10 to 5, sixteen lines each 20 wide, and the read-out shows
    // "6 : 10".
    int i = -v;
    while (i < v / 2.0 + 1) {
        canvas->drawLine(QPointF(x - v, y + i), QPointF(x + v, y + i), m_pen);
        ++i;
    }
    // The read-out shows the row count where the loop stopped; nothing is painted between
    // the rows, so setting it once is the same as setting it every row.
    m_label8->setText(QStringLiteral("%1 : %2").arg(i).arg(v));
}

void frmRita::thickLine(SkinCanvas *canvas, QPointF from, double x, double y)
{
    const int v = m_slider1->value();
    int i = -v;
    while (i < v / 2.0 + 1) {
        // Each row runs from v left of the press point to v right of the release point, so the
        // line is lengthened at both ends as well as thickened.
        canvas->drawLine(QPointF(from.x() - v, from.y() + i), QPointF(x + v, y + i), m_pen);
        ++i;
    }
    m_label8->setText(QStringLiteral("%1 : %2").arg(i).arg(v));
}

void frmRita::showFailure(const QString &text)
{
    // Every failure uses the same critical box, titled with kTitle.
    dialogs().messageBox(window(), text, DialogService::Icon::Critical, kTitle);
}

void frmRita::refreshDir1()
{
    // Setting the path it has re-reads the folder without reporting a move.
    m_dir1->setPath(m_dir1->path());
}

void frmRita::Command10_Click()
{
    if (!isLoaded())
        return;
    // The typed text is put straight after the listed folder: it must start with a
    // separator to make a sub-folder. A backslash counts as one, as it does where skins
    // come from.
    QString typed = m_text1->text();
    typed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With "/home/u/skins" listed, typing "\new" gives "/home/u/skins/new", while typing "new"
    // gives "/home/u/skinsnew".
    const QString path = QDir::cleanPath(m_dir1->path() + typed);
    // Only the last part is created, so a missing parent makes mkdir fail and the system's reason
    // is shown. The process umask reduces the mode.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
        const QString reason = qt_error_string(errno);
        showFailure(QStringLiteral("<-- Orvana --> Was not possible to create the folder %1: %2")
                        .arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    if (!isLoaded())
        return;
    refreshDir1();
    // The new folder is picked out in the list, ready to be opened.
    const QFileInfo made(path);
    // The new folder is selected only when it sits directly inside the listed folder, as after a
    // one-part name.
    if (made.absolutePath() == m_dir1->path()) {
        const auto items = m_dir1->list()->findItems(made.fileName(), Qt::MatchExactly);
        if (!items.isEmpty())
            m_dir1->list()->setCurrentItem(items.first());
    }
    m_text1->clear();
}

void frmRita::Command9_Click()
{
    if (!isLoaded())
        return;
    const QString folder = m_dir1->path();
    QStringList failures;
    for (const CanvasInfo &info : canvases()) {
        SkinCanvas *c = m_canvases[std::size_t(info.number)];
        // An untouched canvas never replaces a picture the folder already has.
        if (!info.alwaysSaved && !c->isTouched())
            continue;
        const QString path = skinFilePath(folder, skinFileName(info.file));
        QString reason;
        // A failed file does not stop the loop; failures are collected and reported together.
        if (!writeSkinBitmap(c->picture(), path, &reason))
            failures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    }
    if (!failures.isEmpty()) {
        // The panel stays, so another folder can be chosen; what was written stays written.
        showFailure(QStringLiteral("<-- Orvana --> Was not possible to save\n") +
                    failures.join(QLatin1Char('\n')));
        return;
    }
    // The panel closes only when every file was written.
    m_frame2->hide();
}

void frmRita::Command4_Click()
{
    if (!isLoaded())
        return;
    // Filter 0 offers the skin pictures first, and the dialog opens in the listed folder.
    const std::optional<QString> file = dialogs().openFile(
        window(), QStringLiteral("Load Skin: choose a picture of the skin"),
        {QStringLiteral("Skin pictures (*.bmp *.BMP)"), QStringLiteral("All files (*)")}, 0,
        m_dir1->path());
    if (!file || file->isEmpty() || !isLoaded())
        return;
    // Only the folder of the chosen file counts; each canvas then looks for its own file there.
    const QString folder = QFileInfo(*file).absolutePath();
    if (loadSkinFolder(folder) == 0) {
        showFailure(QStringLiteral("<-- Orvana --> Was not possible to find a skin picture in %1")
                        .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    // Save then writes back into the skin that was loaded, unless another folder is chosen.
    if (isLoaded())
        m_dir1->setPath(folder);
}

int frmRita::loadSkinFolder(const QString &folder)
{
    if (!isLoaded())
        return 0;
    // One listing of the folder serves every file the canvases look for, however many
    // other files it holds.
    const SkinLoadScope scope;
    int loaded = 0;
    for (const CanvasInfo &info : canvases()) {
        QImage image;
        // A canvas whose file is not found keeps its picture; the count tells the caller whether
        // anything matched.
        if (loadSkinImage(folder, info.file, image)) {
            m_canvases[std::size_t(info.number)]->loadPicture(image);
            ++loaded;
        }
    }
    return loaded;
}

void frmRita::Drive1_Change()
{
    if (!isLoaded())
        return;
    const QString place = m_drive1->currentPath();
    // An empty path means no place is selected, so the listed folder stays as it is.
    if (place.isEmpty())
        return;
    // On failure the list keeps its old folder, and the drive list is set back to that folder's
    // place.
    if (!m_dir1->setPath(place)) {
        showFailure(QStringLiteral("<-- Orvana --> Was not possible to open %1")
                        .arg(QDir::toNativeSeparators(place)));
        if (isLoaded())
            m_drive1->showPlaceOf(m_dir1->path());
    }
}

void frmRita::Dir1_Change()
{
    // Keeps the drive list showing the place of the folder being browsed.
    if (isLoaded())
        m_drive1->showPlaceOf(m_dir1->path());
}

} // namespace orvana
