// The main window's menus and controls, built as the window is made: the
// menu bar and its commands, the board, the scroll bars and the miniature
// box with its clock.
#include "app/MiniatureDrag.h"
#include "app/frmMain.h"
#include "support/Twips.h"
#include "widgets/SurfaceView.h"

#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>

using support::Px;

// Each command is connected through OnTriggered, so it runs under Guarded. Commands whose enabling
// depends on the game (shuffle, save, hints, give up) also pass through RunGameItem or
// RunOptionsItem, which recompute that enabling before acting.
void frmMain::BuildMenus() {
    mnuGame = menuBar()->addMenu(QStringLiteral("Jogo"));
    mnuNew = mnuGame->addMenu(QStringLiteral("Novo Jogo"));
    // The six entries fill the six mnuNewGame slots one to one. Slot 2 is a separator, so
    // mnuNewGame_Click receives the slot index: 0, 1, 3, 4 or 5, not a running count of levels.
    const char* levels[] = {"Kids A", "Kids B", "-", "Fácil", "Intermediário", "Difícil"};
    for (int16_t i = 0; i < 6; ++i) {
        if (i == 2) {
            // The separator action is stored too, so every slot stays filled and each index
            // matches its item's position in the menu.
            mnuNewGame[i] = mnuNew->addSeparator();
            continue;
        }
        mnuNewGame[i] = mnuNew->addAction(QString::fromUtf8(levels[i]));
        // `i` is captured by value, so each action keeps its own level index after the loop ends.
        OnTriggered(mnuNewGame[i], [this, i] { mnuNewGame_Click(i); });
    }
    mnuShuffle = mnuGame->addAction(QStringLiteral("Reniciar este jogo"));
    mnuShuffle->setShortcut(QKeySequence(Qt::Key_F3));
    // F3 also reaches this while the menu is closed; RunGameItem asks mnuGame_Click again and runs
    // the shuffle only if it leaves the item enabled.
    OnTriggered(mnuShuffle, [this] { RunGameItem(mnuShuffle, [this] { m_Puzzle.mnuShuffle_Click(); }); });
    mnuGame->addSeparator();
    mnuSaveGame = mnuGame->addAction(QStringLiteral("Salvar este jogo   "));
    mnuSaveGame->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    OnTriggered(mnuSaveGame, [this] { RunGameItem(mnuSaveGame, [this] { mnuSaveGame_Click(); }); });
    mnuLoadGame = mnuGame->addAction(QStringLiteral("Abrir um jogo salvo"));
    mnuLoadGame->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Loading has no enabling rule of its own, so it goes straight to its handler without
    // RunGameItem.
    OnTriggered(mnuLoadGame, [this] { mnuLoadGame_Click(); });
    mnuGame->addSeparator();
    mnuExit = mnuGame->addAction(QStringLiteral("Sair"));
    OnTriggered(mnuExit, [this] { mnuExit_Click(); });
    // The enabling is recomputed from the game state each time the menu opens, not kept between
    // openings.
    connect(mnuGame, &QMenu::aboutToShow, this, [this] { mnuGame_Click(); });
    // Closed menus keep their items enabled so that a shortcut reaches its
    // command, which asks the menu's handler again before it acts.
    connect(mnuGame, &QMenu::aboutToHide, this, [this] {
        mnuSaveGame->setEnabled(true);
        mnuShuffle->setEnabled(true);
    });

    mnuOptions = menuBar()->addMenu(QStringLiteral("Opções"));
    mnuHints = mnuOptions->addAction(QStringLiteral("Mostrar uma jogada"));
    mnuHints->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    // Ctrl+M works the same way as F3: RunOptionsItem applies mnuOptions_Click's rule before
    // showing a move.
    OnTriggered(mnuHints, [this] { RunOptionsItem(mnuHints, [this] { m_Puzzle.mnuHints_Click(); }); });
    MnDesistir = mnuOptions->addAction(QStringLiteral("Desistir"));
    OnTriggered(MnDesistir, [this] { RunOptionsItem(MnDesistir, [this] { m_Puzzle.MnDesistir_Click(); }); });
    mnuOptions->addSeparator();
    mnuSounds = mnuOptions->addAction(QStringLiteral("Usar efeitos de som"));
    mnuSounds->setCheckable(true);
    // These defaults last only until Form_Load applies the saved settings. That setChecked emits
    // toggled but not triggered, so the audio device follows the stored choice and the INI file is
    // not rewritten.
    mnuSounds->setChecked(true);
    // triggered comes only from the player, so only a player's choice writes the setting.
    OnTriggered(mnuSounds, [this] { mnuSounds_Click(); });
    // However the check mark changes, the audio device follows it.
    connect(mnuSounds, &QAction::toggled, this, [this](bool on) { m_Host.KeepSoundReady(on); });
    mnuStatus = mnuOptions->addAction(QStringLiteral("Exibir miniatura"));
    mnuStatus->setCheckable(true);
    mnuStatus->setChecked(true);
    OnTriggered(mnuStatus, [this] { mnuStatus_Click(); });
    mnuBackground = mnuOptions->addAction(QStringLiteral("Cor de Fundo"));
    OnTriggered(mnuBackground, [this] { ChooseBackColor(); });
    connect(mnuOptions, &QMenu::aboutToShow, this, [this] { mnuOptions_Click(); });
    connect(mnuOptions, &QMenu::aboutToHide, this, [this] {
        mnuHints->setEnabled(true);
        MnDesistir->setEnabled(true);
    });

    mnuHelp = menuBar()->addMenu(QStringLiteral("Ajuda"));
    mnuHowToPlay = mnuHelp->addAction(QStringLiteral("Tópicos da Ajuda"));
    mnuHowToPlay->setShortcut(QKeySequence(Qt::Key_F1));
    OnTriggered(mnuHowToPlay, [this] { mnuHowToPlay_Click(); });
    mnuHelp->addSeparator();
    mnuAbout = mnuHelp->addAction(QStringLiteral("Sobre"));
    OnTriggered(mnuAbout, [this] { mnuAbout_Click(); });
}

// Every control is a child of the client area, positioned by hand rather than by a layout;
// Form_Resize later sets the scroll bars and the miniature box from the client's size.
void frmMain::BuildControls() {
    m_Client = new QWidget(this);
    m_Client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(m_Client);

    // The view shows m_Surfaces.picScreen. Form_Load sizes it to the board, which may be larger
    // than the client area, hence the scroll bars.
    m_picScreen = new SurfaceView(m_Surfaces.picScreen, m_Client);
    m_picScreen->setObjectName(QStringLiteral("picScreen"));
    m_picScreen->OnMouseDown = [this](int16_t b, int16_t s, float x, float y) {
        // Guarded calls the handler before it returns, so capturing the event's arguments by
        // reference is enough.
        Guarded([&] { m_Puzzle.picScreen_MouseDown(b, s, x, y); });
    };
    m_picScreen->OnMouseMove = [this](int16_t b, int16_t s, float x, float y) {
        Guarded([&] { m_Puzzle.picScreen_MouseMove(b, s, x, y); });
    };
    m_picScreen->OnMouseUp = [this](int16_t b, int16_t s, float x, float y) {
        Guarded([&] { m_Puzzle.picScreen_MouseUp(b, s, x, y); });
    };

    // A bar's value is the negated board offset: HScroll1_Change turns value 200 into a board left
    // of -200. Form_Resize sets the maximum.
    m_HScroll1 = new QScrollBar(Qt::Horizontal, m_Client);
    m_HScroll1->setObjectName(QStringLiteral("HScroll1"));
    m_HScroll1->setFixedHeight(kHScrollHeight);
    m_HScroll1->setMinimum(0);
    m_HScroll1->setSingleStep(1);
    // valueChanged also fires on setValue, so MoveBoard and Centralize re-place the board through
    // this handler; Form_Resize blocks it while it sets ranges.
    connect(m_HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    m_VScroll1 = new QScrollBar(Qt::Vertical, m_Client);
    m_VScroll1->setObjectName(QStringLiteral("VScroll1"));
    m_VScroll1->setFixedWidth(kVScrollWidth);
    m_VScroll1->setMinimum(0);
    m_VScroll1->setSingleStep(1);
    connect(m_VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

    // The miniature box: frame, miniature and clock label.
    m_picStatus = new QWidget(m_Client);
    m_picStatus->setObjectName(QStringLiteral("picStatus"));
    // Sizes here are written in the units Px converts, and turned into pixels when the window is
    // built.
    m_picStatus->setGeometry(0, 0, Px(2415), Px(2070));
    m_picStatus->setAutoFillBackground(true);
    QPalette statusPalette = m_picStatus->palette();
    statusPalette.setColor(QPalette::Window, QColor::fromRgb(platform::PixelFromColor(0x00C08000)));
    m_picStatus->setPalette(statusPalette);
    // The box stays hidden until ShowMiniature shows it.
    m_picStatus->hide();

    m_Picture1 = new QWidget(m_picStatus);
    m_Picture1->setObjectName(QStringLiteral("Picture1"));
    // This frame's size is what MiniatureFrameSize reports when the miniature is fitted inside it.
    m_Picture1->setGeometry(0, 0, Px(2385), Px(1770));
    m_Picture1->setAutoFillBackground(true);
    QPalette black = m_Picture1->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_Picture1->setPalette(black);

    m_imgMaster = new QLabel(m_Picture1);
    m_imgMaster->setObjectName(QStringLiteral("imgMaster"));
    // Only a starting place: SetMiniatureGeometry replaces it, and scaled contents stretch
    // whatever pixmap SetMiniaturePicture sets.
    m_imgMaster->setGeometry(Px(390), Px(300), Px(1620), Px(1035));
    m_imgMaster->setScaledContents(true);

    // The drag helper is a child of the box, so Qt deletes it along with the box.
    m_BoxDrag = new MiniatureDrag(m_picStatus);
    m_BoxDrag->Watch(m_Picture1);
    m_BoxDrag->Watch(m_imgMaster);
    // `w` names the widget pressed; any widget other than the miniature or its frame counts as a
    // press on the box itself.
    m_BoxDrag->OnPress = [this](QWidget* w, int16_t b, int16_t s, float x, float y) {
        Guarded([&] {
            if (w == m_imgMaster)
                imgMaster_MouseDown(b, s, x, y);
            else if (w == m_Picture1)
                Picture1_MouseDown(b, s, x, y);
            else
                picStatus_MouseDown(b, s, x, y);
        });
    };

    m_lblElapsed = new QLabel(m_picStatus);
    m_lblElapsed->setObjectName(QStringLiteral("lblElapsed"));
    m_lblElapsed->setGeometry(Px(45), Px(1800), Px(2325), Px(225));
    QFont clockFont(QStringLiteral("MS Sans Serif"));  // as the start-up window's label
    clockFont.setBold(true);
    clockFont.setPointSizeF(8.25);
    m_lblElapsed->setFont(clockFont);
    QPalette white = m_lblElapsed->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_lblElapsed->setPalette(white);
}
